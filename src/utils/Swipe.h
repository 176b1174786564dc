#pragma once
// A sideways swipe read from a finger's movement: the story's panels, the
// how-to-play pages and the did-you-know cards turn on it alike.
#include <cmath>
#include <numbers>

#include "platform/display/geom.h"

namespace vostrelka {

enum class Swipe {
  None,   // no finger being followed, or not far enough yet
  Left,   // the finger moved left
  Right,  // the finger moved right
  Away,   // far enough, but up or down
};

class SwipeTracker {
 public:
  explicit SwipeTracker(double minDistance) : minDistance_(minDistance) {}

  // A finger went down at this global point.
  void begin(double x, double y) {
    touchBeginPos = disp::Point(x, y);
    touchBegin = true;
  }
  // The finger moved to this global point: the swipe it has made so far.
  // A sideways swipe ends the gesture (the next one needs a new touch).
  Swipe move(double x, double y) {
    if (!touchBegin) return Swipe::None;
    touchMovedPos = disp::Point(touchBeginPos.x - x, touchBeginPos.y - y);
    // From the vertical axis: the horizontal difference comes first.
    touchMovedAngle = std::atan2(touchMovedPos.x, touchMovedPos.y);
    if (std::hypot(touchMovedPos.x, touchMovedPos.y) <= minDistance_) return Swipe::None;
    constexpr double pi = std::numbers::pi;
    Swipe swipe = Swipe::Away;
    if (touchMovedAngle > -3 * pi / 4 && touchMovedAngle < -pi / 4) swipe = Swipe::Right;
    else if (touchMovedAngle > pi / 4 && touchMovedAngle < 3 * pi / 4) swipe = Swipe::Left;
    if (swipe != Swipe::Away) touchBegin = false;
    return swipe;
  }

 private:
  double minDistance_;
  bool touchBegin = false;
  disp::Point touchBeginPos, touchMovedPos;  // where it began; begin minus now
  double touchMovedAngle = 0;
};

}  // namespace vostrelka
