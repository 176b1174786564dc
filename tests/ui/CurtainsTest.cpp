// The screen curtain: its timings with and without an empire's map, each
// callback once (and areOpen turning just before it), the loading
// indicator's callbacks (next frame, or at once when already in that
// state), the touches it takes while closed, and the closings that must not
// hang it (unknown empire, an opening before the map's entrance ended).
#include <gtest/gtest.h>

#include "MapArt.h"
#include "UiHarness.h"
#include "platform/display/quad.h"
#include "ui/LoadingAnim.h"
#include "ui/modal/MapModal.h"

namespace vostrelka::testing {
namespace {

// Gives each test a fresh curtain on its own layer, with the map pictures loaded so that a known
// empire gets its map.
class CurtainsTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    addAtlas("ui", mapPictures());
    curtains = Curtains::create();
    Layers::uiCurtains()->addChild(curtains);
  }
  // The curtain is disposed and released before the base fixture takes down what it stands on.
  void TearDown() override {
    curtains->removeFromParent(true);
    curtains.reset();
    UiFixture::TearDown();
  }
  // Steps until `done` holds; the frames it took (-1 when it never did).
  template <typename P>
  int framesUntil(P done, int max = 240) {
    // Tests the condition before stepping, so 0 means it already held. The default limit of 240
    // frames is 4 s, which makes a curtain that hangs fail with -1 instead of looping for ever.
    for (int i = 0; i <= max; ++i) {
      if (done()) return i;
      step();
    }
    return -1;
  }
  std::shared_ptr<Curtains> curtains;
};

