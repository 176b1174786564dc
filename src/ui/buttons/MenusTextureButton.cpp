/*
 * Puts the face and the icon inside the animated contents and the shadow outside them, so a press
 * moves the face while the shadow stays put. The base drives the two hooks: onTouchAnimation()
 * when a finger goes down, and onReleaseAnimation() from resetContents(), after it has purged the
 * button's juggler.
 */
#include "ui/buttons/MenusTextureButton.h"

#include <cmath>

#include "ui/AtlasTexture.h"

namespace vostrelka {

MenusTextureButton::MenusTextureButton(const std::string& textureAtlasID, const std::string& bgID,
                                       const std::string& iconID, int shadowY) {
  ANIMATION_DOWN_SPEED = 0.1;
  _background = disp::Image::create(atlasTexture(textureAtlasID, bgID, "MenusTextureButton"));
  _shadow = disp::Image::create(atlasTexture(textureAtlasID, bgID + "_shadow", "MenusTextureButton"));
  _shadow->setPosition(0, shadowY);
  // The base constructor has already added the contents, so index 0 is needed to get the shadow
  // behind them.
  addChildAt(_shadow, 0);
  _contents->addChild(_background);
  _shadowY = shadowY;
  _alphaWhenDisabled = 0.5;
  _enabled = true;
  setUseHandCursor(true);
  updateIcon(textureAtlasID, iconID);
}

void MenusTextureButton::setEnabled(bool value) { _enabled = value; }

void MenusTextureButton::deactivate() {
  setEnabled(false);
  setAlpha(0.5);
  _shadow->setVisible(false);
}

void MenusTextureButton::activate() {
  setEnabled(true);
  setAlpha(1);
  _shadow->setVisible(true);
}

void MenusTextureButton::updateIcon(const std::string& textureAtlasID, const std::string& iconID) {
  if (iconID.empty()) return;
  if (_icon) _contents->removeChild(_icon);
  _icon = disp::Image::create(atlasTexture(textureAtlasID, iconID, "MenusTextureButton"));
  _contents->addChild(_icon);
  // Adding 0.5 before the floor gives the nearest whole pixel: a background 120 wide and an icon
  // 45 wide give 37.5, so x is 38.
  _icon->setX(std::floor((_background->width() - _icon->width()) / 2 + 0.5));
  _icon->setY(std::floor((_background->height() - _icon->height()) / 2 + 0.5));
}

void MenusTextureButton::onTouchAnimation() {
  _juggler->tween(_contents, ANIMATION_DOWN_SPEED,
                  {.to = {{"y", static_cast<double>(_shadowY)}}, .transitionFunc = ANIMATION_DOWN_TYPE});
}

void MenusTextureButton::onReleaseAnimation() {
  // A reset can come without a press; with the contents at rest no tween is started.
  if (_contents->y() == outY) return;
  _juggler->tween(_contents, ANIMATION_UP_SPEED, {.to = {{"y", 0}}, .transitionFunc = ANIMATION_UP_TYPE});
}

}  // namespace vostrelka
