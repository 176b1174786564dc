// The game scene around a world that only counts its frames: the challenge
// settings it publishes, the run clock's registration through opening,
// reveal, pause, resume and the result, the ways into the pause dialog,
// one result per run, the dash hint's rules, a challenge missing from the
// data, and two runs in a row on the one shared clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CoreHarness.h"
#include "touch.h"
#include "game/engine/BaseWorld.h"
#include "game/hud/DashHelp.h"
#include "game/hud/HUD.h"
#include "managers/EmpiresManager.h"
#include "managers/Settings.h"
#include "platform/display/button.h"
#include "platform/display/quad.h"
#include "platform/value/json.h"
#include "states/scene/Game.h"
#include "ui/buttons/MenusTextureButton.h"
#include "ui/modal/ChallengeEnd.h"
#include "ui/modal/CountdownModal.h"
#include "ui/modal/PauseModal.h"

namespace vostrelka::testing {
namespace {

using Strings = std::vector<std::string>;

// Challenge data with the conversions' edge cases; "survive" at star 3 is
// missing on purpose.
constexpr const char* CHALLENGES = R"(<challenges>
  <empire name="egypt" starsToUnlock="0" coinAsset="coin_gold">
    <champion>
      <challenge star="1" length="1500.5" sectionsType="2.9" hideBreakables="true" championSpeed="400.7"
                 enemiesTotal="9" enemiesToKill="4" enemiesStandingOdds="0.5" enemiesRandomSpeedIncrease="20"/>
      <challenge star="2" sectionsType="1" hideBreakables="TRUE" championSpeed="410"/>
      <challenge star="2" length="999" championSpeed="1"/>
    </champion>
    <kill>
      <challenge star="1" length="9000" sectionsType="1" hideBreakables="1" enemiesToKill="3" enemiesTotal="6"
                 enemiesRandomSpeedIncrease="50" enemiesStandingOdds="0.25" championSpeed="300"/>
      <challenge star="2" length="abc" sectionsType="x" hideBreakables="false" enemiesToKill="many"
                 enemiesTotal="-2.5" enemiesRandomSpeedIncrease=""/>
    </kill>
    <survive>
      <challenge star="1" length="12000" sectionsType="3" hideBreakables="true" enemiesTotal="9"
                 enemiesRandomSpeedIncrease="100" enemiesStandingOdds="0.35" enemiesToKill="7"/>
    </survive>
  </empire>
  <empire name="rome" starsToUnlock="3" coinAsset="coin_silver"/>
</challenges>)";

// A world that never builds its level: it counts the frames the run clock
// gives it.
class CountingWorld : public BaseWorld {
 public:
  CountingWorld(Game* game, std::string challenge) : BaseWorld(game, std::move(challenge)) {}
  void advanceTime(double time) override {
    ++steps;
    elapsed += time;
  }
  int steps = 0;
  double elapsed = 0;
};

class GameScene : public MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    Game::resetJuggler();
    std::string xml = CHALLENGES;
    Assets::registerBinary(EmpiresManager::DATA_NAME, std::vector<std::uint8_t>(xml.begin(), xml.end()));
    EmpiresManager::resetForTests();
    for (const char* e : {"egypt", "rome"})
      sm->statesProperties["game"]._gameWorld[e] = {
          "CountingWorld", [this](Game& game, const std::string& challenge) -> std::shared_ptr<BaseWorld> {
            auto w = std::make_shared<CountingWorld>(&game, challenge);
            worlds.push_back(w);
            return w;
          }};
    SoundSeam::playSFXFn = [this](const std::string& name, double, int) { sounds.push_back(name); };
    addEmptyAtlas("ui", {{"hud/pause", {80, 80}}, {"menus/btn_red_sm", {130, 130}}, {"menus/icon_debug", {90, 90}}});
  }
  void TearDown() override {
    if (game) game->removeFromParent(true);
    game.reset();
    worlds.clear();
    StageManager::backFunctionModal = {};
    MachineFixture::TearDown();
    Game::resetJuggler();
    Config::debug = false;
  }

  // A game scene built as the machine builds it (vars first, then the
  // object on the bottom layer as the current state), but not opened.
  Game& build(const val::Value& vars) {
    sm->currentStateName = "game";
    sm->currentStateVars = vars;
    sm->currentSceneVars = vars;
    game = std::make_shared<Game>();
    sm->_currentState = game;
    sm->_currentScene = game;
    Layers::uiBottom()->addChild(game);
    return *game;
  }
  template <typename P>
  void stepUntil(P pred, int max = 600) {
    for (int i = 0; i < max && !pred(); ++i) step();
    ASSERT_TRUE(pred());
  }
  CountingWorld& world() { return *std::static_pointer_cast<CountingWorld>(game->world); }
  bool clockOn() const { return framework->juggler()->contains(Game::juggler.get()); }
  void send(const char* type) {
    rt::NativeEvent e;
    e.type = type;
    runtime->dispatchEvent(e);
  }
  void backKey() { vktest::backKey(*runtime); }
  // A finger down, a frame, up, a frame.
  void tapAt(double x, double y) {
    vktest::finger(*runtime, "touchBegin", x, y);
    step();
    vktest::finger(*runtime, "touchEnd", x, y);
    step();
  }
  int count(const std::string& sound) const {
    int n = 0;
    for (const auto& s : sounds) n += s == sound;
    return n;
  }
  std::string lastParameters(const std::string& event) const {
    std::string out = "none";
    for (const auto& c : tracker->calls())
      if (c.method == "logEvent" && c.name == event) out = val::toJson(c.parameters).dump();
    return out;
  }
  static std::string json(const val::Value& v) { return val::toJson(v).dump(); }
  int events(const std::string& event) const {
    int n = 0;
    for (const auto& c : tracker->calls()) n += c.method == "logEvent" && c.name == event;
    return n;
  }

  std::shared_ptr<Game> game;
  std::vector<std::shared_ptr<CountingWorld>> worlds;
  Strings sounds;
};

