#pragma once
// The china near backdrop: a strip of the "china_scrolling" atlas pictures.
#include <cmath>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "game/engine/BaseScroller.h"
#include "game/engine/BaseWorld.h"

namespace vostrelka {

class ChinaBackgroundCity : public BaseScroller {
 public:
  static inline const std::vector<std::string> SCREENS_NAMES = {"china_bg_empty", "china_bg_wall", "china_bg_city"};

  explicit ChinaBackgroundCity(BaseWorld& world) : BaseScroller(world) {
    screensNames = SCREENS_NAMES;
    atlasScrolling = Assets::getAtlas("china_scrolling");
    screenHeight = 512;
    screenBottom = world.worldFloorY;
    init(1);
  }
};

}  // namespace vostrelka
