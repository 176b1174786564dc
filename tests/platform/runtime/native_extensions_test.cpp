// The native-extension host: contexts by id, named functions, status events
// between frames, disposal and finalizers.
#include "platform/runtime/native_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "test_support.h"

namespace {

// Fixture whose extension writes a line to a log at each stage of its life, so that tests can
// compare the order in which initializers and finalizers ran.
class ExtensionHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime = std::make_unique<rt::Runtime>(vktest::headlessOptions());
    log = std::make_shared<std::vector<std::string>>();
    // The callbacks hold this shared pointer by value instead of capturing the fixture, so each of
    // them keeps the log alive for as long as the runtime keeps the callback, including the
    // finalizers that run inside `runtime.reset()`.
    auto l = log;
    // "echo" returns its first argument; "notify" sends a status event.
    runtime->extensions().registerExtension(
        "test.echo", {[l] {
                        // Runs when the first context is created, not at registration: a test that
                        // creates no context finds the log empty.
                        l->push_back("extension init");
                        return rt::ExtensionSetup{
                            [l](const std::string& type, rt::NativeContext&) {
                              l->push_back("context init " + type);
                              return rt::FunctionTable{
                                  {"echo",
                                   [](rt::NativeContext&, const std::vector<val::Value>& a) {
                                     return a.empty() ? val::Value() : a[0];
                                   }},
                                  {"notify",
                                   [l](rt::NativeContext& c, const std::vector<val::Value>& a) {
                                     // The code is fixed and the first argument becomes the level,
                                     // so a call with "1" arrives as "code/1"; without an argument
                                     // the level is empty.
                                     c.dispatchStatusEventAsync("code", a.empty() ? "" : a[0].toString());
                                     l->push_back("notified");
                                     return val::Value();
                                   }},
                              };
                            },
                            [l](rt::NativeContext& c) { l->push_back("context final " + c.extensionId()); }};
                      },
                      [l] { l->push_back("extension final"); }});
  }
  // Harmless after a test that has destroyed the runtime itself, since the pointer is null by
  // then.
  void TearDown() override { runtime.reset(); }

  std::unique_ptr<rt::Runtime> runtime;
  std::shared_ptr<std::vector<std::string>> log;
};

TEST_F(ExtensionHostTest, UnknownIdGivesNoContextWithATraceLine) {
  vktest::TraceCapture traces;
  EXPECT_EQ(rt::ExtensionContext::createExtensionContext("no.such.id", ""), nullptr);
  EXPECT_TRUE(traces.contains("[Runtime] extension 'no.such.id' is not supported on this platform"));
  EXPECT_TRUE(log->empty());
}

TEST_F(ExtensionHostTest, ContextsCallTheirFunctionsByName) {
  auto a = rt::ExtensionContext::createExtensionContext("test.echo", "first");
  auto b = rt::ExtensionContext::createExtensionContext("test.echo", "");
  ASSERT_TRUE(a && b);
  // Two contexts leave three lines, not four. The second context has an empty type, hence the
  // trailing space in the last line.
  EXPECT_EQ(*log, (std::vector<std::string>{"extension init", "context init first", "context init "}))
      << "the extension initializer runs once";
  EXPECT_EQ(a->call("echo", {val::Value("hi")}).toString(), "hi");
  EXPECT_THROW(a->call("missing"), rt::ExtensionError);
  // The check above is what proves that the call throws; this block looks at the message and would
  // pass silently if nothing were thrown.
  try {
    a->call("missing");
  } catch (const rt::ExtensionError& e) {
    EXPECT_STREQ(e.what(), "The extension context does not have a method with the name missing.");
  }
}

TEST_F(ExtensionHostTest, StatusEventsArriveAtTheNextFrameNeverInsideTheCall) {
  auto c = rt::ExtensionContext::createExtensionContext("test.echo", "");
  std::vector<std::string> got;
  c->setStatusHandler([&](const rt::StatusEvent& e) { got.push_back(e.code + "/" + e.level); });
  c->call("notify", {val::Value("1")});
  c->call("notify", {val::Value("2")});
  EXPECT_TRUE(got.empty()) << "not during the call";
  // Both queued events are delivered by this step. The handler holds `got` by reference, so the
  // vector has to outlive it.
  runtime->step(1.0 / 60);
  EXPECT_EQ(got, (std::vector<std::string>{"code/1", "code/2"})) << "in the order sent";
}

TEST_F(ExtensionHostTest, DisposalRunsTheFinalizerAndDropsQueuedEvents) {
  auto c = rt::ExtensionContext::createExtensionContext("test.echo", "");
  int delivered = 0;
  c->setStatusHandler([&](const rt::StatusEvent&) { ++delivered; });
  c->call("notify");
  c->dispose();
  // Disposing twice must finalize once: the count of "context final" lines below is 1.
  c->dispose();
  // Gives the queued event its chance to arrive; without a step a count of zero would prove
  // nothing.
  runtime->step(1.0 / 60);
  EXPECT_EQ(delivered, 0) << "an event for a disposed context is dropped";
  EXPECT_TRUE(c->disposed());
  EXPECT_THROW(c->call("echo"), rt::ExtensionError);
  EXPECT_EQ(std::count(log->begin(), log->end(), "context final test.echo"), 1);

  // A context dropped by its owner: its queued event goes nowhere.
  auto d = rt::ExtensionContext::createExtensionContext("test.echo", "");
  d->call("notify");
  // The event is still queued when its context goes. No expectation follows, so this part fails
  // only if the step cannot cope with that.
  d.reset();
  runtime->step(1.0 / 60);
}

TEST_F(ExtensionHostTest, ShutdownFinalizesLiveContextsThenTheExtension) {
  auto c = rt::ExtensionContext::createExtensionContext("test.echo", "");
  // Drops the two init lines, leaving just what shutdown writes.
  log->clear();
  // The test still holds `c`, so its finalizer has to come from the runtime's shutdown and not
  // from the last reference going away.
  runtime.reset();
  EXPECT_EQ(*log, (std::vector<std::string>{"context final test.echo", "extension final"}));
  EXPECT_TRUE(c->disposed()) << "a context kept past the runtime is disposed, not dangling";
  EXPECT_EQ(rt::ExtensionContext::createExtensionContext("test.echo", ""), nullptr) << "no runtime";
}

TEST(FreReaders, ReadOnlyTheirKind) {
  EXPECT_EQ(rt::fre::getObjectAsUTF8(val::Value("a")), "a");
  // Nothing is converted: the number 2 gives an empty result, not the text "2".
  EXPECT_FALSE(rt::fre::getObjectAsUTF8(val::Value(2)));
  EXPECT_FALSE(rt::fre::getObjectAsUTF8(val::Value(nullptr)));
  const val::Value arr = val::Value::array({"k", 3});
  EXPECT_EQ(rt::fre::getArrayLength(arr), 2u);
  EXPECT_FALSE(rt::fre::getArrayLength(val::Value("k,3")));
  EXPECT_EQ(rt::fre::getArrayElementAt(arr, 1)->toInt(), 3);
  // Index 2 equals the length, the first position past the end, and gives an empty result.
  EXPECT_FALSE(rt::fre::getArrayElementAt(arr, 2));
}

}  // namespace
