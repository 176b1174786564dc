#pragma once
// The empire summary: the hub of one empire, from which its challenges are
// launched and to which its runs return. Over the empire's backdrop and
// guide stands a tall panel against the right edge: the empire's title, the
// challenges header with the stars earned out of 9, the three challenge
// rows, and the factoid column under its header with the factoid counter.
// Left of the panel hang the next-empire tab (top) and the coin total
// (bottom); the question-mark button (bottom left) opens the how-to-play
// pages, and in debug builds the debug button stands beside it.
//
// Reaction to the last run (sceneOpening → transitionIn), the first that
// applies: a factoid unlocked → its page, read out and closed by itself,
// then the win reaction; a completed run → the win reaction (a new star:
// "star_earned", the row closes at 1.0 s, the star lands at 1.5 s with a
// praise or an empire-unlock line; else a praise line); a failed run → a
// consolation line; no run → the guide's introduction. Every line queues on
// the guide's player, the introduction last; the rows open when the lines
// before them end. Praise (9) and consolation (8) lines are spoken in an
// order shuffled once per process, then repeat.
//
// Launch: a tap on an open row disables every row; 0.5 s later the run
// starts (behind the reminder line "dont_miss_dyk" when it plays), or on the
// very first launch the how-to-play pages open and start it when closed.
// A launch the state machine refuses gives the rows back.
//
// Every timed step runs on the scene's own juggler; resetScene (a menu
// closing over the scene) purges it. Desktop only: W, L and D play the next
// praise line, the next consolation line and "dont_miss_dyk".
#include <memory>
#include <string>
#include <vector>

#include "core/SceneHooks.h"
#include "game/utils/TweeningSprite.h"
#include "platform/anim/juggler.h"
#include "platform/display/image.h"
#include "platform/display/sprite.h"
#include "platform/display/text_field.h"
#include "platform/runtime/runtime.h"
#include "platform/scroll/scroll_container.h"
#include "ui/buttons/EmpireSummaryChallengeButton.h"
#include "ui/buttons/MenusTextureButton.h"
#include "ui/levelsummary/EmpireLockTab.h"
#include "ui/levelsummary/EmpireSummaryEnvironment.h"
#include "ui/levelsummary/FactoidTiles.h"
#include "ui/levelsummary/FactoidsContainer.h"

namespace vostrelka {

class EmpireSummary : public disp::Sprite, public SceneHooks, public VoiceOverOwner {
 public:
  static constexpr double ANIMATION_TIME = 3.0;
  static constexpr double ANIMATION_DELAY = 0.0;
  // Between the coin total and an open panel beside it.
  static constexpr double COINS_GAP = 10;
  static inline const std::vector<std::string> WINNER_VOICES = {
      "totally_awesome", "excelent", "fast_fastest", "good_job", "ha_ha_was_awesome",
      "very_nice",       "wow_crushed_it", "yeah",     "you_did_it"};
  static inline const std::vector<std::string> LOOSER_VOICES = {
      "ah_almost", "almost", "bummer_next_time", "dont_give_up", "practice_run", "so_close", "that_was_close",
      "try_again"};

  EmpireSummary();
  ~EmpireSummary() override;

  unsigned sceneHooks() const override {
    return SceneHook::Exiting | SceneHook::Paused | SceneHook::Opening | SceneHook::Revealed | SceneHook::Resuming;
  }
  void sceneExiting() override;
  void scenePaused() override {}
  void sceneOpening() override;
  void sceneRevealed() override {}
  void sceneResuming() override;

  std::shared_ptr<VOControl> voControl() const override;
  void dispose() override;

  // ---- the pools, shared by every visit of the process
  // The next line of a pool (its counter advances).
  static std::string nextWinnerVoice();
  static std::string nextLooserVoice();
  // The shuffled pools (drawn on first use).
  static const std::vector<std::string>& winnerVoices();
  static const std::vector<std::string>& looserVoices();
  // Tests: a new shuffle and counters back to 0 on the next use.
  static void resetVoicesForTests();

