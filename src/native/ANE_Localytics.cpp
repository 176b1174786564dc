/*
 * Connects the shared analytics session to its two drivers: native functions the host calls with
 * script values, and life-cycle listeners on the runtime. registerLocalytics() picks by device:
 * Android gets extra functions so that script can close, open and upload, while iOS gets the
 * listeners through load(). The listener tokens sit in one static record, whose runtime pointer is
 * null while nothing is registered.
 */
#include "native/ANE_Localytics.h"

#include "native/LocalyticsSession.h"
#include "platform/runtime/app_ending.h"
#include "platform/runtime/runtime.h"

namespace vostrelka::native {

namespace {

LocalyticsSession& session() { return LocalyticsSession::sharedLocalyticsSession(); }

// The life-cycle observers: runtime listener tokens while registered.
struct Observers {
  // Not owned, and possibly outlived by this record; the tokens below mean something to this
  // runtime only.
  rt::Runtime* runtime = nullptr;
  rt::Token activate = 0, deactivate = 0, terminate = 0;
};
Observers& observers() {
  static Observers o;
  return o;
}

// A native function that reads one text and hands it to the session;
// false (nothing done) when the argument is not a text.
template <typename Fn>
val::Value withText(const std::vector<val::Value>& args, Fn fn) {
  // Only the first argument is read; further ones are ignored.
  auto text = args.empty() ? std::nullopt : rt::fre::getObjectAsUTF8(args[0]);
  if (!text) return rt::fre::newObjectFromBool(false);
  fn(*text);
  return rt::fre::newObjectFromBool(true);
}

val::Value startSession(rt::NativeContext&, const std::vector<val::Value>& args) {
  return withText(args, [](const std::string& key) { session().startSession(key); });
}

val::Value tagScreen(rt::NativeContext&, const std::vector<val::Value>& args) {
  return withText(args, [](const std::string& name) { session().tagScreen(name); });
}

val::Value tagEvent(rt::NativeContext&, const std::vector<val::Value>& args) {
  auto name = args.empty() ? std::nullopt : rt::fre::getObjectAsUTF8(args[0]);
  if (!name) return rt::fre::newObjectFromBool(false);
  bool withDictionary = false;
  LocalyticsSession::Attributes attributes;
  // Attributes are read only with exactly two arguments; with any other number the event is tagged
  // by name alone.
  if (args.size() == 2) {
    auto length = rt::fre::getArrayLength(args[1]);
    // A second argument without an array length fails the whole call and nothing is tagged.
    if (!length) return rt::fre::newObjectFromBool(false);
    // The array is flat: key, value, key, value. Length 5 gives n = 2, read from indexes 0/1 and
    // 2/3.
    const std::uint32_t n = *length / 2;  // a trailing odd element is ignored
    // Decided by the length, not by what can be read: if all pairs are unreadable, the event still
    // goes out with an empty attribute list, while an empty array gives a plain event.
    withDictionary = n >= 1;
    for (std::uint32_t i = 0; i < n; ++i) {
      auto k = rt::fre::getArrayElementAt(args[1], 2 * i);
      auto v = rt::fre::getArrayElementAt(args[1], 2 * i + 1);
      auto key = k ? rt::fre::getObjectAsUTF8(*k) : std::nullopt;
      auto value = v ? rt::fre::getObjectAsUTF8(*v) : std::nullopt;
      if (!key || !value) continue;  // an unreadable pair only loses itself
      // A later pair with the same key replaces the earlier value in place.
      bool replaced = false;
      // A linear search keeps the order of first appearance: a=1, b=2, a=3 becomes a=3, b=2.
      for (auto& [ak, av] : attributes)
        if (ak == *key) {
          av = *value;
          replaced = true;
        }
      if (!replaced) attributes.emplace_back(*key, *value);
    }
  }
  if (withDictionary) session().tagEvent(*name, attributes);
  else session().tagEvent(*name);
  return rt::fre::newObjectFromBool(true);
}

// Android: the script half drives the session.
val::Value closeSession(rt::NativeContext&, const std::vector<val::Value>& args) {
  session().close();
  // Uploads only on a boolean true; a missing argument or another type means no upload, and the
  // result is true all the same.
  if (!args.empty() && args[0].isBool() && args[0].asBool()) session().upload();
  return rt::fre::newObjectFromBool(true);
}

val::Value openSession(rt::NativeContext&, const std::vector<val::Value>& args) {
  session().resume();
  if (!args.empty() && args[0].isBool() && args[0].asBool()) session().upload();
  return rt::fre::newObjectFromBool(true);
}

val::Value uploadSession(rt::NativeContext&, const std::vector<val::Value>&) {
  session().upload();
  return rt::fre::newObjectFromBool(true);
}

// Extends the common table, so a function added there reaches Android as well.
rt::FunctionTable androidContextInitializer(const std::string& type, rt::NativeContext& context) {
  rt::FunctionTable table = RI_ANELocalyticsContextInitializer(type, context);
  table.push_back({"closeSession", closeSession});
  table.push_back({"openSession", openSession});
  table.push_back({"uploadSession", uploadSession});
  return table;
}

}  // namespace

rt::ExtensionSetup RIANELocalyticsExtensionInitializer() {
  return {RI_ANELocalyticsContextInitializer, RI_ANELocalyticsContextFinalizer};
}

void RIANELocalyticsExtensionFinalizer() {}

rt::FunctionTable RI_ANELocalyticsContextInitializer(const std::string&, rt::NativeContext&) {
  return {{"startSession", startSession}, {"tagEvent", tagEvent}, {"tagScreen", tagScreen}};
}

// Disposing of a context also ends the life-cycle listening, which belongs to the runtime and not
// to one context.
void RI_ANELocalyticsContextFinalizer(rt::NativeContext&) { ANE_Localytics::willFinalize(); }

void ANE_Localytics::load(rt::Runtime& runtime) {
  Observers& o = observers();
  // A second load on the same runtime would otherwise lose the first tokens, and each notice would
  // then be handled twice.
  if (o.runtime == &runtime) willFinalize();
  o = Observers{};
  o.runtime = &runtime;
  o.activate = runtime.addEventListener("activate", [](rt::NativeEvent&) { applicationWillEnterForeground(); });
  o.deactivate = runtime.addEventListener("deactivate", [](rt::NativeEvent&) { applicationDidEnterBackground(); });
  o.terminate = runtime.appEnding().addListener([](rt::AppEndingEvent&) { applicationWillTerminate(); });
}

bool ANE_Localytics::observing() { return observers().runtime != nullptr; }

void ANE_Localytics::applicationWillEnterForeground() {
  session().resume();
  session().upload();
}

// close() comes first, so the upload runs on a session already marked closed.
void ANE_Localytics::applicationDidEnterBackground() {
  session().close();
  session().upload();
}

void ANE_Localytics::applicationWillTerminate() {
  session().close();
  session().upload();
}

void ANE_Localytics::willFinalize() {
  Observers& o = observers();
  // The stored pointer is followed only if it is the current runtime; one left from an ended
  // runtime is merely forgotten.
  if (o.runtime && rt::Runtime::current() == o.runtime) {
    o.runtime->removeEventListener(o.activate);
    o.runtime->removeEventListener(o.deactivate);
    o.runtime->appEnding().removeListener(o.terminate);
  }
  o = Observers{};
}

void registerLocalytics(rt::Runtime& runtime) {
  const bool android = runtime.device().isAndroid();
  rt::NativeExtension extension;
  // The flag is captured by value because the initializer is kept after this function has
  // returned.
  extension.initializer = [android] {
    rt::ExtensionSetup setup = RIANELocalyticsExtensionInitializer();
    if (android) setup.contextInitializer = androidContextInitializer;
    return setup;
  };
  extension.finalizer = RIANELocalyticsExtensionFinalizer;
  runtime.extensions().registerExtension("pl.randori.ane.Localytics", std::move(extension));
  // Observers of an earlier runtime went with it.
  observers() = Observers{};
  // Has to follow the clearing above, which would otherwise wipe the tokens load() has just
  // stored. A device that is neither iOS nor Android gets the common functions and no listeners.
  if (runtime.device().isIOS()) ANE_Localytics::load(runtime);
}

}  // namespace vostrelka::native
