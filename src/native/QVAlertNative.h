#pragma once
// The alert extension's native half ("com.quorve.ane.QVAlertExtension"):
// the function "show" puts up a system alert; its dismissal comes back as the
// status event "com.quorve.ane.QVAlertExtensiont.button_clicked" with the
// button index in decimal.
#include <string>

#include "platform/runtime/native_extensions.h"

namespace rt {
class Runtime;
}

namespace vostrelka::native {

rt::ExtensionSetup QVAlertExtentionInitializer();
void QVAlertExtensionFinalizer();
rt::FunctionTable QVAlertContextInitializer(const std::string& contextType, rt::NativeContext& context);
// (title, message, titles): true once the alert is up; false (nothing shown)
// when no title is left after skipping the ones that are not texts.
val::Value QVAlertShow(rt::NativeContext& context, const std::vector<val::Value>& args);

void registerQVAlert(rt::Runtime& runtime);
// Forgets the current alert, delegate and context (tests).
void resetQVAlert();

}  // namespace vostrelka::native
