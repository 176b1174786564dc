#pragma once
// Tweens: animate numeric properties of a Tweenable over time.
//
// Contract:
//  - A tween reads the start value of each property when it starts, that is
//    on its first advance after its delay (after onStart has run), never at
//    construction. Repeats keep those start values.
//  - Tweens never cancel each other: two tweens of the same property both
//    run, and the one advanced later in a pass wins.
//  - When a tween is complete it leaves the juggler that advanced it, that
//    juggler adds its nextTween (which starts advancing on the next pass),
//    and then onComplete runs, after the final values were set. onComplete
//    may reset the tween and add it to a juggler again.
//  - repeatCount: 1 plays once, n plays n times, 0 repeats forever;
//    repeatDelay waits between rounds; with reverse, every second round
//    plays backwards.
//  - A duration below 0.0001 s counts as 0.0001 s (it completes on the
//    first advance).
//  - The target is not owned. When it is destroyed, the tween stops touching
//    it (checked through Tweenable::livenessToken before every access) but
//    keeps its timing and callbacks, so code waiting on onComplete still
//    runs; an endlessly repeating tween whose target is gone leaves its
//    juggler at its next advance without further callbacks. Keep a target
//    alive as long as its tween should move it.
//  - An unknown property name gives one trace line when the tween starts and
//    is then skipped.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/anim/animatable.h"
#include "platform/anim/transitions.h"
#include "platform/anim/tweenable.h"

namespace anim {

// What a tween may target: a Tweenable given by pointer, by reference or by
// shared_ptr (the tween never owns it). A null pointer is no target.
class TweenTarget {
 public:
  TweenTarget() = default;
  TweenTarget(std::nullptr_t) {}
  TweenTarget(Tweenable* t) : ptr_(t) {
    if (t) token_ = t->livenessToken();
  }
  TweenTarget(Tweenable& t) : TweenTarget(&t) {}
  template <typename T>
    requires std::is_convertible_v<T*, Tweenable*>
  TweenTarget(const std::shared_ptr<T>& t) : TweenTarget(static_cast<Tweenable*>(t.get())) {}

  // The target while it is alive, else nullptr.
  Tweenable* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
  // True when both refer to the same live object.
  bool sameAs(const TweenTarget& o) const;
  // True when a target was given and has been destroyed since.
  bool expired() const { return ptr_ && token_.expired(); }

 private:
  Tweenable* ptr_ = nullptr;
  std::weak_ptr<const void> token_;
};

class Tween : public IAnimatable {
 public:
  Tween(TweenTarget target, double time, std::string_view transition = "linear");
  Tween(TweenTarget target, double time, Transition transition);

  // Starts over with a new target, time and transition: clears properties,
  // delay, repeats, flags, callbacks and nextTween.
  Tween& reset(TweenTarget target, double time, std::string_view transition = "linear");
  Tween& reset(TweenTarget target, double time, Transition transition);

  // Animates `property` to `endValue` (a second call for the same property
  // changes its end value).
  Tween& animate(std::string_view property, double endValue);
  Tween& moveTo(double x, double y);    // "x", "y"
  Tween& scaleTo(double factor);        // "scaleX", "scaleY"
  Tween& fadeTo(double alpha);          // "alpha"

  void advanceTime(double seconds) override;
  Tween* asTween() override { return this; }

  // The end value of `property`, or NaN when it is not animated.
  double getEndValue(std::string_view property) const;
  bool animatesProperty(std::string_view property) const;

  Tweenable* target() const { return target_.get(); }
  const TweenTarget& targetRef() const { return target_; }
  const Transition& transition() const { return transition_; }
  const std::string& transitionName() const { return transitionName_; }
  Tween& setTransition(std::string_view name);
  Tween& setTransition(Transition fn);

  double totalTime() const { return totalTime_; }
  // Time in the current round: negative while in the delay.
  double currentTime() const { return currentTime_; }
  // The eased ratio of the last update.
  double progress() const { return progress_; }
  // currentTime / totalTime, clamped to [0, 1].
  double ratio() const;
  bool isComplete() const { return currentTime_ >= totalTime_ && repeatCount_ == 1; }

  double delay() const { return delay_; }
  Tween& setDelay(double seconds);
  int repeatCount() const { return repeatCount_; }
  Tween& setRepeatCount(int n);
  double repeatDelay() const { return repeatDelay_; }
  Tween& setRepeatDelay(double seconds);
  bool reverse() const { return reverse_; }
  Tween& setReverse(bool on);
  bool roundToInt() const { return roundToInt_; }
  Tween& setRoundToInt(bool on);
  const std::shared_ptr<Tween>& nextTween() const { return nextTween_; }
  Tween& setNextTween(std::shared_ptr<Tween> next);

  // Callbacks (closures carry their own arguments).
  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> onRepeat;
  std::function<void()> onComplete;

 private:
  struct Property {
    std::string name;
    double start = 0;
    double end = 0;
    bool startRead = false;
    bool known = true;
  };
  void step(double seconds, bool& carry, double& rest);
  void leaveJuggler(bool addNext);

  TweenTarget target_;
  Transition transition_;
  std::string transitionName_;
  std::vector<Property> properties_;
  double totalTime_ = 0;
  double currentTime_ = 0;
  double progress_ = 0;
  double delay_ = 0;
  double repeatDelay_ = 0;
  int repeatCount_ = 1;
  int currentCycle_ = -1;
  bool reverse_ = false;
  bool roundToInt_ = false;
  std::shared_ptr<Tween> nextTween_;
};

}  // namespace anim
