#include "platform/anim/transitions.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "platform/runtime/trace.h"

namespace anim {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;

// Joins an in and an out curve at the half of the time.
double combine(double t, double (*first)(double), double (*second)(double)) {
  if (t < 0.5) return 0.5 * first(t * 2.0);
  return 0.5 * second(t * 2.0 - 1.0) + 0.5;
}

double bounceOut(double t) {
  constexpr double s = 7.5625;
  constexpr double p = 2.75;
  if (t < 1.0 / p) return s * t * t;
  if (t < 2.0 / p) {
    t -= 1.5 / p;
    return s * t * t + 0.75;
  }
  if (t < 2.5 / p) {
    t -= 2.25 / p;
    return s * t * t + 0.9375;
  }
  t -= 2.625 / p;
  return s * t * t + 0.984375;
}

using Registry = std::map<std::string, Transition, std::less<>>;

Registry& registry() {
  static Registry reg = [] {
    Registry r;
    r["linear"] = &Transitions::linear;
    r["easeIn"] = &Transitions::easeIn;
    r["easeOut"] = &Transitions::easeOut;
    r["easeInOut"] = &Transitions::easeInOut;
    r["easeOutIn"] = &Transitions::easeOutIn;
    r["easeInBack"] = &Transitions::easeInBack;
    r["easeOutBack"] = &Transitions::easeOutBack;
    r["easeInOutBack"] = &Transitions::easeInOutBack;
    r["easeOutInBack"] = &Transitions::easeOutInBack;
    r["easeInElastic"] = &Transitions::easeInElastic;
    r["easeOutElastic"] = &Transitions::easeOutElastic;
    r["easeInOutElastic"] = &Transitions::easeInOutElastic;
    r["easeOutInElastic"] = &Transitions::easeOutInElastic;
    r["easeInBounce"] = &Transitions::easeInBounce;
    r["easeOutBounce"] = &Transitions::easeOutBounce;
    r["easeInOutBounce"] = &Transitions::easeInOutBounce;
    r["easeOutInBounce"] = &Transitions::easeOutInBounce;
    return r;
  }();
  return reg;
}

}  // namespace

Transition Transitions::getTransition(std::string_view name) {
  auto& reg = registry();
  auto it = reg.find(name);
  if (it != reg.end() && it->second) return it->second;
  rt::tracef("[Transitions] unknown transition \"", name, "\", using linear");
  return &Transitions::linear;
}

bool Transitions::has(std::string_view name) {
  auto& reg = registry();
  return reg.find(name) != reg.end();
}

void Transitions::registerTransition(const std::string& name, Transition fn) {
  if (!fn) {
    rt::tracef("[Transitions] empty function for \"", name, "\" ignored");
    return;
  }
  registry()[name] = std::move(fn);
}

std::vector<std::string> Transitions::names() {
  std::vector<std::string> out;
  for (const auto& [name, fn] : registry()) out.push_back(name);
  return out;
}

double Transitions::linear(double t) { return t; }
double Transitions::easeIn(double t) { return t * t * t; }
double Transitions::easeOut(double t) {
  double inv = t - 1.0;
  return inv * inv * inv + 1.0;
}
double Transitions::easeInOut(double t) { return combine(t, &easeIn, &easeOut); }
double Transitions::easeOutIn(double t) { return combine(t, &easeOut, &easeIn); }

double Transitions::easeInBack(double t) { return t * t * ((kBack + 1.0) * t - kBack); }
double Transitions::easeOutBack(double t) {
  double inv = t - 1.0;
  return inv * inv * ((kBack + 1.0) * inv + kBack) + 1.0;
}
double Transitions::easeInOutBack(double t) { return combine(t, &easeInBack, &easeOutBack); }
double Transitions::easeOutInBack(double t) { return combine(t, &easeOutBack, &easeInBack); }

double Transitions::easeInElastic(double t) {
  if (t == 0.0 || t == 1.0) return t;
  constexpr double p = 0.3;
  constexpr double s = p / 4.0;
  double inv = t - 1.0;
  return -1.0 * std::pow(2.0, 10.0 * inv) * std::sin((inv - s) * (2.0 * kPi) / p);
}
double Transitions::easeOutElastic(double t) {
  if (t == 0.0 || t == 1.0) return t;
  constexpr double p = 0.3;
  constexpr double s = p / 4.0;
  return std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2.0 * kPi) / p) + 1.0;
}
double Transitions::easeInOutElastic(double t) { return combine(t, &easeInElastic, &easeOutElastic); }
double Transitions::easeOutInElastic(double t) { return combine(t, &easeOutElastic, &easeInElastic); }