// ---- the challenge's settings

TEST_F(GameScene, PublishesTheSettingsOfItsChallengeAsTheDataGivesThem) {
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* challenge;
    int star;
    bool tutorial;
    double length;
    int sectionsType;
    bool hideBreakables;
    int championSpeed, toKill, total, speedIncrease;
    double standingOdds;
  } cases[] = {
      // Whole numbers truncate; only the challenge's own settings are read.
      {"champion", 1, false, 1500.5, 2, true, 400, 0, 0, 0, NaN},
      // The first node of the star wins; no length reads 0; TRUE is not true.
      {"champion", 2, false, 0, 1, false, 410, 0, 0, 0, NaN},
      // "1" is not true; a kill run leaves the standing odds NaN.
      {"kill", 1, false, 9000, 1, false, 0, 3, 6, 50, NaN},
      // Text that is no number: NaN for a length, 0 for a whole number.
      {"kill", 2, false, NaN, 0, false, 0, 0, -2, 0, NaN},
      // A survive run leaves the kill target 0.
      {"survive", 1, false, 12000, 3, true, 0, 0, 9, 100, 0.35},
      // A tutorial runs for ever, whatever the length.
      {"survive", 1, true, INFINITY, 3, true, 0, 0, 9, 100, 0.35},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.challenge) + " " + std::to_string(c.star) + (c.tutorial ? " tutorial" : ""));
    auto vars = run("egypt", c.challenge, c.star);
    if (c.tutorial) vars["tutorial"] = true;
    Game& g = build(vars);
    ASSERT_TRUE(g.hasRun());
    if (std::isnan(c.length)) EXPECT_TRUE(std::isnan(g.challengeLength)) << g.challengeLength;
    else EXPECT_EQ(g.challengeLength, c.length);
    EXPECT_EQ(g.challengeSectionsType, c.sectionsType);
    EXPECT_EQ(g.challengeHideBreakables, c.hideBreakables);
    EXPECT_EQ(g.challengeChampionSpeed, c.championSpeed);
    EXPECT_EQ(g.challengeEnemiesToKill, c.toKill);
    EXPECT_EQ(g.challengeEnemiesTotal, c.total);
    EXPECT_EQ(g.challengeEnemiesSpeedIncrease, c.speedIncrease);
    if (std::isnan(c.standingOdds)) EXPECT_TRUE(std::isnan(g.challengeEnemiesStandingOdds));
    else EXPECT_EQ(g.challengeEnemiesStandingOdds, c.standingOdds);
    EXPECT_EQ(g.tutorialMode, c.tutorial);
    EXPECT_EQ(g.world->challenge, c.challenge);
    game->removeFromParent(true);
  }
  EXPECT_TRUE(traced("[Game] the challenge data is missing the length of \"champion\" at star 2 of \"egypt\""));
}

