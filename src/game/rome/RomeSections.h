#pragma once
// The rome level sections (data asset "rome-sections").
#include <string>

#include "game/engine/BaseSections.h"

namespace vostrelka {

class RomeSections : public BaseSections {
 public:
  const int GROUND_TILE_WIDTH = 361;
  const int PITFALL_TILE_WIDTH = 210;

  explicit RomeSections(BaseWorld& world) : BaseSections(world) {
    sectionsDataAsset = "rome-sections";
    groundTileWidth = GROUND_TILE_WIDTH;
    pitfallTileWidth = PITFALL_TILE_WIDTH;
    init();
  }

  std::string sectionsDataAsset;
};

}  // namespace vostrelka