double Transitions::easeInBounce(double t) { return 1.0 - bounceOut(1.0 - t); }
double Transitions::easeOutBounce(double t) { return bounceOut(t); }
double Transitions::easeInOutBounce(double t) { return combine(t, &easeInBounce, &easeOutBounce); }
double Transitions::easeOutInBounce(double t) { return combine(t, &easeOutBounce, &easeInBounce); }

// ---------------------------------------------------------------------------
// Penner's equations, written for a start of 0, a change of 1 and a
// duration of 1.

namespace penner {

double Linear::easeNone(double t) { return t; }

double Quad::easeIn(double t) { return t * t; }
double Quad::easeOut(double t) { return -t * (t - 2.0); }
double Quad::easeInOut(double t) {
  t *= 2.0;
  if (t < 1.0) return 0.5 * t * t;
  t -= 1.0;
  return -0.5 * (t * (t - 2.0) - 1.0);
}

double Cubic::easeIn(double t) { return t * t * t; }
double Cubic::easeOut(double t) {
  t -= 1.0;
  return t * t * t + 1.0;
}
double Cubic::easeInOut(double t) {
  t *= 2.0;
  if (t < 1.0) return 0.5 * t * t * t;
  t -= 2.0;
  return 0.5 * (t * t * t + 2.0);
}

double Sine::easeIn(double t) { return 1.0 - std::cos(t * (kPi / 2.0)); }
double Sine::easeOut(double t) { return std::sin(t * (kPi / 2.0)); }
double Sine::easeInOut(double t) { return -0.5 * (std::cos(kPi * t) - 1.0); }

double Expo::easeIn(double t) { return t == 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0)); }
double Expo::easeOut(double t) { return t == 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t); }
double Expo::easeInOut(double t) {
  if (t == 0.0) return 0.0;
  if (t == 1.0) return 1.0;
  t *= 2.0;
  if (t < 1.0) return 0.5 * std::pow(2.0, 10.0 * (t - 1.0));
  t -= 1.0;
  return 0.5 * (2.0 - std::pow(2.0, -10.0 * t));
}

double Circ::easeIn(double t) { return -(std::sqrt(std::max(0.0, 1.0 - t * t)) - 1.0); }
double Circ::easeOut(double t) {
  t -= 1.0;
  return std::sqrt(std::max(0.0, 1.0 - t * t));
}
double Circ::easeInOut(double t) {
  t *= 2.0;
  if (t < 1.0) return -0.5 * (std::sqrt(std::max(0.0, 1.0 - t * t)) - 1.0);
  t -= 2.0;
  return 0.5 * (std::sqrt(std::max(0.0, 1.0 - t * t)) + 1.0);
}

namespace {

// The phase shift of an elastic curve; an amplitude below 1 is raised to 1.
void elasticShape(double& a, double p, double& s) {
  if (a < 1.0) {
    a = 1.0;
    s = p / 4.0;
  } else {
    s = p / (2.0 * kPi) * std::asin(1.0 / a);
  }
}

double elasticIn(double t, double a, double p) {
  if (t == 0.0 || t == 1.0) return t;
  double s;
  elasticShape(a, p, s);
  t -= 1.0;
  return -(a * std::pow(2.0, 10.0 * t) * std::sin((t - s) * (2.0 * kPi) / p));
}

double elasticOut(double t, double a, double p) {
  if (t == 0.0 || t == 1.0) return t;
  double s;
  elasticShape(a, p, s);
  return a * std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2.0 * kPi) / p) + 1.0;
}

double elasticInOut(double t, double a, double p) {
  if (t == 0.0 || t == 1.0) return t;
  double s;
  elasticShape(a, p, s);
  t = t * 2.0 - 1.0;
  if (t < 0.0) return -0.5 * (a * std::pow(2.0, 10.0 * t) * std::sin((t - s) * (2.0 * kPi) / p));
  return a * std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2.0 * kPi) / p) * 0.5 + 1.0;
}

