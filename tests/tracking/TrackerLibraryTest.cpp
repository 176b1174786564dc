// The tracker library: the fan-out, the do-nothing tracker, the
// audience-measurement tracker and the analytics tracker with its timed
// events, over the local stand-ins of the services.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "native/CSComScore.h"
#include "native/LocalyticsSession.h"
#include "native/NativeExtensions.h"
#include "platform/runtime/runtime.h"
#include "test_support.h"
#include "tracking/ComScoreTracker.h"
#include "tracking/FakeTracker.h"
#include "tracking/LocalyticsTracker.h"
#include "tracking/MultiTracker.h"
#include "tracking/RecordingTracker.h"

namespace vostrelka {
namespace {

using Strings = std::vector<std::string>;
using Attributes = native::LocalyticsSession::Attributes;

// Writes "<tag> <call> <event>" to a shared log, so that the order across
// trackers shows.
class LoggingTracker : public RecordingTracker {
 public:
  // The log is borrowed, not owned, so it has to outlive every tracker that writes to it; the test
  // declares it before them.
  LoggingTracker(std::string tag, Strings* log) : tag_(std::move(tag)), log_(log) {}
  // The line in the log shows the order between trackers, and the call to the base keeps the
  // parameters that calls() returns.
  void logEvent(const std::string& n, const val::Value& p) override {
    log_->push_back(tag_ + " event " + n);
    RecordingTracker::logEvent(n, p);
  }
  // Sessions and errors go to the log alone and never reach the base, so calls() holds events
  // only.
  void endSession() override { log_->push_back(tag_ + " endSession"); }
  void logError(const std::string& id, const std::string&) override { log_->push_back(tag_ + " error " + id); }
  void dispose() override {
    log_->push_back(tag_ + " dispose");
    RecordingTracker::dispose();
  }

