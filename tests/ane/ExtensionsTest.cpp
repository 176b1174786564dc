// The native extensions, script and native halves together, on iOS and
// Android devices (where the native halves are registered) and on the
// desktop (where none is).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ane/ComScoreController.h"
#include "ane/Localytics.h"
#include "ane/QVAlertExtension.h"
#include "native/CSComScore.h"
#include "native/LocalyticsSession.h"
#include "native/NativeExtensions.h"
#include "native/UIAlertView.h"
#include "native/comScore_extension.h"
#include "platform/runtime/native_extensions.h"
#include "platform/runtime/runtime.h"
#include "test_support.h"

namespace vostrelka {
namespace {

using Strings = std::vector<std::string>;
using Attributes = native::LocalyticsSession::Attributes;

// Replaces the profile of the named device in start(), so a test can keep "ipad" as the device and
// still run as Android.
const rt::DeviceProfile ANDROID{"android", "Android Samsung", "Linux 3.4", 1280, 800, 213};

class Extensions : public ::testing::Test {
 protected:
  void start(const std::string& device = "ipad", bool android = false) {
    rt::Options o = vktest::headlessOptions();
    o.device = device;
    if (android) o.deviceProfile = ANDROID;
    runtime = std::make_unique<rt::Runtime>(o);
    // Both halves start empty before the registration, so that no calls, alerts or contexts of an
    // earlier test are counted in this one.
    native::resetStandInServices();
    QVAlertExtension::resetForTests();
    native::registerDeviceExtensions(*runtime);
  }
  void TearDown() override {
    // The script side lets go of its contexts while the runtime still exists; the runtime goes
    // after them.
    Localytics::dispose();
    QVAlertExtension::resetForTests();
    runtime.reset();
    native::resetStandInServices();
  }
  // One frame of a sixtieth of a second. Status events from the native halves wait for it, so
  // tests check once before and once after.
  void step() { runtime->step(1.0 / 60); }
  // Sends an application event such as "deactivate" straight through the runtime, without a step.
  void send(const char* type) {
    rt::NativeEvent e;
    e.type = type;
    runtime->dispatchEvent(e);
  }
  native::LocalyticsSession& session() { return native::LocalyticsSession::sharedLocalyticsSession(); }
  std::unique_ptr<rt::Runtime> runtime;
};

// ------------------------------------------------------------ analytics

TEST_F(Extensions, AnalyticsEventsReachTheSessionAsTextAttributes) {
  start();
  ASSERT_TRUE(Localytics::isSupported());
  Localytics::tagEvent("Scene game", val::Value::object({{"empire", "rome"}, {"challenge", "kill"}, {"star", 2}}));
  Localytics::tagEvent("Scene home", val::Value::null());
  // Parameters that are a text and not an object leave the event in place but give it no
  // attributes.
  Localytics::tagEvent("ERROR 1", val::Value("a message in place of the parameters"));
  Localytics::tagEvent("Modal instructions", val::Value::object({{"empire", val::Value::null()}}));
  Localytics::tagScreen("screen");
  const auto& ev = session().events();
  // The four tagEvent calls are counted here; the screen goes to a list of its own.
  ASSERT_EQ(ev.size(), 4u);
  // Attribute values arrive as text: the number 2 becomes "2", and the null further down becomes
  // "null".
  EXPECT_EQ(ev[0].attributes, (Attributes{{"empire", "rome"}, {"challenge", "kill"}, {"star", "2"}}));
  EXPECT_FALSE(ev[1].hasAttributes);
  EXPECT_FALSE(ev[2].hasAttributes) << "an empty pair array: no attributes";
  EXPECT_EQ(ev[3].attributes, (Attributes{{"empire", "null"}}));
  EXPECT_EQ(session().screens(), Strings{"screen"});
}

TEST_F(Extensions, AnalyticsNativeTagEventSkipsWhatItCannotRead) {
  start();
  // A context made by hand passes raw arguments to the native function, past the conversion done
  // by the script class.
  auto c = rt::ExtensionContext::createExtensionContext("pl.randori.ane.Localytics", "");
  ASSERT_TRUE(c);
  struct Case {
    val::Value pairs;
    bool hasAttributes;
    Attributes attributes;
  };
  // The pairs are a flat list of key, value, key, value. A last key without a value is dropped, a
  // pair with a non-text half is skipped, and a repeated key keeps its later value. One full pair
  // is enough for hasAttributes, even when it is skipped: {3, "x"} gives true with an empty map,
  // while {"odd"} gives false.
  const Case cases[] = {
      {val::Value::array({"k", "v", "odd"}), true, {{"k", "v"}}},
      {val::Value::array({"odd"}), false, {}},
      {val::Value::array({"a", 1, "b", "2"}), true, {{"b", "2"}}},
      {val::Value::array({3, "x"}), true, {}},
      {val::Value::array({"k", "1", "k", "2"}), true, {{"k", "2"}}},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.pairs.toString());
    c->call("tagEvent", {val::Value("e"), cs.pairs});
    ASSERT_FALSE(session().events().empty());
    EXPECT_EQ(session().events().back().hasAttributes, cs.hasAttributes);
    EXPECT_EQ(session().events().back().attributes, cs.attributes);
  }
  // The four refused calls below answer false and must leave this count as it is.
  const size_t before = session().events().size();
  EXPECT_FALSE(c->call("tagEvent", {val::Value(7)}).toBoolean()) << "a name that is not a text";
  EXPECT_FALSE(c->call("tagEvent", {val::Value("e"), val::Value("not an array")}).toBoolean());
  EXPECT_FALSE(c->call("startSession", {val::Value::null()}).toBoolean());
  EXPECT_FALSE(c->call("tagEvent").toBoolean()) << "no arguments at all";
  EXPECT_EQ(session().events().size(), before);
  // A function missing from the context's table throws, unlike bad arguments, which answer false.
  EXPECT_THROW(c->call("closeSession"), rt::ExtensionError) << "not on iOS";
}

TEST_F(Extensions, AnalyticsOnIOSFollowsTheApplicationUntilFinalized) {
  start();
  Localytics::startSession("key");
  Localytics::closeSession(true);
  Localytics::openSession();
  Localytics::uploadSession();
  // The close, open and upload calls above leave no entry: on iOS the session follows the
  // application's own events instead.
  EXPECT_EQ(session().calls(), Strings{"startSession"}) << "the script does not drive the session on iOS";
  EXPECT_TRUE(session().startedWith("key"));
  send("deactivate");
  EXPECT_FALSE(session().open());
  send("activate");
  // The two application events add four entries after the start: going to the background closes
  // the session, coming back resumes it, and there are two uploads.
  EXPECT_EQ(session().calls(), (Strings{"startSession", "close", "upload", "resume", "upload"}));

  // Disposing finalizes the context: the observers go for good, and the
  // next call makes a new context.
  Localytics::dispose();
  Localytics::tagEvent("after");
  EXPECT_EQ(session().events().back().name, "after");
  send("deactivate");
  // An observer that survived dispose() would have put a "close" or an "upload" after the
  // tagEvent.
  EXPECT_EQ(session().calls().back(), "tagEvent");
}

TEST_F(Extensions, AnalyticsOnAndroidTheScriptDrivesTheSession) {
  start("ipad", true);
  Localytics::startSession("key");
  Localytics::closeSession(false);
  Localytics::openSession(true);
  Localytics::uploadSession();
  send("deactivate");
  // Here the calls made by the script do arrive. There is a single "close", the script's own, so
  // "deactivate" does not close the session a second time as it would on iOS.
  EXPECT_EQ(session().calls(), (Strings{"startSession", "close", "resume", "upload", "upload"}));
}

// ------------------------------------------------------------ audience measurement

TEST_F(Extensions, AudienceMeasurementHandsBothValuesToTheSdkAndTracesNoSecret) {
  start();
  const std::string id = "1234567", secret = "0123456789abcdef0123456789abcdef";
  {
    // The inner scope ends this capture before the verbose half of the test starts its own, so the
    // counts of the two do not mix.
    vktest::TraceCapture traces;
    ComScoreController quiet(false);
    // The line about the successful start comes from the constructor and is traced even when
    // verbose is off.
    EXPECT_EQ(traces.count("ComScoreController"), 1);
    EXPECT_TRUE(traces.contains("ComScoreController:: Successfully initialized for this platform."));
    quiet.configureAndStart(id, secret);
    EXPECT_EQ(traces.count("ComScoreController"), 1) << "not verbose: nothing more";
    EXPECT_FALSE(traces.contains(secret));
    EXPECT_FALSE(traces.contains(id)) << "the device log line names no account";
  }
  // Proves that the SDK received both values although the traces show neither, and in this order.
  EXPECT_EQ(native::CSComScore::calls(), (Strings{"setCustomerC2", "setPublisherSecret"}));
  EXPECT_TRUE(native::CSComScore::configuredWith(id, secret));

  vktest::TraceCapture traces;
  ComScoreController loud(true);
  loud.configureAndStart(id, secret);
  // Verbose mode may name the client id, but the secret stays out of the traces in both modes.
  EXPECT_TRUE(traces.contains("ComScoreController :: configureAndStart :: Client Id = " + id));
  EXPECT_FALSE(traces.contains(secret));

  // The native function takes two texts or nothing reaches the SDK.
  native::CSComScore::reset();
  auto c = rt::ExtensionContext::createExtensionContext("com.quorve.ane.comScore", "");
  // A null in place of the secret and a missing second argument are both dropped whole: not even
  // the valid id is passed on. The reset above makes the empty call list a proof of that.
  c->call("configureAndStart", {val::Value(id), val::Value::null()});
  c->call("configureAndStart", {val::Value(id)});
  EXPECT_TRUE(native::CSComScore::calls().empty());
}

TEST_F(Extensions, AudienceMeasurementStatusEventsBecomeTestEvents) {
  start();
  // A native half that answers each call with a status event.
  runtime->extensions().registerExtension(
      "com.quorve.ane.comScore", {[] {
        // Takes the place of the function registered by start() under the same id, so it has to be
        // registered before the controller below creates its context.
        return rt::ExtensionSetup{[](const std::string&, rt::NativeContext&) {
                                    return rt::FunctionTable{{"configureAndStart",
                                                              [](rt::NativeContext& c, const auto&) {
                                                                c.dispatchStatusEventAsync("any", "level");
                                                                return val::Value();
                                                              }}};
                                  },
                                  {}};
      }});
  vktest::TraceCapture traces;
  ComScoreController controller(true);
  int events = 0;
  controller.addEventListener(ComScoreController::TEST_EVENT, [&](disp::Event&) { ++events; });
  controller.configureAndStart("1", "2");
  controller.configureAndStart("1", "2");
  // The async dispatch only queues the event; a listener is never run from inside
  // configureAndStart.
  EXPECT_EQ(events, 0) << "between frames only";
  step();
  // Two calls give two events in one frame: equal status events are not merged.
  EXPECT_EQ(events, 2);
  EXPECT_TRUE(traces.contains("ComScoreController :: Received status event :: code = any, level = level"));
}

// ------------------------------------------------------------ alert

TEST_F(Extensions, AlertButtonsComeBackByIndexAfterTheFrame) {
  start();
  auto alert = QVAlertExtension::getInstance();
  ASSERT_TRUE(alert->context());
  std::vector<int> pressed;
  // Registered once for all the cases below, which is why the list is cleared at the start of
  // each.
  alert->addEventListener(QVAlertEvent::ALERT_BUTTON_CLICKED, [&](QVAlertEvent& e) { pressed.push_back(e.buttonIndex); });

  struct Case {
    val::Value titles;
    Strings buttons;
    int press;
  };
  // The index counts the buttons shown, not the titles passed: in the last case the 5 is not a
  // text and is left out, so "second" is button 1 although it stands at position 2 of the array.
  const Case cases[] = {
      {val::Value::array({"OK"}), {"OK"}, QVAlertEvent::ALERT_BUTTON_CANCEL},
      {val::Value::array({"Later", "Rate", "Never"}), {"Later", "Rate", "Never"}, 1},
      {val::Value::array({"Later", "Rate", "Never"}), {"Later", "Rate", "Never"}, 2},
      {val::Value::array({"first", 5, "second"}), {"first", "second"}, 1},
  };
  for (const Case& c : cases) {
    pressed.clear();
    alert->show("Rate us", "Do you like it?", c.titles);
    auto view = native::UIAlertView::visible();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->title(), "Rate us");
    EXPECT_EQ(view->buttons(), c.buttons);
    ASSERT_TRUE(native::UIAlertView::dismissWithClickedButtonIndex(c.press));
    // The dismissal queues the status event, and the listener hears of it in the next step.
    EXPECT_TRUE(pressed.empty()) << "never inside the dismissal";
    step();
    // Comparing the whole list also proves that one press gives exactly one event.
    EXPECT_EQ(pressed, std::vector<int>{c.press});
  }

