#include "states/scene/End.h"

#include "core/StateManager.h"

namespace vostrelka {

End::End() : StandInScene("end", 0x3A2E5E) { readyNextFrame(); }

void End::onTap() { StateManager::changeState(StateManager::SCENE_HOME); }

}  // namespace vostrelka
