#pragma once
// Listeners by event type, added and removed by token. Dispatch copies the
// matching listeners first and skips one removed by an earlier listener, so
// a listener may remove itself, others, or drop the dispatching object's
// last outside reference (the object is kept alive until dispatch returns
// by its owner: see Sound and SoundChannel).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

using ListenerToken = std::uint64_t;  // 0 is never a valid token

class EventSource {
 public:
  ListenerToken addEventListener(std::string type, std::function<void()> fn);
  void removeEventListener(ListenerToken token);
  void removeEventListeners();
  bool hasEventListener(std::string_view type) const;

 protected:
  void dispatch(std::string_view type);

 private:
  struct Entry {
    ListenerToken token;
    std::string type;
    std::function<void()> fn;
  };
  std::vector<Entry> listeners_;
  ListenerToken next_ = 1;
};

}  // namespace audio
