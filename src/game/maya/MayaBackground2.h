#pragma once
// The maya near backdrop: a strip of the "maya_elements" atlas pictures.
#include <cmath>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "game/engine/BaseScroller.h"
#include "game/engine/BaseWorld.h"

namespace vostrelka {

class MayaBackground2 : public BaseScroller {
 public:
  static inline const std::vector<std::string> SCREENS_NAMES = {"maya_tree_bg_01", "maya_tree_bg_02", "maya_tree_bg_03"};

  explicit MayaBackground2(BaseWorld& world) : BaseScroller(world) {
    screensNames = SCREENS_NAMES;
    atlasScrolling = Assets::getAtlas("maya_elements");
    screenHeight = 613;
    screenBottom = world.worldFloorY;
    // Fitted to the floor line: the strip reaches from it to the top.
    if (screenBottom > screenHeight) {
      scale = static_cast<double>(screenBottom) / screenHeight;
      screenHeight = static_cast<int>(std::floor(screenHeight * scale + 0.5));
    }
    init();
  }
};

}  // namespace vostrelka
