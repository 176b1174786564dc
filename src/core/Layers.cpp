/*
 * Creates the detached sprites that scenes, the curtain and menus are put on, then hangs them on
 * the stage root if there is one; without a root the layers still exist, only unshown.
 */
#include "core/Layers.h"

#include "core/StageManager.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

void Layers::init() {
  auto root = StageManager::starlingSprite();
  if (!root) {
    rt::trace("[Layers] no stage root: the layers are not shown");
  }
  _uiBottom = disp::Sprite::create();
  _uiBottom->setName("uiBottom");
  _uiCurtains = disp::Sprite::create();
  _uiCurtains->setName("uiCurtains");
  _uiTop = disp::Sprite::create();
  _uiTop->setName("uiTop");
  if (root) {
    root->addChild(_uiBottom);
    root->addChild(_uiCurtains);
    root->addChild(_uiTop);
  }
}

void Layers::reset() {
  // Goes through pointers to the static members, so that the members themselves are emptied and
  // not copies of them.
  for (auto* layer : {&_uiBottom, &_uiCurtains, &_uiTop}) {
    if (*layer) (*layer)->removeFromParent(true);
    layer->reset();
  }
}

}  // namespace vostrelka
