#pragma once
// The shared clock that drives armatures (and any other animatable added).
#include <chrono>
#include <memory>
#include <vector>

#include "platform/anim/animatable.h"

namespace skel {

class WorldClock : public anim::IAnimatable {
 public:
  // The one shared clock. It lives for the whole process (never destroyed,
  // so armatures left on it are not torn down after the renderer at exit).
  static WorldClock& clock;

  WorldClock() = default;
  WorldClock(const WorldClock&) = delete;
  WorldClock& operator=(const WorldClock&) = delete;

  // Adding twice keeps one entry; the clock holds what it advances.
  void add(std::shared_ptr<anim::IAnimatable> item);
  void remove(const anim::IAnimatable* item);
  void remove(const std::shared_ptr<anim::IAnimatable>& item) { remove(item.get()); }
  bool contains(const anim::IAnimatable* item) const;
  bool contains(const std::shared_ptr<anim::IAnimatable>& item) const { return contains(item.get()); }
  // Drops everything (nothing is disposed).
  void clear();
  std::size_t size() const { return items_.size(); }

  // Advances every item (in the order added) by seconds * timeScale(); an
  // armature advances its child armatures itself. A negative time advances
  // by the real time since this clock's previous advance of any kind (0 for
  // the first one): the runtime's clock when a runtime exists, else a steady
  // clock. Items added or removed while advancing take effect at once for
  // later items; disposed armatures are dropped.
  void advanceTime(double seconds) override;

  double timeScale() const { return timeScale_; }
  void setTimeScale(double s) { timeScale_ = s > 0 ? s : 0; }
  // Total time advanced (scaled).
  double time() const { return time_; }

 private:
  double realNow(bool& fromRuntime) const;
  std::vector<std::shared_ptr<anim::IAnimatable>> items_;
  double timeScale_ = 1;
  double time_ = 0;
  bool haveLast_ = false;
  bool lastFromRuntime_ = false;
  double lastReal_ = 0;
};

}  // namespace skel
