#pragma once
// The three display layers on the scene-graph root, bottom to top: scenes,
// the curtain, menus.
#include <memory>

#include "platform/display/sprite.h"

namespace vostrelka {

class Layers {
 public:
  // Creates the layers and adds them to StageManager::starlingSprite().
  static void init();
  static const disp::SpritePtr& uiBottom() { return _uiBottom; }
  static const disp::SpritePtr& uiCurtains() { return _uiCurtains; }
  static const disp::SpritePtr& uiTop() { return _uiTop; }
  // Removes and disposes the layers (tests, shutdown).
  static void reset();

 private:
  static inline disp::SpritePtr _uiBottom, _uiCurtains, _uiTop;
};

}  // namespace vostrelka
