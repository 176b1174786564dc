#pragma once
// The egypt far backdrop: a strip of "egypt_scrolling" pictures on the floor line.
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "game/engine/BaseScroller.h"

namespace vostrelka {

class EgyptBackground : public BaseScroller {
 public:
  static inline const std::vector<std::string> SCREENS_NAMES = {"egypt_bg_dune", "egypt_bg_dune02"};

  explicit EgyptBackground(BaseWorld& world) : BaseScroller(world) {
    screensNames = SCREENS_NAMES;
    atlasScrolling = Assets::getAtlas("egypt_scrolling");
    screenHeight = 512;
    init();
  }
};

}  // namespace vostrelka
