/*
 * Keeps listeners in the order they were added and calls those of one type synchronously on the
 * dispatcher's stack, under tokens that count up from 1, so removing a stale one does nothing.
 */
#include "platform/audio/event_source.h"

#include <algorithm>
#include <memory>

namespace audio {

ListenerToken EventSource::addEventListener(std::string type, std::function<void()> fn) {
  ListenerToken t = next_++;
  listeners_.push_back({t, std::move(type), std::move(fn)});
  return t;
}

void EventSource::removeEventListener(ListenerToken token) {
  std::erase_if(listeners_, [&](const Entry& e) { return e.token == token; });
}

void EventSource::removeEventListeners() { listeners_.clear(); }

bool EventSource::hasEventListener(std::string_view type) const {
  return std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.type == type; });
}

void EventSource::dispatch(std::string_view type) {
  std::vector<std::pair<ListenerToken, std::shared_ptr<std::function<void()>>>> batch;
  for (const Entry& e : listeners_)
    if (e.type == type && e.fn) batch.emplace_back(e.token, std::make_shared<std::function<void()>>(e.fn));
  for (auto& entry : batch) {
    const ListenerToken token = entry.first;  // a plain name: clang 14 lambdas cannot capture bindings
    // Looked up afresh before each call: with A, B and C in the batch, if A removes B, B's token
    // is gone and C still runs. A listener added meanwhile waits for the next dispatch.
    bool live = std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.token == token; });
    if (live) (*entry.second)();
  }
}

}  // namespace audio
