#pragma once
// Touches and touch events. A touch keeps the object hit when it began as
// its target until it ends. Positions are in the stage's coordinates
// ("global"); getLocation() converts into any object's space.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/event.h"
#include "platform/display/geom.h"

namespace disp {

class DisplayObject;

namespace touch_phase {
inline constexpr const char* BEGAN = "began";
inline constexpr const char* MOVED = "moved";
inline constexpr const char* STATIONARY = "stationary";
inline constexpr const char* ENDED = "ended";
inline constexpr const char* HOVER = "hover";
}  // namespace touch_phase

class Touch {
 public:
  int id = 0;
  std::string phase;
  double globalX = 0, globalY = 0;
  double previousGlobalX = 0, previousGlobalY = 0;
  double timestamp = 0;  // seconds since the framework started
  int tapCount = 0;

  // The object the touch belongs to (nullptr once it was destroyed).
  DisplayObject* target() const;
  std::shared_ptr<DisplayObject> targetShared() const { return target_.lock(); }
  void setTarget(const std::shared_ptr<DisplayObject>& t) { target_ = t; }

  Point getLocation(const DisplayObject* space) const;
  Point getPreviousLocation(const DisplayObject* space) const;
  Point getMovement(const DisplayObject* space) const;
  // The target is `target` or one of its descendants.
  bool isTouching(const DisplayObject* target) const;

 private:
  std::weak_ptr<DisplayObject> target_;
};

using TouchPtr = std::shared_ptr<Touch>;

class TouchEvent : public Event {
 public:
  TouchEvent(std::vector<TouchPtr> touches, bool bubbles = true)
      : Event(events::TOUCH, bubbles), touches_(std::move(touches)) {}

  // Every touch of the frame (changed and stationary ones).
  const std::vector<TouchPtr>& touches() const { return touches_; }
  // The touches over `target` (its own or a descendant's), in the phase
  // given (empty: any phase).
  std::vector<TouchPtr> getTouches(const DisplayObject* target, std::string_view phase = {}) const;
  // The first such touch, or nullptr.
  TouchPtr getTouch(const DisplayObject* target, std::string_view phase = {}) const;
  // Some touch of the event is over `target`.
  bool interactsWith(const DisplayObject* target) const;
  double timestamp() const { return touches_.empty() ? 0 : touches_.front()->timestamp; }

  TouchEvent* asTouchEvent() override { return this; }

 private:
  std::vector<TouchPtr> touches_;
};

}  // namespace disp
