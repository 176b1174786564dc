// The start-up of the root class on a headless runtime: the order of its
// steps, the attribution calls, the session count, the splash hand-over,
// and the attribution settings that never reach a trace line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "CoreHarness.h"
#include "ane/IFA.h"
#include "ane/MobileAppTracker.h"
#include "assets/Assets.h"
#include "assets/AssetsLoader.h"
#include "core/Vostrelka_iOS.h"
#include "managers/Settings.h"
#include "platform/audio/decoded_ahead.h"
#include "platform/audio/sound_mixer.h"

namespace vostrelka::testing {
namespace {

const char* const ID = "123456";
const char* const KEY = "0123456789abcdef0123456789abcdef";

class Startup : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    unsetenv("VOSTRELKA_MAT_ADVERTISER_ID");
    unsetenv("VOSTRELKA_MAT_CONVERSION_KEY");
  }
  void TearDown() override {
    unsetenv("VOSTRELKA_MAT_ADVERTISER_ID");
    unsetenv("VOSTRELKA_MAT_CONVERSION_KEY");
    AssetsLoader::release();
    StageFixture::TearDown();
  }
  // The root as the runtime creates it; optionally with a stored session count.
  void launch(const std::string& device = "ipad") {
    startRuntime(device);
    root = std::make_shared<Vostrelka_iOS>(*runtime, *framework);
    framework->nativeStage()->addChild(root);
  }
  // Steps until the first state is shown.
  void runToStory(int max = 900) {
    for (int i = 0; i < max; ++i) {
      if (StateManager::instance && StateManager::stateName() == "story" && !StateManager::isChanging()) return;
      step();
    }
    FAIL() << "no story after " << max << " frames";
  }
  std::vector<std::string> steps() const {
    std::vector<std::string> out;
    for (const auto& t : traces)
      if (t.rfind("[Vostrelka] start-up ", 0) == 0) out.push_back(t.substr(21));
    return out;
  }
};

TEST_F(Startup, RunsItsStepsInOrderAndCountsTheFirstSession) {
  launch();
  EXPECT_EQ(Vostrelka::instance, root.get());
  EXPECT_EQ(Config::store, "apple");
  EXPECT_EQ(MobileAppTracker::instance()->calls(),
            (std::vector<std::string>{"init", "setAppleAdvertisingIdentifier", "measureSession"}));
  EXPECT_EQ(IFA::instance()->calls(),
            (std::vector<std::string>{"getAppleAdvertisingIdentifier", "isAdvertisingTrackingEnabled"}));
  EXPECT_TRUE(MobileAppTracker::instance()->initialisedWith("", "")) << "no settings: empty";
  EXPECT_EQ(root->numChildren(), 1) << "the splash";
  EXPECT_FALSE(StageManager::instance) << "the stage waits for the splash";
  EXPECT_TRUE(SaveManager::getSetting(Settings::SESSION_COUNT).isNullish());
  runToStory();
  EXPECT_EQ(steps(), (std::vector<std::string>{
                         "1: attribution settings not configured", "2: root and screen set-up", "3: store apple",
                         "4: splash", "5: install attribution", "6: stage", "7: stage ready", "8: layers",
                         "9: tracking", "10: asset loader", "11: state machine", "12: sessionCount 1",
                         "13: state story"}));
  EXPECT_EQ(SaveManager::getSetting(Settings::SESSION_COUNT).toInt(), 1);
  EXPECT_EQ(SoundSeam::audioPlaybackMode(), "ambient");
  EXPECT_EQ(root->numChildren(), 0) << "the splash was removed";
  ASSERT_TRUE(Tracking::tracker);
  EXPECT_TRUE(AssetsLoader::instance);
  EXPECT_EQ(StateManager::currentScene()->parent(), Layers::uiBottom().get());
}

// The story starts its music in the frame it is built: the music is
// decoded behind the curtain on the worker (with the files read ahead) and
// its sound finds the samples there as it registers, in that frame.
TEST_F(Startup, TheStorysMusicIsDecodedAheadAndReadyInTheFrameTheStoryStartsIt) {
  launch();
  std::size_t mostAhead = 0;
  for (int i = 0; i < 900 && StateManager::stateName() != "story"; ++i) {
    step();
    mostAhead = std::max(mostAhead, audio::decodedAheadBytes());
  }
  ASSERT_EQ(StateManager::stateName(), "story");
  if (!audio::SoundMixer::outputOpen()) GTEST_SKIP() << "no audio device: nothing is decoded";
  EXPECT_GT(mostAhead, 0u) << "decoded ahead while the curtain closed";
  SoundPtr music = Assets::getSound("music");
  ASSERT_TRUE(music && music->decoded);
  EXPECT_TRUE(music->decoded->decodedForOutput()) << "in the frame the story is built";
  EXPECT_EQ(audio::decodedAheadBytes(), 0u) << "taken by the music as it registered";
  ASSERT_TRUE(StateManager::backgroundMusic());
  EXPECT_FALSE(traced("cannot be decoded"));
}