  vktest::TraceCapture traces;
  // Neither number is a text, so no button is left and no alert is made.
  alert->show("t", "m", val::Value::array({1, 2}));
  EXPECT_FALSE(native::UIAlertView::visible()) << "no title left: no alert";
  alert->show("t", "m", val::Value::null());
  EXPECT_FALSE(native::UIAlertView::visible());
}

TEST_F(Extensions, AlertStatusCodesAreReadSafely) {
  start();
  // A native half whose "show" sends the status event it is given.
  runtime->extensions().registerExtension(
      "com.quorve.ane.QVAlertExtension", {[] {
        return rt::ExtensionSetup{[](const std::string&, rt::NativeContext&) {
                                    // Echoes the first two arguments of show() as code and level,
                                    // so the loop below can feed any status event through the
                                    // title and the message.
                                    return rt::FunctionTable{{"show", [](rt::NativeContext& c, const auto& a) {
                                                                c.dispatchStatusEventAsync(a[0].toString(),
                                                                                           a[1].toString());
                                                                return val::Value(true);
                                                              }}};
                                  },
                                  {}};
      }});
  auto alert = QVAlertExtension::getInstance();
  std::vector<std::string> got;
  auto record = [&](QVAlertEvent& e) {
    got.push_back(e.type() + " " + std::to_string(e.buttonIndex) + " '" + e.errorMessage + "'");
  };
  alert->addEventListener(QVAlertEvent::ALERT_BUTTON_CLICKED, record);
  alert->addEventListener(QVAlertEvent::ALERT_ERROR, record);
  vktest::TraceCapture traces;
  // The level of a button event is text that has to become an index. Words without a number give
  // 0, "4294967298" is 2^32 + 2 and wraps to 2, and " 3 apples" gives 3 because the leading space
  // and the trailing text are ignored. An error keeps its level as the message, and an unknown
  // code produces no event.
  for (const auto& [code, level] : std::vector<std::pair<std::string, std::string>>{
           {QVAlertEvent::ALERT_ERROR, "it broke"},
           {QVAlertEvent::ALERT_BUTTON_CLICKED, "not a number"},
           {QVAlertEvent::ALERT_BUTTON_CLICKED, "4294967298"},
           {QVAlertEvent::ALERT_BUTTON_CLICKED, " 3 apples"},
           {"other.code", "1"}}) {
    alert->show(code, level, Strings{"OK"});
  }
  // One step delivers all the queued events, in the order in which they were sent.
  step();
  EXPECT_EQ(got, (Strings{QVAlertEvent::ALERT_ERROR + " 0 'it broke'", QVAlertEvent::ALERT_BUTTON_CLICKED + " 0 ''",
                          QVAlertEvent::ALERT_BUTTON_CLICKED + " 2 ''", QVAlertEvent::ALERT_BUTTON_CLICKED + " 3 ''"}))
      << "a number wraps as a 32-bit integer";
  EXPECT_TRUE(traces.contains("ALERT_ERROR: it broke"));
}

