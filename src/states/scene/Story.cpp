#include "states/scene/Story.h"

#include "core/StageManager.h"
#include "core/StateManager.h"

namespace vostrelka {

Story::Story() : StandInScene("story", 0x1F3A5F) {
  StageManager::backFunction = StageManager::BACK_LEAVE_APP;
  readyNextFrame();
}

void Story::onTap() { StateManager::changeState(StateManager::SCENE_HOME); }

}  // namespace vostrelka
