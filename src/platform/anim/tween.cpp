/*
 * Drives a target's numeric properties along an easing curve as time is handed in. advanceTime
 * splits a long advance into rounds and gives each to step, which moves the clock, eases the
 * ratio, writes the properties and fires the callbacks. Delays and play share one clock,
 * currentTime_: below zero it is waiting, and a round ends at totalTime_. Callbacks run inside
 * step and may reset the tween, so step reads its state again after them.
 */
#include "platform/anim/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/anim/juggler.h"
#include "platform/anim/time_sum.h"
#include "platform/runtime/trace.h"

namespace anim {
namespace {

// Keeps totalTime_ above zero, since ratio() and step() divide by it.
constexpr double kMinTime = 0.0001;
// Rounds a long advance may run through before the rest is dropped.
constexpr int kMaxRoundsPerAdvance = 10000;

// Calls a copy, so the callback may replace or clear itself.
void fire(const std::function<void()>& fn) {
  if (!fn) return;
  auto copy = fn;
  copy();
}

}  // namespace

// Two targets that are empty or gone compare as different. The token test passes only when both
// tokens share one control block.
bool TweenTarget::sameAs(const TweenTarget& o) const {
  Tweenable* a = get();
  if (!a || a != o.get()) return false;
  return !token_.owner_before(o.token_) && !o.token_.owner_before(token_);
}

Tween::Tween(TweenTarget target, double time, std::string_view transition) {
  reset(std::move(target), time, transition);
}

Tween::Tween(TweenTarget target, double time, Transition transition) {
  reset(std::move(target), time, std::move(transition));
}

Tween& Tween::reset(TweenTarget target, double time, std::string_view transition) {
  // The name has to be set second, because this inner reset clears transitionName_.
  reset(std::move(target), time, Transition{});
  setTransition(transition);
  return *this;
}

Tween& Tween::reset(TweenTarget target, double time, Transition transition) {
  target_ = std::move(target);
  totalTime_ = std::max(kMinTime, time);
  currentTime_ = 0;
  progress_ = 0;
  delay_ = 0;
  repeatDelay_ = 0;
  repeatCount_ = 1;
  // -1 means not started: step raises it to 0 when it fires onStart, so later rounds do not fire
  // it again.
  currentCycle_ = -1;
  reverse_ = false;
  roundToInt_ = false;
  properties_.clear();
  onStart = nullptr;
  onUpdate = nullptr;
  onRepeat = nullptr;
  onComplete = nullptr;
  nextTween_.reset();
  setTransition(std::move(transition));
  return *this;
}

Tween& Tween::setTransition(std::string_view name) {
  transitionName_ = std::string(name);
  transition_ = Transitions::getTransition(name);
  return *this;
}

Tween& Tween::setTransition(Transition fn) {
  transitionName_.clear();
  transition_ = fn ? std::move(fn) : Transition(&Transitions::linear);
  return *this;
}

Tween& Tween::animate(std::string_view property, double endValue) {
  for (auto& p : properties_) {
    if (p.name == property) {
      // Only the end changes. A start value already read stays, so a change in mid-run makes the
      // next update jump to the new line.
      p.end = endValue;
      return *this;
    }
  }
  Property p;
  p.name = std::string(property);
  p.end = endValue;
  properties_.push_back(std::move(p));
  return *this;
}

Tween& Tween::moveTo(double x, double y) { return animate("x", x).animate("y", y); }
Tween& Tween::scaleTo(double factor) { return animate("scaleX", factor).animate("scaleY", factor); }
Tween& Tween::fadeTo(double alpha) { return animate("alpha", alpha); }

double Tween::getEndValue(std::string_view property) const {
  for (const auto& p : properties_)
    if (p.name == property) return p.end;
  return std::numeric_limits<double>::quiet_NaN();
}

bool Tween::animatesProperty(std::string_view property) const {
  for (const auto& p : properties_)
    if (p.name == property) return true;
  return false;
}

double Tween::ratio() const { return std::clamp(currentTime_ / totalTime_, 0.0, 1.0); }

Tween& Tween::setDelay(double seconds) {
  // Swaps the old delay for the new one and keeps the time already spent: at -2 with a delay of 2,
  // setDelay(0.5) gives -0.5.
  currentTime_ = currentTime_ + delay_ - seconds;
  delay_ = seconds;
  return *this;
}
Tween& Tween::setRepeatCount(int n) {
  repeatCount_ = std::max(0, n);
  return *this;
}
Tween& Tween::setRepeatDelay(double seconds) {
  repeatDelay_ = seconds;
  return *this;
}
Tween& Tween::setReverse(bool on) {
  reverse_ = on;
  return *this;
}
Tween& Tween::setRoundToInt(bool on) {
  roundToInt_ = on;
  return *this;
}
Tween& Tween::setNextTween(std::shared_ptr<Tween> next) {
  nextTween_ = std::move(next);
  return *this;
}

// Without an advancing juggler nothing is removed, and the next tween is not added either.
void Tween::leaveJuggler(bool addNext) {
  Juggler* juggler = advancingJuggler();
  if (!juggler) return;
  auto next = nextTween_;
  juggler->remove(this);
  if (addNext && next) juggler->add(next);
}

void Tween::advanceTime(double seconds) {
  // With a time of 1, three rounds and no repeat delay, an advance of 2.5 plays two full rounds
  // (rest 1.5, then 0.5) and stops at 0.5 in the third.
  for (int round = 0; round < kMaxRoundsPerAdvance; ++round) {
    bool carry = false;
    double rest = 0;
    step(seconds, carry, rest);
    if (!carry || rest <= 0) return;
    // Carrying into the next round only while still on the juggler.
    Juggler* juggler = advancingJuggler();
    if (juggler && !juggler->contains(this)) return;
    seconds = rest;
  }
}

void Tween::step(double time, bool& carry, double& rest) {
  carry = false;
  rest = 0;
  if (time == 0 || (repeatCount_ == 1 && currentTime_ == totalTime_)) return;

  // An endless tween of a destroyed target would never end: it leaves.
  if (repeatCount_ == 0 && target_.expired()) {
    leaveJuggler(false);
    return;
  }

  const double previous = currentTime_;
  // Includes any delay left: at -0.5 with a time of 1 it is 1.5, so an advance of 2 carries 0.5
  // over.
  const double restTime = totalTime_ - currentTime_;
  const double carryOver = time > restTime ? time - restTime : 0.0;
  currentTime_ = reaching(currentTime_ + time, totalTime_);

  if (currentTime_ <= 0) return;  // still in the delay
  if (currentTime_ > totalTime_) currentTime_ = totalTime_;

  if (currentCycle_ < 0 && previous <= 0 && currentTime_ > 0) {
    ++currentCycle_;
    fire(onStart);
  }

  const double r = currentTime_ / totalTime_;
  // Rounds count from 0, so the odd ones run backwards. The ratio is mirrored before easing: 0.25
  // is eased as 0.75, retracing the same curve.
  const bool reversed = reverse_ && (currentCycle_ % 2 == 1);
  progress_ = transition_(reversed ? 1.0 - r : r);

  for (auto& p : properties_) {
    // Asked again for each property, since a setter runs the target's own code and could destroy
    // it.
    Tweenable* t = target_.get();
    if (!t) break;
    if (!p.startRead) {
      p.startRead = true;
      p.known = t->getTweenProperty(p.name, p.start);
      if (!p.known) rt::tracef("[Tween] the target has no tweenable property \"", p.name, "\"");
    }
    if (!p.known) continue;
    double v = p.start + (p.end - p.start) * progress_;
    // Halves go up: 2.5 becomes 3 and -2.5 becomes -2.
    if (roundToInt_) v = std::floor(v + 0.5);
    t->setTweenProperty(p.name, v);
  }

  fire(onUpdate);

  if (previous < totalTime_ && currentTime_ >= totalTime_) {
    if (repeatCount_ == 0 || repeatCount_ > 1) {
      // The next round is set up before onRepeat, so the callback sees the new state. repeatCount_
      // stops at 1, which marks the last round.
      currentTime_ = -repeatDelay_;
      ++currentCycle_;
      if (repeatCount_ > 1) --repeatCount_;
      fire(onRepeat);
      carry = carryOver > 0;
      rest = carryOver;
    } else {
      // Copied first, so that no member is read after leaving the juggler and the callback may
      // reset the tween that holds it.
      auto done = onComplete;
      leaveJuggler(true);
      if (done) done();
    }
  }
}

}  // namespace anim
