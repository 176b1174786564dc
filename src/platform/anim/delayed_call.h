#pragma once
// A call that runs once after a delay (or repeatedly), on a juggler.
#include <functional>

#include "platform/anim/animatable.h"

namespace anim {

// Contract: when the delay is over the call runs; with repeatCount n it runs
// n times, `delay` apart (0 = forever). On its last run it first leaves the
// juggler advancing it, then calls, so the call may add it again after
// reset(). A long advance runs every call that falls into it, in order. A
// delay below 0.0001 s counts as 0.0001 s.
class DelayedCall : public IAnimatable {
 public:
  DelayedCall(std::function<void()> call, double delay);

  DelayedCall& reset(std::function<void()> call, double delay);
  void advanceTime(double seconds) override;

  bool isComplete() const { return repeatCount_ == 1 && currentTime_ >= totalTime_; }
  double totalTime() const { return totalTime_; }
  double currentTime() const { return currentTime_; }
  int repeatCount() const { return repeatCount_; }
  DelayedCall& setRepeatCount(int n);

 private:
  std::function<void()> call_;
  double totalTime_ = 0;
  double currentTime_ = 0;
  int repeatCount_ = 1;
};

}  // namespace anim
