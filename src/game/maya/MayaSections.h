#pragma once
// The maya level sections (data asset "maya-sections").
#include <string>

#include "game/engine/BaseSections.h"

namespace vostrelka {

class MayaSections : public BaseSections {
 public:
  const int GROUND_TILE_WIDTH = 361;
  const int PITFALL_TILE_WIDTH = 210;

  explicit MayaSections(BaseWorld& world) : BaseSections(world) {
    sectionsDataAsset = "maya-sections";
    groundTileWidth = GROUND_TILE_WIDTH;
    pitfallTileWidth = PITFALL_TILE_WIDTH;
    init();
  }

  std::string sectionsDataAsset;
};

}  // namespace vostrelka
