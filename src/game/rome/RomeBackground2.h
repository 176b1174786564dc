#pragma once
// The rome near backdrop: a strip of the "rome_elements" atlas pictures.
#include <cmath>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "game/engine/BaseScroller.h"
#include "game/engine/BaseWorld.h"

namespace vostrelka {

class RomeBackground2 : public BaseScroller {
 public:
  static inline const std::vector<std::string> SCREENS_NAMES = {"rome_bg_city", "rome_bg_coliseum", "rome_bg_empty"};

  explicit RomeBackground2(BaseWorld& world) : BaseScroller(world) {
    screensNames = SCREENS_NAMES;
    atlasScrolling = Assets::getAtlas("rome_elements");
    screenHeight = 512;
    screenBottom = world.worldFloorY;
    init();
  }
};

}  // namespace vostrelka
