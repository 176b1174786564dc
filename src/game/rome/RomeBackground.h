#pragma once
// The rome far backdrop: a strip of the "rome_scrolling" atlas pictures.
#include <cmath>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "game/engine/BaseScroller.h"
#include "game/engine/BaseWorld.h"

namespace vostrelka {

class RomeBackground : public BaseScroller {
 public:
  static inline const std::vector<std::string> SCREENS_NAMES = {"rome_bg_hills_01", "rome_bg_hills_02", "rome_bg_hills_03", "rome_bg_aqueduct"};

  explicit RomeBackground(BaseWorld& world) : BaseScroller(world) {
    screensNames = SCREENS_NAMES;
    atlasScrolling = Assets::getAtlas("rome_scrolling");
    screenHeight = 512;
    screenBottom = world.worldFloorY;
    init();
  }
};

}  // namespace vostrelka
