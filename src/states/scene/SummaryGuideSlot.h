#pragma once
// The place of the empire summary's animated backdrop and guide until the
// real backdrops stand: a plain backdrop in the empire's colour with a home
// button at the top left, and the host of the guide's voice-over player
// (without armatures: the clips play, nothing moves). It answers what the
// summary asks of its backdrop: voControl() and setX().
#include <memory>
#include <string>

#include "managers/IVOHost.h"
#include "managers/VOControl.h"
#include "platform/display/quad.h"
#include "platform/display/sprite.h"
#include "ui/buttons/MenusTextureButton.h"

namespace vostrelka {

class SummaryGuideSlot : public disp::Sprite, public IVOHost {
 public:
  explicit SummaryGuideSlot(const std::string& empire);
  static std::shared_ptr<SummaryGuideSlot> create(const std::string& empire) {
    auto slot = std::make_shared<SummaryGuideSlot>(empire);
    slot->bind();
    return slot;
  }

  // The guide's player, bound to this backdrop.
  std::shared_ptr<VOControl> voControl() const { return voControl_; }
  // Centres the guide on x (the backdrop itself stays put).
  void setX(int x);
  int guideX() const { return guideX_; }
  const std::shared_ptr<MenusTextureButton>& homeButton() const { return home_; }

  void stopAnimation() override {}
  void newTalkingAction(bool) override {}
  void animationLookRegular() override {}

  void dispose() override;

 private:
  void bind();

  std::shared_ptr<VOControl> voControl_;
  std::shared_ptr<MenusTextureButton> home_;
  int guideX_ = 0;
};

using SummaryGuideSlotPtr = std::shared_ptr<SummaryGuideSlot>;

}  // namespace vostrelka
