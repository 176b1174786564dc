#include "states/scene/Game.h"

#include <cmath>

#include "core/Config.h"
#include "core/StageManager.h"
#include "core/StateManager.h"
#include "game/engine/BaseWorld.h"
#include "game/hud/DashHelp.h"
#include "game/hud/HUD.h"
#include "managers/EmpiresManager.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "platform/display/scene_graph.h"
#include "platform/runtime/trace.h"
#include "ui/modal/ChallengeEnd.h"
#include "ui/modal/CountdownModal.h"
#include "ui/modal/PauseModal.h"

namespace vostrelka {

std::shared_ptr<anim::Juggler> Game::juggler = std::make_shared<anim::Juggler>();

void Game::resetJuggler() {
  if (auto main = disp::SceneGraph::currentJuggler()) main->remove(juggler);
  juggler = std::make_shared<anim::Juggler>();
}

Game::Game()
    : StandInScene("game " + StateManager::sceneVars().getString("empire") + " " +
                       StateManager::sceneVars().getString("challenge"),
                   0x5E2E2E) {
  // Whatever an earlier run left on the shared juggler goes before this one's.
  juggler->purge();
  val::Value vars = StateManager::sceneVars();
  empire = vars.getString("empire");
  challenge = vars.getString("challenge");
  star = vars.getInt("star");
  tutorialMode = vars.getBool("tutorial");
  pugi::xml_node config = EmpiresManager::getChallengeConfig(empire, challenge, star);
  challengeLength = tutorialMode ? INFINITY : config.attribute("length").as_double(0);
  challengeSectionsType = config.attribute("sectionsType").as_int(0);
  challengeHideBreakables = config.attribute("hideBreakables").as_bool(false);
  challengeChampionSpeed = config.attribute("championSpeed").as_int(0);
  challengeEnemiesTotal = config.attribute("enemiesTotal").as_int(0);
  if (challenge == "kill") challengeEnemiesToKill = config.attribute("enemiesToKill").as_int(0);
  challengeEnemiesSpeedIncrease = config.attribute("enemiesRandomSpeedIncrease").as_int(0);
  challengeEnemiesStandingOdds = config.attribute("enemiesStandingOdds").as_double(0);
  GameWorldClass worldClass = StateManager::currentGameWorldClass();
  if (worldClass) {
    gameHUD = HUD::create(this, challenge);
    world = worldClass.create(*this, challenge);
    addChild(world);
    juggler->add(world);
    countdownModal = std::make_shared<CountdownModal>(*this);
    addChild(countdownModal);
    std::weak_ptr<BaseWorld> w = world;
    addEventListener(disp::events::TOUCH, [this, w](disp::Event& e) {
      // The pause dialog answers its own touches.
      if (paused_) return;
      if (auto wl = w.lock()) wl->onTouch(e);
    });
    if (!SaveManager::getSetting(Settings::USER_DASHED).toBoolean()) {
      showDashHelp = true;
      dashHelp = DashHelp::create(juggler);
      addChild(dashHelp);
    }
    addChild(gameHUD);
  } else {
    rt::tracef("[Game] no world for empire \"", empire, "\"");
  }
  StateManager::sceneIsReady();
}

void Game::sceneOpening() {
  if (opened_) return;
  opened_ = true;
  // The back key pauses the run.
  std::weak_ptr<disp::DisplayObject> self = sharedSelf();
  StageManager::backFunction = [self, this] {
    if (!self.expired()) onPause();
  };
  // A game paused by the system while it was being revealed stays frozen.
  if (paused_) return;
  if (auto main = disp::SceneGraph::currentJuggler()) main->add(juggler);
}

void Game::sceneRevealed() {
  if (!paused_ && !over_)
    if (auto main = disp::SceneGraph::currentJuggler()) main->add(juggler);
  // Without a world there is no countdown to start the run.
  if (!countdownModal) startGame();
}

void Game::startGame() {
  if (started_ || isDisposed()) return;
  started_ = true;
  countdownModal.reset();
  if (world) world->startRunning();
  StateManager::playBackgroundMusic("music", 0.4);
}

void Game::onPause(bool systemPause) {
  if (paused_ || over_ || isDisposed()) return;
  paused_ = true;
  pausedBySystem_ = systemPause;
  ++pauseCount_;
  if (auto main = disp::SceneGraph::currentJuggler()) main->remove(juggler);
  pauseModal_ = std::make_shared<PauseModal>(empire, challenge, star, true, gameHUD ? gameHUD->coins() : 0, 0,
                                             !systemPause);
  resumeListener_ = pauseModal_->addEventListener(PauseModal::ON_RESUME, [this](disp::Event&) { onResume(); });
  addChild(pauseModal_);
  rt::tracef("[Game] paused", systemPause ? " by the system" : "");
}

void Game::onResume() {
  if (!paused_ || isDisposed()) return;
  paused_ = false;
  if (pauseModal_) pauseModal_->removeEventListener(resumeListener_);
  resumeListener_ = 0;
  pauseModal_.reset();
  if (!opened_) return;  // the first opening puts the juggler on
  if (auto main = disp::SceneGraph::currentJuggler()) main->add(juggler);
}

void Game::gameOver(bool challengeComplete, const std::string& message) {
  if (over_) return;
  over_ = true;
  resultComplete_ = challengeComplete;
  resultMessage_ = message;
  if (auto main = disp::SceneGraph::currentJuggler()) main->remove(juggler);
  rt::tracef("[Game] over: ", challengeComplete ? "complete" : "lost", message.empty() ? "" : " - ", message);
  recap = std::make_shared<ChallengeEnd>(empire, challenge, star, challengeComplete, gameHUD ? gameHUD->coins() : 0,
                                         world && world->dykCollected ? 1 : 0, message);
  addChild(recap);
}

void Game::showHelp() {
  if (showDashHelp && dashHelp) dashHelp->show();
}

void Game::hideHelp(bool userActivated) {
  if (!showDashHelp) return;
  if (userActivated) {
    SaveManager::setSetting(Settings::USER_DASHED, true);
    showDashHelp = false;
  }
  if (dashHelp) dashHelp->hide();
}

void Game::onTap() {
  // The run's taps belong to the world and the pause dialog answers its own;
  // a stand-in without a world ends at a tap once it runs.
  if (started_ && !paused_ && !world) gameOver(true);
}

void Game::dispose() {
  if (isDisposed()) return;
  if (world) juggler->remove(world);
  if (auto main = disp::SceneGraph::currentJuggler()) main->remove(juggler);
  StandInScene::dispose();
}

}  // namespace vostrelka
