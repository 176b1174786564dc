#pragma once
// The china near backdrop: a strip of the "china_scrolling" atlas pictures.
// It chooses where the city stands along the level (cityStartWorld to
// cityEndWorld, level x), which China's ground wall leaves open.
#include <cmath>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "game/engine/BaseScroller.h"
#include "game/engine/BaseWorld.h"
#include "game/engine/SectionRecord.h"
#include "core/Config.h"
#include "states/scene/Game.h"
#include "utils/RandomNumber.h"

namespace vostrelka {

class ChinaBackgroundCity : public BaseScroller {
 public:
  static inline const std::vector<std::string> SCREENS_NAMES = {"china_bg_empty", "china_bg_wall", "china_bg_city"};

  explicit ChinaBackgroundCity(BaseWorld& world) : BaseScroller(world) {
    screensNames = SCREENS_NAMES;
    atlasScrolling = Assets::getAtlas("china_scrolling");
    screenHeight = 512;
    screenBottom = world.worldFloorY;
    // The city: 9970 px of backdrop, at a multiple of a backdrop screen
    // (2046) within the first 80 % of the run; the backdrop moves at 0.8 of
    // the level's speed.
    const double length = world.game ? world.game->challengeLength : 0;
    const double r = RandomNumber::r.extractNumber();
    cityStart = std::floor(r * (0.8 * length - 7000) / 2046) * 2046;
    cityStartWorld = truncInt((cityStart - Config::stageWidth / 2.0) / 0.8);
    cityEndWorld = truncInt((cityStart + 9970 - Config::stageWidth / 2.0) / 0.8);
    init(1);
  }

  double cityStart = 0;
  std::int32_t cityStartWorld = 0, cityEndWorld = 0;
};

}  // namespace vostrelka
