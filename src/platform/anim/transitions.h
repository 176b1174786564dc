#pragma once
// Easing functions: a ratio in [0, 1] of a tween's time -> the eased ratio
// of its way (0 at the start, 1 at the end; some overshoot in between).
//
// Two families:
//  - Transitions: looked up by name ("linear", "easeIn", "easeOutBack", ...).
//    In this family "easeIn", "easeOut" and "easeInOut" are cubic, and the
//    "InOut"/"OutIn" variants join the in and out curves at the half.
//  - penner: Robert Penner's easing equations, called as
//    penner::Quad::easeOut and so on (Quad, Cubic, Sine, Expo, Circ,
//    Elastic, Back, Bounce x easeIn, easeOut, easeInOut). Their Elastic and
//    their InOut forms differ from the Transitions family.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace anim {

using Transition = std::function<double(double)>;

class Transitions {
 public:
  static constexpr const char* LINEAR = "linear";
  static constexpr const char* EASE_IN = "easeIn";
  static constexpr const char* EASE_OUT = "easeOut";
  static constexpr const char* EASE_IN_OUT = "easeInOut";
  static constexpr const char* EASE_OUT_IN = "easeOutIn";
  static constexpr const char* EASE_IN_BACK = "easeInBack";
  static constexpr const char* EASE_OUT_BACK = "easeOutBack";
  static constexpr const char* EASE_IN_OUT_BACK = "easeInOutBack";
  static constexpr const char* EASE_OUT_IN_BACK = "easeOutInBack";
  static constexpr const char* EASE_IN_ELASTIC = "easeInElastic";
  static constexpr const char* EASE_OUT_ELASTIC = "easeOutElastic";
  static constexpr const char* EASE_IN_OUT_ELASTIC = "easeInOutElastic";
  static constexpr const char* EASE_OUT_IN_ELASTIC = "easeOutInElastic";
  static constexpr const char* EASE_IN_BOUNCE = "easeInBounce";
  static constexpr const char* EASE_OUT_BOUNCE = "easeOutBounce";
  static constexpr const char* EASE_IN_OUT_BOUNCE = "easeInOutBounce";
  static constexpr const char* EASE_OUT_IN_BOUNCE = "easeOutInBounce";

  // The transition of that name. An unknown name gives a trace line and linear.
  static Transition getTransition(std::string_view name);
  // True when `name` is a known (built-in or registered) transition.
  static bool has(std::string_view name);
  // Adds or replaces a named transition (main thread only).
  static void registerTransition(const std::string& name, Transition fn);
  // Every known name, sorted.
  static std::vector<std::string> names();

  // The built-in curves as plain functions.
  static double linear(double t);
  static double easeIn(double t);
  static double easeOut(double t);
  static double easeInOut(double t);
  static double easeOutIn(double t);
  static double easeInBack(double t);
  static double easeOutBack(double t);
  static double easeInOutBack(double t);
  static double easeOutInBack(double t);
  static double easeInElastic(double t);
  static double easeOutElastic(double t);
  static double easeInOutElastic(double t);
  static double easeOutInElastic(double t);
  static double easeInBounce(double t);
  static double easeOutBounce(double t);
  static double easeInOutBounce(double t);
  static double easeOutInBounce(double t);
};

namespace penner {

struct Linear {
  static double easeNone(double t);
};
struct Quad {
  static double easeIn(double t);
  static double easeOut(double t);
  static double easeInOut(double t);
};
struct Cubic {
  static double easeIn(double t);
  static double easeOut(double t);
  static double easeInOut(double t);
};
struct Sine {
  static double easeIn(double t);
  static double easeOut(double t);
  static double easeInOut(double t);
};
// Exactly 0 at t = 0 and 1 at t = 1.
struct Expo {
  static double easeIn(double t);
  static double easeOut(double t);
  static double easeInOut(double t);
};
struct Circ {
  static double easeIn(double t);
  static double easeOut(double t);
  static double easeInOut(double t);
};
// Amplitude 1; period 0.3 (0.45 for easeInOut) unless given.
struct Elastic {
  static double easeIn(double t);
  static double easeOut(double t);
  static double easeInOut(double t);
  static Transition easeInWith(double amplitude, double period);
  static Transition easeOutWith(double amplitude, double period);
  static Transition easeInOutWith(double amplitude, double period);
};
// Overshoot 1.70158 unless given.
struct Back {
  static constexpr double kOvershoot = 1.70158;
  static double easeIn(double t);
  static double easeOut(double t);
  static double easeInOut(double t);
  static Transition easeInWith(double overshoot);
  static Transition easeOutWith(double overshoot);
  static Transition easeInOutWith(double overshoot);
};
struct Bounce {
  static double easeIn(double t);
  static double easeOut(double t);
  static double easeInOut(double t);
};

// Looks up "Quad.easeOut" style names (also "Linear.easeNone"); an empty
// function for an unknown name.
Transition byName(std::string_view name);

}  // namespace penner
}  // namespace anim