TEST_F(Startup, SessionCountIsAWholeNumberPlusOne) {
  struct Case {
    val::Value stored;
    double expected;
  };
  const Case cases[] = {{val::Value(4), 5}, {val::Value("abc"), 1}, {val::Value(2.7), 3}, {val::Value(nullptr), 1},
                        // Past the 32-bit range the count goes on, neither overflowed nor wrapped.
                        {val::Value(2147483647), 2147483648.0}, {val::Value(2147483648.0), 2147483649.0},
                        {val::Value(4294967296.0), 4294967297.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toString());
    launch();
    SaveManager::setSetting(Settings::SESSION_COUNT, c.stored);
    runToStory();
    EXPECT_EQ(SaveManager::getSetting(Settings::SESSION_COUNT).toNumber(), c.expected);
    Vostrelka::shutdown();
    AssetsLoader::release();
    root->removeFromParent(true);
    root.reset();
    framework.reset();
    runtime.reset();
    SaveManager::close();
  }
}

TEST_F(Startup, SessionCountPastThe32BitRangeReadsBackFromTheFileAsWritten) {
  launch();
  // The count a launch at 2147483647 left in the file.
  SaveManager::close();
  std::ofstream(dataDir / "kelzVostrelka.json") << R"({"version": 1, "data": {"settings": {"sessionCount": 2147483648}}})";
  runToStory();
  EXPECT_EQ(SaveManager::getSetting(Settings::SESSION_COUNT).toNumber(), 2147483649.0);
  EXPECT_TRUE(traced("start-up 12: sessionCount 2147483649"));
}

TEST_F(Startup, TheFirstTapOnTheSplashStartsTheStageOnce) {
  launch();
  step(5);
  EXPECT_FALSE(StageManager::instance);
  rt::NativeEvent tap;
  tap.type = "mouseDown";
  tap.x = 100;
  tap.y = 100;
  runtime->dispatchEvent(tap);
  ASSERT_TRUE(StageManager::instance);
  auto stage = StageManager::instance;
  runtime->dispatchEvent(tap);
  step(240);  // past the end of the video
  EXPECT_EQ(StageManager::instance, stage);
  EXPECT_EQ(std::count(traces.begin(), traces.end(), "[Vostrelka] start-up 6: stage"), 1);
}

TEST_F(Startup, AttributionSettingsComeFromTheEnvironmentOrTheDataFolderAndAreNeverTraced) {
  // From the settings file.
  auto dir = freshDir("vk-attr-");
  {
    std::ofstream f(dir / AttributionSettings::FILE_NAME);
    f << "advertiserId = " << ID << "\nconversionKey=" << KEY << "\n";
  }
  auto s = AttributionSettings::load(dir);
  EXPECT_EQ(s.advertiserId, ID);
  EXPECT_EQ(s.conversionKey, KEY);
  // The environment wins.
  setenv("VOSTRELKA_MAT_ADVERTISER_ID", "987", 1);
  EXPECT_EQ(AttributionSettings::load(dir).advertiserId, "987");
  // Malformed values are ignored.
  setenv("VOSTRELKA_MAT_ADVERTISER_ID", "12ab", 1);
  setenv("VOSTRELKA_MAT_CONVERSION_KEY", "0123456789ABCDEF0123456789ABCDEF", 1);
  rt::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
  s = AttributionSettings::load(dir);
  EXPECT_EQ(s.advertiserId, "");
  EXPECT_EQ(s.conversionKey, "");
  EXPECT_TRUE(traced("advertiser id is not a digit string"));
  std::filesystem::remove_all(dir);

  // Through the root: passed to the extension, absent from every trace line and file.
  setenv("VOSTRELKA_MAT_ADVERTISER_ID", ID, 1);
  setenv("VOSTRELKA_MAT_CONVERSION_KEY", KEY, 1);
  launch();
  EXPECT_TRUE(MobileAppTracker::instance()->initialisedWith(ID, KEY));
  runToStory();
  EXPECT_TRUE(traced("start-up 1: attribution settings configured"));
  for (const auto& t : traces) {
    EXPECT_EQ(t.find(ID), std::string::npos) << t;
    EXPECT_EQ(t.find(KEY), std::string::npos) << t;
  }
  SaveManager::flush();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir)) {
    if (!entry.is_regular_file()) continue;
    std::string bytes = vktest::readText(entry.path());
    EXPECT_EQ(bytes.find(KEY), std::string::npos) << entry.path();
  }
}

}  // namespace
}  // namespace vostrelka::testing
