#pragma once
// The china level sections (data asset "china-sections").
#include <string>

#include "game/engine/BaseSections.h"

namespace vostrelka {

class ChinaSections : public BaseSections {
 public:
  const int GROUND_TILE_WIDTH = 361;
  const int PITFALL_TILE_WIDTH = 210;

  explicit ChinaSections(BaseWorld& world) : BaseSections(world) {
    sectionsDataAsset = "china-sections";
    groundTileWidth = GROUND_TILE_WIDTH;
    pitfallTileWidth = PITFALL_TILE_WIDTH;
    init();
  }

  std::string sectionsDataAsset;
};

}  // namespace vostrelka