 private:
  std::string tag_;
  Strings* log_;
};

TEST(MultiTracker, FansOutInOrderSkippingNullsUntilDisposed) {
  Strings log;
  auto a = std::make_shared<LoggingTracker>("A", &log);
  auto b = std::make_shared<LoggingTracker>("B", &log);
  // The two nulls are dropped when the fan-out is built, so four arguments leave two trackers.
  MultiTracker multi(a, nullptr, b, nullptr);
  EXPECT_EQ(multi.trackers().size(), 2u);

  const val::Value params = val::Value::object({{"empire", "rome"}, {"challenge", "kill"}, {"star", 2}});
  multi.logEvent("Scene game", params);
  multi.logError("42", "boom");
  multi.endSession();
  multi.logEvent("Scene home");
  // Each call reaches A and then B before the next call begins, so the lines alternate instead of
  // coming in two blocks.
  EXPECT_EQ(log, (Strings{"A event Scene game", "B event Scene game", "A error 42", "B error 42", "A endSession",
                          "B endSession", "A event Scene home", "B event Scene home"}));
  // Two, not four: the error and the end of the session were written to the log without a call to
  // the base.
  ASSERT_EQ(b->calls().size(), 2u);
  EXPECT_EQ(b->calls()[0].parameters.keys(), (Strings{"empire", "challenge", "star"})) << "insertion order";
  EXPECT_TRUE(b->calls()[1].parameters.isUndefined());

  EXPECT_THROW(multi.startSession("key"), std::logic_error);
  log.clear();
  multi.dispose();
  EXPECT_EQ(log, (Strings{"A dispose", "B dispose"}));
  log.clear();
  multi.logEvent("after");
  multi.endTimedEvent("after");
  multi.dispose();
  EXPECT_TRUE(log.empty()) << "an empty fan-out after dispose";
  try {
    multi.startSession("key");
    FAIL() << "no throw";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Start tracker sessions individually.");
  }
}

// A headless iOS (or other) device with the native halves registered.
class DeviceTest : public ::testing::Test {
 protected:
  // The services' records are reached through static calls and outlive a runtime, so they are
  // emptied before the extensions are registered. Pass "desktop" for a device without the
  // audience-measurement extension.
  void start(const std::string& device = "ipad") {
    rt::Options o = vktest::headlessOptions();
    o.device = device;
    runtime = std::make_unique<rt::Runtime>(o);
    native::resetStandInServices();
    native::registerDeviceExtensions(*runtime);
  }
  // The runtime goes first, then the records, so nothing it does while closing is left for the
  // next test.
  void TearDown() override {
    runtime.reset();
    native::resetStandInServices();
  }
  native::LocalyticsSession& session() { return native::LocalyticsSession::sharedLocalyticsSession(); }
  std::unique_ptr<rt::Runtime> runtime;
};

// It stands in where a service failed to start on a device, whose native
// halves are there: none of its calls may reach them or say anything.
TEST_F(DeviceTest, FakeTrackerReachesNoServiceAndTracesNothing) {
  start();
  // Capturing begins after start(), so lines traced while the device comes up do not count.
  vktest::TraceCapture traces;
  FakeTracker t;
  t.startSession("k");
  t.logEvent("e", val::Value::object({{"a", 1}}));
  t.logTimedEvent("t");
  t.endTimedEvent("t");
  t.logError("1", "m");
  t.endSession();
  t.dispose();
  EXPECT_TRUE(session().calls().empty());
  EXPECT_TRUE(native::CSComScore::calls().empty());
  EXPECT_TRUE(traces.lines().empty());
}

TEST_F(DeviceTest, ComScoreTrackerStartsOnlyThroughConfigureAndStart) {
  start();
  ComScoreTracker t;
  EXPECT_THROW(t.startSession("x"), std::logic_error);
  try {
    t.startSession("x");
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Use configureAndStart() instead");
  }
  t.configureAndStart("1234567", "0123456789abcdef0123456789abcdef");
  EXPECT_TRUE(t.started());
  // The whole list is compared: the customer id goes before the secret, and the refused
  // startSession calls above left no trace in it.
  EXPECT_EQ(native::CSComScore::calls(), (Strings{"setCustomerC2", "setPublisherSecret"}));
  EXPECT_TRUE(native::CSComScore::configuredWith("1234567", "0123456789abcdef0123456789abcdef"));
  t.logEvent("Scene home");
  EXPECT_EQ(native::CSComScore::calls().size(), 2u) << "no events to this service";
  t.dispose();
  EXPECT_FALSE(t.started());
}

TEST_F(DeviceTest, ComScoreTrackerFailsWithoutTheExtension) {
  // On this device the extension is absent; the tracker throws before any call to the service and
  // does not count as started.
  start("desktop");
  ComScoreTracker t;
  try {
    t.configureAndStart("1234567", "secret");
    FAIL() << "no throw";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "comScore native extension is not supported on this platform.");
  }
  EXPECT_FALSE(t.started());
  EXPECT_TRUE(native::CSComScore::calls().empty());
}

TEST_F(DeviceTest, LocalyticsTrackerSendsEventsAndErrors) {
  start();
  LocalyticsTracker t;
  EXPECT_TRUE(LocalyticsTracker::isSupported());
  t.startSession("key");
  t.logEvent("Scene game", val::Value::object({{"empire", "rome"}, {"challenge", "kill"}, {"star", 2}}));
  t.logEvent("Scene home", val::Value::null());
  t.logError("42", "the message");
  ASSERT_EQ(session().events().size(), 3u);
  // Attributes are text, so the number 2 arrives as "2".
  EXPECT_EQ(session().events()[0].attributes,
            (Attributes{{"empire", "rome"}, {"challenge", "kill"}, {"star", "2"}}));
  EXPECT_FALSE(session().events()[1].hasAttributes);
  EXPECT_EQ(session().events()[2].name, "ERROR 42");
  EXPECT_FALSE(session().events()[2].hasAttributes) << "the message stays behind";
  t.endSession();
  // The latest call is still the one made by logError, so endSession added none.
  EXPECT_EQ(session().calls().back(), "tagEvent") << "iOS: the session follows the application, not the script";
}

// A session of hours must not keep every event it was told: the records
// keep the latest ones, in order, and stay bounded.
TEST_F(DeviceTest, TheSessionKeepsOnlyItsLatestRecords) {
  start();
  LocalyticsTracker t;
  t.startSession("key");
  // More than five times kKept are told and fewer than twice kKept may remain, so over three times
  // kKept must have been dropped.
  const std::size_t told = native::LocalyticsSession::kKept * 5 + 7;
  for (std::size_t i = 0; i < told; ++i) t.logEvent("Event " + std::to_string(i), val::Value::null());
  const auto& events = session().events();
  EXPECT_GE(events.size(), native::LocalyticsSession::kKept);
  EXPECT_LT(events.size(), 2 * native::LocalyticsSession::kKept);
  EXPECT_LT(session().calls().size(), 2 * native::LocalyticsSession::kKept);
  // What remains is an unbroken tail: with 100 events told and 30 kept, the first would be "Event
  // 70" and the last "Event 99".
  for (std::size_t i = 0; i < events.size(); ++i)
    ASSERT_EQ(events[i].name, "Event " + std::to_string(told - events.size() + i)) << i;
}

TEST_F(DeviceTest, TimedEventsGoOutOnceWithTheirDurationBucket) {
  start();
  LocalyticsTracker t;
  val::Value begin = val::Value::object({{"a", 1}});
  t.logTimedEvent("run", begin);
  EXPECT_TRUE(session().events().empty()) << "nothing at the beginning";
  // The duration is measured on the runtime's clock, which this moves by 2.5 s, into the "1-5 sec"
  // bucket.
  runtime->step(2.5);
  t.endTimedEvent("run", val::Value::object({{"a", 2}, {"b", 3}}));
  ASSERT_EQ(session().events().size(), 1u);
  // The end's parameters are merged over the beginning's: a changes from 1 to 2, b is added, and
  // the bucket comes on top.
  EXPECT_EQ(session().events()[0].attributes, (Attributes{{"a", "2"}, {"b", "3"}, {"event_duration", "1-5 sec"}}));
  EXPECT_EQ(begin.getInt("b"), 3) << "the caller's object holds the end's keys";

  t.endTimedEvent("run");
  t.endTimedEvent("never");
  EXPECT_EQ(session().events().size(), 1u) << "no pending record: nothing sent";

  t.logTimedEvent("quick");
  runtime->step(0.4);
  // The tracker's own bucket replaces a key of the same name from the caller.
  t.endTimedEvent("quick", val::Value::object({{"event_duration", "mine"}}));
  ASSERT_EQ(session().events().size(), 2u);
  EXPECT_EQ(session().events()[1].attributes, (Attributes{{"event_duration", "<1 sec"}}));

  // A second beginning restarts the clock.
  t.logTimedEvent("again");
  // Counted from the first beginning the event would last 30.5 s; only the 0.5 s after the second
  // one count.
  runtime->step(30);
  t.logTimedEvent("again");
  runtime->step(0.5);
  t.endTimedEvent("again");
  EXPECT_EQ(session().events().back().attributes, (Attributes{{"event_duration", "<1 sec"}}));
}

TEST(LocalyticsTrackerText, BucketsAndPrintObject) {
  // From one second on, a bucket's upper limit belongs to it: 5 is still "1-5 sec" and 5.001 is in
  // the next, 60 stays in seconds and 3600 in minutes.
  const std::pair<double, const char*> cases[] = {
      {0, "<1 sec"},        {0.999, "<1 sec"},      {1, "1-5 sec"},         {5, "1-5 sec"},
      {5.001, "5-10 sec"},  {60, "45-60 sec"},      {61, "1-2 min"},        {300, "4-5 min"},
      {3600, "45-60 min"},  {3600.001, ">1 hour"},
  };
  for (const auto& [d, bucket] : cases) EXPECT_EQ(LocalyticsTracker::durationBucket(d), bucket) << d;
  EXPECT_EQ(LocalyticsTracker::printObject(val::Value::null()), "");
  EXPECT_EQ(LocalyticsTracker::printObject(val::Value()), "");
  EXPECT_EQ(LocalyticsTracker::printObject(val::Value::object()), "{ }");
  EXPECT_EQ(LocalyticsTracker::printObject(val::Value::object({{"a", 1}, {"b", "x"}})), "{ a:1, b:x, }");
}

}  // namespace
}  // namespace vostrelka
