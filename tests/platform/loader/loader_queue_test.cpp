// Loader queues over a scratch bundle on a headless runtime with the manual
// clock: file reads complete on the next frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/loader/loader_queue.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"
#include "test_support.h"

namespace fs = std::filesystem;
using loader::DataItem;
using loader::LoaderEvent;
using loader::LoaderQueue;
using loader::Status;

namespace {

// A custom item that completes or fails when told (or at once).
class ManualItem : public loader::LoaderItem {
 public:
  enum class Mode { Later, CompleteAtOnce, FailAtOnce };
  // The name goes into the vars, where the queue's callbacks read it back through name(), and into
  // the path, which the trace of a failure quotes as 'manual/bad'.
  ManualItem(std::string name, Mode mode)
      : loader::LoaderItem("manual/" + name, val::Value::object({{"name", name}})), mode_(mode) {}
  std::string itemType() const override { return "ManualItem"; }
  void complete() { completeLoad(); }
  void fail(const std::string& why) { failLoad(why); }
  int dumps = 0;

 protected:
  // In the two "at once" modes the item finishes inside the queue's own load() call, a case that
  // file reads do not produce. In Later mode nothing happens here and the item stays loading until
  // the test calls complete() or fail().
  void _load() override {
    if (mode_ == Mode::CompleteAtOnce) completeLoad();
    if (mode_ == Mode::FailAtOnce) failLoad("refused at once");
  }
  // The count comes on top of the base class's work. Without the call to the base the item would
  // not be dumped at all.
  void _dump(int scrub, Status s, bool suppress) override {
    ++dumps;
    loader::LoaderItem::_dump(scrub, s, suppress);
  }

 private:
  Mode mode_;
};

class LoaderQueueTest : public ::testing::Test {
 protected:
  // The folder is named after the running test, so tests do not see each other's files. The files
  // are written before the runtime opens the folder, and the traces are cleared last so that
  // start-up messages cannot satisfy a later traced() check.
  void SetUp() override {
    dir_ = vktest::scratchPath(std::string("loader-") +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "data");
    write("data/a.bin", "alpha");
    write("data/b.bin", "bravo!");
    write("data/c.bin", "");
    runtime_ = std::make_unique<rt::Runtime>(vktest::headlessOptions(32, 32, dir_.string()));
    traces_.clear();
  }
  void TearDown() override {
    // The runtime goes first, so that nothing still works on the folder when it is deleted.
    runtime_.reset();
    fs::remove_all(dir_);
  }
  void write(const std::string& rel, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the file is complete when
    // write() returns. Binary mode keeps the bytes as given on every platform.
    std::ofstream(dir_ / rel, std::ios::binary) << text;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime_->step(1.0 / 60);
  }
  // A queue that records what it reports.
  std::shared_ptr<LoaderQueue> recordingQueue(int maxConnections = 2) {
    // The callbacks write into the fixture and not into the queue. Two queues made in one test
    // therefore add to the same counters, and a test that runs several rounds has to clear them
    // itself.
    return LoaderQueue::create({.name = "testLoader",
                                .onComplete = [this](LoaderEvent& e) {
                                  ++completes_;
                                  completeQueue_ = e.queue;
                                },
                                .onProgress = [this](LoaderEvent& e) { progress_.push_back(e.progress); },
                                .onError = [this](LoaderEvent& e) { errors_.push_back(e.item->name()); },
                                .onChildComplete = [this](LoaderEvent& e) { childDone_.push_back(e.item->name()); },
                                .onChildFail = [this](LoaderEvent& e) { childFail_.push_back(e.item->name()); },
                                .maxConnections = maxConnections});
  }
  static std::string text(const loader::LoaderItem& item) {
    return std::string(item.bytes().begin(), item.bytes().end());
  }
  bool traced(const std::string& part) const { return traces_.contains(part); }

