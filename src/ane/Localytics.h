#pragma once
// The analytics extension's script half: creates the extension context on
// first use and forwards session control, events and screen views to its
// native functions. Without a native context every call does nothing.
#include <memory>
#include <string>

#include "platform/value/value.h"

namespace rt {
class ExtensionContext;
struct StatusEvent;
}  // namespace rt

namespace vostrelka {

class Localytics {
 public:
  // Progress lines when true; nothing in the game sets it.
  static bool verbose;

  static bool isSupported();
  static void startSession(const std::string& localyticsAppId);
  // Android only (the iOS native half follows the application by itself).
  static void closeSession(bool uploadNow = false);
  static void openSession(bool uploadNow = false);
  static void uploadSession();
  // One event; the members of an object `eventParameters` go as text pairs.
  static void tagEvent(const std::string& eventName, const val::Value& eventParameters = val::Value());
  static void tagScreen(const std::string& eventName);
  // Disposes the context; the next call makes a new one.
  static void dispose();

 private:
  static inline const std::string EXTENSION_ID = "pl.randori.ane.Localytics";
  static std::shared_ptr<rt::ExtensionContext> extensionContext;
  static bool isIOS();
  static bool isAndroid();
  static void initExtension();
  static void onStatus(const rt::StatusEvent& event);
  // Calls a native function; the verbose line follows its Boolean result.
  static void callNative(const std::string& name, const std::vector<val::Value>& args);
};

}  // namespace vostrelka
