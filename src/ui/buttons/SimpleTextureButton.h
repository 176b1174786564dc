#pragma once
// A background picture that swaps between an up and a down texture while
// pressed. Built with one texture (no down texture, or the same one), it
// shrinks to half size at the press instead, and its owner springs it back
// when "onout" arrives. "onout" (bubbling; the button in the event's
// payload as std::shared_ptr<SimpleTextureButton>) reports every clearing
// of the press: at a tap (just before "triggered"), when the finger strays
// beyond MAX_DRAG_DIST, and at every change of `enabled`. Touches, taps and
// native mouse-up mode as SimpleTweeningButton.
#include <memory>

#include "platform/display/image.h"
#include "platform/display/sprite.h"
#include "platform/display/texture.h"
#include "platform/display/touch.h"
#include "platform/runtime/runtime.h"
#include "ui/buttons/ButtonTouch.h"

namespace vostrelka {

class SimpleTextureButton : public disp::DisplayObjectContainer {
 public:
  static constexpr double MAX_DRAG_DIST = 50;

  // A null upState throws std::invalid_argument("Texture cannot be null").
  // downState null: the up texture.
  explicit SimpleTextureButton(disp::TexturePtr upState, disp::TexturePtr downState = nullptr,
                               double alphaWhenDisabled = 0.5);

  bool testNativeMouse = false;
  int destX = 0, destY = 0;  // free for the owner

  // Dispatches "onout", then clears the press and shows the up texture.
  virtual void resetContents();
  virtual void onTouchBegan();
  virtual void onTouchEnd(const rt::NativeEvent* e = nullptr);

  virtual double alphaWhenDisabled() const { return mAlphaWhenDisabled; }
  virtual void setAlphaWhenDisabled(double value) { mAlphaWhenDisabled = value; }
  virtual bool enabled() const { return mEnabled; }
  virtual void setEnabled(bool value);
  virtual const disp::TexturePtr& upState() const { return mUpState; }
  virtual void setUpState(disp::TexturePtr value);
  virtual const disp::TexturePtr& downState() const { return mDownState; }
  virtual void setDownState(disp::TexturePtr value);

  bool isDown() const { return mIsDown; }
  const disp::SpritePtr& contents() const { return mContents; }
  const disp::ImagePtr& background() const { return mBackground; }
  bool disposed() const { return disposed_; }

  void dispose() override;

 protected:
  virtual void onTouch(disp::TouchEvent& event);

  disp::TexturePtr mUpState, mDownState;
  disp::SpritePtr mContents;
  disp::ImagePtr mBackground;
  double mAlphaWhenDisabled = 0.5;
  bool mEnabled = true;
  bool mIsDown = false;

 private:
  buttons::MouseUpListener mouseUp_;
  bool disposed_ = false;
};

using SimpleTextureButtonPtr = std::shared_ptr<SimpleTextureButton>;

}  // namespace vostrelka
