/*
 * Draws one empire card and turns touches on it into tap events. The constructor settles the
 * locked state, then build() lays the parts out and stores the resting places in destX and destY;
 * the position tweens of press, release and bounce work from these stored values, so repeated or
 * interrupted animations do not make the card drift. In touch mode onTouch reports the tap itself,
 * while in mouse mode onTouchEnd reports it and then disables the card.
 */
#include "ui/buttons/EmpiresSelectButton.h"

#include <cmath>

#include "assets/Assets.h"
#include "core/SoundSeam.h"
#include "managers/DyksManager.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "platform/runtime/trace.h"
#include "ui/AtlasTexture.h"

namespace vostrelka {

namespace {

constexpr const char* WHO = "EmpiresSelectButton";
constexpr double PRESS_SCALE = 0.9, PRESS_TIME = 0.1, RELEASE_TIME = 0.4, BOUNCE_TIME = 0.4;
constexpr double BOUNCE_DROP = 40, SHADOW_LIFT = 20;

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
double rounded(double v) { return std::floor(v + 0.5); }

disp::TexturePtr cardTexture(const std::string& name) { return atlasTexture(Assets::ATLAS_UI_EMPIRES, name, WHO); }

// The text is centred in a box 100 wide, so a counter's middle stays put whatever its length: a
// box at x 130 keeps it at 180.
std::shared_ptr<disp::TextField> countText(const std::string& text) {
  auto tf = disp::TextField::create(100, 100, text, Assets::FONT_POPULAIRE_55, 40, 0xffffff, false);
  tf->setHAlign("center");
  return tf;
}

}  // namespace

EmpiresSelectButton::EmpiresSelectButton(const std::string& empireID, bool isLocked) {
  ANIMATION_UP_TYPE = anim::penner::Elastic::easeOut;
  ANIMATION_DOWN_TYPE = anim::penner::Circ::easeOut;
  // The setting is read once, here, so changing it later leaves an existing card as it is. This
  // flag and the empire must both be set before build(), which picks textures and parts by them.
  _isLocked = isLocked && !SaveManager::getSetting(Settings::DEBUG_UNLOCK_EMPIRES).toBoolean();
  _empireID = empireID;
  build();
}

void EmpiresSelectButton::build() {
  // The picture, with the contents' pivot at its centre so it scales about it.
  _empireBG = disp::Sprite::create();
  _contents->addChild(_empireBG);
  _empireBG->addChild(disp::Image::create(cardTexture("bg_" + _empireID + (_isLocked ? "_locked" : ""))));
  // Must run before the hat, counters, lock and caption are added, so that they do not shift the
  // pivot away from the picture's middle. With the position at half the size, a picture 200 wide
  // gets destX 100 and keeps its left edge at 0.
  _contents->alignPivot("center", "center");
  _contents->destX = static_cast<int>(rounded(_contents->width() / 2));
  _contents->destY = static_cast<int>(rounded(_contents->height() / 2));
  _contents->setPosition(_contents->destX, _contents->destY);

  _shadow = TweeningImage::create(cardTexture("shadow"));
  _shadow->alignPivot("center", "center");
  _shadow->setX(rounded(viewWidth() / 2));
  // The centred pivot means this sets the shadow's top edge 10 above the picture's bottom: a
  // picture 300 high and a shadow 40 high give 300 - 10 + 20 = 310, with the top edge at 290.
  _shadow->destY = static_cast<int>(rounded(viewHeight() - 10 + _shadow->height() / 2));
  _shadow->setY(_shadow->destY);
  addChildAt(_shadow, 0);

  if (_isLocked) {
    _txt_locked = disp::Image::create(cardTexture("txt_locked"));
    _txt_locked->setPosition(rounded((viewWidth() - _txt_locked->width()) / 2), rounded(viewHeight() - 50));
    _lock = TweeningImage::create(cardTexture("lock"));
    _lock->alignPivot("center", "center");
    _lock->setX(rounded(viewWidth() / 2 + 5));
    // The lock's lower edge overlaps the caption's top by 5: a caption at y 250 and a lock 60 high
    // give 220 + 5 = 225, so the lock ends at 255.
    _lock->destY = static_cast<int>(rounded(_txt_locked->y() - _lock->height() / 2) + 5);
    _lock->setY(_lock->destY);
    _contents->addChild(_lock);
    _contents->addChild(_txt_locked);
  } else {
    auto hat = disp::Image::create(cardTexture("hat"));
    hat->setPosition(-1.5, -10);
    _contents->addChild(hat);
    starsText_ = countText(std::to_string(SaveManager::getEmpireTotalStars(_empireID)) + "/9");
    starsText_->setPosition(130, -16);
    _contents->addChild(starsText_);
    factoidsText_ = countText(std::to_string(DyksManager::getDyksUnlocked(_empireID)) + "/" +
                              std::to_string(DyksManager::getDyksLength(_empireID)));
    factoidsText_->setPosition(30, -16);
    _contents->addChild(factoidsText_);
  }
  _enabled = true;
  _isDown = false;
  setUseHandCursor(true);
}

void EmpiresSelectButton::setEnabled(bool value) { _enabled = value; }

double EmpiresSelectButton::viewWidth() const { return _empireBG ? _empireBG->width() : 0; }
double EmpiresSelectButton::viewHeight() const { return _empireBG ? _empireBG->height() : 0; }
double EmpiresSelectButton::heightWithShadow() const { return _shadow ? _shadow->y() + _shadow->height() : 0; }

void EmpiresSelectButton::onTouch(disp::TouchEvent& event) {
  auto keep = sharedSelf();  // a listener of the tap may let the card go
  auto touch = event.getTouch(this);
  if (!_enabled || !touch) return;
  if (touch->phase == disp::touch_phase::BEGAN && !_isDown) {
    onTouchAnimation();
    _isDown = true;
    onTouchBegan();
    // Taken once per press, so the drag limits do not move while the contents shrink.
    _buttonRect = getBounds(nullptr);
  } else if (touch->phase == disp::touch_phase::MOVED && _isDown) {
    const auto& b = _buttonRect;
    if (touch->globalX < b.x - MAX_DRAG_DIST || touch->globalY < b.y - MAX_DRAG_DIST ||
        touch->globalX > b.x + b.width + MAX_DRAG_DIST || touch->globalY > b.y + b.height + MAX_DRAG_DIST)
      onTouchEnd(nullptr);
  } else if (touch->phase == disp::touch_phase::ENDED && _isDown && !testNativeMouse) {
    onTouchEnd(nullptr);
    dispatchEventWith(disp::events::TRIGGERED, true);
  }
}

void EmpiresSelectButton::onTouchEnd(const rt::NativeEvent* e) {
  // In touch mode the card stays pressed until its owner releases it.
  if (!testNativeMouse) return;
  auto keep = sharedSelf();
  // Stops the mouse-up listening and releases the card; the tap is
  // reported here, without the base's sound.
  SimpleTweeningButton::onTouchEnd(nullptr);
  // A null event is a release without a tap, as when the pointer is dragged out of range; only a
  // real one is reported. The release above may already have disposed the card, in which case
  // nothing is dispatched.
  if (e && !disposed()) {
    dispatchEventWith(disp::events::TRIGGERED, true);
    _enabled = false;
  }
}

void EmpiresSelectButton::onTouchAnimation() {
  if (_isLocked) return;
  _juggler->tween(_contents, PRESS_TIME,
                  {.to = {{"scaleX", PRESS_SCALE}, {"scaleY", PRESS_SCALE}}, .transitionFunc = ANIMATION_DOWN_TYPE});
  _juggler->tween(_shadow, PRESS_TIME,
                  {.to = {{"scaleX", PRESS_SCALE}, {"scaleY", PRESS_SCALE}, {"y", _shadow->destY - SHADOW_LIFT}},
                   .transitionFunc = ANIMATION_DOWN_TYPE});
}

void EmpiresSelectButton::onReleaseAnimation() {
  if (_isLocked) {
    // The release purged a bounce under way: spring back from where it
    // stopped instead of freezing there.
    if (_contents->y() != _contents->destY || _shadow->scaleX() != 1 || _shadow->scaleY() != 1) {
      _juggler->tween(_contents, BOUNCE_TIME, {.to = {{"y", _contents->destY}}, .transitionFunc = ANIMATION_UP_TYPE});
      _juggler->tween(_shadow, BOUNCE_TIME,
                      {.to = {{"scaleX", 1}, {"scaleY", 1}}, .transitionFunc = ANIMATION_UP_TYPE});
    }
    return;
  }
  _juggler->tween(_contents, RELEASE_TIME,
                  {.to = {{"scaleX", 1}, {"scaleY", 1}}, .transitionFunc = anim::penner::Circ::easeInOut});
  _juggler->tween(_shadow, RELEASE_TIME,
                  {.to = {{"scaleX", 1}, {"scaleY", 1}, {"y", _shadow->destY}},
                   .transitionFunc = anim::penner::Circ::easeInOut});
}

void EmpiresSelectButton::bounceLocked() {
  if (!_isLocked) return;
  // A bounce replaces whatever moved the card: two tweens of one property
  // would otherwise fight and the later end would freeze it mid-way.
  _juggler->removeTweens(_contents);
  _juggler->removeTweens(_shadow);
  // With destY at 150 the card jumps to 190 and springs back from there; the elastic easing
  // carries it past 150 before it settles.
  _contents->setY(_contents->destY + BOUNCE_DROP);
  _shadow->setScale(0.5);
  _juggler->tween(_contents, BOUNCE_TIME, {.to = {{"y", _contents->destY}}, .transitionFunc = ANIMATION_UP_TYPE});
  _juggler->tween(_shadow, BOUNCE_TIME, {.to = {{"scaleX", 1}, {"scaleY", 1}}, .transitionFunc = ANIMATION_UP_TYPE});
  SoundSeam::playSFX("empire_locked", 1, 0);
}

void EmpiresSelectButton::onRollOut() {
  rt::trace("onRollOut()");
  resetContents();
}

}  // namespace vostrelka