TEST_F(CurtainsTest, WithoutAMapEachWayTakesThreeTenthsAndCallsBackOnce) {
  EXPECT_TRUE(curtains->areOpen()) << "it starts open";
  EXPECT_FALSE(curtains->visible());
  // A snapshot taken inside the callback, since the order matters: areOpen and the alpha must
  // already have their final values when the callback runs.
  struct Call {
    bool areOpen;
    double alpha;
  };
  std::vector<Call> closed, opened;
  curtains->closeCurtains([&] { closed.push_back({curtains->areOpen(), curtains->curtain()->alpha()}); });
  EXPECT_TRUE(curtains->visible());
  EXPECT_TRUE(curtains->areOpen()) << "open until the closing completes";
  // 17 frames are 0.283 s, just short of the 0.3 s fade, which ends at frame 18; the limit of 2
  // below leaves one frame of slack.
  step(17);
  EXPECT_TRUE(closed.empty());
  int frames = framesUntil([&] { return !closed.empty(); });
  ASSERT_GE(frames, 0);
  EXPECT_LE(frames, 2) << "0.3 s";
  EXPECT_FALSE(closed[0].areOpen) << "areOpen is false inside the close callback";
  EXPECT_DOUBLE_EQ(closed[0].alpha, 1) << "the screen is covered";

  curtains->openCurtains([&] { opened.push_back({curtains->areOpen(), curtains->curtain()->alpha()}); });
  EXPECT_FALSE(curtains->areOpen()) << "closed until the opening completes";
  step(17);
  EXPECT_TRUE(opened.empty());
  frames = framesUntil([&] { return !opened.empty(); });
  ASSERT_GE(frames, 0);
  EXPECT_LE(frames, 2);
  EXPECT_TRUE(opened[0].areOpen) << "areOpen is true inside the open callback";
  EXPECT_DOUBLE_EQ(opened[0].alpha, 0);
  EXPECT_FALSE(curtains->visible()) << "the opened curtain is hidden";

  // A further second, in which a callback that was kept by mistake would run again.
  step(60);
  EXPECT_EQ(closed.size(), 1u) << "each callback runs once";
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(CurtainsTest, AnEmpireMapEndsTheClosingWithItsEntranceAndTheOpeningWithItsExit) {
  int closed = 0, opened = 0;
  curtains->closeCurtains([&] { ++closed; }, "rome");
  auto map = curtains->map();
  ASSERT_TRUE(map);
  EXPECT_EQ(curtains->mapEmpire(), "rome");
  EXPECT_EQ(curtains->curtain()->getChildIndex(map.get()), 1) << "just above the black quad";
  ASSERT_TRUE(curtains->loadingTextMapImage());
  EXPECT_DOUBLE_EQ(curtains->loadingTextMapImage()->alpha(), 0);
  // Adding 0.5 before floor rounds to the nearest whole pixel: on a stage 768 high this is 359 +
  // 115 = 474.
  EXPECT_DOUBLE_EQ(curtains->loadingTextMapImage()->y(), std::floor((Config::stageHeight - 50) / 2.0 + 115 + 0.5));
  step(20);
  EXPECT_EQ(closed, 0) << "not at the end of the 0.3 s fade";
  // The map starts on the frame after, its entrance takes 0.62 s.
  int frames = framesUntil([&] { return closed > 0; });
  // 0.62 s is 37.2 frames, so the entrance needs 38; the upper bound allows for its later start.
  EXPECT_GE(20 + frames, 38);
  EXPECT_LE(20 + frames, 41);
  EXPECT_FALSE(curtains->areOpen());

  // The label is the indicator while a map is shown.
  curtains->showLoader();
  step(13);
  EXPECT_DOUBLE_EQ(curtains->loadingTextMapImage()->alpha(), 1);
  EXPECT_DOUBLE_EQ(curtains->loadingTextImage()->alpha(), 0);
  // The plain indicator must stay off the juggler as well as invisible, or its dots would go on
  // being animated behind the map.
  EXPECT_FALSE(framework->juggler()->contains(curtains->loadingTextImage().get()));
  curtains->hideLoader();
  step(13);
  EXPECT_DOUBLE_EQ(curtains->loadingTextMapImage()->alpha(), 0);

  // Taken now because the curtain drops its map when the opening ends; the local map pointer keeps
  // the object alive for the checks below.
  auto mapJuggler = map->juggler();
  curtains->openCurtains([&] { ++opened; });
  frames = framesUntil([&] { return opened > 0; });
  // 0.46 s is 27.6 frames, so about 28. The callback waits for the map's exit and not for the
  // black quad, which is hidden with its fade unfinished.
  EXPECT_GE(frames, 27) << "the map's exit: 0.46 s";
  EXPECT_LE(frames, 29);
  EXPECT_TRUE(curtains->areOpen());
  EXPECT_FALSE(curtains->visible());
  EXPECT_GT(curtains->curtain()->alpha(), 0) << "its delayed fade still runs";
  EXPECT_FALSE(curtains->map());
  EXPECT_FALSE(map->parent()) << "removed";
  EXPECT_FALSE(framework->juggler()->contains(mapJuggler.get())) << "and stopped";
  step(20);
  EXPECT_DOUBLE_EQ(curtains->curtain()->alpha(), 0);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(opened, 1);

  // The label is made once.
  auto label = curtains->loadingTextMapImage();
  // An empty callback is allowed, and the next map must reuse the label already made.
  curtains->closeCurtains({}, "india");
  EXPECT_EQ(curtains->loadingTextMapImage(), label);
  EXPECT_EQ(curtains->mapEmpire(), "india");
}

TEST_F(CurtainsTest, NoEmpireAnUnknownOneOrMissingPicturesGiveThePlainCurtain) {
  for (const char* empire : {"", "atlantis"}) {
    vktest::TraceCapture capture;
    int closed = 0;
    curtains->closeCurtains([&] { ++closed; }, empire);
    EXPECT_FALSE(curtains->map()) << empire;
    step(20);
    EXPECT_EQ(closed, 1) << "the fade calls back: " << empire;
    // Only an unknown name is reported; an empty one is the normal way to ask for no map and
    // leaves no such trace.
    EXPECT_EQ(capture.contains("no map for empire"), std::string(empire) == "atlantis");
    curtains->openCurtains();
    step(20);
    EXPECT_TRUE(curtains->areOpen());
  }
  // Without the atlas even a known empire falls back to the plain curtain, and the closing still
  // has to call back or its caller would wait for ever.
  Assets::destroyForTests();  // the interface atlas is not loaded yet
  vktest::TraceCapture capture;
  int closed = 0;
  curtains->closeCurtains([&] { ++closed; }, "egypt");
  EXPECT_FALSE(curtains->map());
  EXPECT_TRUE(capture.contains("not loaded yet"));
  step(20);
  EXPECT_EQ(closed, 1);
}

TEST_F(CurtainsTest, AnOpeningBeforeTheMapsEntranceEndedDoesNotHangTheCurtain) {
  vktest::TraceCapture capture;
  int closed = 0, opened = 0;
  curtains->closeCurtains([&] { ++closed; }, "china");
  // 10 frames are 0.17 s, so the opening arrives while even the 0.3 s fade is unfinished.
  step(10);
  curtains->openCurtains([&] { ++opened; });
  EXPECT_TRUE(capture.contains("opening before the closing ended"));
  EXPECT_TRUE(capture.contains("leaves before its entrance ended"));
  ASSERT_GE(framesUntil([&] { return opened > 0; }), 0);
  // Two seconds, far beyond the 0.62 s entrance, give a leftover end of the entrance time to show
  // itself.
  step(120);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 0) << "the replaced callback is never called";
  EXPECT_TRUE(curtains->areOpen()) << "and a late entrance does not close it again";
  // The curtain works on.
  curtains->closeCurtains([&] { ++closed; }, "china");
  ASSERT_GE(framesUntil([&] { return closed > 0; }), 0);
  EXPECT_FALSE(curtains->areOpen());
}

