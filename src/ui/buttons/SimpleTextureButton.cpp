/*
 * Turns touches into a press, its clearing and a tap, and swaps the picture to match. onTouch()
 * works on mIsDown: a touch that begins sets it, and straying or ending clears it through
 * onTouchEnd() and resetContents(). In native mouse mode the end of the touch is ignored; the
 * listener set in onTouchBegan() calls onTouchEnd() with the mouse event instead, and the tap is
 * reported there.
 */
#include "ui/buttons/SimpleTextureButton.h"

#include <cmath>
#include <stdexcept>

namespace vostrelka {

SimpleTextureButton::SimpleTextureButton(disp::TexturePtr upState, disp::TexturePtr downState,
                                         double alphaWhenDisabled) {
  if (!upState) throw std::invalid_argument("Texture cannot be null");
  mUpState = upState;
  // The line above copies upState instead of moving it because it is still needed here. Equal up
  // and down textures later select the shrinking press in onTouchBegan().
  mDownState = downState ? std::move(downState) : upState;
  mContents = disp::Sprite::create();
  mBackground = disp::Image::create(mUpState);
  mContents->addChild(mBackground);
  addChild(mContents);
  mAlphaWhenDisabled = alphaWhenDisabled;
  setUseHandCursor(true);
  addEventListener(disp::events::TOUCH, [this](disp::Event& e) {
    if (auto* t = e.asTouchEvent()) onTouch(*t);
  });
}

void SimpleTextureButton::onTouch(disp::TouchEvent& event) {
  auto keep = sharedSelf();  // a listener of the tap may let the button go
  auto touch = event.getTouch(this);
  if (!mEnabled || !touch) return;
  if (touch->phase == disp::touch_phase::BEGAN && !mIsDown) {
    mBackground->setTexture(mDownState);
    mIsDown = true;
    onTouchBegan();
  } else if (touch->phase == disp::touch_phase::MOVED && mIsDown) {
    // This clears mIsDown, so further moves and the end of the same touch match no branch and no
    // tap follows.
    if (buttons::strayedBeyond(*this, *touch, MAX_DRAG_DIST)) onTouchEnd(nullptr);
  } else if (touch->phase == disp::touch_phase::ENDED && mIsDown && !testNativeMouse) {
    onTouchEnd(nullptr);
    buttons::reportTap(*this);
  }
}

void SimpleTextureButton::onTouchBegan() {
  if (mUpState == mDownState) {
    // Nothing here scales it back: the owner springs it back on "onout".
    setScaleY(0.5);
    setScaleX(0.5);
  }
  if (!testNativeMouse) return;
  // A weak pointer, so the listener does not keep the button alive and a mouse-up after its end
  // does nothing.
  std::weak_ptr<DisplayObject> weak = sharedSelf();
  mouseUp_.listen([weak](const rt::NativeEvent& e) {
    if (auto self = std::static_pointer_cast<SimpleTextureButton>(weak.lock())) self->onTouchEnd(&e);
  });
}

void SimpleTextureButton::onTouchEnd(const rt::NativeEvent* e) {
  auto keep = sharedSelf();
  if (testNativeMouse) mouseUp_.stop();
  if (e) buttons::reportTap(*this);
  // A listener of the tap may have disposed of the button.
  if (!disposed_) resetContents();
}

void SimpleTextureButton::resetContents() {
  disp::Event out(buttons::ON_OUT, true);
  out.payload = std::static_pointer_cast<SimpleTextureButton>(sharedSelf());
  // Listeners run while isDown() still holds its old value, so they can tell the end of a press
  // from a reset without one.
  dispatchEvent(out);
  mIsDown = false;
  mBackground->setTexture(mUpState);
}

void SimpleTextureButton::setEnabled(bool value) {
  if (value == mEnabled) return;
  mEnabled = value;
  if (value) mContents->setAlpha(1);
  else if (!std::isnan(mAlphaWhenDisabled)) mContents->setAlpha(mAlphaWhenDisabled);
  resetContents();
}

void SimpleTextureButton::setUpState(disp::TexturePtr value) {
  if (!value || value == mUpState) return;
  mUpState = std::move(value);
  // In mid-press the down texture stays on show; resetContents() brings in the new up texture.
  if (!mIsDown) mBackground->setTexture(mUpState);
}

void SimpleTextureButton::setDownState(disp::TexturePtr value) {
  if (!value || value == mDownState) return;
  mDownState = std::move(value);
  if (mIsDown) mBackground->setTexture(mDownState);
}

void SimpleTextureButton::dispose() {
  disposed_ = true;
  mIsDown = false;
  // Otherwise a later mouse-up could still report a tap of a disposed button that someone holds.
  mouseUp_.stop();
  disp::DisplayObjectContainer::dispose();
}

}  // namespace vostrelka
