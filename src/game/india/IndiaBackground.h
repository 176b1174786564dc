#pragma once
// The india far backdrop: a strip of the "india_scrolling" atlas pictures.
#include <cmath>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "game/engine/BaseScroller.h"
#include "game/engine/BaseWorld.h"

namespace vostrelka {

class IndiaBackground : public BaseScroller {
 public:
  static inline const std::vector<std::string> SCREENS_NAMES = {"bg_city", "bg_hills"};

  explicit IndiaBackground(BaseWorld& world) : BaseScroller(world) {
    screensNames = SCREENS_NAMES;
    atlasScrolling = Assets::getAtlas("india_scrolling");
    screenHeight = 512;
    screenBottom = world.worldFloorY;
    init();
  }
};

}  // namespace vostrelka
