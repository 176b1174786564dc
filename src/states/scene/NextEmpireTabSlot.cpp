/*
 * Builds a fixed card of plain display objects whose padlock and unlocked badge share one spot;
 * the constructor picks the visible one and toUnlock() swaps them at once.
 */
#include "states/scene/NextEmpireTabSlot.h"

#include <algorithm>

#include "assets/Assets.h"
#include "platform/display/quad.h"
#include "platform/display/text_field.h"
#include "ui/AtlasTexture.h"

namespace vostrelka {

namespace {
constexpr const char* WHO = "NextEmpireTabSlot";
constexpr double W = 150, H = 150;
}  // namespace

NextEmpireTabSlot::NextEmpireTabSlot(const std::string&, bool locked, int starsNeeded, bool animation) {
  auto body = disp::Sprite::create();
  auto card = disp::Quad::create(W, H, 0x3B2A1A);
  card->setAlpha(0.85);
  body->addChild(card);
  lock_ = disp::Image::create(atlasTexture(Assets::ATLAS_EMPIRE_SUMMARY, "bt/icon_lock", WHO));
  // Centred across the card and rounded to a whole point; the badge then takes the same x.
  lock_->setPosition(std::floor((W - lock_->width()) / 2 + 0.5), 8);
  unlocked_ = disp::Image::create(atlasTexture(Assets::ATLAS_EMPIRE_SUMMARY, "bt/icon_unlocked", WHO));
  unlocked_->setPosition(lock_->x(), 8);
  body->addChild(lock_);
  body->addChild(unlocked_);
  auto star = disp::Image::create(atlasTexture(Assets::ATLAS_EMPIRE_SUMMARY, "bt/icon_star", WHO));
  star->setScale(0.6);
  star->setPosition(22, 88);
  body->addChild(star);
  // The count shown is at least 3: a need of 0 reads x3, a need of 12 reads x12.
  auto count = disp::TextField::create(80, 50, "x" + std::to_string(std::max(3, starsNeeded)), "Populaire55", 40,
                                       0xFFFFFF);
  count->setPosition(66, 86);
  body->addChild(count);
  body->setPosition(-W, -2);
  addChild(body);
  // Unlocked and waiting for the scene's unlock step: still shown locked.
  bool showLocked = locked || animation;
  lock_->setVisible(showLocked);
  unlocked_->setVisible(!showLocked);
}

// The animation argument is ignored; a repeated call changes only the count.
void NextEmpireTabSlot::toUnlock(bool) {
  ++unlockCalls_;
  lock_->setVisible(false);
  unlocked_->setVisible(true);
}

}  // namespace vostrelka
