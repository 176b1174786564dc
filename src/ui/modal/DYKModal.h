#pragma once
// The did-you-know dialog of the empire summary: one factoid of the empire
// at a time as a large coin card (the factoid's icon on a medallion and its
// text, or "unfound" while it is locked), with its voice-over on the
// summary host's player, page dots, arrows and swipes to page through the
// empire's factoids (wrapping round), and a close button or a vertical
// swipe to leave. An unlocked page shown gets its read mark saved and its
// tile's "new" mark cleared.
//
// Auto-close mode (given an autoClose callback; opened after a run that
// unlocked a factoid): no buttons, dots or swipes; the dialog closes when
// the factoid's voice-over ends (at once when none plays) and calls
// autoClose once it has left.
//
// A close asked for before the entrance has ended (a clip that fails at
// once, a swipe during the entrance) is kept and runs when the entrance
// ends, so the dialog always leaves. Paging stops once a close is asked for.
//
// Modal lifecycle (ModalDialog): constructor → resetScene → next frame
// transitionIn (buttons off) → onTransitonInComplete (buttons on) →
// onClose → 0.2 s → transitionOut → onTransitionOutComplete (removed with
// disposal, then autoClose). Analytics: "Modal dyk" {empire}.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/utils/TweeningSprite.h"
#include "managers/VOControl.h"
#include "platform/display/geom.h"
#include "platform/display/image.h"
#include "platform/display/quad.h"
#include "platform/display/sprite.h"
#include "platform/display/text_field.h"
#include "platform/display/touch.h"
#include "ui/buttons/SimpleTextureButton.h"
#include "ui/levelsummary/FactoidTiles.h"
#include "ui/modal/DYKPaginationMarker.h"
#include "ui/modal/ModalDialog.h"
#include "utils/Swipe.h"

namespace vostrelka {

class DYKModal : public ModalDialog {
 public:
  using Callback = std::function<void()>;

  static constexpr double ANIMATION_IN_TIME = 0.5;
  static constexpr double ANIMATION_OUT_TIME = 0.3;
  static constexpr double SWIPE_DISTANCE = 50;

  // factoidID: the index of the factoid (and of its tile in the list).
  // The voice-over player is the one of the VoiceOverOwner two levels
  // above the list (else VOControl::instance). An empire without a summary
  // atlas, a missing list or an index outside it is refused (trace line):
  // the dialog shows nothing, removes itself on its first frame and calls
  // autoClose.
  DYKModal(const std::string& empire, int factoidID, std::shared_ptr<FactoidTiles> factoidsContainer,
           Callback autoClose = nullptr);
  static std::shared_ptr<DYKModal> create(const std::string& empire, int factoidID,
                                          std::shared_ptr<FactoidTiles> factoidsContainer,
                                          Callback autoClose = nullptr) {
    return std::make_shared<DYKModal>(empire, factoidID, std::move(factoidsContainer), std::move(autoClose));
  }
  ~DYKModal() override;

  // ---- the lifecycle steps
  void resetScene() override;
  void sceneOpening() override;
  void transitionIn() override;
  void onTransitonInComplete() override;
  void activateButtons() override;
  void deactivateButtons() override;
  void transitionOut() override;
  void onTransitionOutComplete() override;
  virtual void smoothText() {}
  virtual void unsmoothText() {}

  // ---- pages and input
  void setFactoid();
  void onNext();
  void onPrev();
  void onNextComplete();
  void onTrasitionComplete();
  void onClose();
  void onOut(disp::Event& e);

  // ---- read access (owners and tests)
  bool refused() const { return refused_; }
  bool closing() const { return _closing; }
  bool transitioning() const { return _transitioning; }
  int factoidID() const { return _factoidID; }
  const TweeningSpritePtr& content() const { return _content; }
  const std::shared_ptr<disp::TextField>& factText() const { return _factTF; }
  const disp::ImagePtr& lockedIcon() const { return _lockedIcon; }
  const disp::ImagePtr& dykIcon() const { return _dykIcon; }
  const disp::SpritePtr& iconCoin() const { return _iconCoin; }
  const SimpleTextureButtonPtr& closeButton() const { return _btn_close; }
  const SimpleTextureButtonPtr& nextButton() const { return _btn_next; }
  const SimpleTextureButtonPtr& prevButton() const { return _btn_prev; }
  const TweeningSpritePtr& pageDots() const { return _paginationMarkersContainer; }
  const std::vector<DYKPaginationMarkerPtr>& markers() const { return _paginationMarkersAr; }
  const disp::QuadPtr& swipeArea() const { return swipeArea_; }
  const std::shared_ptr<VOControl>& voice() const { return voControl; }

 private:
  void onTouch(disp::TouchEvent& e);
  void pageTo(int index, double exitX, double exitRotation);
  SimpleTextureButtonPtr makeButton(const std::string& texture);
  // The page's text on the coin's face, in lines that keep off its rim.
  void setFactText(const std::string& fact, const disp::Rectangle& cardRect);
  std::shared_ptr<FactoidIconButton> tile() const;
  void scheduleClose();

  TweeningSpritePtr _content;
  std::shared_ptr<disp::TextField> _factTF;
  SimpleTextureButtonPtr _btn_close, _btn_next, _btn_prev;
  TweeningSpritePtr _paginationMarkersContainer;
  std::string _empireID;
  int _factoidID = 0;
  Callback _autoClose;
  std::shared_ptr<FactoidTiles> _factoidsContainer;
  std::vector<DYKPaginationMarkerPtr> _paginationMarkersAr;
  bool _transitioning = false;
  bool _closing = false;
  SwipeTracker swipe_{SWIPE_DISTANCE};
  std::shared_ptr<VOControl> voControl;
  bool dykInstructions = false;
  disp::SpritePtr _iconCoin;
  disp::ImagePtr _dykIcon;
  disp::ImagePtr _lockedIcon;
  int _factoidIndex = 0;
  disp::QuadPtr swipeArea_;
  bool refused_ = false;
  bool entered_ = false;       // the entrance has ended
  bool closePending_ = false;  // a close asked for before that
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

using DYKModalPtr = std::shared_ptr<DYKModal>;

}  // namespace vostrelka
