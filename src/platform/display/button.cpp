/*
 * Builds a button from a contents sprite that holds the background or given content and the label,
 * and turns touches into presses. onTouch moves the button between up and down, and resetContents
 * is the one way back to the up look, used on release, on straying and when enabled changes. Only
 * a release that finds the button still down dispatches TRIGGERED.
 */
#include "platform/display/button.h"

#include "platform/display/stage.h"
#include "platform/display/touch.h"

namespace disp {

namespace {
constexpr double kMaxDragDistance = 50;
}

std::shared_ptr<Button> Button::create(TexturePtr upState, std::string text, TexturePtr downState) {
  return std::make_shared<Button>(std::move(upState), std::move(text), std::move(downState));
}

std::shared_ptr<Button> Button::create(DisplayObjectPtr content) { return std::make_shared<Button>(std::move(content)); }

Button::Button(TexturePtr upState, std::string text, TexturePtr downState)
    : contents_(Sprite::create()),
      upState_(upState ? std::move(upState) : Texture::empty(0, 0)),
      downState_(std::move(downState)) {
  background_ = Image::create(upState_);
  contents_->addChild(background_);
  addChild(contents_);
  // Comes after the background is in place, because the label takes its size from it.
  if (!text.empty()) setText(std::move(text));
  addEventListener(events::TOUCH, [this](Event& e) { onTouch(e); });
}

// background_ stays null here, so a press always shrinks the contents, even if a down texture is
// set later.
Button::Button(DisplayObjectPtr content) : contents_(Sprite::create()) {
  if (content) contents_->addChild(std::move(content));
  addChild(contents_);
  addEventListener(events::TOUCH, [this](Event& e) { onTouch(e); });
}

// Null is ignored, which keeps upState_ usable for resetContents. While the down texture shows,
// the new one is only stored and appears on release.
void Button::setUpState(TexturePtr t) {
  if (!t) return;
  upState_ = std::move(t);
  if (background_ && (!down_ || !downState_)) background_->setTexture(upState_);
}

void Button::setDownState(TexturePtr t) {
  downState_ = std::move(t);
  if (background_ && down_ && downState_) background_->setTexture(downState_);
}

void Button::setAlphaWhenDisabled(double v) {
  alphaWhenDisabled_ = v;
  if (!enabled_) contents_->setAlpha(v);
}

// Setting the same value again does not disturb a press in progress. A real change cancels the
// press without TRIGGERED. The alpha goes on the contents, leaving the button's own alpha to the
// caller.
void Button::setEnabled(bool v) {
  if (enabled_ == v) return;
  enabled_ = v;
  contents_->setAlpha(v ? 1.0 : alphaWhenDisabled_);
  resetContents();
}

// The label's size is fixed when it is first made; later texture changes do not resize it. It is
// not touchable, so it takes no touches itself.
void Button::ensureTextField() {
  if (textField_) return;
  double w = background_ ? background_->width() : contents_->width();
  double h = background_ ? background_->height() : contents_->height();
  textField_ = TextField::create(w, h, "");
  textField_->setTouchable(false);
  contents_->addChild(textField_);
}

std::string Button::text() const { return textField_ ? textField_->text() : std::string(); }
void Button::setText(std::string t) {
  ensureTextField();
  textField_->setText(std::move(t));
}
void Button::setFontName(std::string name) {
  ensureTextField();
  textField_->setFontName(std::move(name));
}
void Button::setFontSize(double size) {
  ensureTextField();
  textField_->setFontSize(size);
}
void Button::setFontColor(std::uint32_t color) {
  ensureTextField();
  textField_->setColor(color);
}
void Button::setFontBold(bool bold) {
  ensureTextField();
  textField_->setBold(bold);
}

// Undoes both pressed looks, so callers need not know which one was shown.
void Button::resetContents() {
  down_ = false;
  contents_->setPosition(0, 0);
  contents_->setScale(1);
  if (background_) background_->setTexture(upState_);
}

void Button::onTouch(Event& e) {
  TouchEvent* te = e.asTouchEvent();
  if (!te || !enabled_) return;
  TouchPtr touch = te->getTouch(this);
  if (!touch) return;
  if (touch->phase == touch_phase::BEGAN && !down_) {
    down_ = true;
    if (background_ && downState_) {
      background_->setTexture(downState_);
    } else {
      // shrink about the centre of the contents
      Rectangle b = contents_->getBounds(contents_.get());
      // Moving by centre * (1 - s) keeps the centre still: contents from 0 to 100 at 0.9 are
      // placed at 5 and reach 95, still centred on 50.
      double s = scaleWhenDown_;
      contents_->setScale(s);
      contents_->setPosition((b.x + b.width / 2) * (1 - s), (b.y + b.height / 2) * (1 - s));
    }
  } else if (touch->phase == touch_phase::MOVED && down_) {
    // Bounds are taken in stage coordinates to match the touch's global position. With a right
    // edge at 200, a touch at 250 keeps the press and 251 cancels it; coming back does not restore
    // it, since that needs a new BEGAN.
    Rectangle b = getBounds(stage());
    if (touch->globalX < b.x - kMaxDragDistance || touch->globalY < b.y - kMaxDragDistance ||
        touch->globalX > b.right() + kMaxDragDistance || touch->globalY > b.bottom() + kMaxDragDistance)
      resetContents();
  } else if (touch->phase == touch_phase::ENDED && down_) {
    // Reset before dispatching, so listeners find the button already up and may disable it or
    // change its textures.
    resetContents();
    dispatchEventWith(events::TRIGGERED, true);
  }
}

}  // namespace disp
