/*
 * Builds a wide button from a background, an icon and two text pictures in the animated contents,
 * with a shadow that stays still behind them. updateIcon() fills the contents, both at
 * construction and later, and lines everything up on the background's size. Touches are handled in
 * the base, which calls the two animation hooks here to lower and raise the contents.
 */
#include "ui/buttons/MoreAppTextureButton.h"

#include "ui/AtlasTexture.h"
#include "utils/PositionHelper.h"

namespace vostrelka {

namespace {
constexpr const char* WHO = "MoreAppTextureButton";
constexpr int SHADOW_Y = 10;
}  // namespace

MoreAppTextureButton::MoreAppTextureButton(const std::string& textureAtlasID, const std::string& iconID,
                                           const std::string& appTxt) {
  ANIMATION_DOWN_SPEED = 0.1;
  _background = disp::Image::create(atlasTexture(textureAtlasID, "menus/btn_orange_lg", WHO));
  _shadow = disp::Image::create(atlasTexture(textureAtlasID, "menus/btn_orange_lg_shadow", WHO));
  _shadow->setPosition(0, SHADOW_Y);
  addChildAt(_shadow, 0);
  _contents->addChild(_background);
  _alphaWhenDisabled = 0.5;
  _enabled = true;
  setUseHandCursor(true);
  // Comes after the background is added, because updateIcon() measures it and puts its pictures on
  // top of it.
  updateIcon(textureAtlasID, iconID, appTxt);
}

// Replaces the base's version, which would also change the contents' alpha and start a release;
// here deactivate() and activate() set the alpha, on the whole button.
void MoreAppTextureButton::setEnabled(bool value) { _enabled = value; }

void MoreAppTextureButton::deactivate() {
  setEnabled(false);
  setAlpha(0.5);
  _shadow->setVisible(false);
}

void MoreAppTextureButton::activate() {
  setEnabled(true);
  setAlpha(1);
  _shadow->setVisible(true);
}

void MoreAppTextureButton::updateIcon(const std::string& textureAtlasID, const std::string& iconID,
                                      const std::string& appTxt) {
  // All three are null on the first call, from the constructor; later the old pictures must go, or
  // they would stay drawn beneath the new ones.
  for (auto* old : {&_icon, &download_, &appText_})
    if (*old) _contents->removeChild(*old);
  disp::Rectangle frame(0, 0, _background->width(), _background->height());
  _icon = disp::Image::create(atlasTexture(textureAtlasID, "moreapps/" + iconID, WHO));
  _contents->addChild(_icon);
  PositionHelper::align(_icon, -1, 0, 16, 0, &frame);
  download_ = disp::Image::create(atlasTexture(textureAtlasID, "menus/txt_download", WHO));
  _contents->addChild(download_);
  // Both text lines share their horizontal arguments and differ only in the last offset, 16 here
  // and -16 for the name.
  PositionHelper::align(download_, -1, 0, 94, 16, &frame);
  appText_ = disp::Image::create(atlasTexture(textureAtlasID, "moreapps/" + appTxt, WHO));
  _contents->addChild(appText_);
  PositionHelper::align(appText_, -1, 0, 94, -16, &frame);
}

void MoreAppTextureButton::onTouchAnimation() {
  // The constant also places the shadow, so the face, going from y 0 to y 10, stops exactly over
  // it.
  _juggler->tween(_contents, ANIMATION_DOWN_SPEED,
                  {.to = {{"y", static_cast<double>(SHADOW_Y)}}, .transitionFunc = ANIMATION_DOWN_TYPE});
}

void MoreAppTextureButton::onReleaseAnimation() {
  if (_contents->y() == outY) return;
  _juggler->tween(_contents, ANIMATION_UP_SPEED, {.to = {{"y", 0}}, .transitionFunc = ANIMATION_UP_TYPE});
}

}  // namespace vostrelka
