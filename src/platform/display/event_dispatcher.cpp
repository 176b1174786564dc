#include "platform/display/event_dispatcher.h"

#include <algorithm>

namespace disp {

namespace {
ListenerId nextListenerId() {
  static ListenerId next = 0;
  return ++next;
}
}  // namespace

EventDispatcher::~EventDispatcher() = default;

ListenerId EventDispatcher::addEventListener(std::string_view type, Listener fn) {
  if (!fn) return 0;
  auto e = std::make_shared<Entry>();
  e->id = nextListenerId();
  e->type = std::string(type);
  e->fn = std::move(fn);
  entries_.push_back(e);
  return e->id;
}

ListenerId EventDispatcher::addEventListenerOnce(std::string_view type, Listener fn) {
  ListenerId id = addEventListener(type, std::move(fn));
  if (id) entries_.back()->once = true;
  return id;
}

void EventDispatcher::removeEventListener(std::string_view type, ListenerId id) {
  for (auto& e : entries_)
    if (e->id == id && e->type == type) e->removed = true;
  compact();
}

void EventDispatcher::removeEventListener(ListenerId id) {
  for (auto& e : entries_)
    if (e->id == id) e->removed = true;
  compact();
}

void EventDispatcher::removeEventListeners(std::string_view type) {
  for (auto& e : entries_)
    if (type.empty() || e->type == type) e->removed = true;
  compact();
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
  for (auto& e : entries_)
    if (!e->removed && e->type == type) return true;
  return false;
}

void EventDispatcher::compact() {
  if (dispatchDepth_ > 0) return;  // the running dispatch holds its snapshot
  std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
}

void EventDispatcher::invokeListeners(Event& event) {
  if (entries_.empty()) return;
  // A snapshot: listeners added now wait for the next dispatch; removed
  // ones are flagged and skipped.
  std::vector<std::shared_ptr<Entry>> snapshot;
  for (auto& e : entries_)
    if (!e->removed && e->type == event.type()) snapshot.push_back(e);
  if (snapshot.empty()) return;
  auto alive = keepAlive();
  ++dispatchDepth_;
  event.currentTarget_ = this;
  for (auto& e : snapshot) {
    if (e->removed) continue;
    if (e->once) e->removed = true;
    auto fn = e->fn;  // the listener may remove itself (and its closure)
    fn(event);
    if (event.stopsImmediatePropagation_) break;
  }
  --dispatchDepth_;
  compact();
}

void EventDispatcher::dispatchEvent(Event& event) {
  EventDispatcher* previousTarget = event.target_;
  event.target_ = this;
  event.stopsPropagation_ = event.stopsImmediatePropagation_ = false;
  if (!event.bubbles()) {
    invokeListeners(event);
  } else if (heardOnTheWayUp(event.type())) {
    // The chain as it stands now; each link is kept alive for the dispatch.
    std::vector<std::pair<EventDispatcher*, std::shared_ptr<void>>> chain;
    for (EventDispatcher* d = this; d; d = d->bubbleParent()) chain.emplace_back(d, d->keepAlive());
    for (auto& [d, keep] : chain) {
      d->invokeListeners(event);
      if (event.stopsPropagation_) break;
    }
  }
  event.currentTarget_ = nullptr;
  event.target_ = previousTarget ? previousTarget : this;
}

bool EventDispatcher::heardOnTheWayUp(std::string_view type) {
  // Most tree events (a piece added to a layer) have no listener anywhere
  // up the chain; then no link needs keeping alive. Nothing runs either way,
  // so nothing can add a listener on the way.
  for (EventDispatcher* d = this; d; d = d->bubbleParent())
    if (!d->entries_.empty() && d->hasEventListener(type)) return true;
  return false;
}

void EventDispatcher::dispatchEventWith(std::string type, bool bubbles, val::Value data) {
  Event e(std::move(type), bubbles, std::move(data));
  dispatchEvent(e);
}

}  // namespace disp
