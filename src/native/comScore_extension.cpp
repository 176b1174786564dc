#include "native/comScore_extension.h"

#include "native/QVAnalytics.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace vostrelka::native {

rt::ExtensionSetup comScoreExtensionInitializer() { return {comScoreContextInitializer, {}}; }

void comScoreExtensionFinalizer() {}

rt::FunctionTable comScoreContextInitializer(const std::string&, rt::NativeContext&) {
  return {{"configureAndStart", configureAndStart}};
}

val::Value configureAndStart(rt::NativeContext&, const std::vector<val::Value>& args) {
  auto clientId = args.size() > 0 ? rt::fre::getObjectAsUTF8(args[0]) : std::nullopt;
  auto secret = args.size() > 1 ? rt::fre::getObjectAsUTF8(args[1]) : std::nullopt;
  if (!clientId || !secret) {
    rt::trace("[comScore] configureAndStart needs two texts: nothing started");
    return val::Value();
  }
  QVAnalytics::setupWithClientId(*clientId, *secret);
  return val::Value();
}

void registerComScore(rt::Runtime& runtime) {
  runtime.extensions().registerExtension("com.quorve.ane.comScore",
                                         {comScoreExtensionInitializer, comScoreExtensionFinalizer});
}

}  // namespace vostrelka::native
