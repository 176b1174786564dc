// The scenes under the real state machine: the flow clicked through (the
// story by swipes, the stand-ins by taps; a run ends in its result dialog), the game scene's
// world and music, the back key on the scenes and the debug menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "CoreHarness.h"
#include "bundle_game.h"
#include "touch.h"
#include "test_support.h"
#include "game/egypt/EgyptWorld.h"
#include "game/engine/BaseWorld.h"
#include "game/hud/DashHelp.h"
#include "game/hud/HUD.h"
#include "managers/DyksManager.h"
#include "managers/EmpiresManager.h"
#include "managers/Settings.h"
#include "states/menu/DebugMenu.h"
#include "states/scene/EmpireSummary.h"
#include "states/scene/End.h"
#include "states/scene/EmpiresSelect.h"
#include "states/scene/Game.h"
#include "ui/modal/ChallengeEnd.h"
#include "ui/modal/GameInstructionsModal.h"
#include "ui/modal/PauseModal.h"

namespace vostrelka::testing {
namespace {

using Strings = std::vector<std::string>;

class SceneFlow : public MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    // The summary's challenge rows, so that a finger can find them.
    addEmptyAtlas("egypt_summary", {{"bt/btn_challenge", {300, 100}}, {"bt/instructionsPanel", {290, 100}}});
  }
  // A finger down and up at a stage point.
  void tapAt(double stageX, double stageY) {
    vktest::finger(*runtime, "touchBegin", stageX, stageY);
    step();
    vktest::finger(*runtime, "touchEnd", stageX, stageY);
    step();
  }
  void tapOn(const disp::DisplayObject& obj) {
    const auto c = vktest::centreOf(obj);
    tapAt(c.x, c.y);
  }
  void TearDown() override {
    EmpiresManager::resetForTests();
    MachineFixture::TearDown();
  }
  // A finger down and up in the middle of the device screen (or of `area`,
  // in stage points).
  void tap(const disp::Rectangle* area = nullptr) {
    if (area)
      tapAt(area->x + area->width / 2, area->y + area->height / 2);
    else
      tapAt(Config::stageWidth / 2.0, Config::stageHeight / 2.0);
  }
  // A swipe to the left across the middle of the screen.
  void swipeLeft() {
    rt::NativeEvent e;
    e.y = runtime->screenHeight() / 3.0;
    e.x = runtime->screenWidth() * 0.8;
    e.type = "touchBegin";
    runtime->dispatchEvent(e);
    e.type = "touchMove";
    e.x = runtime->screenWidth() * 0.2;
    runtime->dispatchEvent(e);
    e.type = "touchEnd";
    runtime->dispatchEvent(e);
    step();
  }
  // The story read to its end: the swipe past the last panel leads on, and
  // the state machine starts the change to the home screen.
  void readStory() {
    for (int i = 0; i < 5; ++i) swipeLeft();
    for (int i = 0; i < 240 && !sm->changingState; ++i) step();
    ASSERT_TRUE(sm->changingState);
  }
  bool backKey() { return vktest::backKey(*runtime); }
};

