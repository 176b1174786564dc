#pragma once
// A named queue of loader items.
//
//   auto queue = loader::LoaderQueue::create({.name = "uiLoader",
//       .onComplete = [](loader::LoaderEvent&) { ... },
//       .onProgress = [](loader::LoaderEvent& e) { show(e.progress); }});
//   queue->append(item);
//   queue->load();
//
// Items keep their queue order whatever order their files finish in.
// Completion and progress are always reported on the main thread in a later
// frame than load(): an empty queue completes on the next frame. A failed
// item does not stop the queue.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/loader/loader_item.h"

namespace loader {

struct QueueVars {
  std::string name = {};
  Handler onComplete = {};       // "complete": every item completed or failed
  Handler onProgress = {};       // "progress": after each finished item (0..1)
  Handler onError = {};          // "error": an item failed (event.item)
  Handler onChildComplete = {};  // "childComplete": an item completed (event.item)
  Handler onChildFail = {};      // "childFail": an item failed (event.item)
  int maxConnections = 2;   // items loading at the same time (at least 1)
};

class LoaderQueue : public std::enable_shared_from_this<LoaderQueue> {
 public:
  explicit LoaderQueue(QueueVars vars);
  ~LoaderQueue();
  static std::shared_ptr<LoaderQueue> create(QueueVars vars) {
    return std::make_shared<LoaderQueue>(std::move(vars));
  }
  LoaderQueue(const LoaderQueue&) = delete;
  LoaderQueue& operator=(const LoaderQueue&) = delete;

  const std::string& name() const { return vars_.name; }

  // Adds an item at the end (or the start); an item held by another queue
  // leaves it first. Null is ignored.
  void append(ItemPtr item);
  void prepend(ItemPtr item);
  // Takes the item out of the queue without disposing it; false when absent.
  bool remove(const LoaderItem* item);
  // Takes every item out (disposing them with their content when asked).
  void empty(bool disposeItems = false, bool flushContent = false);

  // The items in queue order.
  const std::vector<ItemPtr>& children() const { return children_; }
  std::size_t numChildren() const { return children_.size(); }
  ItemPtr getChildAt(std::size_t index) const;
  // The first item of that name, or null.
  ItemPtr getLoader(const std::string& name) const;

  // Loads every item not yet loaded; completes when all have finished.
  void load();
  // Ready, Loading or Completed.
  Status status() const { return status_; }
  // Finished items / items, 1 for an empty queue once complete.
  double progress() const;

 private:
  friend class LoaderItem;
  void startMore();
  void itemFinished(LoaderItem* item);
  void detach(LoaderItem* item);
  void checkComplete();
  void scheduleCompleteCheck();
  void dispatch(const Handler& handler, LoaderEvent& event);

  QueueVars vars_;
  std::vector<ItemPtr> children_;
  Status status_ = Status::Ready;
  bool inLoad_ = false;           // inside load(): completion waits for a later frame
  bool checkScheduled_ = false;
  std::shared_ptr<bool> alive_;   // guards posted work against a destroyed queue
};

using QueuePtr = std::shared_ptr<LoaderQueue>;

}  // namespace loader
