#pragma once
// STAND-IN: the game scene as the start-up code and the state machine use
// it: it builds the empire's world (StateManager::currentGameWorldClass)
// on the shared game juggler, routes its touches to the world, pauses and
// ends. A tap ends the run (to "end"), or resumes a paused game.
#include <memory>
#include <string>

#include "platform/anim/juggler.h"
#include "states/scene/StandInScene.h"

namespace vostrelka {

class BaseWorld;

class Game : public StandInScene {
 public:
  // The one juggler of every game scene: the world and every timed action
  // of a run. Off the frame loop while the game is paused or over.
  static std::shared_ptr<anim::Juggler> juggler;
  static void resetJuggler();

  Game();
  unsigned sceneHooks() const override { return SceneHook::Opening | SceneHook::Revealed; }
  void sceneOpening() override;
  void sceneRevealed() override;

  void startGame();
  // `systemPause`: the pause made by a deactivation (no intro, no sound).
  void onPause(bool systemPause = false);
  void resume();
  void gameOver(bool challengeComplete, const std::string& message = "");
  void dispose() override;

  std::string empire, challenge;
  int star = 0;
  std::shared_ptr<BaseWorld> world;
  bool paused() const { return paused_; }
  bool pausedBySystem() const { return pausedBySystem_; }
  int pauseCount() const { return pauseCount_; }

 protected:
  void onTap() override;

 private:
  bool opened_ = false, paused_ = false, pausedBySystem_ = false, over_ = false;
  int pauseCount_ = 0;
  disp::DisplayObjectPtr pauseCaption_;
};

}  // namespace vostrelka
