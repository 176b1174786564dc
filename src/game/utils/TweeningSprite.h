#pragma once
// A container with extra whole-number fields for a piece's resting and
// starting places, sizes, scale, alpha and rotation. It has no behaviour of
// its own: a piece is placed once, its place recorded here, and animations
// tween it away and back. Every field is tweenable under its own name.
#include <memory>
#include <string_view>

#include "platform/display/sprite.h"

namespace vostrelka {

class TweeningSprite : public disp::Sprite {
 public:
  static std::shared_ptr<TweeningSprite> create() { return std::make_shared<TweeningSprite>(); }

  int origX = 0, origY = 0, destX = 0, destY = 0;
  int destScaleX = 0, destScaleY = 0;
  int origWidth = 0, origHeight = 0, destWidth = 0, destHeight = 0;
  double destAlpha = 0, destRotation = 0, origRotation = 0;

  bool getTweenProperty(std::string_view name, double& out) override;
  bool setTweenProperty(std::string_view name, double value) override;
};

using TweeningSpritePtr = std::shared_ptr<TweeningSprite>;

}  // namespace vostrelka
