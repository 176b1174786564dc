#pragma once
// The in-run hint that teaches the dash: a right-pointing arrow over the
// middle of the screen with a finger sliding along it, pass after pass.
// The game scene builds it while the player has never dashed and shows it
// whenever the power bar is full; it fades out when the bar is spent.
// Touches pass through it, and all its timing runs on the juggler it is
// given (the run clock), so it stands still while the game is paused.
#include <memory>

#include "platform/anim/juggler.h"
#include "platform/display/image.h"
#include "platform/display/sprite.h"

namespace vostrelka {

class DashHelp : public disp::Sprite {
 public:
  explicit DashHelp(std::shared_ptr<anim::Juggler> juggler);
  static std::shared_ptr<DashHelp> create(std::shared_ptr<anim::Juggler> juggler) {
    return std::make_shared<DashHelp>(std::move(juggler));
  }

  // Fades the hint in and starts the finger's passes (nothing while shown).
  virtual void show();
  // One pass of the finger, 1.2 s long.
  virtual void animate();
  // Stops the passes and fades the hint out (nothing while hidden).
  virtual void hide();

  bool displayed() const { return _displayed; }
  const disp::Image& arrow() const { return *_arrow; }
  const disp::Image& finger() const { return *_finger; }

  void dispose() override;

 private:
  bool _displayed = false;
  std::shared_ptr<anim::Juggler> _juggler;
  disp::ImagePtr _arrow, _finger;
  std::shared_ptr<anim::DelayedCall> animateInterval;
};

using DashHelpPtr = std::shared_ptr<DashHelp>;

}  // namespace vostrelka