TEST_F(SceneFlow, TapsLeadThroughEveryScene) {
  SaveManager::setSetting(Settings::GAME_INSTRUCTIONS_DISPLAYED, true);  // no how-to-play pages first
  // The home screen's Play button and Egypt's card, from the challenge data.
  addEmptyAtlas("ui_home", {{"bt/homeplay_btn", {260, 110}}});
  addEmptyAtlas("ui_empires", {{"bg_egypt", {260, 320}}, {"shadow", {370, 40}}});
  Assets::registerBinary("challenges-config",
                         vktest::readBytes(std::filesystem::path(VK_SOURCE_DIR) / "content/data/challenges-config.xml"));
  EmpiresManager::resetForTests();
  ASSERT_TRUE(StateManager::changeState("story"));
  settle();
  EXPECT_EQ(StateManager::stateName(), "story");
  EXPECT_EQ(played, Strings{"music@0.5"}) << "the story's music";
  played.clear();
  readStory();
  settle();
  EXPECT_EQ(StateManager::stateName(), "home");
  auto home = std::dynamic_pointer_cast<EmpiresSelect>(StateManager::currentScene());
  ASSERT_TRUE(home);
  auto play = home->playButton()->getBounds(nullptr);
  tap(&play);
  step(100);  // the camera moves to the cards
  ASSERT_FALSE(home->cards().empty());
  auto egypt = home->cards()[0]->getBounds(nullptr);
  tap(&egypt);
  step(15);  // the card's route waits 0.2 s
  settle();
  EXPECT_EQ(StateManager::stateName(), "empireSummary");
  EXPECT_EQ(StateManager::sceneVars().getString("empire"), "egypt");
  // The first row: a tap opens it, a tap on the open row launches its next star.
  auto summary = std::dynamic_pointer_cast<EmpireSummary>(StateManager::currentScene());
  ASSERT_TRUE(summary);
  EXPECT_EQ(played, (Strings{"music@0.5", "music@0.1"})) << "the home screen's music, then the summary's own, quietly";
  played.clear();
  auto row = summary->challengeBtns().front();
  ASSERT_EQ(row->challengeID(), "champion");
  if (!row->showingInstructions()) tapOn(*row);
  step(30);
  ASSERT_TRUE(row->showingInstructions());
  tapOn(*row);
  step(35);
  settle();
  ASSERT_EQ(StateManager::stateName(), "game");
  auto game = std::dynamic_pointer_cast<Game>(StateManager::currentScene());
  ASSERT_TRUE(game && game->world);
  EXPECT_TRUE(std::dynamic_pointer_cast<EgyptWorld>(game->world));
  EXPECT_EQ(game->world->challenge, "champion");
  EXPECT_EQ(game->star, 1);
  ASSERT_TRUE(game->countdownModal()) << "the run opens with its countdown";
  EXPECT_FALSE(game->world->worldScrolling);
  EXPECT_TRUE(played.empty()) << "the music waits for the run";
  tap();
  EXPECT_EQ(StateManager::stateName(), "game") << "a tap during the countdown ends nothing";
  EXPECT_FALSE(game->isOver());
  step(4 * 60 + 20);
  EXPECT_FALSE(game->countdownModal());
  EXPECT_TRUE(game->world->worldScrolling) << "the run starts when the countdown has gone";
  EXPECT_EQ(played, Strings{"music@0.4"});
  double camera = game->world->scrollCurrent;
  step(10);
  EXPECT_NEAR(game->world->scrollCurrent, camera + 10 * 500.0 / 60, 1)
      << "the world advances once per frame on the game juggler";
  tap();
  EXPECT_TRUE(game->world->heroJumping) << "the scene's touches reach the world";
  game->gameOver(true);
  // The run ends won, with its result over the frozen run.
  ASSERT_TRUE(game->recap());
  EXPECT_EQ(game->recap()->parent(), game.get());
  EXPECT_FALSE(framework->juggler()->contains(Game::juggler.get())) << "the run stands still behind its result";
  EXPECT_TRUE(SaveManager::getEmpireStar("egypt", "champion", 1));
  const auto& next = game->recap()->nextButton();
  for (int i = 0; i < 10 && next->enabled(); ++i) step();  // off for the arrival
  for (int i = 0; i < 120 && !next->enabled(); ++i) step();
  EXPECT_FALSE(backKey()) << "the back key is Next";
  for (int i = 0; i < 120 && !sm->changingState; ++i) step();
  settle();
  EXPECT_EQ(StateManager::stateName(), "empireSummary");
  EXPECT_TRUE(StateManager::sceneVars().getBool("challengeCompleted"));
  EXPECT_EQ(StateManager::sceneVars().getString("winningChallenge"), "champion");
  EXPECT_FALSE(game->recap()->jugglerAttached()) << "the result went with the game";
  EXPECT_EQ(tracker->eventNames(), (Strings{"Scene story", "Scene home", "Scene empireSummary", "Scene game",
                                            "Modal challengeEnd", "Scene empireSummary"}));
}

TEST_F(SceneFlow, WinningTheLastStarLeadsToTheEndScreenAndItsCloseBackToTheSummary) {
  const auto data = std::filesystem::path(VK_SOURCE_DIR) / "content/data";
  Assets::registerBinary("challenges-config", vktest::readBytes(data / "challenges-config.xml"));
  Assets::registerBinary("factoids", vktest::readBytes(data / "factoids.xml"));
  EmpiresManager::resetForTests();
  DyksManager::resetForTests();
  SaveManager::debugWriteAll();  // every star but Egypt's champion star 1, a factoid missing
  enter("game", run("egypt", "champion", 1));
  auto game = std::dynamic_pointer_cast<Game>(StateManager::currentScene());
  ASSERT_TRUE(game);
  game->gameOver(true);
  ASSERT_TRUE(game->recap());
  const auto& next = game->recap()->nextButton();
  for (int i = 0; i < 10 && next->enabled(); ++i) step();
  for (int i = 0; i < 120 && !next->enabled(); ++i) step();
  EXPECT_FALSE(backKey()) << "the back key is Next";
  for (int i = 0; i < 120 && !sm->changingState; ++i) step();
  settle();
  ASSERT_EQ(StateManager::stateName(), "end");
  auto end = std::dynamic_pointer_cast<End>(StateManager::currentScene());
  ASSERT_TRUE(end);
  EXPECT_FALSE(end->finishedPage()) << "a factoid is still missing";
  step(150);
  EXPECT_TRUE(end->autoScroll());
  EXPECT_FALSE(backKey()) << "the back key closes the page";
  settle();
  EXPECT_EQ(StateManager::stateName(), "empireSummary");
  EXPECT_EQ(StateManager::sceneVars().getString("empire"), "egypt");
  EXPECT_EQ(StateManager::sceneVars().getString("winningChallenge"), "champion");
}

