#include "states/scene/EmpiresSelect.h"

#include "core/StageManager.h"
#include "core/StateManager.h"

namespace vostrelka {

EmpiresSelect::EmpiresSelect() : StandInScene("home", 0x2E5E3A) {
  StageManager::backFunction = StageManager::BACK_LEAVE_APP;
  readyNextFrame();
}

void EmpiresSelect::onTap() {
  StateManager::changeState(StateManager::SCENE_EMPIRE_SUMMARY, val::Value::object({{"empire", "egypt"}}));
}

}  // namespace vostrelka
