#include "states/scene/Game.h"

#include <cmath>

#include "assets/Assets.h"
#include "core/Config.h"
#include "core/Delay.h"
#include "core/SoundSeam.h"
#include "core/StageManager.h"
#include "core/StateManager.h"
#include "game/engine/BaseWorld.h"
#include "game/hud/DashHelp.h"
#include "game/hud/HUD.h"
#include "managers/EmpiresManager.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "platform/display/button.h"
#include "platform/display/quad.h"
#include "platform/display/scene_graph.h"
#include "platform/runtime/trace.h"
#include "ui/AtlasTexture.h"
#include "ui/buttons/MenusTextureButton.h"
#include "ui/modal/ChallengeEnd.h"
#include "ui/modal/CountdownModal.h"
#include "ui/modal/PauseModal.h"
#include "utils/PositionHelper.h"

namespace vostrelka {

namespace {

// The challenge data's conversions: a missing attribute reads as 0, a
// number that is not one as NaN (or 0 for a whole number).
double numberAttr(const pugi::xml_node& node, const char* name) {
  return val::stringToNumber(node.attribute(name).value());
}
std::int32_t intAttr(const pugi::xml_node& node, const char* name) {
  return val::doubleToInt32(numberAttr(node, name));
}

}  // namespace

std::shared_ptr<anim::Juggler> Game::juggler = std::make_shared<anim::Juggler>();

void Game::resetJuggler() {
  if (auto main = disp::SceneGraph::currentJuggler()) main->remove(juggler);
  juggler = std::make_shared<anim::Juggler>();
}

Game::Game() {
  setName("game");
  // The run's own vars: later reads never look at whatever state is current.
  challengeVars_ = StateManager::sceneVars();
  empire = challengeVars_.getString("empire");
  challenge = challengeVars_.getString("challenge");
  star = challengeVars_.getInt("star");
  challengeConfig_ = EmpiresManager::getChallengeConfig(empire, challenge, star);
  tutorialMode = challengeVars_.get("tutorial").toBoolean();
  readChallengeConfig();

  // One run clock for the process, emptied of whatever the last run left.
  if (!juggler) juggler = std::make_shared<anim::Juggler>();
  juggler->purge();

  // Of the summary's common atlas the run draws only the countdown, the
  // dash help and, from the pause dialog, the how-to-play pages with their
  // arrows and page markers: those pictures get copies of their own, and
  // the atlas's pixels go (what the last screen decoded goes with them), so
  // that neither the run nor a tap in its pause dialog decodes the whole
  // atlas. The run's own atlases are decoded here, behind the curtain,
  // rather than by the first frame that draws one of their pictures.
  if (auto common = Assets::getAtlas(Assets::ATLAS_EMPIRE_SUMMARY))
    for (const char* prefix : {"countdown/", "instructions/", "bt/arrow_btn", "bt/pagination_"})
      common->keepApart(prefix);
  disp::Texture::letGoPixelsDecodedOnFirstUse();
  for (const std::string& name : {empire + "_elements", empire + "_scrolling"})
    if (auto a = Assets::getAtlas(name); a && a->texture()) a->texture()->prepare();
  if (challengeConfig_) buildRun();
  addEventListener(disp::events::REMOVED_FROM_STAGE, [this](disp::Event& e) {
    if (e.target() == static_cast<disp::EventDispatcher*>(this)) destroy();
  });
  StateManager::sceneIsReady();
}

Game::~Game() = default;

void Game::readChallengeConfig() {
  if (!challengeConfig_) {
    rt::tracef("[Game] the challenge data is missing \"", challenge, "\" at star ", star, " of \"", empire,
               "\": no run");
    return;
  }
  const pugi::xml_node& c = challengeConfig_;
  if (tutorialMode) {
    challengeLength = INFINITY;
  } else {
    if (!c.attribute("length"))
      rt::tracef("[Game] the challenge data is missing the length of \"", challenge, "\" at star ", star, " of \"",
                 empire, "\"");
    challengeLength = numberAttr(c, "length");
  }
  challengeSectionsType = intAttr(c, "sectionsType");
  challengeHideBreakables = std::string_view(c.attribute("hideBreakables").value()) == "true";
  // Each challenge type reads its own settings; the others keep their
  // initial values.
  if (challenge == CHALLENGE_CHAMPION) {
    challengeChampionSpeed = intAttr(c, "championSpeed");
  } else if (challenge == CHALLENGE_KILL) {
    challengeEnemiesToKill = intAttr(c, "enemiesToKill");
    challengeEnemiesTotal = intAttr(c, "enemiesTotal");
    challengeEnemiesSpeedIncrease = intAttr(c, "enemiesRandomSpeedIncrease");
  } else if (challenge == CHALLENGE_SURVIVE) {
    challengeEnemiesStandingOdds = numberAttr(c, "enemiesStandingOdds");
    challengeEnemiesTotal = intAttr(c, "enemiesTotal");
    challengeEnemiesSpeedIncrease = intAttr(c, "enemiesRandomSpeedIncrease");
  }
}

void Game::buildRun() {
  GameWorldClass worldClass = StateManager::currentGameWorldClass();
  if (!worldClass) {
    rt::tracef("[Game] no world for empire \"", empire, "\": no run");
    return;
  }
  // The HUD exists before the world (the world reports to it) but is drawn
  // last, over everything else.
  gameHUD = HUD::create(this, challenge);
  world = worldClass.create(*this, challengeVars_.getString("challenge"));
  addChild(world);
  juggler->add(world);

  countdownModal_ = std::make_shared<CountdownModal>(*this);
  addChild(countdownModal_);

  // Touches anywhere under the buttons and dialogs steer the hero.
  touchLayer_ = disp::Quad::create(Config::stageWidth, Config::stageHeight, 0x000000);
  touchLayer_->setAlpha(0);
  std::weak_ptr<BaseWorld> w = world;
  touchLayer_->addEventListener(disp::events::TOUCH, [w](disp::Event& e) {
    if (auto wl = w.lock()) wl->onTouch(e);
  });
  addChild(touchLayer_);

  pauseButton_ = disp::Button::create(atlasTexture("ui", "hud/pause", "Game"), "", nullptr);
  PositionHelper::align(pauseButton_, -1, -1, 10, 10);
  addChild(pauseButton_);
  pauseButton_->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onPause(); });

  std::weak_ptr<bool> alive = alive_;
  StageManager::backFunction = [alive, this] {
    if (!alive.expired()) onPause();
  };

  if (Config::debug) {
    debugButton_ = std::make_shared<MenusTextureButton>("ui", "menus/btn_red_sm", "menus/icon_debug", 10);
    addChild(debugButton_);
    debugButton_->setScale(0.5);
    debugButton_->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) {
      // Frozen under the menu only when the machine takes the request: a
      // dropped one must not leave the run stuck.
      if (StateManager::changeState(StateManager::MENU_DEBUG)) detachRunClock();
    });
    PositionHelper::align(debugButton_, -1, 1, 10, 10);
  }

  offerDashHelp();
  addChild(gameHUD);
}

