#pragma once
// The dialog that stops a run: "paused" over a dotted line and five buttons:
// resume (also the back key), quit to the empire's summary, home, replay of
// the same challenge, and the how-to-play pages over it. The game scene
// opens it with its juggler detached, so the run stands still while the
// dialog animates on its own juggler.
//
// Routes: resume leaves (0.2 s, then the departure) and dispatches
// "onResume" (no data, not bubbling) on the dialog 0.72 s into the
// departure, just before the dialog removes and disposes of itself; quit,
// home and replay ask the state machine at once and the dialog goes with
// the game scene. Resume and quit answer at all times; instructions, home
// and replay only once the entrance has ended (0.76 s).
#include <memory>
#include <string>

#include "game/utils/TweeningSprite.h"
#include "ui/buttons/MenusTextureButton.h"
#include "ui/modal/ModalDialog.h"

namespace vostrelka {

class PauseModal : public ModalDialog {
 public:
  static inline const std::string ON_RESUME = "onResume";
  static constexpr double ANIMATION_IN_TIME = 0.5;
  static constexpr double ANIMATION_OUT_TIME = 0.3;

  // `completed`, `coins` and `factoids` are accepted for the caller's
  // convenience and not used. Without `animateIntro` (the application went
  // to the background) the dialog shows at once, silently, buttons on.
  PauseModal(const std::string& empire, const std::string& challenge, int star = 1, bool completed = true,
             int coins = 0, int factoids = 0, bool animateIntro = true);

  void resetScene() override;
  void transitionIn() override;
  void activateButtons() override;
  void deactivateButtons() override;
  void transitionOut() override;
  void onTransitionOutComplete() override;

  // ---- button handlers
  void onClose();
  void onNext();
  void onHome();
  void onReplay();
  void onInstructions();

  // ---- read access (the game scene and tests)
  const TweeningSpritePtr& title() const { return _response; }
  const MenusTextureButtonPtr& resumeButton() const { return _btn_resume; }
  const MenusTextureButtonPtr& quitButton() const { return _btn_quit; }
  const MenusTextureButtonPtr& homeButton() const { return _btn_home; }
  const MenusTextureButtonPtr& instructionsButton() const { return _btn_instructions; }
  const MenusTextureButtonPtr& replayButton() const { return _btn_replay; }

 private:
  MenusTextureButtonPtr button(const std::string& bg, const std::string& icon, void (PauseModal::*handler)());

  TweeningSpritePtr _response;
  MenusTextureButtonPtr _btn_resume, _btn_quit, _btn_home, _btn_instructions, _btn_replay;
  std::string _empireID, _challengeID;
  int _numStar = 1;
  bool resumed_ = false;
};

using PauseModalPtr = std::shared_ptr<PauseModal>;

}  // namespace vostrelka
