#pragma once
// The china far backdrop: a strip of the "china_scrolling" atlas pictures.
#include <cmath>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "game/engine/BaseScroller.h"
#include "game/engine/BaseWorld.h"

namespace vostrelka {

class ChinaBackground : public BaseScroller {
 public:
  static inline const std::vector<std::string> SCREENS_NAMES = {"china_bg_1", "china_bg_2"};

  explicit ChinaBackground(BaseWorld& world) : BaseScroller(world) {
    screensNames = SCREENS_NAMES;
    atlasScrolling = Assets::getAtlas("china_scrolling");
    screenHeight = 512;
    screenBottom = world.worldFloorY;
    init();
  }
};

}  // namespace vostrelka
