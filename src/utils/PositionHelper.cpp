/*
 * Computes a position from an object's current size and a reference rectangle, then writes it to
 * the object. The stage rectangle is cached, so a change of Config's size is not noticed until
 * forgetStage(). Results pass through the shared tempX and tempY, which keep the last values
 * computed.
 */
#include "utils/PositionHelper.h"

#include <cmath>

#include "core/Config.h"

namespace vostrelka {

std::optional<disp::Rectangle> PositionHelper::stageRect_;

// The reference points into the cache and must not be kept across forgetStage().
const disp::Rectangle& PositionHelper::stageRect() {
  if (!stageRect_) stageRect_.emplace(0, 0, Config::stageWidth, Config::stageHeight);
  return *stageRect_;
}

void PositionHelper::forgetStage() { stageRect_.reset(); }

void PositionHelper::align(disp::DisplayObject& obj, int horizontal, int vertical, double hOffset,
                           double vOffset, const disp::Rectangle* rect, bool rounded) {
  const disp::Rectangle& r = rect ? *rect : stageRect();
  // With a 480-wide stage, a 100-wide object and hOffset 10, code -1 gives 10, code 0 gives 200
  // and code 1 gives 370.
  switch (horizontal) {
    case -1: tempX = r.x + hOffset; break;
    case 0: tempX = r.x + hOffset + (r.width - obj.width()) / 2; break;
    case 1: tempX = r.x - hOffset + (r.width - obj.width()); break;
    default: tempX = 0; break;
  }
  switch (vertical) {
    case -1: tempY = r.y + vOffset; break;
    case 0: tempY = r.y + vOffset + (r.height - obj.height()) / 2; break;
    case 1: tempY = r.y - vOffset + (r.height - obj.height()); break;
    default: tempY = 0; break;
  }
  if (rounded) {
    obj.setX(std::floor(tempX + 0.5));
    obj.setY(std::floor(tempY + 0.5));
  } else {
    obj.setX(tempX);
    obj.setY(tempY);
  }
}

void PositionHelper::align(const std::shared_ptr<disp::DisplayObject>& obj, int horizontal, int vertical,
                           double hOffset, double vOffset, const disp::Rectangle* rect, bool rounded) {
  // A null pointer moves nothing and leaves tempX and tempY unchanged.
  if (obj) align(*obj, horizontal, vertical, hOffset, vOffset, rect, rounded);
}

}  // namespace vostrelka
