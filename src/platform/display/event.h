#pragma once
// Events of the display kit. An event has a type, a bubbling flag and a data
// value; while it is dispatched it knows its target (where it was
// dispatched) and its current target (whose listener runs now).
#include <any>
#include <string>

#include "platform/value/value.h"

namespace disp {

class EventDispatcher;
class TouchEvent;

// Event type names used by the kit.
namespace events {
inline constexpr const char* ADDED = "added";
inline constexpr const char* ADDED_TO_STAGE = "addedToStage";
inline constexpr const char* REMOVED = "removed";
inline constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
inline constexpr const char* ENTER_FRAME = "enterFrame";
inline constexpr const char* TRIGGERED = "triggered";
inline constexpr const char* COMPLETE = "complete";
inline constexpr const char* CHANGE = "change";
inline constexpr const char* TOUCH = "touch";
inline constexpr const char* RESIZE = "resize";
}  // namespace events

class Event {
 public:
  explicit Event(std::string type, bool bubbles = false, val::Value data = val::Value())
      : type_(std::move(type)), bubbles_(bubbles), data_(std::move(data)) {}
  virtual ~Event() = default;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  const val::Value& data() const { return data_; }
  void setData(val::Value data) { data_ = std::move(data); }
  // Any C++ payload a custom event carries beside the data value.
  std::any payload;

  // Valid during the dispatch (the dispatcher keeps the target alive).
  EventDispatcher* target() const { return target_; }
  EventDispatcher* currentTarget() const { return currentTarget_; }
  template <typename T>
  T* targetAs() const { return dynamic_cast<T*>(target_); }
  template <typename T>
  T* currentTargetAs() const { return dynamic_cast<T*>(currentTarget_); }

  // Ends the dispatch after the listeners of the current target.
  void stopPropagation() { stopsPropagation_ = true; }
  // Ends the dispatch at once (no further listener runs).
  void stopImmediatePropagation() { stopsPropagation_ = stopsImmediatePropagation_ = true; }
  bool propagationStopped() const { return stopsPropagation_; }
  bool immediatePropagationStopped() const { return stopsImmediatePropagation_; }

  // The touch event behind this event, or nullptr.
  virtual TouchEvent* asTouchEvent() { return nullptr; }

 private:
  friend class EventDispatcher;
  std::string type_;
  bool bubbles_;
  val::Value data_;
  EventDispatcher* target_ = nullptr;
  EventDispatcher* currentTarget_ = nullptr;
  bool stopsPropagation_ = false;
  bool stopsImmediatePropagation_ = false;
};

}  // namespace disp
