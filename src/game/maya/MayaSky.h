#pragma once
// The maya sky behind the run: fills the stage, built once, not scrolled.
#include "core/Config.h"
#include "platform/display/quad.h"
#include "platform/display/sprite.h"

namespace vostrelka {

class BaseWorld;

class MayaSky : public disp::Sprite {
 public:
  explicit MayaSky(BaseWorld&) {
    setTouchable(false);
    addChild(disp::Quad::create(Config::stageWidth > 0 ? Config::stageWidth : 1, Config::stageHeight > 0 ? Config::stageHeight : 1, 0xA8E2C8));
  }
};

}  // namespace vostrelka
