#pragma once
// The maya far backdrop: a strip of "maya_scrolling" pictures on the floor line.
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "game/engine/BaseScroller.h"

namespace vostrelka {

class MayaBackground : public BaseScroller {
 public:
  static inline const std::vector<std::string> SCREENS_NAMES = {"maya_bg_02", "maya_bg_03", "maya_bg_04", "maya_bg_05"};

  explicit MayaBackground(BaseWorld& world) : BaseScroller(world) {
    screensNames = SCREENS_NAMES;
    atlasScrolling = Assets::getAtlas("maya_scrolling");
    screenHeight = 512;
    init();
  }
};

}  // namespace vostrelka
