/*
 * Takes an item from load through a read to its end state, then tells its listeners and after them
 * its queue. Two guards keep stale results out: finish acts only while the item is Loading, and
 * each base _dump raises a generation number that a read compares with the one it started under.
 */
#include "platform/loader/loader_item.h"

#include <algorithm>

#include "platform/loader/loader_queue.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace loader {

const char* statusName(Status s) {
  switch (s) {
    case Status::Ready: return "ready";
    case Status::Loading: return "loading";
    case Status::Completed: return "completed";
    case Status::Failed: return "failed";
    case Status::Disposed: return "disposed";
  }
  return "?";
}

LoaderItem::LoaderItem(std::string url, val::Value vars) : url_(std::move(url)), vars_(std::move(vars)) {
  // Anything but an object is replaced by an empty one, so the item falls back to its url as name.
  if (!vars_.isObject()) vars_ = val::Value::object();
  name_ = vars_.has("name") ? vars_["name"].toString() : url_;
}

LoaderItem::~LoaderItem() = default;

void LoaderItem::load() {
  if (status_ != Status::Ready && status_ != Status::Failed) return;
  status_ = Status::Loading;
  failText_.clear();
  bytes_.clear();
  // Keep the item alive through its own start (a listener may drop it).
  auto self = weak_from_this().lock();
  LoaderEvent open{events::OPEN, this};
  dispatch(open);
  // A listener of the open event may have disposed the item; no read must start then.
  if (status_ != Status::Loading) return;
  _load();
}

void LoaderItem::_load() {
  rt::Runtime* runtime = rt::Runtime::current();
  if (!runtime) {
    failLoad("no runtime to read files");
    return;
  }
  // The read holds the item only weakly, so it does not prolong its life. If it started under
  // generation 0 and a dump has since made that 1, its data is dropped.
  std::weak_ptr<LoaderItem> weak = weak_from_this();
  std::uint64_t generation = generation_;
  runtime->readBundleFileAsync(url_, [weak, generation](std::optional<std::vector<std::uint8_t>> data) {
    auto self = weak.lock();
    if (!self || self->generation_ != generation || self->status_ != Status::Loading) return;
    if (!data) {
      // The runtime has traced why, naming the file: no second line.
      self->bytes_.clear();
      self->finish(Status::Failed, "missing or unreadable file");
      return;
    }
    self->bytes_ = std::move(*data);
    self->completeLoad();
  });
}

void LoaderItem::_dump(int /*scrubLevel*/, Status /*newStatus*/, bool /*suppressEvents*/) {
  ++generation_;  // a read still under way is dropped when it arrives
  bytes_.clear();
  // clear() alone keeps the capacity; this asks for the memory back.
  bytes_.shrink_to_fit();
}

void LoaderItem::completeLoad() { finish(Status::Completed, {}); }

void LoaderItem::failLoad(const std::string& text) {
  rt::tracef("[Loader] failed to load '", url_, "' (item '", name_, "'): ", text);
  bytes_.clear();
  finish(Status::Failed, text);
}

void LoaderItem::finish(Status s, const std::string& text) {
  if (status_ != Status::Loading) return;  // a late or repeated report
  // Held to the end, since a listener may drop the last other reference before the queue is told.
  auto self = weak_from_this().lock();
  status_ = s;
  failText_ = text;
  // Progress is 1 for a failure too: the item is over either way.
  LoaderEvent e{s == Status::Completed ? events::COMPLETE : events::ERROR, this};
  e.text = text;
  e.progress = 1;
  dispatch(e);
  if (auto q = queue_.lock()) q->itemFinished(this);
}

void LoaderItem::dispose(bool flushContent) {
  if (status_ == Status::Disposed) return;
  auto self = weak_from_this().lock();
  _dump(flushContent ? 3 : 2, Status::Disposed, false);
  if (flushContent) {
    bytes_.clear();
    bytes_.shrink_to_fit();
  }
  status_ = Status::Disposed;
  if (auto q = queue_.lock()) q->detach(this);
  queue_.reset();
  // When a listener disposes the item, the dispatch under way finds none of its remaining tokens
  // and calls nobody else.
  listeners_.clear();
}

ListenerToken LoaderItem::addEventListener(std::string type, Handler fn) {
  ListenerToken t = nextToken_++;
  listeners_.push_back({t, std::move(type), std::move(fn)});
  return t;
}

void LoaderItem::removeEventListener(ListenerToken token) {
  // The entry is only emptied here; the end of the next dispatch, whatever its type, erases it.
  for (auto& l : listeners_)
    if (l.token == token) l.fn = nullptr;
}

void LoaderItem::dispatch(LoaderEvent& event) {
  // Listeners may add or remove listeners while we go: walk a snapshot of
  // tokens and look each one up again.
  std::vector<ListenerToken> tokens;
  // A listener added by a handler is not in the snapshot, so it first hears a later event.
  for (const auto& l : listeners_)
    if (l.type == event.type && l.fn) tokens.push_back(l.token);
  for (ListenerToken t : tokens) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [t](const Listener& l) { return l.token == t; });
    if (it == listeners_.end() || !it->fn) continue;
    Handler fn = it->fn;  // the listener may remove itself
    fn(event);
  }
  std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
}

}  // namespace loader
