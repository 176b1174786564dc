#pragma once
// Events of loader items and queues.
#include <cstdint>
#include <functional>
#include <string>

namespace loader {

class LoaderItem;
class LoaderQueue;

// Event types.
namespace events {
inline constexpr const char* INIT = "init";                  // a custom item has started
inline constexpr const char* OPEN = "open";                  // loading has started
inline constexpr const char* PROGRESS = "progress";          // progress changed
inline constexpr const char* COMPLETE = "complete";          // an item or a whole queue is done
inline constexpr const char* ERROR = "error";                // an item failed
inline constexpr const char* CHILD_COMPLETE = "childComplete";  // (queue) one of its items completed
inline constexpr const char* CHILD_FAIL = "childFail";          // (queue) one of its items failed
}  // namespace events

struct LoaderEvent {
  explicit LoaderEvent(std::string type, LoaderItem* item = nullptr, LoaderQueue* queue = nullptr)
      : type(std::move(type)), item(item), queue(queue) {}

  std::string type;
  LoaderItem* item = nullptr;    // the item concerned (null for a queue's own events)
  LoaderQueue* queue = nullptr;  // the queue that dispatches it (null for an item's own events)
  std::string text;              // "error": why it failed
  double progress = 0;           // "progress" and "complete": 0..1
};

using Handler = std::function<void(LoaderEvent&)>;
using ListenerToken = std::uint64_t;  // 0 is never a valid token

enum class Status {
  Ready,      // not loaded yet (or loaded again after a new append)
  Loading,
  Completed,
  Failed,
  Disposed,
};

const char* statusName(Status s);

}  // namespace loader
