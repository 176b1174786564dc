// The start-up film: its 16:9 viewport over the screen, the single hand-over
// to the stage on the film's end or the first tap (the stream closed and its
// listeners gone), and an at-once hand-over with a trace line when there is
// no film to show.
#include "ui/SplashVideo.h"

#include <gtest/gtest.h>

#include <fstream>

#include "CoreHarness.h"
#include "platform/runtime/video_plane.h"

namespace vostrelka::testing {
namespace {

// Starts the real root with the film as its first screen, so the hand-over is observed through the
// root's own start-up trace. `splash` keeps the object alive after it has left the stage, so that
// it can still be questioned.
class Splash : public StageFixture {
 protected:
  // The root with the splash on the native list; `bundle` empty: the real one.
  void launch(const std::filesystem::path& bundle = {}, int planes = 1) {
    dataDir = freshDir("vk-splash-");
    // Set before the runtime is made, so lines traced during start-up are caught too.
    rt::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    rt::Options o = headlessOptions("ipad", dataDir);
    if (!bundle.empty()) o.bundleDir = bundle.string();
    o.stageVideoCount = planes;
    runtime = std::make_unique<rt::Runtime>(o);
    framework = std::make_unique<disp::SceneGraph>(*runtime, runtime->screenWidth(), runtime->screenHeight());
    SaveManager::close();
    root = std::make_shared<Vostrelka>(*runtime, *framework);
    root->initReleaseApp([this] {
      splash = std::make_shared<SplashVideo>();
      return splash;
    });
    framework->nativeStage()->addChild(root);
  }
  // Matches the whole line. A count, not a flag, is what shows a second hand-over.
  int stageStarts() const {
    return static_cast<int>(std::count(traces.begin(), traces.end(), "[Vostrelka] start-up 6: stage"));
  }
  // Steps no frame, so a hand-over seen right after it happened inside the dispatch.
  void press() {
    rt::NativeEvent e;
    e.type = "mouseDown";
    e.x = e.y = 100;
    runtime->dispatchEvent(e);
  }
  std::shared_ptr<SplashVideo> splash;
};

TEST(SplashViewPort, CoversTheScreenAtSixteenByNine) {
  struct Case {
    int sw, sh;
    double x, y, w, h;
  };
  // The size is rounded up so that no strip stays uncovered: 768 * 16 / 9 = 1365.33 becomes 1366,
  // and x = (1024 - 1366) / 2 = -171. A screen wider than 16:9 overflows vertically instead: 2400
  // * 9 / 16 = 1350, y = (1080 - 1350) / 2 = -135.
  const Case cases[] = {{2048, 1536, -341, 0, 2731, 1536},
                        {1920, 1080, 0, 0, 1920, 1080},
                        {1136, 640, -1, 0, 1138, 640},
                        {1024, 768, -171, 0, 1366, 768},
                        {2400, 1080, 0, -135, 2400, 1350}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh));
    auto vp = SplashVideo::viewPortFor(c.sw, c.sh);
    EXPECT_EQ(vp.x, c.x);
    EXPECT_EQ(vp.y, c.y);
    EXPECT_EQ(vp.width, c.w);
    EXPECT_EQ(vp.height, c.h);
  }
}

TEST_F(Splash, PlaysTheFilmAndHandsOverOnceAtItsEnd) {
  launch();
  auto plane = runtime->stageVideos()[0];
  step(2);
  ASSERT_TRUE(splash->netStream());
  EXPECT_EQ(plane->netStream(), splash->netStream());
  EXPECT_EQ(plane->viewPort().width, 1366) << "16:9 over the 1024 x 768 screen";
  ASSERT_NE(splash->netStream()->picture(), nullptr) << "the first picture shows at once";
  EXPECT_FALSE(StageManager::instance) << "the stage waits for the film";
  // Starts at 2 for the frames already stepped. The limit of 600, or 10 s, turns a film that never
  // ends into a failure, not a hang.
  int frames = 2;
  while (!splash->skipped() && frames < 600) {
    step();
    ++frames;
  }
  EXPECT_TRUE(splash->skipped());
  EXPECT_GT(frames, 120) << "a few seconds of film";
  EXPECT_EQ(stageStarts(), 1);
  EXPECT_EQ(splash->netStream(), nullptr) << "closed at the hand-over";
  EXPECT_EQ(plane->netStream(), nullptr);
  press();
  step(10);
  EXPECT_EQ(stageStarts(), 1);
}

TEST_F(Splash, TheFirstTapHandsOverAndTheFilmStopsThere) {
  launch();
  step(5);
  auto plane = runtime->stageVideos()[0];
  // Held weakly, since a shared pointer here would itself keep the stream alive and spoil the
  // check below.
  std::weak_ptr<rt::NetStream> stream = splash->netStream();
  press();
  EXPECT_EQ(stageStarts(), 1);
  EXPECT_TRUE(stream.expired()) << "no stream decodes (or sounds) under the game";
  EXPECT_EQ(plane->netStream(), nullptr);
  press();
  step(240);  // past the film's end
  EXPECT_EQ(stageStarts(), 1);
}

TEST_F(Splash, NoFilmToShowHandsOverOnTheNextFrameWithATraceLine) {
  auto bundle = freshDir("vk-splash-bundle-");
  std::filesystem::create_directories(bundle / "videos");
  struct Case {
    const char* what;
    const char* file;  // nullptr: no file
    int planes;
    const char* trace;
  };
  // The last case has no file either, yet expects the line about the plane: the plane is looked
  // for before the film.
  const Case cases[] = {{"missing", nullptr, 1, "NetStream.Play.StreamNotFound: no splash"},
                        {"corrupt", "not a film", 1, "NetStream.Play.Failed: no splash"},
                        {"no plane", nullptr, 0, "no video plane: no splash"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    traces.clear();
    // Clears the previous case's film; removing a file that is not there is no error.
    std::filesystem::remove(bundle / SplashVideo::VIDEO);
    if (c.file) std::ofstream(bundle / SplashVideo::VIDEO) << c.file;
    launch(bundle, c.planes);
    // launch() steps no frame, so the hand-over must wait for the first one even though the
    // failure may be known earlier.
    EXPECT_EQ(stageStarts(), 0) << "not inside the start-up steps";
    step();
    EXPECT_TRUE(splash->skipped());
    EXPECT_EQ(stageStarts(), 1);
    EXPECT_TRUE(traced(std::string("[SplashVideo] ") + c.trace));
    step(5);
    EXPECT_EQ(stageStarts(), 1);
    // Ends this case's runtime so the next launch() starts afresh. The framework calls TearDown()
    // again after the test, so it has to bear being run twice.
    TearDown();
    splash.reset();
  }
  std::filesystem::remove_all(bundle);
}

// Removal is a third way out, beside the film's end and the tap. It must drop the tap listener
// along with the stream, or the press below would start the stage from a splash no longer shown.
TEST_F(Splash, TakenOffTheStageItReleasesTheStreamAndNeverHandsOver) {
  launch();
  step(3);
  std::weak_ptr<rt::NetStream> stream = splash->netStream();
  splash->removeFromParent();
  EXPECT_TRUE(stream.expired());
  press();
  step(240);
  EXPECT_EQ(stageStarts(), 0);
}

}  // namespace
}  // namespace vostrelka::testing
