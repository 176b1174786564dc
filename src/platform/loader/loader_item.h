#pragma once
// Loader items: one file each, with a name and a vars record.
//
//   auto item = loader::DataItem::create("binaries/apps.xml",
//       val::Value::object({{"name", "apps"}, {"type", "binary"}}));
//   queue->append(item);
//
// A file item reads its bundle-relative path through the runtime off the
// main thread and completes on the main thread. A file that is missing,
// unreadable or refused by the path guard fails its item: a trace line
// naming the path, empty content, an "error" event.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/loader/loader_event.h"
#include "platform/value/value.h"

namespace loader {

class LoaderItem : public std::enable_shared_from_this<LoaderItem> {
 public:
  // vars: an object; its "name" names the item (missing: the url).
  LoaderItem(std::string url, val::Value vars);
  virtual ~LoaderItem();
  LoaderItem(const LoaderItem&) = delete;
  LoaderItem& operator=(const LoaderItem&) = delete;

  const std::string& url() const { return url_; }
  const std::string& name() const { return name_; }
  // The vars record (shared: a copy of the Value refers to the same record).
  const val::Value& vars() const { return vars_; }
  // The kind of item, "DataLoader", "MP3Loader" or a custom item's own.
  virtual std::string itemType() const = 0;

  Status status() const { return status_; }
  bool completed() const { return status_ == Status::Completed; }
  bool failed() const { return status_ == Status::Failed; }
  // Why the item failed ("" otherwise).
  const std::string& failText() const { return failText_; }

  // The file's bytes once completed (empty before, on failure, after dispose).
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // Moves the bytes out (the item then holds none).
  std::vector<std::uint8_t> takeBytes() { return std::move(bytes_); }

  // Starts loading when Ready (or Failed: tries again); otherwise nothing.
  void load();
  // Releases the content (flushContent) and leaves the queue holding the
  // item; a load under way is abandoned. The item cannot load again.
  void dispose(bool flushContent = false);

  // The queue holding the item, or nullptr.
  std::shared_ptr<LoaderQueue> queue() const { return queue_.lock(); }

  // Item events: "init" (custom items), "open", "complete", "error".
  ListenerToken addEventListener(std::string type, Handler fn);
  void removeEventListener(ListenerToken token);

 protected:
  // Starts the actual loading; must end in completeLoad() or failLoad(),
  // now or later (on the main thread). File items read the bundle file.
  virtual void _load();
  // Releases what the item holds. newStatus: the status after the dump.
  // File items drop their bytes and abandon a read under way.
  virtual void _dump(int scrubLevel, Status newStatus, bool suppressEvents);

  // Completion and failure paths for subclasses.
  void completeLoad();
  void failLoad(const std::string& text);
  void dispatch(LoaderEvent& event);
  void setBytes(std::vector<std::uint8_t> bytes) { bytes_ = std::move(bytes); }

 private:
  friend class LoaderQueue;
  void finish(Status s, const std::string& text);

  std::string url_;
  val::Value vars_;
  std::string name_;
  Status status_ = Status::Ready;
  std::string failText_;
  std::vector<std::uint8_t> bytes_;
  std::uint64_t generation_ = 0;  // bumped when a load is abandoned
  std::weak_ptr<LoaderQueue> queue_;
  struct Listener {
    ListenerToken token;
    std::string type;
    Handler fn;
  };
  std::vector<Listener> listeners_;
  ListenerToken nextToken_ = 1;
};

using ItemPtr = std::shared_ptr<LoaderItem>;

// A binary-data item: its content is the file's bytes.
class DataItem : public LoaderItem {
 public:
  using LoaderItem::LoaderItem;
  static std::shared_ptr<DataItem> create(std::string url, val::Value vars = val::Value::object()) {
    return std::make_shared<DataItem>(std::move(url), std::move(vars));
  }
  std::string itemType() const override { return "DataLoader"; }
};

// A sound item: its content is the sound file's bytes, for the sound kit to
// decode ("autoPlay" in the vars is carried, never acted on here).
class SoundItem : public LoaderItem {
 public:
  using LoaderItem::LoaderItem;
  static std::shared_ptr<SoundItem> create(std::string url, val::Value vars = val::Value::object()) {
    return std::make_shared<SoundItem>(std::move(url), std::move(vars));
  }
  std::string itemType() const override { return "MP3Loader"; }
};

}  // namespace loader