TEST_F(SceneFlow, TapsDuringATransitionDoNothing) {
  ASSERT_TRUE(StateManager::changeState("story"));
  settle();
  readStory();
  // Under way to "home": the covering curtain takes the taps.
  step(10);
  tap();
  tap();
  settle();
  step(60);
  EXPECT_EQ(StateManager::stateName(), "home");
  EXPECT_EQ(tracker->eventNames(), (Strings{"Scene story", "Scene home"}));
}

TEST_F(SceneFlow, BackKeyLeavesFromStoryAndHomeAndDoesNothingDuringAChange) {
  enter("home");
  ASSERT_TRUE(StateManager::changeState("empireSummary", empire("egypt")));
  EXPECT_FALSE(backKey()) << "the change empties the back function: the key is swallowed";
  EXPECT_FALSE(runtime->quitRequested());
  settle();
  // On the summary the key does what the backdrop's home button does.
  EXPECT_FALSE(backKey()) << "the summary takes the key, the app stays";
  EXPECT_FALSE(runtime->quitRequested());
  settle();
  EXPECT_EQ(StateManager::stateName(), "home");
  EXPECT_TRUE(StageManager::backFunction.isLeaveApp());
  EXPECT_TRUE(backKey());
  EXPECT_TRUE(runtime->quitRequested());
}

TEST_F(SceneFlow, BackKeyClosesTheDebugMenuAndTheSceneIsRebuilt) {
  enter("home");
  auto home = StateManager::currentScene();
  ASSERT_TRUE(StateManager::changeState("debug"));
  for (int i = 0; i < 60 && sm->changingState; ++i) step();
  step(40);
  ASSERT_TRUE(std::dynamic_pointer_cast<DebugMenu>(StateManager::currentState()));
  EXPECT_EQ(StateManager::currentState()->x(), 0) << "the menu slid in";
  EXPECT_FALSE(backKey()) << "the open menu takes the back key, the app stays";
  EXPECT_FALSE(runtime->quitRequested());
  settle();
  EXPECT_EQ(StateManager::stateName(), "home");
  EXPECT_NE(StateManager::currentScene(), home);
  EXPECT_TRUE(loader->calls.empty());
}

TEST_F(SceneFlow, RemovedScenesStaySafeToCallAfterDisposal) {
  enter("empireSummary", empire("india"));
  auto summary = std::dynamic_pointer_cast<EmpireSummary>(StateManager::currentScene());
  ASSERT_TRUE(summary);
  ASSERT_TRUE(StateManager::changeState("home"));
  settle();
  EXPECT_TRUE(summary->isDisposed());
  // Hooks and dispose again on the removed object.
  summary->sceneExiting();
  summary->scenePaused();
  summary->dispose();
  ASSERT_TRUE(StateManager::changeState("game", run("india", "survive", 2)));
  settle();
  auto game = std::dynamic_pointer_cast<Game>(StateManager::currentScene());
  ASSERT_TRUE(game);
  ASSERT_TRUE(StateManager::changeState("home"));
  settle();
  game->onPause(true);
  game->sceneOpening();
  game->dispose();
  EXPECT_EQ(game->pauseCount(), 0);
  EXPECT_FALSE(framework->juggler()->contains(Game::juggler.get()));
}

TEST_F(SceneFlow, TheRunShowsItsHudOnTopAndTheDashHelpUntilThePlayerHasDashed) {
  enter("game", run("egypt", "kill", 1));
  auto game = std::dynamic_pointer_cast<Game>(StateManager::currentScene());
  ASSERT_TRUE(game && game->gameHUD && game->dashHelp);
  EXPECT_EQ(game->gameHUD->challenge(), "kill");
  EXPECT_EQ(game->getChildIndex(game->gameHUD.get()), game->numChildren() - 1) << "drawn over the run";
  EXPECT_LT(game->getChildIndex(game->dashHelp.get()), game->getChildIndex(game->gameHUD.get()));
  EXPECT_TRUE(game->showDashHelp());
  game->hideHelp(false);  // a shield: the help stays wanted
  EXPECT_TRUE(game->showDashHelp());
  game->hideHelp(true);  // a dash: stored for good
  EXPECT_FALSE(game->showDashHelp());
  EXPECT_TRUE(SaveManager::getSetting(Settings::USER_DASHED).toBoolean());
  enter("home");
  enter("game", run("egypt", "kill", 1));
  game = std::dynamic_pointer_cast<Game>(StateManager::currentScene());
  ASSERT_TRUE(game && game->gameHUD);
  EXPECT_FALSE(game->dashHelp) << "a player who has dashed gets no help";
  EXPECT_FALSE(game->showDashHelp());
  game->showHelp();  // nothing to show
}

