#include "core/GameProcess.h"

#include <string>

#include "core/StateManager.h"
#include "native/NativeExtensions.h"
#include "platform/runtime/app_ending.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

namespace {
// The device's native extension halves (none on a desktop) must be there
// before the root's start-up asks for their contexts.
rt::Runtime& withDeviceExtensions(rt::Runtime& runtime) {
  native::registerDeviceExtensions(runtime);
  return runtime;
}

void tapCorner(rt::Runtime& runtime, const char* type) {
  rt::NativeEvent e;
  e.type = type;
  e.x = 10;
  e.y = 10;
  runtime.dispatchEvent(e);
}
}  // namespace

GameProcess::GameProcess(rt::Runtime& runtime)
    : runtime_(runtime),
      framework_(withDeviceExtensions(runtime), runtime.screenWidth(), runtime.screenHeight()),
      root_(std::make_shared<Vostrelka_iOS>(runtime, framework_)) {
  framework_.nativeStage()->addChild(root_);
}

GameProcess::~GameProcess() {
  // A tool's own loop ends here without the runtime's: its observers hear
  // of the end all the same, while the game is still whole.
  runtime_.appEnding().notify("the game's process ends");
  rt::tracef("[Vostrelka] exit in state ",
             StateManager::stateName().empty() ? std::string("(none)") : StateManager::stateName());
  Vostrelka::shutdown();
  root_->removeFromParent(true);
}

int GameProcess::stepPastSplash(int maxFrames) {
  int f = 0;
  for (; f < maxFrames && StateManager::stateName().empty(); ++f) {
    if (f % 30 == 10) {
      tapCorner(runtime_, "touchBegin");
      runtime_.step(FRAME);
      tapCorner(runtime_, "touchEnd");
    }
    runtime_.step(FRAME);
  }
  for (; f < maxFrames && StateManager::isChanging(); ++f) runtime_.step(FRAME);
  return f;
}

}  // namespace vostrelka
