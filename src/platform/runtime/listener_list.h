#pragma once
// The listener list of the runtime's services (video streams, web views):
// listeners of an event type are called in the order added, a listener removed during a
// dispatch is not called any more, one added during a dispatch waits for the
// next dispatch, and every listener is removed by its token.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/runtime.h"

namespace rt {

template <typename Event>
class ListenerList {
 public:
  using Fn = std::function<void(Event&)>;

  Token add(std::string type, Fn fn) {
    Token t = next_++;
    entries_.push_back({t, std::move(type), std::make_shared<Fn>(std::move(fn))});
    return t;
  }
  void remove(Token token) {
    std::erase_if(entries_, [&](const Item& e) { return e.token == token; });
  }
  void clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }

  void dispatch(std::string_view type, Event& event) {
    std::vector<Item> snapshot;
    for (const auto& e : entries_)
      if (e.type == type) snapshot.push_back(e);
    for (const auto& e : snapshot) {
      bool live = std::any_of(entries_.begin(), entries_.end(), [&](const Item& l) { return l.token == e.token; });
      if (live) (*e.fn)(event);
    }
  }

 private:
  struct Item {
    Token token;
    std::string type;
    std::shared_ptr<Fn> fn;
  };
  std::vector<Item> entries_;
  Token next_ = 1;
};

}  // namespace rt
