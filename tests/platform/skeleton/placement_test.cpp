// A slot display's properties from its matrix: the turn-or-skew decision
// taken from the axes' angle difference must agree with the one taken from
// the two arc tangents, bit for bit, also right at its 1e-9 bound.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "platform/display/sprite.h"
#include "platform/skeleton/placement.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The decomposition worked out with both arc tangents every time.
struct Expected {
  double x, y, scaleX, scaleY, rotation, skewX, skewY;
};
Expected fullDecomposition(const disp::Matrix& m) {
  const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  const double skewY = std::atan2(m.b, m.a), skewX = std::atan2(-m.c, m.d);
  if (std::abs(std::remainder(skewX - skewY, 2 * kPi)) < 1e-9) return {m.tx, m.ty, sx, sy, skewY, 0, 0};
  return {m.tx, m.ty, sx, sy, 0, skewX, skewY};
}

// x axis at `turn` with length sx, y axis at turn + skew with length sy.
disp::Matrix axes(double turn, double skew, double sx, double sy) {
  return {sx * std::cos(turn), sx * std::sin(turn), -sy * std::sin(turn + skew), sy * std::cos(turn + skew), 7, -3};
}

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

TEST(Placement, TurnOrSkewAsTheTwoArcTangentsTellIt) {
  struct Row {
    std::string name;
    disp::Matrix m;
  };
  const Row rows[] = {
      {"identity", disp::Matrix()},
      {"negative zeros", disp::Matrix(1, -0.0, -0.0, 1, -0.0, 0)},
      {"turned", axes(0.7, 0, 1, 1)},
      {"turned and scaled", axes(-2.1, 0, 0.35, 2.5)},
      {"turned near pi", axes(kPi - 1e-12, 0, 1, 1)},
      {"turned at -pi", axes(-kPi, 0, 1.5, 1)},
      {"mirrored", disp::Matrix(-1, 0, 0, 1, 0, 0)},
      {"mirrored both ways", disp::Matrix(-1, 0, 0, -1, 0, 0)},
      {"skewed well under the bound", axes(0.3, 0.5e-9, 1, 1)},
      {"skewed just under the bound", axes(0.3, 0.97e-9, 1, 1)},
      {"skewed at the bound", axes(0.3, 1e-9, 1, 1)},
      {"skewed just over the bound", axes(0.3, 1.03e-9, 1, 1)},
      {"skewed the other way", axes(-1.2, -1.01e-9, 2, 0.5)},
      {"skewed across pi", axes(kPi - 0.4e-9, 0.8e-9, 1, 1)},
      {"skewed", axes(0.2, 0.3, 1, 1)},
      {"skewed past a quarter turn", axes(0.2, 2, 1, 1)},
      {"flattened", disp::Matrix(2, 1, 0, 0, 0, 0)},
      {"nothing left", disp::Matrix(0, 0, 0, 0, 1, 1)},
      {"tiny", axes(0.4, 0, 1e-160, 1e-160)},
      {"huge", axes(0.4, 0, 1e150, 1e150)},
  };
  for (const Row& r : rows) {
    auto o = disp::Sprite::create();
    o->setPivotX(4);
    skel::applyMatrix(*o, r.m);
    const Expected e = fullDecomposition(r.m);
    // The display kit keeps angles within [-pi, pi].
    auto d = disp::Sprite::create();
    d->setRotation(e.rotation);
    d->setSkewX(e.skewX);
    d->setSkewY(e.skewY);
    EXPECT_EQ(o->pivotX(), 0) << r.name;
    EXPECT_EQ(bits(o->x()), bits(e.x)) << r.name;
    EXPECT_EQ(bits(o->y()), bits(e.y)) << r.name;
    EXPECT_EQ(bits(o->scaleX()), bits(e.scaleX)) << r.name;
    EXPECT_EQ(bits(o->scaleY()), bits(e.scaleY)) << r.name;
    EXPECT_EQ(bits(o->rotation()), bits(d->rotation())) << r.name;
    EXPECT_EQ(bits(o->skewX()), bits(d->skewX())) << r.name;
    EXPECT_EQ(bits(o->skewY()), bits(d->skewY())) << r.name;
  }
}

TEST(Placement, AMatrixWithANonFiniteEntryLeavesTheObjectAlone) {
  auto o = disp::Sprite::create();
  o->setX(5);
  o->setRotation(1);
  skel::applyMatrix(*o, disp::Matrix(1, 0, 0, INFINITY, 0, 0));
  skel::applyMatrix(*o, disp::Matrix(1, 0, 0, 1, NAN, 0));
  EXPECT_EQ(o->x(), 5);
  EXPECT_EQ(o->rotation(), 1);
}

}  // namespace
