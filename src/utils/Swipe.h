#pragma once
// A sideways swipe read from a finger's movement: the story's panels and
// the how-to-play pages turn on it alike.
#include <cmath>
#include <numbers>

#include "platform/display/geom.h"

namespace vostrelka {

enum class Swipe { None, Left, Right };

// `moved` is where the finger began minus where it is; `angle` the
// movement's direction from the vertical axis, atan2(moved.x, moved.y).
// A swipe needs more than `minDistance` and a direction within a quarter
// turn of the horizontal.
inline Swipe swipeOf(const disp::Point& moved, double angle, double minDistance) {
  constexpr double pi = std::numbers::pi;
  if (std::hypot(moved.x, moved.y) <= minDistance) return Swipe::None;
  if (angle > -3 * pi / 4 && angle < -pi / 4) return Swipe::Right;
  if (angle > pi / 4 && angle < 3 * pi / 4) return Swipe::Left;
  return Swipe::None;
}

}  // namespace vostrelka
