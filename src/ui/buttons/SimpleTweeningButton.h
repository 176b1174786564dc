#pragma once
// The base of the buttons whose look lives in a contents container that
// the button animates on its own juggler when the finger goes down and
// comes up. Subclasses build the look (build) and the two animations
// (onTouchAnimation, onReleaseAnimation).
//
// Touch protocol: a touch that begins on an enabled button presses it; a
// finger that strays more than MAX_DRAG_DIST beyond the button's stage
// bounds clears the press for good (the tap is lost, even if it comes
// back); a touch that ends while pressed clears the press and reports the
// tap: "triggered" (bubbling), then the sound "button". In native mouse-up
// mode (testNativeMouse) the tap is reported when the mouse is released
// anywhere on the screen instead.
//
// The base starts disabled; each subclass enables itself when built. The
// juggler joins the main juggler when the button is made and leaves it on
// dispose() (or when the button goes), so nothing of a gone button runs.
#include <cmath>
#include <memory>

#include "game/utils/TweeningSprite.h"
#include "platform/anim/juggler.h"
#include "platform/display/display_object_container.h"
#include "platform/display/touch.h"
#include "platform/runtime/runtime.h"
#include "ui/buttons/ButtonTouch.h"

namespace vostrelka {

class SimpleTweeningButton : public disp::DisplayObjectContainer {
 public:
  static constexpr double MAX_DRAG_DIST = 50;

  SimpleTweeningButton();
  ~SimpleTweeningButton() override;

  // ---- public fields
  bool testNativeMouse = false;  // native mouse-up mode
  int destX = 0, destY = 0;      // free for the owner
  int outY = 0;                  // rest height of the contents (release animations)
  double ANIMATION_DOWN_SPEED = 0.15;
  double ANIMATION_UP_SPEED = 0.25;
  anim::Transition ANIMATION_DOWN_TYPE;  // Circ.easeOut
  anim::Transition ANIMATION_UP_TYPE;    // Quad.easeOut

  // ---- properties
  // Alpha of the contents while disabled. Unset (NaN) in the base: a button
  // disabled without one keeps its contents' alpha.
  virtual double alphaWhenDisabled() const { return _alphaWhenDisabled; }
  virtual void setAlphaWhenDisabled(double value) { _alphaWhenDisabled = value; }
  virtual bool enabled() const { return _enabled; }
  // On a change: the contents' alpha (1, or alphaWhenDisabled), then
  // resetContents().
  virtual void setEnabled(bool value);
  bool isDown() const { return _isDown; }

  // ---- hooks
  virtual void build() {}
  // Clears the press: stops the running animation where it is, then starts
  // the release animation.
  virtual void resetContents();
  virtual void onTouchAnimation() {}
  virtual void onReleaseAnimation() {}
  virtual void onTouchBegan();
  // `e` is the native mouse-up that ended the press (native mouse-up mode),
  // else null: only the press is cleared.
  virtual void onTouchEnd(const rt::NativeEvent* e = nullptr);

  // ---- read access (owners and tests)
  const TweeningSpritePtr& contents() const { return _contents; }
  const std::shared_ptr<anim::Juggler>& juggler() const { return _juggler; }
  bool disposed() const { return disposed_; }

  void dispose() override;

 protected:
  virtual void onTouch(disp::TouchEvent& event);

  std::shared_ptr<anim::Juggler> _juggler;
  TweeningSpritePtr _contents;
  double _alphaWhenDisabled = NAN;
  bool _enabled = false;
  bool _isDown = false;

 private:
  void detachJuggler();
  std::weak_ptr<anim::Juggler> mainJuggler_;
  buttons::MouseUpListener mouseUp_;
  bool disposed_ = false;
};

}  // namespace vostrelka
