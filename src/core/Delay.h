#pragma once
// The next-frame call queue. Delay::callNextFrame(fn, args...) runs fn(args...)
// on the second advance of the main juggler after the call, so at the
// earliest during the next frame and never during the current one. Entries
// run in the order they were queued; an entry queued while the queue runs
// waits for a later advance. The queue is on the main juggler only while it
// holds entries; calls queued before any main juggler exists wait for one.
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/anim/animatable.h"

namespace anim {
class Juggler;
}
namespace rt {
class Runtime;
}

namespace vostrelka {

class Delay : public anim::IAnimatable {
 public:
  // The singleton (made on first use).
  static std::shared_ptr<Delay> instance;

  // Queues `func` with a copy of `rest` as its arguments.
  template <typename F, typename... Args>
  static void callNextFrame(F func, Args... rest) {
    queue(std::function<void()>(
        [func = std::move(func), args = std::make_tuple(std::move(rest)...)]() mutable {
          std::apply(func, args);
        }));
  }

  void advanceTime(double seconds) override;

  // Entries waiting.
  std::size_t pending() const { return methods_.size(); }
  // Drops the singleton and its entries (tests, shutdown).
  static void reset();

 private:
  static void queue(std::function<void()> fn);
  void join();
  void stopWatching();
  std::vector<std::function<void()>> methods_;
  std::vector<int> count_;
  std::weak_ptr<anim::Juggler> juggler_;  // the juggler it joined
  // While no juggler exists: the runtime frame listener that waits for one.
  rt::Runtime* watchRuntime_ = nullptr;
  std::uint64_t watchToken_ = 0;
};

}  // namespace vostrelka
