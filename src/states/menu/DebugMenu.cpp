#include "states/menu/DebugMenu.h"

#include "core/Config.h"
#include "core/StageManager.h"
#include "core/StateManager.h"
#include "platform/display/quad.h"
#include "platform/display/touch.h"
#include "ui/StandInText.h"

namespace vostrelka {

DebugMenu::DebugMenu() {
  setName("debug");
  double w = Config::stageWidth > 0 ? Config::stageWidth : 1024;
  double h = Config::stageHeight > 0 ? Config::stageHeight : 768;
  addChild(disp::Quad::create(w, h, 0x202020));
  auto caption = StandInText::create("debug", w * 0.4, 70);
  caption->setPosition(w * 0.3, h * 0.1);
  addChild(caption);
  addEventListener(disp::events::TOUCH, [this](disp::Event& e) {
    auto* t = e.asTouchEvent();
    if (t && t->getTouch(this, disp::touch_phase::ENDED)) onClose();
  });
  StageManager::backFunctionModal = [] {
    if (auto menu = std::dynamic_pointer_cast<DebugMenu>(StateManager::currentState())) menu->onClose();
  };
}

void DebugMenu::onClose() {
  if (closing()) return;
  StageManager::backFunctionModal = {};
  StateManager::changeState(StateManager::currentSceneName(), StateManager::sceneVars(), true);
}

}  // namespace vostrelka
