#include "platform/skeleton/placement.h"

#include <cmath>
#include <numbers>

namespace skel {
namespace {

// Whether the matrix's two axes are turned alike (a turn, no skew): the
// difference of the axes' angles, atan2(-c, d) - atan2(b, a), taken round
// the circle, within 1e-9. Told from the sine of that difference where
// the answer is plain (far from the bound next to the arc tangents'
// rounding); the two arc tangents decide the rest.
bool turnedAlike(const disp::Matrix& m, double sx, double sy) {
  const double area = sx * sy;
  if (area > 1e-300 && std::isfinite(area)) {
    const double sine = -(m.a * m.c + m.b * m.d) / area;
    const double cosine = (m.a * m.d - m.b * m.c) / area;
    if (cosine > 0.5 && std::abs(sine) < 0.9e-9) return true;
    if (cosine <= 0.5 || std::abs(sine) > 1.1e-9) return false;
  }
  const double skewY = std::atan2(m.b, m.a);
  const double skewX = std::atan2(-m.c, m.d);
  return std::abs(std::remainder(skewX - skewY, 2 * std::numbers::pi)) < 1e-9;
}

}  // namespace

void applyMatrix(disp::DisplayObject& o, const disp::Matrix& m) {
  // Absurd content values (overflowing scales) leave the object where it was.
  if (!std::isfinite(m.a + m.b + m.c + m.d + m.tx + m.ty)) return;
  o.setPivotX(0);
  o.setPivotY(0);
  o.setX(m.tx);
  o.setY(m.ty);
  const double sx = std::hypot(m.a, m.b);
  const double sy = std::hypot(m.c, m.d);
  o.setScaleX(sx);
  o.setScaleY(sy);
  if (turnedAlike(m, sx, sy)) {
    o.setSkewX(0);
    o.setSkewY(0);
    o.setRotation(std::atan2(m.b, m.a));
  } else {
    o.setRotation(0);
    o.setSkewX(std::atan2(-m.c, m.d));
    o.setSkewY(std::atan2(m.b, m.a));
  }
}

}  // namespace skel