void Game::offerDashHelp() {
  if (SaveManager::getSetting(Settings::USER_DASHED).toBoolean()) {
    showDashHelp_ = false;
    return;
  }
  showDashHelp_ = true;
  dashHelp = DashHelp::create(juggler);
  addChild(dashHelp);
}

// ---------------------------------------------------------------- the run clock

void Game::attachRunClock() {
  if (disposed_ || startOnOpening_ || pauseModal_ || recap_ || over_) return;
  if (auto main = disp::SceneGraph::currentJuggler()) main->add(juggler);
}

void Game::detachRunClock() {
  if (auto main = disp::SceneGraph::currentJuggler()) main->remove(juggler);
}

void Game::sceneOpening() {
  if (disposed_) return;
  const bool first = startOnOpening_;
  startOnOpening_ = false;
  if (!first) return;
  if (!hasRun()) {
    backToSummary();
    return;
  }
  attachRunClock();
}

void Game::sceneRevealed() {
  // A pause (button, back key or deactivation) made while the curtain
  // opened keeps the run frozen behind its dialog.
  attachRunClock();
}

void Game::backToSummary() {
  // Next frame: the machine may still be finishing the change that built
  // this scene, and drops requests made meanwhile.
  std::weak_ptr<bool> alive = alive_;
  const std::string id = empire;
  Delay::callNextFrame([alive, this, id] {
    if (alive.expired() || StateManager::currentState().get() != this) return;
    rt::tracef("[Game] back to the summary of \"", id, "\"");
    StateManager::changeState(StateManager::SCENE_EMPIRE_SUMMARY, val::Value::object({{"empire", id}}));
  });
}

