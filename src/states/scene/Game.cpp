#include "states/scene/Game.h"

#include <cmath>

#include "core/Config.h"
#include "core/StateManager.h"
#include "game/engine/BaseWorld.h"
#include "game/hud/DashHelp.h"
#include "game/hud/HUD.h"
#include "managers/EmpiresManager.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "platform/display/scene_graph.h"
#include "platform/runtime/trace.h"
#include "ui/StandInText.h"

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
  val::Value vars = StateManager::sceneVars();
  empire = vars.getString("empire");
  challenge = vars.getString("challenge");
  star = vars.getInt("star");
  tutorialMode = vars.getBool("tutorial");
  pugi::xml_node config = EmpiresManager::getChallengeConfig(empire, challenge, star);
  challengeLength = tutorialMode ? INFINITY : config.attribute("length").as_double(0);
  if (challenge == "kill") challengeEnemiesToKill = config.attribute("enemiesToKill").as_int(0);
  GameWorldClass worldClass = StateManager::currentGameWorldClass();
  if (worldClass) {
    gameHUD = HUD::create(this, challenge);
    world = worldClass.create(*this, challenge);
    addChild(world);
    juggler->add(world);
    std::weak_ptr<BaseWorld> w = world;
    addEventListener(disp::events::TOUCH, [w](disp::Event& e) {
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
  // A game paused by the system while it was being revealed stays frozen.
  if (paused_) return;
  if (auto main = disp::SceneGraph::currentJuggler()) main->add(juggler);
}

void Game::sceneRevealed() {
  // The countdown is not part of the stand-in: the run starts at once.
  startGame();
}

void Game::startGame() {
  if (world) world->startRunning();
  StateManager::playBackgroundMusic("music", 0.4);
}

void Game::onPause(bool systemPause) {
  if (paused_ || over_ || isDisposed()) return;
  paused_ = true;
  pausedBySystem_ = systemPause;
  ++pauseCount_;
  if (auto main = disp::SceneGraph::currentJuggler()) main->remove(juggler);
  pauseCaption_ = StandInText::create("paused", Config::stageWidth * 0.4, 60);
  pauseCaption_->setPosition(Config::stageWidth * 0.3, Config::stageHeight * 0.2);
  addChild(pauseCaption_);
  rt::tracef("[Game] paused", systemPause ? " by the system" : "");
}

void Game::resume() {
  if (!paused_ || isDisposed()) return;
  paused_ = false;
  if (pauseCaption_) pauseCaption_->removeFromParent(true);
  pauseCaption_.reset();
  if (!opened_) return;  // the first opening puts the juggler on
  if (auto main = disp::SceneGraph::currentJuggler()) main->add(juggler);
}

void Game::gameOver(bool challengeComplete, const std::string& message) {
  if (over_) return;
  over_ = true;
  if (auto main = disp::SceneGraph::currentJuggler()) main->remove(juggler);
  rt::tracef("[Game] over: ", challengeComplete ? "complete" : "lost", message.empty() ? "" : " - ", message);
  StateManager::changeState(StateManager::SCENE_END,
                            val::Value::object({{"empire", empire}, {"challenge", challenge}, {"star", star}}));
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
  if (paused_) resume();
  else gameOver(true);
}

void Game::dispose() {
  if (isDisposed()) return;
  if (world) juggler->remove(world);
  if (auto main = disp::SceneGraph::currentJuggler()) main->remove(juggler);
  StandInScene::dispose();
}

}  // namespace vostrelka