TEST_F(Extensions, AlertDestroyedOrDisposedStaysSilent) {
  start();
  auto alert = QVAlertExtension::getInstance();
  int pressed = 0;
  alert->addEventListener(QVAlertEvent::ALERT_BUTTON_CLICKED, [&](QVAlertEvent&) { ++pressed; });
  alert->show("t", "m", Strings{"OK"});
  native::UIAlertView::dismissWithClickedButtonIndex(0);
  // Destroyed after the press but before the frame, while the button's event is still waiting.
  alert->destroy();
  step();
  EXPECT_EQ(pressed, 0) << "an event for a disposed context is dropped";
  // destroy() drops the context but not the shared object: the same one comes back without a
  // context, and its show() does nothing.
  EXPECT_EQ(QVAlertExtension::getInstance(), alert);
  EXPECT_EQ(alert->context(), nullptr);
  alert->show("t", "m", Strings{"OK"});
  EXPECT_FALSE(native::UIAlertView::visible());

  // A function the context lacks is caught and traced.
  runtime->extensions().registerExtension("com.quorve.ane.QVAlertExtension", {[] {
    return rt::ExtensionSetup{[](const std::string&, rt::NativeContext&) { return rt::FunctionTable{}; }, {}};
  }});
  // The destroyed object would never look at the new registration; after the reset getInstance()
  // builds one that does.
  QVAlertExtension::resetForTests();
  vktest::TraceCapture traces;
  QVAlertExtension::getInstance()->show("t", "m", Strings{"OK"});
  EXPECT_TRUE(traces.contains("Erroring calling function: show -- "));
}

