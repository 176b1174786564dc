#include "platform/anim/delayed_call.h"

#include <algorithm>

#include "platform/anim/juggler.h"
#include "platform/anim/time_sum.h"

namespace anim {
namespace {
constexpr double kMinTime = 0.0001;
constexpr int kMaxCallsPerAdvance = 10000;
}  // namespace

DelayedCall::DelayedCall(std::function<void()> call, double delay) { reset(std::move(call), delay); }

DelayedCall& DelayedCall::reset(std::function<void()> call, double delay) {
  call_ = std::move(call);
  currentTime_ = 0;
  totalTime_ = std::max(delay, kMinTime);
  repeatCount_ = 1;
  return *this;
}

DelayedCall& DelayedCall::setRepeatCount(int n) {
  repeatCount_ = std::max(0, n);
  return *this;
}

void DelayedCall::advanceTime(double time) {
  for (int calls = 0; calls < kMaxCallsPerAdvance; ++calls) {
    if (isComplete()) return;
    const double previous = currentTime_;
    currentTime_ = std::min(totalTime_, reaching(currentTime_ + time, totalTime_));
    if (!(previous < totalTime_ && currentTime_ >= totalTime_)) return;

    Juggler* juggler = advancingJuggler();
    auto call = call_;
    if (repeatCount_ == 0 || repeatCount_ > 1) {
      if (repeatCount_ > 0) --repeatCount_;
      currentTime_ = 0;
      if (call) call();
      // A call that took this off its juggler ends the pass for it.
      if (juggler && !juggler->contains(this)) return;
      time = previous + time - totalTime_;
      if (time <= 0) return;
    } else {
      if (juggler) juggler->remove(this);
      if (call) call();
      return;
    }
  }
}

}  // namespace anim
