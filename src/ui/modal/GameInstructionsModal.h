#pragma once
// The how-to-play dialog: five pages ("jump", "down", "coins", "dash",
// "dyk") turned by two arrows or a horizontal swipe of more than 50 points
// (within 45 degrees of horizontal; one page per touch), with a page dot
// each at the bottom. The index wraps at both ends.
//
// Openers and routes:
//   GameInstructionsModal(empire, challenge, star, true)  the first game:
//       a skip button at the bottom right; closing asks for state "game"
//       with that empire, challenge and star, with no slide-out (the
//       curtain covers the dialog), and the dialog goes 0.5 s later. When
//       the state machine drops the request, the dialog slides away instead
//       and dispatches "gameNotStarted" on itself first, so that its owner
//       can offer the challenges again.
//   GameInstructionsModal(empire) / GameInstructionsModal()  from the
//       summary or the pause dialog: a cross at the top left; closing slides
//       everything away and the dialog removes and disposes of itself.
// The back key closes the dialog from construction on; closing gives the
// key back to whatever answered it before (the pause dialog beneath).
#include <memory>
#include <string>
#include <vector>

#include "game/utils/TweeningImage.h"
#include "game/utils/TweeningSprite.h"
#include "platform/display/geom.h"
#include "platform/display/quad.h"
#include "platform/display/touch.h"
#include "ui/buttons/SimpleTextureButton.h"
#include "ui/modal/DYKPaginationMarker.h"
#include "ui/modal/ModalDialog.h"
#include "utils/Swipe.h"

namespace vostrelka {

class GameInstructionsModal : public ModalDialog {
 public:
  static inline const std::vector<std::string> INSTRUCTION_LIST = {"jump", "down", "coins", "dash", "dyk"};
  static inline const std::string GAME_NOT_STARTED = "gameNotStarted";
  // A swipe turns a page beyond this many points.
  static constexpr double SWIPE_DISTANCE = 50;

  explicit GameInstructionsModal(const std::string& empireID = "", const std::string& challengeID = "",
                                 int star = 0, bool skipButton = false);

  void resetScene() override;
  void transitionIn() override;
  void onTransitonInComplete() override;
  void activateButtons() override;
  void deactivateButtons() override;
  void transitionOut() override;
  void onTransitionOutComplete() override;

  // ---- paging and input
  void setContent();
  void onNext();
  void onPrev();
  void onNextComplete();
  void onClose();
  void onTouch(disp::TouchEvent& e);

  // ---- read access (tests)
  int currentPage() const { return _curInstruction; }
  bool transitioning() const { return _transitioning; }
  bool closing() const { return _closing; }
  bool skipButton() const { return _skipButton; }
  // True when the first-game route will be (or was) taken.
  bool startsGame() const;
  const TweeningSpritePtr& content() const { return _content; }
  const TweeningImagePtr& title() const { return _title; }
  const disp::DisplayObjectPtr& closeButton() const { return _btn_close; }
  const SimpleTextureButtonPtr& nextButton() const { return _btn_next; }
  const SimpleTextureButtonPtr& prevButton() const { return _btn_prev; }
  const TweeningSpritePtr& markersContainer() const { return _paginationMarkersContainer; }
  const std::vector<DYKPaginationMarkerPtr>& markers() const { return _paginationMarkersAr; }

 private:
  void setCloseEnabled(bool value);
  void onOut(disp::Event& e);
  void slideOut();
  int closeDestY() const;

  TweeningSpritePtr _content;
  disp::DisplayObjectPtr _btn_close;
  SimpleTextureButtonPtr _btn_next, _btn_prev;
  TweeningImagePtr _title;
  TweeningSpritePtr _paginationMarkersContainer;
  int _curInstruction = 0;
  std::vector<DYKPaginationMarkerPtr> _paginationMarkersAr;
  std::string _empireID, _challengeID;
  int _star = 0;
  bool _transitioning = false;
  bool _closing = false;
  bool _skipButton = false;
  SwipeTracker swipe_{SWIPE_DISTANCE};

  disp::ListenerId closeListener_ = 0;
  // The first-game request was refused: the dialog slides away instead.
  bool gameRefused_ = false;
};

using GameInstructionsModalPtr = std::shared_ptr<GameInstructionsModal>;

}  // namespace vostrelka
