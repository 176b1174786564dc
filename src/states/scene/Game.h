#pragma once
// STAND-IN: the game scene as the start-up code and the state machine use
// it: it builds the empire's world (StateManager::currentGameWorldClass)
// on the shared game juggler, routes its touches to the world, shows the
// run's HUD and dash help, pauses and ends. A tap ends the run (to "end"),
// or resumes a paused game.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "platform/anim/juggler.h"
#include "states/scene/StandInScene.h"

namespace vostrelka {

class BaseWorld;
class DashHelp;
class HUD;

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

  // While the dash help is on: shows it.
  void showHelp();
  // While the dash help is on: hides it; `userActivated` (the bar was spent
  // on a dash) also stores "userDashed", so it is never offered again.
  void hideHelp(bool userActivated);

  std::string empire, challenge;
  int star = 0;
  std::shared_ptr<BaseWorld> world;
  // The run's settings from the challenge data, read by the world and the HUD.
  double challengeLength = std::numeric_limits<double>::quiet_NaN();
  std::int32_t challengeEnemiesToKill = 0;
  bool tutorialMode = false;
  std::shared_ptr<HUD> gameHUD;
  // The dash help is still to be shown (the player has never dashed).
  bool showDashHelp = false;
  std::shared_ptr<DashHelp> dashHelp;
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