TEST_F(GameScene, BuildsItsLayersInOrderWithTheHudOnTop) {
  Config::debug = true;
  Game& g = build(run("egypt", "kill", 1));
  ASSERT_TRUE(g.world && g.countdownModal() && g.touchLayer() && g.pauseButton() && g.debugButton() && g.dashHelp &&
              g.gameHUD);
  const disp::DisplayObject* order[] = {g.world.get(),       g.countdownModal().get(), g.touchLayer().get(),
                                        g.pauseButton().get(), g.debugButton().get(),  g.dashHelp.get(),
                                        g.gameHUD.get()};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(g.getChildIndex(order[i]), i);
  EXPECT_EQ(g.touchLayer()->width(), Config::stageWidth);
  EXPECT_EQ(g.touchLayer()->height(), Config::stageHeight);
  EXPECT_EQ(g.touchLayer()->alpha(), 0);
  EXPECT_EQ(g.pauseButton()->x(), 10);
  EXPECT_EQ(g.pauseButton()->y(), 10);
  EXPECT_EQ(g.debugButton()->scaleX(), 0.5);
  EXPECT_EQ(g.debugButton()->x(), 10);
  EXPECT_EQ(g.debugButton()->y(), std::round(Config::stageHeight - 10 - g.debugButton()->height()));
}

// ---- a challenge the data does not hold

TEST_F(GameScene, AChallengeMissingFromTheDataBuildsNoRunAndGoesBackToTheSummary) {
  enter("empireSummary", empire("egypt"));
  ASSERT_TRUE(StateManager::changeState("game", run("egypt", "survive", 3)));
  settle();
  settle();
  EXPECT_TRUE(traced("[Game] the challenge data is missing \"survive\" at star 3 of \"egypt\": no run"));
  EXPECT_EQ(StateManager::stateName(), "empireSummary");
  EXPECT_EQ(StateManager::sceneVars().getString("empire"), "egypt");
  EXPECT_TRUE(worlds.empty()) << "no world was built";
}

// ---- the run clock

TEST_F(GameScene, TheRunClockRunsOnlyBetweenOpeningAndADialog) {
  Game& g = build(run("egypt", "champion", 1));
  auto clock = Game::juggler;
  EXPECT_TRUE(Game::juggler->contains(g.world.get())) << "the world is on the run clock";
  step(5);
  EXPECT_FALSE(clockOn());
  EXPECT_EQ(world().steps, 0) << "nothing moves before the opening";

  g.sceneOpening();
  EXPECT_TRUE(clockOn());
  step(3);
  EXPECT_EQ(world().steps, 3);
  g.sceneRevealed();  // already on: no second step per frame
  step(2);
  EXPECT_EQ(world().steps, 5);

  g.onPause();
  EXPECT_FALSE(clockOn());
  g.sceneOpening();  // a second opening never puts it back
  EXPECT_FALSE(clockOn());
  step(10);
  EXPECT_EQ(world().steps, 5) << "frozen behind the pause dialog";
  g.onResume();
  EXPECT_TRUE(clockOn());
  step(1);
  EXPECT_EQ(world().steps, 6);

  // Off on the debug menu's way, and for good at the result.
  g.gameOver(false, "OOPS");
  EXPECT_FALSE(clockOn());
  g.sceneRevealed();
  g.onResume();
  EXPECT_FALSE(clockOn()) << "nothing puts the clock back behind the result";
  EXPECT_EQ(Game::juggler, clock) << "one clock object all along";
}

