/*
 * Lays an icon and an optional label picture over a texture button and shifts the icon in step
 * with the press. The constructor and updateIcon() store a centred rest position, and placeIcon()
 * works out the drawn position from that and the pressed flag, so repeated presses cannot add up
 * to a drift. onTouchBegan() raises the flag; resetContents(), reached from the base at a touch
 * end or a change of `enabled`, drops it.
 */
#include "ui/buttons/IconButton.h"

#include <cmath>

#include "ui/AtlasTexture.h"
#include "utils/PositionHelper.h"

namespace vostrelka {

namespace {

constexpr const char* WHO = "IconButton";
constexpr double PRESS_DX = 1, PRESS_DY = 2;

std::string atlasOf(const std::string& empireAtlas, const std::string& atlas) {
  return empireAtlas.empty() ? atlas : empireAtlas;
}

// Halves go upwards, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
double rounded(double v) { return std::floor(v + 0.5); }

}  // namespace

// The base is built before the members, so its textures are named from the arguments; path and
// empireTextureAtlasID do not exist yet at that point.
IconButton::IconButton(const std::string& icon, const std::string& label, int texture, const std::string& pathArg,
                       const std::string& atlasArg, const std::string& empireAtlasArg)
    : SimpleTextureButton(
          atlasTexture(atlasOf(empireAtlasArg, atlasArg),
                       pathArg + "btn" + std::to_string(texture) + "_up", WHO),
          atlasTexture(atlasOf(empireAtlasArg, atlasArg),
                       pathArg + "btn" + std::to_string(texture) + "_down", WHO)),
      textureAtlasID(atlasArg),
      path(pathArg),
      empireTextureAtlasID(atlasOf(empireAtlasArg, atlasArg)) {
  iconImage = disp::Image::create(atlasTexture(empireTextureAtlasID, path + "icon_" + icon, WHO));
  addChild(iconImage);
  iconImage->setX(rounded((mUpState->width() - iconImage->width()) / 2));
  iconImage->setY(rounded((mUpState->height() - iconImage->height()) / 2));
  iconRestX_ = iconImage->x();
  iconRestY_ = iconImage->y();
  if (!label.empty()) {
    labelImage = disp::Image::create(atlasTexture(textureAtlasID, path + "txt_" + label, WHO));
    addChild(labelImage);
    labelImage->setX(rounded((mUpState->width() - labelImage->width()) / 2));
    labelImage->setY(rounded(mUpState->height() + 4));
  }
}

void IconButton::placeIcon() {
  iconImage->setX(iconRestX_ + (iconPressed_ ? PRESS_DX : 0));
  iconImage->setY(iconRestY_ + (iconPressed_ ? PRESS_DY : 0));
}

void IconButton::onTouchBegan() {
  iconPressed_ = true;
  placeIcon();
  SimpleTextureButton::onTouchBegan();
}

void IconButton::onTouchEnd(const rt::NativeEvent* e) {
  // The base ends in resetContents(), which puts the icon back.
  SimpleTextureButton::onTouchEnd(e);
}

void IconButton::resetContents() {
  SimpleTextureButton::resetContents();
  // Without a press the icon is left alone, even if an owner has moved the public iconImage.
  if (iconPressed_) {
    iconPressed_ = false;
    placeIcon();
  }
}

void IconButton::setEnabled(bool value) {
  double a = value ? 1 : alphaWhenDisabled();
  // NaN stands for no dimming. This runs before the base, which returns early on an unchanged
  // value, so the alpha is set again even then.
  if (!std::isnan(a)) {
    iconImage->setAlpha(a);
    if (labelImage) labelImage->setAlpha(a);
  }
  SimpleTextureButton::setEnabled(value);
}

void IconButton::updateIcon(const std::string& icon) {
  iconImage->setTexture(atlasTexture(empireTextureAtlasID, path + "icon_" + icon, WHO));
  iconImage->readjustSize();
  disp::Rectangle frame(0, 0, mUpState->width(), mUpState->height());
  if (const auto& f = mUpState->frame()) frame = *f;
  PositionHelper::align(iconImage, 0, 0, 0, 0, &frame);
  iconRestX_ = iconImage->x();
  iconRestY_ = iconImage->y();
  // An icon changed in mid-press is measured at rest first and then shifted, so the release brings
  // it back to the centre.
  placeIcon();
}

}  // namespace vostrelka