double backIn(double t, double s) { return t * t * ((s + 1.0) * t - s); }
double backOut(double t, double s) {
  t -= 1.0;
  return t * t * ((s + 1.0) * t + s) + 1.0;
}
double backInOut(double t, double s) {
  s *= 1.525;
  t *= 2.0;
  if (t < 1.0) return 0.5 * (t * t * ((s + 1.0) * t - s));
  t -= 2.0;
  return 0.5 * (t * t * ((s + 1.0) * t + s) + 2.0);
}

// A period of 0 or less would divide by zero: fall back to the default.
double safePeriod(double p, double fallback) { return p > 0.0 ? p : fallback; }

}  // namespace

double Elastic::easeIn(double t) { return elasticIn(t, 1.0, 0.3); }
double Elastic::easeOut(double t) { return elasticOut(t, 1.0, 0.3); }
double Elastic::easeInOut(double t) { return elasticInOut(t, 1.0, 0.45); }
Transition Elastic::easeInWith(double amplitude, double period) {
  period = safePeriod(period, 0.3);
  return [amplitude, period](double t) { return elasticIn(t, amplitude, period); };
}
Transition Elastic::easeOutWith(double amplitude, double period) {
  period = safePeriod(period, 0.3);
  return [amplitude, period](double t) { return elasticOut(t, amplitude, period); };
}
Transition Elastic::easeInOutWith(double amplitude, double period) {
  period = safePeriod(period, 0.45);
  return [amplitude, period](double t) { return elasticInOut(t, amplitude, period); };
}

double Back::easeIn(double t) { return backIn(t, kOvershoot); }
double Back::easeOut(double t) { return backOut(t, kOvershoot); }
double Back::easeInOut(double t) { return backInOut(t, kOvershoot); }
Transition Back::easeInWith(double s) {
  return [s](double t) { return backIn(t, s); };
}
Transition Back::easeOutWith(double s) {
  return [s](double t) { return backOut(t, s); };
}
Transition Back::easeInOutWith(double s) {
  return [s](double t) { return backInOut(t, s); };
}

double Bounce::easeOut(double t) { return bounceOut(t); }
double Bounce::easeIn(double t) { return 1.0 - bounceOut(1.0 - t); }
double Bounce::easeInOut(double t) {
  if (t < 0.5) return easeIn(t * 2.0) * 0.5;
  return easeOut(t * 2.0 - 1.0) * 0.5 + 0.5;
}

Transition byName(std::string_view name) {
  static const std::map<std::string, double (*)(double), std::less<>> table = {
      {"Linear.easeNone", &Linear::easeNone},
      {"Quad.easeIn", &Quad::easeIn},       {"Quad.easeOut", &Quad::easeOut},
      {"Quad.easeInOut", &Quad::easeInOut}, {"Cubic.easeIn", &Cubic::easeIn},
      {"Cubic.easeOut", &Cubic::easeOut},   {"Cubic.easeInOut", &Cubic::easeInOut},
      {"Sine.easeIn", &Sine::easeIn},       {"Sine.easeOut", &Sine::easeOut},
      {"Sine.easeInOut", &Sine::easeInOut}, {"Expo.easeIn", &Expo::easeIn},
      {"Expo.easeOut", &Expo::easeOut},     {"Expo.easeInOut", &Expo::easeInOut},
      {"Circ.easeIn", &Circ::easeIn},       {"Circ.easeOut", &Circ::easeOut},
      {"Circ.easeInOut", &Circ::easeInOut}, {"Elastic.easeIn", &Elastic::easeIn},
      {"Elastic.easeOut", &Elastic::easeOut}, {"Elastic.easeInOut", &Elastic::easeInOut},
      {"Back.easeIn", &Back::easeIn},       {"Back.easeOut", &Back::easeOut},
      {"Back.easeInOut", &Back::easeInOut}, {"Bounce.easeIn", &Bounce::easeIn},
      {"Bounce.easeOut", &Bounce::easeOut}, {"Bounce.easeInOut", &Bounce::easeInOut},
  };
  auto it = table.find(name);
  if (it == table.end()) return {};
  return it->second;
}

}  // namespace penner
}  // namespace anim
