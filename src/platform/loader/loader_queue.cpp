/*
 * Runs a list of items with a limited number loading at once and reports progress and completion
 * through the handlers in vars_. load() marks the queue Loading and startMore() fills the free
 * slots; each item that ends comes back through itemFinished(), which tells the handlers, starts
 * the next item and tests for completion. Handlers can change or release the queue, so methods
 * that call them hold a shared self and read status_ again afterwards. The queue must therefore be
 * owned by a shared_ptr.
 */
#include "platform/loader/loader_queue.h"

#include <algorithm>

#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace loader {

LoaderQueue::LoaderQueue(QueueVars vars) : vars_(std::move(vars)), alive_(std::make_shared<bool>(true)) {
  // With a limit of 0 startMore() would return before starting anything, so the limit is raised to
  // 1.
  if (vars_.maxConnections < 1) vars_.maxConnections = 1;
}

LoaderQueue::~LoaderQueue() {
  *alive_ = false;
  for (auto& c : children_) c->queue_.reset();
}

void LoaderQueue::append(ItemPtr item) {
  if (!item) return;
  // Leaving the old queue first keeps an item in one list at a time; an item already in this queue
  // moves to the end.
  if (auto q = item->queue_.lock()) q->remove(item.get());
  item->queue_ = weak_from_this();
  children_.push_back(std::move(item));
  // A completed queue becomes Ready again but starts nothing until the next load().
  if (status_ == Status::Completed) status_ = Status::Ready;
}

void LoaderQueue::prepend(ItemPtr item) {
  if (!item) return;
  if (auto q = item->queue_.lock()) q->remove(item.get());
  item->queue_ = weak_from_this();
  children_.insert(children_.begin(), std::move(item));
  if (status_ == Status::Completed) status_ = Status::Ready;
}

bool LoaderQueue::remove(const LoaderItem* item) {
  auto it = std::find_if(children_.begin(), children_.end(), [item](const ItemPtr& p) { return p.get() == item; });
  if (it == children_.end()) return false;
  ItemPtr keep = *it;  // the caller may hold the only other reference
  children_.erase(it);
  keep->queue_.reset();
  // A queue waiting only for this item is now done.
  if (status_ == Status::Loading) scheduleCompleteCheck();
  return true;
}

void LoaderQueue::detach(LoaderItem* item) { remove(item); }

void LoaderQueue::empty(bool disposeItems, bool flushContent) {
  std::vector<ItemPtr> items;
  // The list is emptied before any item is disposed, so code run by dispose() sees a queue without
  // children.
  items.swap(children_);
  for (auto& c : items) {
    c->queue_.reset();
    if (disposeItems) c->dispose(flushContent);
  }
  if (status_ == Status::Loading) scheduleCompleteCheck();
}

ItemPtr LoaderQueue::getChildAt(std::size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

ItemPtr LoaderQueue::getLoader(const std::string& name) const {
  for (const auto& c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

double LoaderQueue::progress() const {
  if (children_.empty()) return status_ == Status::Completed ? 1.0 : 0.0;
  std::size_t done = 0;
  // Failed items count as done, so one completed and one failed out of four give 0.5.
  for (const auto& c : children_)
    if (c->status() == Status::Completed || c->status() == Status::Failed) ++done;
  return static_cast<double>(done) / static_cast<double>(children_.size());
}

void LoaderQueue::load() {
  auto self = shared_from_this();
  // Already loading: start the items appended since the load began.
  status_ = Status::Loading;
  // A handler may call load() again from inside this one; only the outermost call clears the flag.
  bool outer = !inLoad_;
  inLoad_ = true;
  startMore();
  if (outer) inLoad_ = false;
  // Never complete inside load(): the caller is not expecting its handler yet.
  scheduleCompleteCheck();
}

void LoaderQueue::startMore() {
  auto self = shared_from_this();
  for (;;) {
    int loading = 0;
    ItemPtr next;
    // The children are scanned afresh after each start, because next->load() may change the list
    // or the status. With a limit of 2 and one item loading, one Ready item is started and the
    // next pass returns.
    for (const auto& c : children_) {
      if (c->status() == Status::Loading) ++loading;
      else if (!next && c->status() == Status::Ready) next = c;
    }
    if (!next || loading >= vars_.maxConnections || status_ != Status::Loading) return;
    next->load();  // may finish at once (custom items) and start the next itself
  }
}

void LoaderQueue::itemFinished(LoaderItem* item) {
  auto self = shared_from_this();
  LoaderEvent child{item->failed() ? events::CHILD_FAIL : events::CHILD_COMPLETE, item, this};
  child.text = item->failText();
  // Taken before the handlers run; the progress event below computes it again, since they may add
  // or remove items.
  child.progress = progress();
  if (item->failed()) {
    LoaderEvent err{events::ERROR, item, this};
    err.text = item->failText();
    err.progress = child.progress;
    dispatch(vars_.onError, err);
    dispatch(vars_.onChildFail, child);
  } else {
    dispatch(vars_.onChildComplete, child);
  }
  if (status_ != Status::Loading) return;
  LoaderEvent prog{events::PROGRESS, nullptr, this};
  prog.progress = progress();
  dispatch(vars_.onProgress, prog);
  if (status_ != Status::Loading) return;
  startMore();
  // Inside load() the check posted at its end decides completion.
  if (inLoad_) return;
  checkComplete();
}

void LoaderQueue::scheduleCompleteCheck() {
  if (checkScheduled_) return;
  rt::Runtime* runtime = rt::Runtime::current();
  if (!runtime) {
    rt::tracef("[Loader] queue '", vars_.name, "': no runtime to complete on");
    return;
  }
  checkScheduled_ = true;
  // A weak pointer lets the queue be destroyed while the check is pending.
  std::weak_ptr<LoaderQueue> weak = weak_from_this();
  runtime->post([weak] {
    auto self = weak.lock();
    if (!self) return;
    self->checkScheduled_ = false;
    self->checkComplete();
  });
}

void LoaderQueue::checkComplete() {
  if (status_ != Status::Loading || inLoad_) return;
  for (const auto& c : children_)
    if (c->status() == Status::Ready || c->status() == Status::Loading) return;
  auto self = shared_from_this();
  // Set before the handlers run, so that onComplete can append items and call load() again without
  // the status being overwritten.
  status_ = Status::Completed;
  if (!children_.empty()) {
    // The last item's own progress event already said 1; an empty queue
    // says it once here.
  } else {
    LoaderEvent prog{events::PROGRESS, nullptr, this};
    prog.progress = 1;
    dispatch(vars_.onProgress, prog);
  }
  LoaderEvent done{events::COMPLETE, nullptr, this};
  done.progress = 1;
  dispatch(vars_.onComplete, done);
}

void LoaderQueue::dispatch(const Handler& handler, LoaderEvent& event) {
  if (!handler) return;
  Handler fn = handler;  // the handler may replace the queue's vars
  fn(event);
}

}  // namespace loader
