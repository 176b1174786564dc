#include "states/scene/EmpireSummary.h"

#include "core/StateManager.h"

namespace vostrelka {

EmpireSummary::EmpireSummary()
    : StandInScene("empireSummary " + StateManager::sceneVars().getString("empire"), 0x6B4E2E),
      empire_(StateManager::sceneVars().getString("empire")) {
  readyNextFrame();
}

void EmpireSummary::onTap() {
  StateManager::changeState(StateManager::SCENE_GAME,
                            val::Value::object({{"empire", empire_}, {"challenge", "champion"}, {"star", 1}}));
}

}  // namespace vostrelka
