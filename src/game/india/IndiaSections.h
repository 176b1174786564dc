#pragma once
// The india level sections (data asset "india-sections").
#include <string>

#include "game/engine/BaseSections.h"

namespace vostrelka {

class IndiaSections : public BaseSections {
 public:
  const int GROUND_TILE_WIDTH = 361;
  const int PITFALL_TILE_WIDTH = 210;

  explicit IndiaSections(BaseWorld& world) : BaseSections(world) {
    sectionsDataAsset = "india-sections";
    groundTileWidth = GROUND_TILE_WIDTH;
    pitfallTileWidth = PITFALL_TILE_WIDTH;
    init();
  }

  std::string sectionsDataAsset;
};

}  // namespace vostrelka