TEST_F(GameScene, APauseWhileTheCurtainOpensKeepsTheRunFrozen) {
  enter("empireSummary", empire("egypt"));
  ASSERT_TRUE(StateManager::changeState("game", run("egypt", "kill", 1)));
  // Up to the opening, while the curtain is still on its way up.
  stepUntil([&] {
    auto g = std::dynamic_pointer_cast<Game>(StateManager::currentScene());
    return g && clockOn() && sm->curtains->opening();
  });
  game = std::dynamic_pointer_cast<Game>(StateManager::currentScene());
  ASSERT_TRUE(game);
  send("deactivate");
  send("activate");
  ASSERT_TRUE(game->paused());
  settle();
  EXPECT_TRUE(sm->curtains->areOpen());
  EXPECT_FALSE(clockOn()) << "the reveal put the clock back behind the pause dialog";
  const int steps = world().steps;
  step(30);
  EXPECT_EQ(world().steps, steps);
  EXPECT_EQ(game->countdownModal()->stepName(), "3") << "the countdown waits too";
}

// ---- the ways into the pause dialog

TEST_F(GameScene, EachWayIntoThePauseDialogOpensItOnceWithTheRunsOwnVars) {
  enum Way { Button, BackKey, Deactivation };
  const struct {
    Way way;
    bool intro;
  } cases[] = {{Button, true}, {BackKey, true}, {Deactivation, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    tracker->clear();
    sounds.clear();
    Game& g = build(run("egypt", "survive", 1));
    g.sceneOpening();
    // A menu over the run has vars of its own.
    sm->currentStateVars = val::Value::object({{"empire", "rome"}, {"challenge", "kill"}, {"star", 3}});
    switch (c.way) {
      case Button: tapAt(50, 50); break;
      case BackKey: backKey(); break;
      case Deactivation:
        send("deactivate");
        send("activate");
        break;
    }
    ASSERT_TRUE(g.pauseModal());
    EXPECT_EQ(g.pauseModal()->parent(), &g);
    EXPECT_EQ(g.pausedBySystem(), !c.intro);
    EXPECT_EQ(count("button"), c.intro ? 1 : 0) << "the press sound, not for a deactivation";
    EXPECT_EQ(lastParameters("Modal pause"), R"({"empire":"egypt"})");
    EXPECT_FALSE(clockOn());
    // Every way in again while it is up does nothing.
    auto dialog = g.pauseModal();
    g.onPause();
    g.onPause(true);
    send("deactivate");
    send("activate");
    EXPECT_EQ(g.pauseModal(), dialog);
    EXPECT_EQ(g.pauseCount(), 1);
    EXPECT_EQ(events("Modal pause"), 1);
    game->removeFromParent(true);
  }
  // The dialog's replay asks for the run's own challenge and star.
  Game& g = build(run("egypt", "survive", 1));
  g.sceneOpening();
  sm->currentStateVars = val::Value::object({{"empire", "rome"}, {"challenge", "kill"}, {"star", 3}});
  g.onPause(true);
  g.pauseModal()->onReplay();
  settle();
  EXPECT_EQ(StateManager::stateName(), "game");
  EXPECT_EQ(json(StateManager::sceneVars()), R"({"empire":"egypt","challenge":"survive","star":1})");
}

TEST_F(GameScene, ResumedTheRunPausesAgainAndAResultEndsThePausing) {
  Game& g = build(run("egypt", "champion", 1));
  g.sceneOpening();
  g.onPause();
  g.onResume();
  EXPECT_FALSE(g.paused());
  g.onPause(true);
  EXPECT_TRUE(g.paused());
  EXPECT_EQ(g.pauseCount(), 2);
  g.onResume();
  g.gameOver(true);
  g.onPause();
  backKey();
  send("deactivate");
  send("activate");
  EXPECT_FALSE(g.paused());
  EXPECT_EQ(g.pauseCount(), 2);
}

// ---- the result

TEST_F(GameScene, OneResultPerRun) {
  Game& g = build(run("egypt", "kill", 1));
  g.sceneOpening();
  g.gameOver(true);
  auto recap = g.recap();
  ASSERT_TRUE(recap);
  EXPECT_EQ(recap->parent(), &g);
  g.gameOver(false, "YOU FELL");
  EXPECT_EQ(g.recap(), recap);
  EXPECT_TRUE(g.resultComplete());
  EXPECT_EQ(g.resultMessage(), "");
  EXPECT_EQ(events("Modal challengeEnd"), 1);
  int dialogs = 0;
  for (int i = 0; i < g.numChildren(); ++i) dialogs += dynamic_cast<ChallengeEnd*>(g.getChildAt(i).get()) != nullptr;
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(SaveManager::getEmpireStar("egypt", "kill", 1)) << "recorded once, as the first call said";
}

// ---- the dash hint

TEST_F(GameScene, TheDashHintShowsWithAFullBarUntilTheFirstDash) {
  Game& g = build(run("egypt", "survive", 1));
  g.sceneOpening();
  ASSERT_TRUE(g.dashHelp);
  g.showHelp();
  EXPECT_TRUE(g.dashHelp->displayed());
  g.hideHelp(false);  // spent as a shield: wanted again
  EXPECT_FALSE(g.dashHelp->displayed());
  EXPECT_TRUE(g.showDashHelp());
  g.showHelp();
  EXPECT_TRUE(g.dashHelp->displayed());
  g.hideHelp(true);  // a dash: stored for good
  EXPECT_FALSE(g.dashHelp->displayed());
  EXPECT_FALSE(g.showDashHelp());
  EXPECT_TRUE(SaveManager::getSetting(Settings::USER_DASHED).toBoolean());
  g.showHelp();
  EXPECT_FALSE(g.dashHelp->displayed()) << "never again in this run";
  game->removeFromParent(true);

  Game& next = build(run("egypt", "survive", 1));
  EXPECT_FALSE(next.dashHelp) << "nor in a later one";
  EXPECT_FALSE(next.showDashHelp());
  SaveManager::setSetting(Settings::USER_DASHED, false);
  next.showHelp();
  next.hideHelp(true);
  EXPECT_FALSE(SaveManager::getSetting(Settings::USER_DASHED).toBoolean()) << "no hint, nothing stored";
}

// ---- the debug button

TEST_F(GameScene, TheDebugButtonFreezesTheRunOnlyWhenTheMenuIsOnItsWay) {
  Config::debug = true;
  Game& g = build(run("egypt", "champion", 1));
  g.sceneOpening();
  sm->changingState = true;  // a change under way drops the request
  g.debugButton()->dispatchEventWith(disp::events::TRIGGERED, true);
  EXPECT_TRUE(clockOn()) << "a dropped request left the run frozen";
  sm->changingState = false;
  g.debugButton()->dispatchEventWith(disp::events::TRIGGERED, true);
  EXPECT_EQ(sm->wantedStateName, "debug");
  EXPECT_FALSE(clockOn());
}

// ---- two runs in a row

TEST_F(GameScene, TwoRunsShareOneClockAndNothingOfTheFirstReachesTheSecond) {
  Game& first = build(run("egypt", "champion", 1));
  first.sceneOpening();
  auto clock = Game::juggler;
  std::weak_ptr<BaseWorld> firstWorld = first.world;
  int leftOver = 0;
  // A delayed call of the first run that has not fired when it ends.
  clock->delayCall([&leftOver] { ++leftOver; }, 2.0);
  step(30);
  first.onPause();
  game->removeFromParent(true);  // the pause dialog's replay takes the scene away

  Game& second = build(run("egypt", "champion", 1));
  EXPECT_EQ(Game::juggler, clock) << "the same clock object";
  EXPECT_FALSE(Game::juggler->contains(firstWorld.lock().get()));
  EXPECT_TRUE(Game::juggler->contains(second.world.get()));
  second.sceneOpening();
  step(5 * 60);
  EXPECT_EQ(leftOver, 0) << "the first run's call fired in the second";
  EXPECT_EQ(world().steps, 5 * 60) << "the second run's world steps once a frame";
  EXPECT_TRUE(second.started()) << "its own countdown ran";
}

}  // namespace
}  // namespace vostrelka::testing
