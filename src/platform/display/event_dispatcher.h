#pragma once
// Listener registry and dispatch. Listeners are identified by the id that
// addEventListener returns. Adding or removing listeners during a dispatch
// is safe: a listener removed during a dispatch is not called any more, one
// added during a dispatch is first called by the next dispatch.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/event.h"

namespace disp {

using ListenerId = std::uint64_t;  // 0 is never a valid id
using Listener = std::function<void(Event&)>;

class EventDispatcher {
 public:
  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  virtual ~EventDispatcher();

  ListenerId addEventListener(std::string_view type, Listener fn);
  // A listener that removes itself before its first call.
  ListenerId addEventListenerOnce(std::string_view type, Listener fn);
  void removeEventListener(std::string_view type, ListenerId id);
  // Removes the listener with this id, whatever its type.
  void removeEventListener(ListenerId id);
  // All listeners of a type, or every listener when type is empty.
  void removeEventListeners(std::string_view type = {});
  bool hasEventListener(std::string_view type) const;

  // Dispatches to this object; a bubbling event then travels up the parent
  // chain (as it stood when the dispatch began).
  void dispatchEvent(Event& event);
  void dispatchEventWith(std::string type, bool bubbles = false, val::Value data = val::Value());

  // The next object of the bubble chain (display objects: the parent).
  virtual EventDispatcher* bubbleParent() const { return nullptr; }
  // True when this object or one up its bubble chain listens to `type`:
  // when false, a bubbling dispatch of it runs nothing.
  bool heardOnTheWayUp(std::string_view type);

 protected:
  // Keeps the object alive while its listeners run (display objects return
  // a shared pointer to themselves).
  virtual std::shared_ptr<void> keepAlive() { return {}; }
  // Runs this object's listeners for the event (no bubbling).
  void invokeListeners(Event& event);

 private:
  struct Entry {
    ListenerId id;
    std::string type;
    Listener fn;
    bool once = false;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  int dispatchDepth_ = 0;
  void compact();
};

}  // namespace disp
