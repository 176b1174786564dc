#pragma once
// The modal lifecycle shared by the dialogs: a full-screen overlay that an
// owner constructs and adds to itself in the same frame. Steps, in order:
//
//   constructor        the dialog builds its backdrop `_bg` and pieces,
//                      places them, records destX/destY, then calls
//                      sceneResuming(animateIntro) and logs its event
//   sceneResuming(b)   with an intro: resetScene(), then sceneOpening() on
//                      the next frame (Delay); without: activateButtons()
//   resetScene()       purges `_juggler`; the dialog moves its pieces off
//                      screen
//   sceneOpening()     transitionIn()
//   transitionIn()     sound, deactivateButtons(), the arrival tweens; the
//                      last piece's tween calls onTransitonInComplete()
//   onTransitonInComplete()  activateButtons()
//   a button handler   leaveTo(route): `_exitTo` = route, transitionOut()
//                      0.2 s later on `_juggler`
//   transitionOut()    deactivateButtons(), sound, the departure tweens;
//                      one of the last calls onTransitionOutComplete()
//   onTransitionOutComplete()  the dialog acts on `_exitTo`, then calls this
//                      base, which removes it from its parent with disposal
//   onRemovedFromStage()  the "removedFromStage" listener: takes `_juggler`
//                      off the main juggler, so nothing scheduled runs after
//
// Everything of a dialog runs on `_juggler`, which the main juggler
// advances; closures kept on it may capture `this` (the dialog purges and
// detaches it when it goes). The dialog's open() is empty: MenuBase's slide
// does not happen.
#include <functional>
#include <memory>
#include <string>

#include "core/StageManager.h"
#include "platform/anim/juggler.h"
#include "platform/display/display_object.h"
#include "states/menu/MenuBase.h"

namespace vostrelka {

class ModalDialog : public MenuBase {
 public:
  const anim::Transition ANIMATION_IN_TYPE = anim::penner::Expo::easeOut;
  const anim::Transition ANIMATION_OUT_TYPE = anim::penner::Expo::easeIn;
  const anim::Transition ANIMATION_SHAKE_TYPE = anim::penner::Elastic::easeOut;
  // The wait between a button press and the departure.
  static constexpr double EXIT_DELAY = 0.2;

  ModalDialog();
  ~ModalDialog() override;

  void open() override {}

  // ---- the lifecycle steps (see the header comment)
  virtual void sceneResuming(bool animateIntro);
  void sceneResuming() override { sceneResuming(true); }
  virtual void resetScene();
  void sceneOpening() override { transitionIn(); }
  virtual void transitionIn() {}
  virtual void onTransitonInComplete() { activateButtons(); }
  virtual void activateButtons() {}
  virtual void deactivateButtons() {}
  virtual void transitionOut() {}
  virtual void onTransitionOutComplete();
  virtual void onRemovedFromStage(disp::Event& e);

  // What a button handler does: records the route and schedules
  // transitionOut() EXIT_DELAY later. Pressed again while leaving, the
  // route is overwritten and another departure scheduled; the first
  // completed departure removes the dialog and the rest never runs.
  void leaveTo(const std::string& route);

  // The device back key calls `handler` while this dialog answers it
  // (StageManager::backFunctionModal); the handler is not called once the
  // dialog is gone. stopAnsweringBackKey() gives back what the key did
  // before, when this dialog's handler is still the one installed: a dialog
  // opened over another hands the key back to the one beneath (emptied
  // instead when that one has gone meanwhile). Leaving the stage does the
  // same.
  void answerBackKey(std::function<void()> handler);
  void stopAnsweringBackKey();
  bool answersBackKey() const { return backKeyTicket_ != nullptr; }

  // ---- read access (owners and tests)
  const std::shared_ptr<anim::Juggler>& juggler() const { return _juggler; }
  bool jugglerAttached() const { return !mainJuggler_.expired(); }
  const std::string& exitTo() const { return _exitTo; }
  const disp::DisplayObjectPtr& backdrop() const { return _bg; }

 protected:
  disp::DisplayObjectPtr _bg;
  std::shared_ptr<anim::Juggler> _juggler;
  std::string _exitTo;  // empty until a button is pressed

 private:
  void detachJuggler();
  std::weak_ptr<anim::Juggler> mainJuggler_;
  disp::ListenerId removedListener_ = 0;
  std::shared_ptr<int> backKeyTicket_;
  // What the back key did before answerBackKey, and whether a dialog's
  // handler (with its ticket) was installed then.
  BackFunction previousBackKey_;
  std::weak_ptr<int> previousTicket_;
  bool previousWasDialog_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // alive while this dialog's handler is installed
};

}  // namespace vostrelka
