// The game as a tool starts it (GameProcess), twice in one process: the
// second game loads its own pictures and shows its story, as the first did,
// on its own screen and with its own data folder's save.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "CoreHarness.h"
#include "assets/Assets.h"
#include "core/GameProcess.h"
#include "managers/Settings.h"
#include "native/LocalyticsSession.h"
#include "platform/display/text_field.h"
#include "utils/PositionHelper.h"

namespace vostrelka::testing {
namespace {

class GameProcessTwice : public ::testing::Test {
 protected:
  void TearDown() override {
    Assets::destroyForTests();
    disp::TextField::unregisterAllBitmapFonts();
    SoundSeam::reset();
    SoundManager::resetForTests();
    native::resetStandInServices();
  }
};

TEST_F(GameProcessTwice, TheSecondGameLoadsItsStoryAgain) {
  // Two screens of other sizes: the second game lays out on its own.
  struct Game {
    const char* device;
    double stageWidth, stageHeight;
  };
  for (const Game& g : {Game{"iphone5", 1136, 640}, Game{"ipad", 1024, 768}}) {
    SCOPED_TRACE(g.device);
    const auto dataDir = freshDir("vk-process-");
    auto runtime = std::make_unique<rt::Runtime>(headlessOptions(g.device, dataDir));
    vktest::TraceCapture trace;
    {
      GameProcess process(*runtime);
      // The bundle is read on another thread: the frame budget is wide.
      process.stepPastSplash(6000);
      ASSERT_EQ(StateManager::stateName(), StateManager::SCENE_STORY);
      EXPECT_TRUE(Assets::getAtlas("story"));
      EXPECT_FALSE(trace.contains("no atlas \"story\""));
      const disp::Rectangle& stage = PositionHelper::stageRect();
      EXPECT_EQ(stage.width, g.stageWidth);
      EXPECT_EQ(stage.height, g.stageHeight);
      // A fresh data folder: this game's first session, kept in its folder.
      EXPECT_EQ(SaveManager::getSetting(Settings::SESSION_COUNT).numberOr(0), 1);
      EXPECT_TRUE(std::filesystem::exists(dataDir / (SaveManager::STORE_NAME + ".json")));
      // Each game ends on the home screen, its pictures loaded and the
      // story's gone: what the next game must not take for its own.
      ASSERT_TRUE(StateManager::changeState(StateManager::SCENE_HOME));
      for (int f = 0; f < 6000 && StateManager::isChanging(); ++f) runtime->step(1.0 / 60);
      EXPECT_EQ(StateManager::stateName(), StateManager::SCENE_HOME);
    }
    runtime.reset();
    Config::reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
}

}  // namespace
}  // namespace vostrelka::testing
