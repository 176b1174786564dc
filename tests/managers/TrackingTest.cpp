// The tracking facade: trackers chosen by platform, account settings from
// the deployment (never traced), a failed start falling back to a local
// tracker, and the analytics session on demand.
#include "managers/Tracking.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Config.h"
#include "managers/TrackingSettings.h"
#include "native/CSComScore.h"
#include "native/LocalyticsSession.h"
#include "native/NativeExtensions.h"
#include "platform/runtime/native_extensions.h"
#include "platform/runtime/runtime.h"
#include "test_support.h"
#include "tracking/ComScoreTracker.h"
#include "tracking/FakeTracker.h"
#include "tracking/LocalyticsTracker.h"
#include "tracking/MultiTracker.h"

namespace vostrelka {
namespace {

using Strings = std::vector<std::string>;

// Four well-formed values, all different, so a search of the trace text can spot each one. The
// customer id has 7 digits and the secret 32 hex digits. A key has 60 characters: 23 hex digits,
// then dashed groups of 8, 4, 4, 4 and 12.
const std::string CUSTOMER = "7654321";
const std::string SECRET = "fedcba9876543210fedcba9876543210";
const std::string IOS_KEY = "0123456789abcdef0123456-01234567-89ab-cdef-0123-456789abcdef";
const std::string ANDROID_KEY = "abcdef0123456789abcdef0-abcdef01-2345-6789-abcd-ef0123456789";

const char* const ENV[] = {"VOSTRELKA_COMSCORE_CUSTOMER_ID", "VOSTRELKA_COMSCORE_PUBLISHER_SECRET",
                           "VOSTRELKA_LOCALYTICS_IOS_KEY", "VOSTRELKA_LOCALYTICS_ANDROID_KEY"};

// Each test gets a scratch folder with a settings file, and the environment is cleared on both
// sides because it belongs to the whole process. A test that needs trackers calls start() to build
// the runtime and set the platform, then Tracking::init(), and then looks at the trackers and at
// what the native services were sent.
class TrackingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* e : ENV) unsetenv(e);
    dataDir = vktest::scratchPath("tracking");
    std::filesystem::create_directories(dataDir);
    // One line has spaces around the equals sign and the others have none; both forms have to load
    // alike. The temporary stream closes at the end of the statement, so the file is complete
    // before it is read.
    std::ofstream(dataDir / TrackingSettings::FILE_NAME)
        << "customerId = " << CUSTOMER << "\npublisherSecret=" << SECRET << "\nlocalyticsIosKey=" << IOS_KEY
        << "\nlocalyticsAndroidKey=" << ANDROID_KEY << "\n";
  }
  void TearDown() override {
    Tracking::reset();
    runtime.reset();
    native::resetStandInServices();
    Config::reset();
    for (const char* e : ENV) unsetenv(e);
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  // A device with its native halves, and Config::platform as given.
  void start(const std::string& platform, const std::string& device = "ipad") {
    rt::Options o = vktest::headlessOptions();
    o.device = device;
    o.dataDir = dataDir.string();
    // The new runtime is built before the old pointer is released, so a second start() would
    // briefly have two; the loop over platforms empties it first.
    runtime = std::make_unique<rt::Runtime>(o);
    native::resetStandInServices();
    native::registerDeviceExtensions(*runtime);
    Config::platform = platform;
  }
  std::vector<std::shared_ptr<IGameTracker>> trackers() const {
    // The cast gives null when the tracker is unset or is no MultiTracker; the empty list then
    // fails the size check before an element is read.
    auto multi = std::dynamic_pointer_cast<MultiTracker>(Tracking::tracker.get());
    return multi ? multi->trackers() : std::vector<std::shared_ptr<IGameTracker>>{};
  }
  static bool secretIn(const vktest::TraceCapture& traces) {
    return traces.contains(SECRET) || traces.contains(IOS_KEY) || traces.contains(ANDROID_KEY) ||
           traces.contains(CUSTOMER);
  }
  native::LocalyticsSession& session() { return native::LocalyticsSession::sharedLocalyticsSession(); }

  std::filesystem::path dataDir;
  std::unique_ptr<rt::Runtime> runtime;
};

TEST_F(TrackingTest, BeforeInitReportsGoNowhere) {
  EXPECT_FALSE(Tracking::tracker);
  // The holder is empty, yet the arrow call has to be accepted, so callers need no check before
  // init(). The test passes if the three calls return.
  Tracking::tracker->logEvent("Scene home");
  Tracking::endSession();
  Tracking::resumeSession();
}

TEST_F(TrackingTest, TheDesktopGetsOneDoNothingTrackerAndTouchesNoService) {
  start(Config::PLATFORM_DESKTOP, "desktop");
  Tracking::init();
  ASSERT_TRUE(Tracking::tracker);
  auto list = trackers();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<FakeTracker>(list[0]));
  Tracking::tracker->logEvent("Scene home");
  Tracking::endSession();
  Tracking::resumeSession();
  EXPECT_TRUE(session().calls().empty());
  EXPECT_TRUE(native::CSComScore::calls().empty());
}