// ---------------------------------------------------------------- the run

void Game::startGame() {
  if (started_ || disposed_ || !world) return;
  started_ = true;
  countdownModal_.reset();  // it removes itself
  world->startRunning();
  StateManager::playBackgroundMusic("music", 0.4, 1.0, 0);
}

void Game::onPause(bool systemPause) {
  if (recap_ || pauseModal_ || over_ || disposed_ || !world) return;
  detachRunClock();
  pausedBySystem_ = systemPause;
  ++pauseCount_;
  pauseModal_ = std::make_shared<PauseModal>(empire, challenge, star, true, gameHUD ? gameHUD->coins() : 0,
                                             world->dykCollected ? 1 : 0, !systemPause);
  resumeListener_ = pauseModal_->addEventListener(PauseModal::ON_RESUME, [this](disp::Event&) { onResume(); });
  addChild(pauseModal_);
  if (!systemPause) SoundSeam::playSFX("button", 1.0, 0);
  rt::tracef("[Game] paused", systemPause ? " by the system" : "");
}

void Game::onResume() {
  if (!pauseModal_ || disposed_) return;
  pauseModal_->removeEventListener(resumeListener_);
  resumeListener_ = 0;
  pauseModal_.reset();
  attachRunClock();
}

void Game::gameOver(bool challengeComplete, const std::string& message) {
  if (over_ || disposed_) return;
  over_ = true;
  resultComplete_ = challengeComplete;
  resultMessage_ = message;
  // Frozen for good behind the result, which leaves by a state change.
  detachRunClock();
  rt::tracef("[Game] over: ", challengeComplete ? "complete" : "lost", message.empty() ? "" : " - ", message);
  recap_ = std::make_shared<ChallengeEnd>(empire, challenge, star, challengeComplete, gameHUD ? gameHUD->coins() : 0,
                                          world && world->dykCollected ? 1 : 0, message);
  addChild(recap_);
}

// ---------------------------------------------------------------- the dash hint

void Game::showHelp() {
  if (over_ || (world && world->runOver())) return;
  if (showDashHelp_ && dashHelp) dashHelp->show();
}

void Game::hideHelp(bool userActivated) {
  if (!showDashHelp_) return;
  if (userActivated) {
    SaveManager::setSetting(Settings::USER_DASHED, true);
    showDashHelp_ = false;
  }
  if (dashHelp) dashHelp->hide();
}

// ---------------------------------------------------------------- teardown

void Game::destroy() {
  // Off the stage nothing of the run moves any more.
  detachRunClock();
  if (gameHUD) {
    gameHUD->dispose();
    gameHUD->removeFromParent(false);
    gameHUD.reset();
  }
}

void Game::dispose() {
  if (disposed_) return;
  disposed_ = true;
  alive_.reset();
  destroy();
  if (world && juggler) juggler->remove(world);
  disp::Sprite::dispose();
}

}  // namespace vostrelka
