#pragma once
// The analytics extension's native half ("pl.randori.ane.Localytics"): the
// named native functions over the analytics session, and on iOS the
// session following the application's life cycle by itself.
#include <string>

#include "platform/runtime/native_extensions.h"

namespace rt {
class Runtime;
}

namespace vostrelka::native {

// The entry points, by the names the host knows them under.
rt::ExtensionSetup RIANELocalyticsExtensionInitializer();
void RIANELocalyticsExtensionFinalizer();
// iOS: startSession, tagEvent, tagScreen; Android adds closeSession,
// openSession and uploadSession.
rt::FunctionTable RI_ANELocalyticsContextInitializer(const std::string& contextType, rt::NativeContext& context);
void RI_ANELocalyticsContextFinalizer(rt::NativeContext& context);

// The life-cycle observers of the iOS half.
class ANE_Localytics {
 public:
  // At program load on iOS: background and foreground ("deactivate" and
  // "activate" of the runtime) close / resume the session and upload, and
  // the application's end (the runtime's ending notice) closes and uploads.
  static void load(rt::Runtime& runtime);
  // Whether the observers are still registered.
  static bool observing();
  // The notification handlers.
  static void applicationWillEnterForeground();
  static void applicationDidEnterBackground();
  static void applicationWillTerminate();
  // "RI_ANE_dispose": removes the observers for good.
  static void willFinalize();
};

// Registers the native half on `runtime`'s host, for its device.
void registerLocalytics(rt::Runtime& runtime);

}  // namespace vostrelka::native
