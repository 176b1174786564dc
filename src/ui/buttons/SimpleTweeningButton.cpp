/*
 * Runs the press and release of an animated button on a juggler of its own, nested in the main
 * one. onTouch() decides by _isDown when to call the animation hooks and the tap report. Each
 * reset purges the juggler before the release starts, so the down and up tweens do not pull at the
 * same property together.
 */
#include "ui/buttons/SimpleTweeningButton.h"

#include "platform/display/scene_graph.h"

namespace vostrelka {

SimpleTweeningButton::SimpleTweeningButton() {
  ANIMATION_DOWN_TYPE = anim::penner::Circ::easeOut;
  ANIMATION_UP_TYPE = anim::penner::Quad::easeOut;
  _juggler = std::make_shared<anim::Juggler>();
  if (auto main = disp::SceneGraph::currentJuggler()) {
    main->add(_juggler);
    // Remembers the juggler actually joined, since another one may be current when the button
    // leaves; held weakly, it is not kept alive by its buttons.
    mainJuggler_ = main;
  }
  _contents = TweeningSprite::create();
  addChild(_contents);
  addEventListener(disp::events::TOUCH, [this](disp::Event& e) {
    if (auto* t = e.asTouchEvent()) onTouch(*t);
  });
}

SimpleTweeningButton::~SimpleTweeningButton() { detachJuggler(); }

void SimpleTweeningButton::detachJuggler() {
  if (auto main = mainJuggler_.lock()) main->remove(_juggler);
  // Lets the destructor call this again after dispose() without effect.
  mainJuggler_.reset();
}

void SimpleTweeningButton::setEnabled(bool value) {
  if (value == _enabled) return;
  _enabled = value;
  if (value) _contents->setAlpha(1);
  else if (!std::isnan(_alphaWhenDisabled)) _contents->setAlpha(_alphaWhenDisabled);
  // A press under way ends here without a tap: _isDown is false by the time the finger comes up.
  resetContents();
}

void SimpleTweeningButton::onTouch(disp::TouchEvent& event) {
  auto keep = sharedSelf();  // a listener of the tap may let the button go
  auto touch = event.getTouch(this);
  if (!_enabled || !touch) return;
  if (touch->phase == disp::touch_phase::BEGAN && !_isDown) {
    onTouchAnimation();
    _isDown = true;
    onTouchBegan();
  } else if (touch->phase == disp::touch_phase::MOVED && _isDown) {
    if (buttons::strayedBeyond(*this, *touch, MAX_DRAG_DIST)) onTouchEnd(nullptr);
  } else if (touch->phase == disp::touch_phase::ENDED && _isDown && !testNativeMouse) {
    onTouchEnd(nullptr);
    buttons::reportTap(*this);
  }
}

void SimpleTweeningButton::onTouchBegan() {
  if (!testNativeMouse) return;
  std::weak_ptr<DisplayObject> weak = sharedSelf();
  mouseUp_.listen([weak](const rt::NativeEvent& e) {
    if (auto self = std::static_pointer_cast<SimpleTweeningButton>(weak.lock())) self->onTouchEnd(&e);
  });
}

void SimpleTweeningButton::onTouchEnd(const rt::NativeEvent* e) {
  // Holds the button while the tap's listeners run, so disposed_ can still be read below even if
  // they drop the last reference.
  auto keep = sharedSelf();
  if (testNativeMouse) mouseUp_.stop();
  if (e) buttons::reportTap(*this);
  // A listener of the tap may have disposed of the button.
  if (!disposed_) resetContents();
}

void SimpleTweeningButton::resetContents() {
  _isDown = false;
  _juggler->purge();
  onReleaseAnimation();
}

void SimpleTweeningButton::dispose() {
  disposed_ = true;
  _isDown = false;
  mouseUp_.stop();
  _juggler->purge();
  detachJuggler();
  disp::DisplayObjectContainer::dispose();
}

}  // namespace vostrelka
