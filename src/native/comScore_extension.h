#pragma once
// The audience-measurement extension's native half ("com.quorve.ane.comScore"):
// one function, configureAndStart(client id, publisher secret).
#include <string>

#include "platform/runtime/native_extensions.h"

namespace rt {
class Runtime;
}

namespace vostrelka::native {

rt::ExtensionSetup comScoreExtensionInitializer();
void comScoreExtensionFinalizer();
rt::FunctionTable comScoreContextInitializer(const std::string& contextType, rt::NativeContext& context);
// Both arguments must be texts; otherwise nothing reaches the SDK.
val::Value configureAndStart(rt::NativeContext& context, const std::vector<val::Value>& args);

void registerComScore(rt::Runtime& runtime);

}  // namespace vostrelka::native