  // ---- read access (tests and tools)
  const std::string& empire() const { return _empire; }
  const EmpireSummaryEnvironmentPtr& environment() const { return _environment; }
  const TweeningSpritePtr& panel() const { return _panel; }
  const scroll::ScrollContainerPtr& panelContent() const { return _panelContent; }
  const FactoidsContainerPtr& factoids() const { return _factoids; }
  const disp::SpritePtr& coins() const { return _coins; }
  const disp::SpritePtr& factsHeader() const { return factsHeader_; }
  const disp::SpritePtr& challengesHeader() const { return challengesHeader_; }
  const EmpireLockTabPtr& empireTab() const { return _empireTab; }
  const std::vector<EmpireSummaryChallengeButtonPtr>& challengeBtns() const { return _challengeBtns; }
  const std::shared_ptr<MenusTextureButton>& instructionsButton() const { return _btn_instructions; }
  const std::shared_ptr<MenusTextureButton>& debugButton() const { return debugBtn_; }
  const std::shared_ptr<anim::Juggler>& juggler() const { return _juggler; }
  const std::shared_ptr<disp::TextField>& starsText() const { return stars_; }
  const std::shared_ptr<disp::TextField>& counterText() const { return counter_; }
  const std::shared_ptr<disp::TextField>& coinText() const { return coinText_; }
  bool listensForKeys() const { return keyToken_ != 0; }
  bool isDisposed() const { return disposed_; }
  bool reminderPlayed() const { return launchReminder_; }
  // The reaction to the last run has started (sceneOpening ran).
  bool reactionStarted() const { return reactionStarted_; }

  // The desktop keys (87 W, 76 L, 68 D); others do nothing.
  void onKey(int keyCode);

 private:
  void buildScene();
  void resetScene();
  void transitionIn();
  void voIntro();
  void winningFeedback();
  void failingFeedback();
  void unlockStep();
  // The lines the reaction will speak once the factoid dialog has gone
  // (winningFeedback, unlockStep, voIntro), as they will be drawn.
  std::vector<std::string> reactionLines() const;
  // Decodes those lines for the device while the dialog rests, one a
  // quarter second: a line is otherwise decoded in the frame it starts in
  // (about 9 ms for the game's introduction), over the star's sparkles.
  void decodeReactionLinesAhead();
  void openChallengesButtons();
  void showChallengesButtons();
  void onRemovedFromStage();
  void onFactoidTriggered(disp::Event& e);
  void onChallengeHideInstructions(disp::Event& e);
  void onChallengeTriggered(disp::Event& e);
  void onOut(disp::Event& e);
  void onInstructions();
  void startRun(const val::Value& vars);
  // Gives the rows back after a launch that did not happen.
  void offerChallengesAgain();
  void listenToRow(const EmpireSummaryChallengeButtonPtr& row);
  void keepCoinsClearOfPanels();
  void teardown();

  TweeningSpritePtr _panel;
  EmpireLockTabPtr _empireTab;
  EmpireSummaryEnvironmentPtr _environment;
  FactoidsContainerPtr _factoids;
  scroll::ScrollContainerPtr _panelContent;
  std::shared_ptr<MenusTextureButton> _btn_instructions, debugBtn_;
  disp::SpritePtr _coins, factsHeader_, challengesHeader_;
  std::shared_ptr<anim::Juggler> _juggler;
  std::weak_ptr<anim::Juggler> mainJuggler_;
  std::vector<EmpireSummaryChallengeButtonPtr> _challengeBtns;
  std::vector<disp::ListenerId> rowTriggerListeners_;
  const std::vector<std::string> _challengeBtnsData = {"champion", "kill", "survive"};
  std::string _empire;
  EmpireSummaryChallengeButtonPtr _winningChallengeButton;
  std::shared_ptr<disp::TextField> stars_, counter_, coinText_;
  rt::Token keyToken_ = 0;
  rt::Runtime* keyRuntime_ = nullptr;
  bool launchReminder_ = false;
  bool tornDown_ = false;
  bool disposed_ = false;
  bool reactionStarted_ = false;
};

}  // namespace vostrelka