// A run over the built bundle draws the pictures of the summary's common
// atlas it needs (the countdown, the dash help, the pause dialog's
// how-to-play pages with their arrows and page markers) from copies of their
// own: neither the run nor a tap in its pause dialog decodes that whole
// atlas (tens of milliseconds on a large screen, in the frame of the tap).
class BundleRun : public StageFixture {};

TEST_F(BundleRun, ThePauseDialogAndItsInstructionsDrawWithoutTheSummaryAtlas) {
  startBundleMachine();
  ASSERT_TRUE(StateManager::changeState("game", val::Value::object({{"empire", "egypt"}, {"challenge", "kill"}, {"star", 1}})));
  std::shared_ptr<Game> game;
  for (int i = 0; i < 1200 && !(game && !StateManager::isChanging() && Game::juggler->elapsedTime() > 1.2); ++i) {
    step();
    game = std::dynamic_pointer_cast<Game>(StateManager::currentScene());
  }
  ASSERT_TRUE(game && game->dashHelp);
  const auto atlas = Assets::getAtlas(Assets::ATLAS_EMPIRE_SUMMARY);
  ASSERT_TRUE(atlas && atlas->texture());
  const disp::TexturePtr& pixels = atlas->texture();
  EXPECT_FALSE(pixels->decoded()) << "the countdown";
  game->showHelp();
  step(30);
  EXPECT_FALSE(pixels->decoded()) << "the dash help";

  game->onPause();
  step(60);
  ASSERT_TRUE(game->pauseModal());
  EXPECT_FALSE(pixels->decoded()) << "the pause dialog";
  game->pauseModal()->onInstructions();
  step(60);
  std::shared_ptr<GameInstructionsModal> instructions;
  for (int i = 0; i < game->pauseModal()->numChildren() && !instructions; ++i)
    instructions = std::dynamic_pointer_cast<GameInstructionsModal>(game->pauseModal()->getChildAt(i));
  ASSERT_TRUE(instructions);
  EXPECT_FALSE(pixels->decoded()) << "the instructions' first page";
  for (std::size_t page = 1; page < GameInstructionsModal::INSTRUCTION_LIST.size(); ++page) {
    instructions->onNext();
    step(70);
    ASSERT_EQ(instructions->currentPage(), static_cast<int>(page));
    EXPECT_FALSE(pixels->decoded()) << "page " << page;
  }
  for (const auto& t : traces) EXPECT_EQ(t.find("no picture"), std::string::npos) << t;
}

// Not part of the run: a run of the game over the built bundle
// with the real loader, its last frame written to the temporary folder to
// look at the HUD in place (--gtest_also_run_disabled_tests).
class RunPicture : public StageFixture {};

TEST_F(RunPicture, DISABLED_WritesAPictureOfARun) {
  startBundleMachine();
  for (const char* challenge : {"champion", "kill"}) {
    ASSERT_TRUE(StateManager::changeState(
        "game", val::Value::object({{"empire", "rome"}, {"challenge", challenge}, {"star", 2}})));
    step(900);  // the load, the curtain and 14 s of running
    ASSERT_EQ(StateManager::stateName(), "game");
    EXPECT_TRUE(vktest::writePicture(*runtime, std::string("run-") + challenge));
    ASSERT_TRUE(StateManager::changeState("home"));
    step(300);
  }
}

// Not part of the run either: pictures of a run's countdown, of the pause
// dialog over it and of the how-to-play pages over that.
TEST_F(RunPicture, DISABLED_WritesPicturesOfTheCountdownAndThePause) {
  startBundleMachine();
  auto shot = [&](const std::string& name) { EXPECT_TRUE(vktest::writePicture(*runtime, "" + name)); };
  for (const char* challenge : {"kill", "champion"}) {
    ASSERT_TRUE(StateManager::changeState(
        "game", val::Value::object({{"empire", "egypt"}, {"challenge", challenge}, {"star", 1}})));
    std::shared_ptr<Game> game;
    for (int i = 0; i < 1200 && !(game && !StateManager::isChanging() && Game::juggler->elapsedTime() > 1.2); ++i) {
      step();
      game = std::dynamic_pointer_cast<Game>(StateManager::currentScene());
    }
    ASSERT_TRUE(game);
    shot(std::string("countdown-") + challenge);
    game->onPause();
    step(60);
    shot(std::string("pause-") + challenge);
    if (std::string(challenge) == "kill") {
      game->pauseModal()->onInstructions();
      step(60);
      shot("instructions");
    }
    ASSERT_TRUE(StateManager::changeState("home"));
    step(300);
  }
}

}  // namespace
}  // namespace vostrelka::testing
