#include "core/GameProcess.h"

#include <string>

#include "core/StateManager.h"
#include "native/NativeExtensions.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

namespace {
// The device's native extension halves (none on a desktop) must be there
// before the root's start-up asks for their contexts.
rt::Runtime& withDeviceExtensions(rt::Runtime& runtime) {
  native::registerDeviceExtensions(runtime);
  return runtime;
}
}  // namespace

GameProcess::GameProcess(rt::Runtime& runtime)
    : framework_(withDeviceExtensions(runtime), runtime.screenWidth(), runtime.screenHeight()),
      root_(std::make_shared<Vostrelka_iOS>(runtime, framework_)) {
  framework_.nativeStage()->addChild(root_);
}

GameProcess::~GameProcess() {
  rt::tracef("[Vostrelka] exit in state ",
             StateManager::stateName().empty() ? std::string("(none)") : StateManager::stateName());
  Vostrelka::shutdown();
  root_->removeFromParent(true);
}

}  // namespace vostrelka
