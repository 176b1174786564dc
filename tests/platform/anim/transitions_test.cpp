// Easing curves at a few points against their equations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/transitions.h"
#include "platform/runtime/trace.h"

namespace {

// One sample of a curve: the value at t must equal expected. Results may leave the range 0 to 1,
// as the back and elastic curves overshoot.
struct Point {
  const char* name;
  double t;
  // Halved curves can be derived from the simple ones: easeInOut at 0.75 is the second half, so
  // 0.5 * easeOut(0.5) + 0.5 = 0.5 * 0.875 + 0.5 = 0.9375.
  double expected;
};

// Expected values worked out by hand from the curves' definitions.
const std::vector<Point> kNamed = {
    {"linear", 0.25, 0.25},
    {"easeIn", 0.5, 0.125},
    {"easeOut", 0.5, 0.875},
    {"easeInOut", 0.25, 0.0625},
    {"easeInOut", 0.75, 0.9375},
    {"easeOutIn", 0.25, 0.4375},
    {"easeOutIn", 0.75, 0.5625},
    {"easeInBack", 0.5, -0.0876975},
    {"easeOutBack", 0.5, 1.0876975},
    {"easeInOutBack", 0.25, -0.04384875},
    {"easeOutInBack", 0.25, 0.54384875},
    {"easeInElastic", 0.5, -0.015625},
    {"easeOutElastic", 0.5, 1.015625},
    {"easeInOutElastic", 0.25, -0.0078125},
    {"easeOutInElastic", 0.25, 0.5078125},
    {"easeOutBounce", 0.2, 0.3025},
    {"easeOutBounce", 0.5, 0.765625},
    {"easeInBounce", 0.5, 0.234375},
    {"easeInOutBounce", 0.25, 0.1171875},
    {"easeOutInBounce", 0.25, 0.3828125},
};

// These names are resolved by penner::byName, not by Transitions. The endpoint test walks this
// table too, so a row added here must also give 0 at 0 and 1 at 1.
const std::vector<Point> kPenner = {
    {"Quad.easeIn", 0.5, 0.25},
    {"Quad.easeOut", 0.5, 0.75},
    {"Quad.easeInOut", 0.25, 0.125},
    {"Quad.easeInOut", 0.75, 0.875},
    {"Cubic.easeIn", 0.5, 0.125},
    {"Cubic.easeOut", 0.5, 0.875},
    {"Cubic.easeInOut", 0.25, 0.0625},
    {"Sine.easeIn", 0.5, 0.29289321881},
    {"Sine.easeOut", 0.5, 0.70710678118},
    {"Sine.easeInOut", 0.5, 0.5},
    {"Expo.easeIn", 0.5, 0.03125},
    {"Expo.easeOut", 0.5, 0.96875},
    {"Expo.easeInOut", 0.25, 0.015625},
    {"Circ.easeIn", 0.5, 0.13397459622},
    {"Circ.easeOut", 0.5, 0.86602540378},
    {"Circ.easeInOut", 0.75, 0.93301270189},
    {"Elastic.easeOut", 0.5, 1.015625},
    {"Elastic.easeIn", 0.5, -0.015625},
    // Period 0.45 in the in-out form: not the scene graph's "easeInOutElastic".
    {"Elastic.easeInOut", 0.25, 0.01196944},
    {"Back.easeIn", 0.5, -0.0876975},
    {"Back.easeOut", 0.5, 1.0876975},
    {"Back.easeInOut", 0.25, -0.0996818},
    {"Bounce.easeOut", 0.5, 0.765625},
    {"Bounce.easeIn", 0.5, 0.234375},
    {"Bounce.easeInOut", 0.75, 0.8828125},
};

TEST(Transitions, NamedCurvesMatchTheirEquations) {
  for (const auto& p : kNamed) {
    // An unknown name would silently yield linear, so presence is asserted before the curve is
    // evaluated.
    ASSERT_TRUE(anim::Transitions::has(p.name)) << p.name;
    EXPECT_NEAR(anim::Transitions::getTransition(p.name)(p.t), p.expected, 1e-6) << p.name << " at " << p.t;
  }
}

TEST(Transitions, PennerCurvesMatchTheirEquations) {
  for (const auto& p : kPenner) {
    auto fn = anim::penner::byName(p.name);
    // Unlike getTransition, byName has no linear fallback: a miss gives an empty result, which
    // must not be called.
    ASSERT_TRUE(fn) << p.name;
    // The tolerance has to cover table values that are rounded, such as 0.01196944.
    EXPECT_NEAR(fn(p.t), p.expected, 1e-6) << p.name << " at " << p.t;
  }
  // The static functions are usable directly as transitions.
  anim::Transition quadOut = anim::penner::Quad::easeOut;
  EXPECT_DOUBLE_EQ(quadOut(0.5), 0.75);
}

TEST(Transitions, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (const auto& name : anim::Transitions::names()) {
    auto fn = anim::Transitions::getTransition(name);
    EXPECT_NEAR(fn(0.0), 0.0, 1e-9) << name;
    EXPECT_NEAR(fn(1.0), 1.0, 1e-9) << name;
  }
  for (const auto& p : kPenner) {
    auto fn = anim::penner::byName(p.name);
    EXPECT_NEAR(fn(0.0), 0.0, 1e-9) << p.name;
    EXPECT_NEAR(fn(1.0), 1.0, 1e-9) << p.name;
  }
  // Exactly, not within 2^-10: a tween must land on its end value.
  EXPECT_EQ(anim::penner::Expo::easeIn(0.0), 0.0);
  // The bare formula 1 - 2^(-10t) gives 0.9990234375 at t = 1, so the end point needs exact
  // equality here.
  EXPECT_EQ(anim::penner::Expo::easeOut(1.0), 1.0);
}

TEST(Transitions, ParametrisedPennerCurves) {
  // Amplitude below 1 counts as 1; a non-positive period falls back to the default.
  EXPECT_NEAR(anim::penner::Elastic::easeOutWith(0.5, 0.3)(0.5), 1.015625, 1e-9);
  // With amplitude 1 and period 0.3 the sine at t = 0.5 is 0.5, scaled by 2^-5: 1 + 0.5 / 32 =
  // 1.015625. A period of 0 must give the same.
  EXPECT_NEAR(anim::penner::Elastic::easeOutWith(1.0, 0.0)(0.5), 1.015625, 1e-9);
  // Overshoot 0 turns Back into the cubic.
  EXPECT_NEAR(anim::penner::Back::easeInWith(0.0)(0.5), 0.125, 1e-12);
}

TEST(Transitions, UnknownNameTracesAndFallsBackToLinear) {
  std::vector<std::string> lines;
  rt::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  auto fn = anim::Transitions::getTransition("easeSideways");
  // The sink holds a reference to the local lines, so it is cleared before any assertion can leave
  // the test. As fn runs only afterwards, the one expected line must come from the lookup itself.
  rt::setTraceSink({});
  EXPECT_DOUBLE_EQ(fn(0.3), 0.3);
  // Fatal on a mismatch, because lines[0] is read next.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("easeSideways"), std::string::npos);
  EXPECT_FALSE(anim::penner::byName("Quad.easeSideways"));
}

TEST(Transitions, RegisteredCurveIsFoundByName) {
  // Nothing here takes the curve out again. t * t maps 0 to 0 and 1 to 1, so it also meets the
  // endpoint test's demand on listed names, whatever the test order.
  anim::Transitions::registerTransition("testSquare", [](double t) { return t * t; });
  EXPECT_DOUBLE_EQ(anim::Transitions::getTransition("testSquare")(0.5), 0.25);
}

}  // namespace
