#pragma once
// The egypt near backdrop: a strip of the "egypt_scrolling" atlas pictures.
#include <cmath>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "game/engine/BaseScroller.h"
#include "game/engine/BaseWorld.h"

namespace vostrelka {

class EgyptBackground2 : public BaseScroller {
 public:
  static inline const std::vector<std::string> SCREENS_NAMES = {"empty", "city_alone", "pyramids_alone", "sphynx_alone"};

  explicit EgyptBackground2(BaseWorld& world) : BaseScroller(world) {
    screensNames = SCREENS_NAMES;
    atlasScrolling = Assets::getAtlas("egypt_scrolling");
    screenHeight = 512;
    screenBottom = world.worldFloorY;
    init();
  }
};

}  // namespace vostrelka
