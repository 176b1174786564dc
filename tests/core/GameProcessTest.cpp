// The game as a tool starts it (GameProcess), twice in one process: the
// second game loads its own pictures and shows its story, as the first did.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "CoreHarness.h"
#include "assets/Assets.h"
#include "core/GameProcess.h"
#include "native/LocalyticsSession.h"
#include "platform/display/text_field.h"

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
  for (int game = 1; game <= 2; ++game) {
    SCOPED_TRACE(game);
    const auto dataDir = freshDir("vk-process-");
    auto runtime = std::make_unique<rt::Runtime>(headlessOptions("ipad", dataDir));
    vktest::TraceCapture trace;
    {
      GameProcess process(*runtime);
      // The bundle is read on another thread: the frame budget is wide.
      process.stepPastSplash(6000);
      ASSERT_EQ(StateManager::stateName(), StateManager::SCENE_STORY);
      EXPECT_TRUE(Assets::getAtlas("story"));
      EXPECT_FALSE(trace.contains("no atlas \"story\""));
      // Each game ends on the home screen, its pictures loaded and the
      // story's gone: what the next game must not take for its own.
      ASSERT_TRUE(StateManager::changeState(StateManager::SCENE_HOME));
      for (int f = 0; f < 6000 && StateManager::isChanging(); ++f) runtime->step(1.0 / 60);
      EXPECT_EQ(StateManager::stateName(), StateManager::SCENE_HOME);
    }
    runtime.reset();
    SaveManager::closeForTests();
    Config::reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
}

}  // namespace
}  // namespace vostrelka::testing