TEST_F(TrackingTest, DevicesStartBothServicesWithTheirSettingsAndNeverTraceThem) {
  struct Case {
    std::string platform;
    std::string key;
  };
  const Case cases[] = {{Config::PLATFORM_IOS, IOS_KEY}, {Config::PLATFORM_ANDROID, ANDROID_KEY}, {"web", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    // Made anew for each platform and before start(), so a leaked value is reported under the
    // platform that traced it.
    vktest::TraceCapture traces;
    start(c.platform);
    Tracking::init();
    auto list = trackers();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ComScoreTracker>(list[0])) << "audience measurement first";
    EXPECT_TRUE(std::dynamic_pointer_cast<LocalyticsTracker>(list[1]));
    EXPECT_TRUE(native::CSComScore::configuredWith(CUSTOMER, SECRET));
    EXPECT_TRUE(session().startedWith(c.key));

    Tracking::tracker->logEvent("Scene empireSummary", val::Value::object({{"empire", "rome"}}));
    ASSERT_EQ(session().events().size(), 1u);
    EXPECT_EQ(session().events()[0].name, "Scene empireSummary");
    Tracking::endSession();
    Tracking::resumeSession();
    EXPECT_TRUE(session().startedWith(c.key)) << "resumed with the same key";
    EXPECT_FALSE(secretIn(traces)) << traces.text();
    Tracking::reset();
    runtime.reset();
  }
}

// No runtime is needed: load() works from the folder and the environment. A valid variable wins
// over the file, an unset one leaves the file's value, and a malformed one empties the field
// although the file holds a valid secret.
TEST_F(TrackingTest, EnvironmentReplacesTheFileAndMalformedValuesAreIgnored) {
  const std::string envKey = "11111111111111111111111-01234567-89ab-cdef-0123-456789abcdef";
  setenv("VOSTRELKA_LOCALYTICS_IOS_KEY", envKey.c_str(), 1);
  setenv("VOSTRELKA_COMSCORE_PUBLISHER_SECRET", "NOT-HEX-AT-ALL", 1);
  vktest::TraceCapture traces;
  const TrackingSettings s = TrackingSettings::load(dataDir);
  EXPECT_EQ(s.localyticsIosKey, envKey);
  EXPECT_EQ(s.customerId, CUSTOMER);
  EXPECT_EQ(s.publisherSecret, "") << "malformed: ignored";
  EXPECT_TRUE(traces.contains("publisher secret is not 32 lowercase hex digits: ignored"));
  EXPECT_FALSE(traces.contains("NOT-HEX-AT-ALL"));

  EXPECT_TRUE(TrackingSettings::load({}).customerId.empty()) << "empty by default";
  for (const char* bad : {"123456", "12345678", "123456a"}) EXPECT_FALSE(TrackingSettings::validCustomerId(bad));
  // 59 characters plus a letter outside hex keep the length at 60, so the character is what gets
  // refused; the next line has valid digits but 61 characters.
  EXPECT_FALSE(TrackingSettings::validApplicationKey(IOS_KEY.substr(0, 59) + "g"));
  EXPECT_FALSE(TrackingSettings::validApplicationKey(IOS_KEY + "0"));
  EXPECT_TRUE(TrackingSettings::validApplicationKey(ANDROID_KEY));
}

TEST_F(TrackingTest, AFailedStartFallsBackToALocalTrackerAndTheErrorShowsNoSecret) {
  start(Config::PLATFORM_IOS);
  // A native half that fails, quoting what it was given.
  runtime->extensions().registerExtension(
      "com.quorve.ane.comScore", {[] {
        // The factory returns a setup, and the setup a table with one function. It has to be
        // registered after start(), which creates the runtime and registers the device's own
        // extensions.
        return rt::ExtensionSetup{[](const std::string&, rt::NativeContext&) {
                                    return rt::FunctionTable{
                                        {"configureAndStart", [](rt::NativeContext&, const auto& args) -> val::Value {
                                           // The second argument is the publisher secret, so the
                                           // raw error text contains it; the expected trace line
                                           // shows asterisks in its place.
                                           throw std::runtime_error("rejected secret " + args[1].toString());
                                         }}};
                                  }};
      }});
  vktest::TraceCapture traces;
  Tracking::init();
  auto list = trackers();
  ASSERT_EQ(list.size(), 2u) << "never left empty";
  // The fallback takes the failed tracker's place, so the count and the order stay as on a normal
  // start.
  EXPECT_TRUE(std::dynamic_pointer_cast<FakeTracker>(list[0]));
  EXPECT_TRUE(traces.contains("[Tracking] audience measurement not started (rejected secret ***)")) << traces.text();
  EXPECT_FALSE(secretIn(traces)) << traces.text();
  Tracking::tracker->logEvent("Scene home");
  EXPECT_EQ(session().events().size(), 1u) << "analytics still reports";
}

TEST_F(TrackingTest, AMissingExtensionFallsBackToo) {
  start(Config::PLATFORM_IOS, "desktop");  // an iOS build on a device without the extensions
  vktest::TraceCapture traces;
  Tracking::init();
  ASSERT_TRUE(Tracking::tracker);
  EXPECT_TRUE(traces.contains("[Tracking] audience measurement not started (comScore native extension is not "
                              "supported on this platform.)"));
  // Unlike with the failing function above, analytics has no native half here either, so the event
  // reaches no session.
  Tracking::tracker->logEvent("Scene home");
  EXPECT_TRUE(session().calls().empty());
}

}  // namespace
}  // namespace vostrelka
