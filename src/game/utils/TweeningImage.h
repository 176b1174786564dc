#pragma once
// An image with extra whole-number fields for a piece's resting and
// starting places and sizes, and a target alpha. No behaviour of its own;
// every field is tweenable under its own name.
#include <memory>
#include <string_view>

#include "platform/display/image.h"

namespace vostrelka {

class TweeningImage : public disp::Image {
 public:
  explicit TweeningImage(disp::TexturePtr texture) : disp::Image(std::move(texture)) {}
  static std::shared_ptr<TweeningImage> create(disp::TexturePtr texture) {
    return std::make_shared<TweeningImage>(std::move(texture));
  }

  int origX = 0, origY = 0, destX = 0, destY = 0;
  int origWidth = 0, origHeight = 0, destWidth = 0, destHeight = 0;
  double destAlpha = 0;

  bool getTweenProperty(std::string_view name, double& out) override;
  bool setTweenProperty(std::string_view name, double value) override;
};

using TweeningImagePtr = std::shared_ptr<TweeningImage>;

}  // namespace vostrelka
