#pragma once
// The india near backdrop: a strip of the "india_scrolling" atlas pictures.
#include <cmath>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "game/engine/BaseScroller.h"
#include "game/engine/BaseWorld.h"

namespace vostrelka {

class IndiaBackground2 : public BaseScroller {
 public:
  static inline const std::vector<std::string> SCREENS_NAMES = {"bg2_empty", "bg2_redfort", "bg2_taj_mahal"};

  explicit IndiaBackground2(BaseWorld& world) : BaseScroller(world) {
    screensNames = SCREENS_NAMES;
    atlasScrolling = Assets::getAtlas("india_scrolling");
    screenHeight = 640;
    screenBottom = world.worldFloorY;
    init();
  }
};

}  // namespace vostrelka
