/*
 * Keeps a list of shared animatables and passes each time step on to them, scaled by the clock's
 * time scale. Items are told apart by address, which add, remove and the advance loop all rely on.
 */
#include "platform/skeleton/world_clock.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/runtime.h"
#include "platform/skeleton/armature.h"

namespace skel {

WorldClock& WorldClock::clock = *new WorldClock();

void WorldClock::add(std::shared_ptr<anim::IAnimatable> item) {
  if (!item || contains(item.get())) return;
  items_.push_back(std::move(item));
}

void WorldClock::remove(const anim::IAnimatable* item) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](auto& e) { return e.get() == item; });
  if (it != items_.end()) items_.erase(it);
}

bool WorldClock::contains(const anim::IAnimatable* item) const {
  return item && std::any_of(items_.begin(), items_.end(), [&](auto& e) { return e.get() == item; });
}

void WorldClock::clear() { items_.clear(); }

double WorldClock::realNow(bool& fromRuntime) const {
  if (rt::Runtime* r = rt::Runtime::current()) {
    fromRuntime = true;
    return static_cast<double>(r->elapsedMs()) / 1000.0;
  }
  fromRuntime = false;
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void WorldClock::advanceTime(double seconds) {
  bool fromRuntime = false;
  double now = realNow(fromRuntime);
  // With the last advance at 10.0 s and now at 10.25 s this gives 0.25. The two time sources have
  // unrelated zero points, so a change of source gives 0 instead of a meaningless difference.
  if (seconds < 0 || std::isnan(seconds))
    seconds = haveLast_ && lastFromRuntime_ == fromRuntime ? std::max(0.0, now - lastReal_) : 0;
  haveLast_ = true;
  lastFromRuntime_ = fromRuntime;
  lastReal_ = now;
  // Comes after the bookkeeping, so a rejected infinite step still moves the starting point for
  // the next real-time advance.
  if (!std::isfinite(seconds)) return;
  double dt = seconds * timeScale_;
  time_ += dt;
  // Advance a snapshot: items may add or remove items (or themselves).
  std::vector<std::shared_ptr<anim::IAnimatable>> snapshot = items_;
  for (auto& item : snapshot) {
    // Skips items that an earlier one removed during this pass. Items added meanwhile are not in
    // the snapshot and first move on a later advance.
    if (!contains(item.get())) continue;
    auto* arm = dynamic_cast<Armature*>(item.get());
    if (arm && arm->disposed()) {
      remove(item.get());
      continue;
    }
    item->advanceTime(dt);
  }
}

}  // namespace skel
