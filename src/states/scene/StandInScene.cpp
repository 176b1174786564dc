/*
 * Fills the stage with one colour, captions it with the title and turns a lifted finger into
 * onTap(); a derived scene has to call readyNextFrame() itself.
 */
#include "states/scene/StandInScene.h"

#include "core/Config.h"
#include "core/Delay.h"
#include "core/StateManager.h"
#include "platform/display/quad.h"
#include "platform/display/touch.h"
#include "ui/StandInText.h"

namespace vostrelka {

StandInScene::StandInScene(const std::string& title, std::uint32_t color) {
  setName(title);
  // A stage size not above zero falls back to 1024 by 768.
  double w = Config::stageWidth > 0 ? Config::stageWidth : 1024;
  double h = Config::stageHeight > 0 ? Config::stageHeight : 768;
  addChild(disp::Quad::create(w, h, color));
  auto caption = StandInText::create(title, w * 0.6, 90);
  caption->setPosition(w * 0.2, h / 2 - 45);
  addChild(caption);
  addEventListener(disp::events::TOUCH, [this](disp::Event& e) {
    auto* t = e.asTouchEvent();
    if (t && t->getTouch(this, disp::touch_phase::ENDED)) onTap();
  });
}

StandInScene::~StandInScene() = default;

void StandInScene::dispose() {
  disposed_ = true;
  disp::Sprite::dispose();
}

void StandInScene::readyNextFrame() {
  // The closure holds no scene pointer, so it stays valid if the scene goes first.
  Delay::callNextFrame([] { StateManager::sceneIsReady(); });
}

}  // namespace vostrelka
