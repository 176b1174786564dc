#include "core/GameProcess.h"

#include <string>

#include "core/StateManager.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

GameProcess::GameProcess(rt::Runtime& runtime)
    : framework_(runtime, runtime.screenWidth(), runtime.screenHeight()),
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