// ------------------------------------------------------------ desktop

TEST_F(Extensions, TheDesktopReachesNoExtension) {
  // Starts before start(), so the lines traced up to the clear() below are not part of the
  // comparison.
  vktest::TraceCapture traces;
  start("desktop");
  EXPECT_TRUE(runtime->extensions().registeredIds().empty());
  EXPECT_FALSE(Localytics::isSupported());
  Localytics::startSession("key");
  Localytics::tagEvent("e", val::Value::object({{"a", 1}}));
  EXPECT_TRUE(session().calls().empty());
  // Unlike the other two extensions, which go quiet, this one refuses to be constructed where it
  // has no native half.
  try {
    ComScoreController c;
    FAIL() << "no throw";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "comScore native extension is not supported on this platform.");
  }
  traces.clear();
  auto alert = QVAlertExtension::getInstance();
  // The failed creation is reported once, as these three lines from the first getInstance(); the
  // show() that follows adds none.
  EXPECT_EQ(traces.lines(), (Strings{"[Runtime] extension 'com.quorve.ane.QVAlertExtension' is not supported on "
                                     "this platform",
                                     "ANE Extension Failed to initialize.",
                                     "ANE Extension extension is not supported for this platform."}));
  EXPECT_FALSE(QVAlertExtension::isSupported());
  traces.clear();
  alert->show("t", "m", Strings{"OK"});
  EXPECT_TRUE(traces.lines().empty());
  EXPECT_EQ(native::UIAlertView::shownCount(), 0);
}

}  // namespace
}  // namespace vostrelka
