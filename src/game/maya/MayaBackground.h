#pragma once
// The maya far backdrop: a strip of the "maya_scrolling" atlas pictures.
#include <cmath>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "game/engine/BaseScroller.h"
#include "game/engine/BaseWorld.h"

namespace vostrelka {

class MayaBackground : public BaseScroller {
 public:
  static inline const std::vector<std::string> SCREENS_NAMES = {"maya_bg_02", "maya_bg_03", "maya_bg_04", "maya_bg_05"};

  explicit MayaBackground(BaseWorld& world) : BaseScroller(world) {
    screensNames = SCREENS_NAMES;
    atlasScrolling = Assets::getAtlas("maya_scrolling");
    screenHeight = 512;
    screenBottom = world.worldFloorY;
    init();
  }
};

}  // namespace vostrelka