  fs::path dir_;
  std::unique_ptr<rt::Runtime> runtime_;
  vktest::TraceCapture traces_;
  int completes_ = 0;
  LoaderQueue* completeQueue_ = nullptr;
  std::vector<double> progress_;
  std::vector<std::string> errors_, childDone_, childFail_;
};

TEST_F(LoaderQueueTest, LoadsFilesOnLaterFramesAndKeepsQueueOrder) {
  // The limits stand for one read at a time, fewer connections than items, and more connections
  // than items. The results must be the same for all three.
  for (int connections : {1, 2, 8}) {
    SCOPED_TRACE(connections);
    completes_ = 0;
    progress_.clear();
    auto q = recordingQueue(connections);
    q->append(DataItem::create("data/b.bin", val::Value::object({{"name", "b"}, {"type", "binary"}})));
    q->append(DataItem::create("data/a.bin", val::Value::object({{"name", "a"}})));
    // Prepending puts c in front of the two items already there, so the order is c, b, a and
    // differs from the order of the calls.
    q->prepend(DataItem::create("data/c.bin", val::Value::object({{"name", "c"}})));
    q->load();
    EXPECT_EQ(q->status(), Status::Loading);
    EXPECT_EQ(completes_, 0) << "never completes inside load()";
    // the manual clock's reads finish at once: each item completes in the
    // frame its read finished in and starts the next, one connection or many
    step(1);
    // This stops the test when the count is wrong, as the checks below only make sense for a queue
    // that has finished.
    ASSERT_EQ(completes_, 1);
    EXPECT_EQ(completeQueue_, q.get());
    EXPECT_EQ(q->status(), Status::Completed);
    ASSERT_EQ(q->numChildren(), 3u);
    EXPECT_EQ(q->getChildAt(0)->name(), "c");
    EXPECT_EQ(q->getChildAt(1)->name(), "b");
    EXPECT_EQ(q->getChildAt(2)->name(), "a");
    EXPECT_EQ(text(*q->getLoader("a")), "alpha");
    EXPECT_EQ(text(*q->getLoader("b")), "bravo!");
    EXPECT_TRUE(q->getLoader("c")->completed()) << "an empty file is a loaded file";
    EXPECT_EQ(q->getLoader("b")->vars()["type"].toString(), "binary");
    EXPECT_EQ(q->getLoader("b")->itemType(), "DataLoader");
    // There is one progress report for each item, strictly rising and ending at exactly 1. A
    // repeated or falling value would fail here.
    ASSERT_EQ(progress_.size(), 3u);
    for (size_t i = 1; i < progress_.size(); ++i) EXPECT_GT(progress_[i], progress_[i - 1]);
    EXPECT_DOUBLE_EQ(progress_.back(), 1.0);
    EXPECT_DOUBLE_EQ(q->progress(), 1.0);
    step(3);
    EXPECT_EQ(completes_, 1) << "completes once";
  }
}

TEST_F(LoaderQueueTest, FailedItemsAreTracedEmptyAndDoNotStopTheQueue) {
  auto q = recordingQueue();
  // Four ways to fail come before the one good item: no such file, a path that climbs out of the
  // bundle, an absolute path, and a folder in place of a file.
  q->append(DataItem::create("data/missing.bin", val::Value::object({{"name", "missing"}})));
  q->append(DataItem::create("../outside.bin", val::Value::object({{"name", "outside"}})));
  q->append(DataItem::create("/etc/hostname", val::Value::object({{"name", "absolute"}})));
  q->append(DataItem::create("data", val::Value::object({{"name", "folder"}})));
  q->append(DataItem::create("data/a.bin", val::Value::object({{"name", "a"}})));
  q->load();
  step(6);
  ASSERT_EQ(completes_, 1);
  // The failures are reported in queue order, and each one reaches both the general error callback
  // and the child one.
  EXPECT_EQ(childFail_, (std::vector<std::string>{"missing", "outside", "absolute", "folder"}));
  EXPECT_EQ(errors_, childFail_);
  EXPECT_EQ(childDone_, std::vector<std::string>{"a"});
  for (const char* name : {"missing", "outside", "absolute", "folder"}) {
    auto item = q->getLoader(name);
    EXPECT_TRUE(item->failed()) << name;
    EXPECT_TRUE(item->bytes().empty()) << name;
    EXPECT_FALSE(item->failText().empty()) << name;
    EXPECT_TRUE(traced("'" + item->url() + "'")) << "the trace names the path of " << name;
  }
  EXPECT_EQ(text(*q->getLoader("a")), "alpha");
  // A failed item counts as finished. With four of the five failed, the progress still reaches 1.
  EXPECT_DOUBLE_EQ(progress_.back(), 1.0);
}

TEST_F(LoaderQueueTest, EmptyQueueCompletesOnTheNextFrame) {
  auto q = recordingQueue();
  // With no item there is nothing whose end could complete the queue, so load() itself has to
  // arrange the completion for the next frame.
  q->load();
  EXPECT_EQ(completes_, 0);
  step();
  EXPECT_EQ(completes_, 1);
  EXPECT_EQ(progress_, std::vector<double>{1.0});
  EXPECT_DOUBLE_EQ(q->progress(), 1.0);
  // Loaded again while empty: one more completion, again a frame later.
  q->load();
  EXPECT_EQ(completes_, 1);
  step();
  EXPECT_EQ(completes_, 2);
}

TEST_F(LoaderQueueTest, CustomItemsThatFinishAtOnceStillCompleteTheQueueLater) {
  auto q = recordingQueue();
  q->append(std::make_shared<ManualItem>("ok", ManualItem::Mode::CompleteAtOnce));
  q->append(std::make_shared<ManualItem>("bad", ManualItem::Mode::FailAtOnce));
  q->load();
  EXPECT_EQ(completes_, 0);
  // The item callbacks do run inside load(), as soon as each item reports. Only the completion of
  // the queue waits for the frame.
  EXPECT_EQ(childDone_, std::vector<std::string>{"ok"});
  EXPECT_EQ(childFail_, std::vector<std::string>{"bad"});
  step();
  EXPECT_EQ(completes_, 1);
  EXPECT_TRUE(traced("'manual/bad'"));

  // The same while the queue is still loading from an earlier load().
  auto pending = std::make_shared<ManualItem>("pending", ManualItem::Mode::Later);
  q->append(pending);
  q->load();
  // The disposal leaves nothing loading, and the quick item then finishes inside the second
  // load(). Both ends have to merge into one completion on the next frame: the count goes from 1
  // to 2, not to 3.
  pending->dispose();
  q->append(std::make_shared<ManualItem>("quick", ManualItem::Mode::CompleteAtOnce));
  q->load();
  EXPECT_EQ(completes_, 1) << "never completes inside load()";
  step();
  EXPECT_EQ(completes_, 2);
}

TEST_F(LoaderQueueTest, QueueWaitsForCustomItemsAndIgnoresLateReports) {
  auto q = recordingQueue();
  auto later = std::make_shared<ManualItem>("later", ManualItem::Mode::Later);
  int initEvents = 0, itemCompletes = 0;
  later->addEventListener(loader::events::COMPLETE, [&](LoaderEvent& e) {
    ++itemCompletes;
    EXPECT_EQ(e.item, later.get());
  });
  auto token = later->addEventListener(loader::events::INIT, [&](LoaderEvent&) { ++initEvents; });
  // The listener is taken off before the load starts, so the count of init events must still be 0
  // at the end.
  later->removeEventListener(token);
  q->append(later);
  q->append(DataItem::create("data/a.bin", val::Value::object({{"name", "a"}})));
  q->load();
  // The file is read within the first of these frames. The others show that the queue does not
  // give up on the item still open.
  step(5);
  EXPECT_EQ(completes_, 0) << "one item is still loading";
  EXPECT_EQ(later->status(), Status::Loading);
  later->complete();
  // No step comes before this check. An item that reports outside load() completes the queue right
  // there in the call, unlike one that finishes during load().
  EXPECT_EQ(completes_, 1);
  EXPECT_EQ(itemCompletes, 1);
  // The first report decides. Once the item is completed, a later failure or second completion
  // changes neither its status nor any counter.
  later->fail("too late");
  later->complete();
  EXPECT_EQ(later->status(), Status::Completed);
  EXPECT_EQ(itemCompletes, 1);
  EXPECT_EQ(completes_, 1);
  EXPECT_EQ(initEvents, 0) << "a removed listener is not called";
}

TEST_F(LoaderQueueTest, DisposingAnItemTakesItOutAndDropsItsRead) {
  auto q = recordingQueue();
  auto a = DataItem::create("data/a.bin", val::Value::object({{"name", "a"}}));
  auto b = DataItem::create("data/b.bin", val::Value::object({{"name", "b"}}));
  q->append(a);
  q->append(b);
  q->load();
  // Passing true also takes the item out of its queue, so the count drops from 2 to 1 and its
  // queue link is cleared at once, with no frame in between.
  a->dispose(true);  // its read is under way
  EXPECT_EQ(q->numChildren(), 1u);
  EXPECT_EQ(a->queue(), nullptr);
  step(3);
  EXPECT_EQ(completes_, 1);
  EXPECT_EQ(a->status(), Status::Disposed);
  EXPECT_TRUE(a->bytes().empty()) << "the late read is dropped";
  // The disposed item is reported neither as done nor as failed, and the queue completes with b
  // alone.
  EXPECT_EQ(childDone_, std::vector<std::string>{"b"});
  // A queue whose last loading item is disposed completes too.
  auto q2 = recordingQueue();
  auto waiting = std::make_shared<ManualItem>("waiting", ManualItem::Mode::Later);
  q2->append(waiting);
  q2->load();
  step();
  // The count is still the 1 from the first queue, as both queues share the fixture's counter.
  EXPECT_EQ(completes_, 1);
  waiting->dispose(true);
  // Disposing goes through the virtual _dump, and does so once.
  EXPECT_EQ(waiting->dumps, 1);
  step();
  EXPECT_EQ(completes_, 2);
}

TEST_F(LoaderQueueTest, ReusedQueueLoadsOnlyNewItems) {
  auto q = recordingQueue();
  q->append(DataItem::create("data/a.bin", val::Value::object({{"name", "a"}})));
  q->load();
  step(2);
  ASSERT_EQ(completes_, 1);
  q->getChildAt(0)->dispose(true);  // what a registry does with a handled item
  EXPECT_EQ(q->numChildren(), 0u);
  auto b = DataItem::create("data/b.bin", val::Value::object({{"name", "b"}}));
  q->append(b);
  // Appending to a completed queue makes it ready again. Without this change of status the second
  // load() would have nothing to start.
  EXPECT_EQ(q->status(), Status::Ready);
  q->load();
  step(2);
  EXPECT_EQ(completes_, 2);
  EXPECT_EQ(text(*b), "bravo!");
  // An item moved to another queue leaves the first.
  auto other = recordingQueue();
  // An item belongs to one queue at a time, so appending it here also removes it from the first
  // queue and changes its link.
  other->append(b);
  EXPECT_EQ(q->numChildren(), 0u);
  EXPECT_EQ(b->queue(), other);
}

TEST_F(LoaderQueueTest, HandlersMayDropTheQueue) {
  std::shared_ptr<LoaderQueue> q;
  int done = 0;
  // q is declared beforehand so that the callback can capture it by reference and clear the last
  // owner while the queue is still calling. The queue has to keep itself alive until the callback
  // returns.
  q = LoaderQueue::create({.name = "dropped", .onComplete = [&](LoaderEvent&) {
                             ++done;
                             q.reset();  // the last reference
                           }});
  q->append(DataItem::create("data/a.bin", val::Value::object({{"name", "a"}})));
  q->load();
  step(3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(q, nullptr);
  // A queue destroyed while its read is under way: the read is dropped.
  auto gone = LoaderQueue::create({.name = "gone", .onComplete = [&](LoaderEvent&) { ++done; }});
  gone->append(DataItem::create("data/a.bin", val::Value::object({{"name", "a"}})));
  gone->load();
  // The read was started but no frame has passed, so its result arrives when the queue is gone. It
  // must neither touch the queue nor call the callback, and the count stays at 1.
  gone.reset();
  step(3);
  EXPECT_EQ(done, 1);
}

}  // namespace
