#pragma once
// STAND-IN: the game scene as the start-up code and the state machine use
// it: it builds the empire's world (StateManager::currentGameWorldClass)
// on the shared game juggler, routes its touches to the world, shows the
// countdown (which starts the run), the run's HUD and dash help, pauses in
// the pause dialog (the back key, or the application going to the
// background) and ends with the result dialog over the frozen run.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "platform/anim/juggler.h"
#include "states/scene/StandInScene.h"

namespace vostrelka {

class BaseWorld;
class ChallengeEnd;
class CountdownModal;
class DashHelp;
class HUD;
class PauseModal;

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

  // Called by the countdown when it has gone: the world runs, the music plays.
  void startGame();
  // Opens the pause dialog with the game juggler off the frame loop;
  // `systemPause`: the pause made by a deactivation (no intro, no sound).
  // Ignored while the pause dialog is up or the run is over.
  void onPause(bool systemPause = false);
  // The pause dialog's "onResume": forgets it, the game juggler runs again.
  void onResume();
  // Freezes the run and opens the result dialog (`recap`) over it; the
  // dialog leaves the scene through a state change.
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
  std::int32_t challengeSectionsType = 0;
  bool challengeHideBreakables = false;
  std::int32_t challengeChampionSpeed = 0;
  std::int32_t challengeEnemiesTotal = 0;
  std::int32_t challengeEnemiesToKill = 0;
  std::int32_t challengeEnemiesSpeedIncrease = 0;
  double challengeEnemiesStandingOdds = 0;
  bool tutorialMode = false;
  std::shared_ptr<HUD> gameHUD;
  // The dash help is still to be shown (the player has never dashed).
  bool showDashHelp = false;
  std::shared_ptr<DashHelp> dashHelp;
  // The run's countdown until it has gone (it removes itself).
  std::shared_ptr<CountdownModal> countdownModal;
  // The result dialog once the run is over.
  std::shared_ptr<ChallengeEnd> recap;
  const std::shared_ptr<PauseModal>& pauseModal() const { return pauseModal_; }
  bool started() const { return started_; }
  bool paused() const { return paused_; }
  bool pausedBySystem() const { return pausedBySystem_; }
  int pauseCount() const { return pauseCount_; }
  // The run's result, once gameOver has been called.
  bool isOver() const { return over_; }
  bool resultComplete() const { return resultComplete_; }
  const std::string& resultMessage() const { return resultMessage_; }

 protected:
  void onTap() override;

 private:
  bool opened_ = false, paused_ = false, pausedBySystem_ = false, over_ = false, started_ = false;
  bool resultComplete_ = false;
  std::string resultMessage_;
  int pauseCount_ = 0;
  std::shared_ptr<PauseModal> pauseModal_;
  disp::ListenerId resumeListener_ = 0;
};

}  // namespace vostrelka
