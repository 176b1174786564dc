#pragma once
// The egypt level sections (data asset "egypt-sections").
#include <string>

#include "game/engine/BaseSections.h"

namespace vostrelka {

class EgyptSections : public BaseSections {
 public:
  const int GROUND_TILE_WIDTH = 361;
  const int PITFALL_TILE_WIDTH = 210;

  explicit EgyptSections(BaseWorld& world) : BaseSections(world) {
    sectionsDataAsset = "egypt-sections";
    groundTileWidth = GROUND_TILE_WIDTH;
    pitfallTileWidth = PITFALL_TILE_WIDTH;
    init();
  }

  std::string sectionsDataAsset;
};

}  // namespace vostrelka
