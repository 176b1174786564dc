#pragma once
// The maya near backdrop: a strip of jungle trees from the "maya_elements"
// atlas, fitted to the floor line so that it reaches the top of the stage.
#include <cmath>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "game/engine/BaseScroller.h"

namespace vostrelka {

class MayaBackground2 : public BaseScroller {
 public:
  static inline const std::vector<std::string> SCREENS_NAMES = {"maya_tree_bg_01", "maya_tree_bg_02", "maya_tree_bg_03"};

  explicit MayaBackground2(BaseWorld& world) : BaseScroller(world) {
    screensNames = SCREENS_NAMES;
    atlasScrolling = Assets::getAtlas("maya_elements");
    screenHeight = 613;
    // On a stage taller than the pictures they are scaled up to fill it from
    // the floor line to the top (the height rounded, halves up).
    if (screenBottom > screenHeight) {
      scale = static_cast<double>(screenBottom) / screenHeight;
      screenHeight = static_cast<int>(std::floor(screenHeight * scale + 0.5));
    }
    init();
  }
};

}  // namespace vostrelka
