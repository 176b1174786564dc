#pragma once
// The scene of one run: one challenge at one star of one empire. It reads
// the challenge's settings from the challenge data into the public fields
// the world reads, builds the empire's world (StateManager's world table),
// the countdown, a full-stage touch layer that hands its touches to the
// world, the pause button (and the debug button in a debug build), the
// swipe-to-dash hint while the player has never dashed, and the HUD.
//
// Everything of a run advances on the shared run clock, Game::juggler: the
// scene pauses the run by taking that clock off the frame clock (the pause
// dialog, the result dialog, the debug menu) and resumes it by putting it
// back. The clock goes on only once the scene is opening and only while
// neither dialog is up.
//
// A request whose challenge the data does not hold builds no run: the scene
// traces it and goes back to the empire's summary once it opens.
//
// Outside the state machine (benchmarks, tools): with "challenges-config"
// loaded, fill StateManager's scene vars and world table, construct, call
// sceneOpening() (run clock on), then let the countdown end or startGame().
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "core/SceneHooks.h"
#include "platform/anim/juggler.h"
#include "platform/display/sprite.h"
#include "platform/value/value.h"

namespace disp {
class Quad;
class Button;
}  // namespace disp

namespace vostrelka {

class BaseWorld;
class ChallengeEnd;
class CountdownModal;
class DashHelp;
class HUD;
class MenusTextureButton;
class PauseModal;

class Game : public disp::Sprite, public SceneHooks {
 public:
  static inline const std::string CHALLENGE_CHAMPION = "champion";
  static inline const std::string CHALLENGE_KILL = "kill";
  static inline const std::string CHALLENGE_SURVIVE = "survive";
  static inline const std::string EMPIRE_EGYPT = "egypt";
  static inline const std::string EMPIRE_ROME = "rome";
  static inline const std::string EMPIRE_MAYA = "maya";
  static inline const std::string EMPIRE_CHINA = "china";
  static inline const std::string EMPIRE_INDIA = "india";

  // The run clock of every game scene of the process: one object, purged by
  // each new scene. The world, its sections and effects, the HUD, the dash
  // hint and the countdown run their tweens and delayed calls on it.
  static std::shared_ptr<anim::Juggler> juggler;
  // Takes the run clock off the frame clock and replaces it by a fresh one
  // (shutdown and tests).
  static void resetJuggler();

  // Reads StateManager::sceneVars() (empire, challenge, star, tutorial) and
  // builds the run; calls StateManager::sceneIsReady() at its end.
  Game();
  ~Game() override;

  unsigned sceneHooks() const override { return SceneHook::Opening | SceneHook::Revealed; }
  // The first call puts the run clock on the frame clock; a missing
  // challenge sends the player back to the summary instead.
  void sceneOpening() override;
  // Puts the run clock on the frame clock unless a dialog is up.
  void sceneRevealed() override;

  // Called by the countdown after its last step: the run starts, the music
  // plays.
  void startGame();
  // Freezes the run and opens the pause dialog. `systemPause`: the
  // application went to the background (no intro, no sound). Does nothing
  // while the pause dialog or the result dialog is up.
  void onPause(bool systemPause = false);
  // The pause dialog's "onResume": the run goes on.
  void onResume();
  // Freezes the run for good and opens the result dialog over it; a second
  // call in the same run does nothing.
  void gameOver(bool challengeComplete, const std::string& message = "");
  // The power bar is full: shows the dash hint while it is wanted.
  void showHelp();
  // The full bar was spent: hides the hint; a dash (`userActivated`) also
  // stores "userDashed", so the hint is never offered again.
  void hideHelp(bool userActivated);

  void dispose() override;

  // Builds the dash hint unless the player has dashed before ("userDashed");
  // part of the construction, and the seam of tests that hand-build a run.
  void offerDashHelp();

  // ---- the run's vars (fixed at construction; the world and its sections
  // read them)
  std::string empire, challenge;
  int star = 0;

  // ---- read by the runner world
  std::shared_ptr<BaseWorld> world;
  std::shared_ptr<HUD> gameHUD;  // null again after teardown
  std::shared_ptr<DashHelp> dashHelp;  // null when the hint is not wanted
  double challengeLength = std::numeric_limits<double>::quiet_NaN();
  std::int32_t challengeEnemiesToKill = 0;
  std::int32_t challengeEnemiesTotal = 0;
  double challengeEnemiesStandingOdds = std::numeric_limits<double>::quiet_NaN();
  std::int32_t challengeEnemiesSpeedIncrease = 0;
  bool challengeHideBreakables = false;
  std::int32_t challengeSectionsType = 0;
  std::int32_t challengeChampionSpeed = 0;
  bool tutorialMode = false;

  // ---- read-only views (the state machine, tools, tests)
  bool isDisposed() const { return disposed_; }
  // The run has a world: the data held its challenge (or a caller gave it
  // one by hand).
  bool hasRun() const { return world != nullptr; }
  const std::shared_ptr<CountdownModal>& countdownModal() const { return countdownModal_; }
  const std::shared_ptr<PauseModal>& pauseModal() const { return pauseModal_; }
  const std::shared_ptr<ChallengeEnd>& recap() const { return recap_; }
  const std::shared_ptr<disp::Quad>& touchLayer() const { return touchLayer_; }
  const std::shared_ptr<disp::Button>& pauseButton() const { return pauseButton_; }
  const std::shared_ptr<MenusTextureButton>& debugButton() const { return debugButton_; }
  bool showDashHelp() const { return showDashHelp_; }
  bool started() const { return started_; }
  bool paused() const { return pauseModal_ != nullptr; }
  bool pausedBySystem() const { return pauseModal_ && pausedBySystem_; }
  // Pause dialogs opened in this run.
  int pauseCount() const { return pauseCount_; }
  bool isOver() const { return over_; }
  bool resultComplete() const { return resultComplete_; }
  const std::string& resultMessage() const { return resultMessage_; }

 private:
  void readChallengeConfig();
  void buildRun();
  // The run clock on the frame clock, when the scene has opened, no dialog
  // is up and the scene is still alive.
  void attachRunClock();
  void detachRunClock();
  // Listener of "removedFromStage": the HUD goes.
  void destroy();
  void backToSummary();

  bool startOnOpening_ = true;
  val::Value challengeVars_;
  pugi::xml_node challengeConfig_;
  std::shared_ptr<ChallengeEnd> recap_;
  std::shared_ptr<PauseModal> pauseModal_;
  std::shared_ptr<CountdownModal> countdownModal_;
  bool showDashHelp_ = false;

  std::shared_ptr<disp::Quad> touchLayer_;
  std::shared_ptr<disp::Button> pauseButton_;
  std::shared_ptr<MenusTextureButton> debugButton_;
  bool started_ = false, over_ = false, disposed_ = false, pausedBySystem_ = false;
  bool resultComplete_ = false;
  std::string resultMessage_;
  int pauseCount_ = 0;
  std::uint64_t resumeListener_ = 0;
  // Expires with the scene: closures kept elsewhere (the back key, the
  // next-frame queue) check it before they touch the scene.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vostrelka