TEST_F(CurtainsTest, LoaderCallbacksRunOnTheNextFrameOrAtOnceWhenAlreadyInThatState) {
  std::vector<std::pair<std::string, std::uint64_t>> calls;
  // Notes the frame of each call, which tells a call made at once from one made after a fade, and
  // joins both arguments to show that they arrive unchanged.
  auto record = [&](const std::string& what, int n) { calls.push_back({what + std::to_string(n), runtime->frameCount()}); };
  curtains->closeCurtains();
  step(20);
  // Read before the request, so the 0.2 s fade, 12 frames, can be counted from it.
  const std::uint64_t shownAt = runtime->frameCount();
  curtains->showLoader(record, std::string("shown"), 1);
  EXPECT_TRUE(curtains->loading());
  EXPECT_TRUE(calls.empty()) << "never in the frame that asked";
  EXPECT_TRUE(framework->juggler()->contains(curtains->loadingTextImage().get())) << "the dots pulse";
  step(15);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, "shown1");
  EXPECT_GE(calls[0].second, shownAt + 12) << "after the 0.2 s fade";
  EXPECT_DOUBLE_EQ(curtains->loadingTextImage()->alpha(), 1);

  // Already up: at once, in the same call, with its arguments.
  curtains->showLoader(record, std::string("again"), 2);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].first, "again2");
  // The same frame number, with no step between, proves that the call was made directly.
  EXPECT_EQ(calls[1].second, runtime->frameCount());

  // The dots' counter must stand still while the indicator fades out: it leaves the juggler when
  // hideLoader is called, not when the fade ends.
  const int countBefore = curtains->loadingTextImage()->count;
  curtains->hideLoader(record, std::string("hidden"), 3);
  EXPECT_FALSE(curtains->loading());
  EXPECT_FALSE(framework->juggler()->contains(curtains->loadingTextImage().get())) << "the dots stop at once";
  step(15);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2].first, "hidden3");
  EXPECT_EQ(curtains->loadingTextImage()->count, countBefore);
  curtains->hideLoader(record, std::string("down"), 4);
  ASSERT_EQ(calls.size(), 4u) << "already down: at once";
  EXPECT_TRUE(curtains->areOpen() == false) << "the indicator leaves the curtain alone";

  // A null callback is skipped.
  curtains->showLoader();
  step(13);
  curtains->hideLoader();
  step(13);
  EXPECT_EQ(calls.size(), 4u);
  // A request without a callback must leave nothing queued. The instance may not exist at all,
  // which counts as nothing pending.
  EXPECT_TRUE(!Delay::instance || Delay::instance->pending() == 0);
}

TEST_F(CurtainsTest, TheDotsPulseOneAfterTheOther) {
  LoadingAnim anim;
  for (int f = 0; f < 40; ++f) anim.advanceTime(1.0 / 60);
  for (int i = 0; i < 3; ++i) {
    // Each dot runs 20 frames behind the one before. After 40 frames dot 0 has 0.8 + cos(4) / 2,
    // about 0.47, dot 1 about 0.59, and dot 2 would reach 1.3 but is capped at 1.
    double want = std::min(1.0, 0.8 + std::cos((40 - 20.0 * i) / 10) / 2);
    EXPECT_NEAR(anim.dots[i]->alpha(), want, 1e-9) << "dot " << i;
    EXPECT_DOUBLE_EQ(anim.dots[i]->x(), 60 + 16 * i);
    EXPECT_DOUBLE_EQ(anim.dots[i]->y(), 244);
  }
}

TEST_F(CurtainsTest, TheClosedCurtainTakesEveryTouch) {
  // Fills the whole stage on a layer under the curtain, so a tap reaches it unless the curtain
  // takes it. One tap counts as two touch events.
  auto below = disp::Quad::create(Config::stageWidth, Config::stageHeight);
  Layers::uiBottom()->addChild(below);
  int touches = 0;
  below->addEventListener(disp::events::TOUCH, [&](disp::Event&) { ++touches; });
  tap(100, 100);
  EXPECT_EQ(touches, 2) << "open: the scene gets them";
  curtains->closeCurtains();
  // No frame has passed since the closing was asked for, so touches must be blocked from the
  // request on, while the curtain is still transparent.
  tap(100, 100);
  EXPECT_EQ(touches, 2) << "closing";
  step(20);
  tap(100, 100);
  EXPECT_EQ(touches, 2) << "closed";
  curtains->openCurtains();
  step(20);
  tap(100, 100);
  EXPECT_EQ(touches, 4) << "open again";
}

}  // namespace
}  // namespace vostrelka::testing
