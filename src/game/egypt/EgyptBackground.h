#pragma once
// The egypt far backdrop: a strip of the "egypt_scrolling" atlas pictures.
#include <cmath>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "game/engine/BaseScroller.h"
#include "game/engine/BaseWorld.h"

namespace vostrelka {

class EgyptBackground : public BaseScroller {
 public:
  static inline const std::vector<std::string> SCREENS_NAMES = {"egypt_bg_dune", "egypt_bg_dune02"};

  explicit EgyptBackground(BaseWorld& world) : BaseScroller(world) {
    screensNames = SCREENS_NAMES;
    atlasScrolling = Assets::getAtlas("egypt_scrolling");
    screenHeight = 512;
    screenBottom = world.worldFloorY;
    init();
  }
};

}  // namespace vostrelka
