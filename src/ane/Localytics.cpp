/*
 * Forwards analytics calls to a native extension through one static context shared by the whole
 * process. Public calls first run initExtension, directly or through isSupported, which opens the
 * context on demand, and then pass their arguments to callNative. Session closing, opening and
 * uploading also need Android. Status events coming back are only traced, and only when verbose is
 * set.
 */
#include "ane/Localytics.h"

#include "platform/runtime/native_extensions.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

bool Localytics::verbose = false;
std::shared_ptr<rt::ExtensionContext> Localytics::extensionContext;

namespace {
void vtrace(const std::string& line) {
  if (Localytics::verbose) rt::trace(line);
}
}  // namespace

bool Localytics::isIOS() {
  rt::Runtime* runtime = rt::Runtime::current();
  return runtime && runtime->device().isIOS();
}

bool Localytics::isAndroid() {
  rt::Runtime* runtime = rt::Runtime::current();
  return runtime && runtime->device().isAndroid();
}

// Runs before each forwarded call, so it must be cheap to repeat: a live context returns early. A
// failed creation leaves the pointer null, and the next call tries again.
void Localytics::initExtension() {
  if (!isIOS() && !isAndroid()) {
    vtrace("ANE Localytics extension is not supported for this platform.");
    return;
  }
  // A context left by an earlier runtime is disposed: start again.
  if (extensionContext && !extensionContext->disposed()) return;
  extensionContext = rt::ExtensionContext::createExtensionContext(EXTENSION_ID, "");
  if (extensionContext) {
    vtrace("Localytics Extension initialized!");
    extensionContext->setStatusHandler([](const rt::StatusEvent& e) { onStatus(e); });
  } else {
    vtrace("Localytics Extension FAILED to initialize.  Check your extenion IDs in extention.xml");
  }
}

bool Localytics::isSupported() {
  initExtension();
  return extensionContext && !extensionContext->disposed();
}

// Callers check first that the context exists and is not disposed, since it is dereferenced here
// unchecked. An ExtensionError is traced even when verbose is off; ok then stays false, so the
// verbose line reports a failure as well.
void Localytics::callNative(const std::string& name, const std::vector<val::Value>& args) {
  bool ok = false;
  try {
    ok = extensionContext->call(name, args).toBoolean();
  } catch (const rt::ExtensionError& e) {
    // The message names the function only, never an argument.
    rt::tracef("[Localytics] ", e.what());
  }
  vtrace(ok ? "Localytics :: SUCCESS: " + name + " succeeded."
            : "Localytics :: ERROR: " + name + " failed for unknown reason.");
}

void Localytics::startSession(const std::string& localyticsAppId) {
  if (isSupported()) callNative("startSession", {val::Value(localyticsAppId)});
}

void Localytics::closeSession(bool uploadNow) {
  initExtension();
  if (extensionContext && !extensionContext->disposed() && isAndroid())
    callNative("closeSession", {val::Value(uploadNow)});
}

void Localytics::openSession(bool uploadNow) {
  initExtension();
  if (extensionContext && !extensionContext->disposed() && isAndroid())
    callNative("openSession", {val::Value(uploadNow)});
}

void Localytics::uploadSession() {
  initExtension();
  if (extensionContext && !extensionContext->disposed() && isAndroid()) callNative("uploadSession", {});
}

void Localytics::tagEvent(const std::string& eventName, const val::Value& eventParameters) {
  if (!isSupported()) return;
  // A falsy parameter value sends the name alone, so the native function gets one argument instead
  // of two.
  if (!eventParameters.toBoolean()) {
    callNative("tagEvent", {val::Value(eventName)});
    return;
  }
  // Key, value, key, value ...; a value that is not an object (such as a
  // text) has no members and gives an empty array.
  val::Value pairs = val::Value::array();
  if (eventParameters.isObject()) {
    // For example, a member level with the number 3 adds "level" and then "3", so the array length
    // is twice the number of keys.
    for (const auto& key : eventParameters.keys()) {
      pairs.push(val::Value(key));
      pairs.push(val::Value(eventParameters.get(key).toString()));
    }
  }
  callNative("tagEvent", {val::Value(eventName), pairs});
}

void Localytics::tagScreen(const std::string& eventName) {
  if (isSupported()) callNative("tagScreen", {val::Value(eventName)});
}

// Dropping the pointer as well as disposing lets initExtension open a new context later.
void Localytics::dispose() {
  if (!extensionContext) return;
  extensionContext->dispose();
  extensionContext.reset();
}

void Localytics::onStatus(const rt::StatusEvent& event) {
  vtrace("Localytics :: StatusEvent: " + event.code + ": " + event.level);
}

}  // namespace vostrelka
