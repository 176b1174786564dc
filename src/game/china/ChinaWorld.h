#pragma once
// The china world: its armatures, element atlas, effects, sky, backdrops
// (far 0.2, near 0.8 of the level's speed) and sections.
#include <memory>
#include <string>

#include "game/engine/EmpireWorld.h"
#include "game/china/ChinaBackgroundCity.h"

namespace vostrelka {

class ChinaWorld final : public EmpireWorld {
 public:
  static const EmpireWorldSpec& spec();
  ChinaWorld(Game* game, std::string challenge) : EmpireWorld(game, std::move(challenge), spec()) {}
  // The near backdrop, the city.
  std::shared_ptr<ChinaBackgroundCity> layerBackgroundCity() const {
    return std::static_pointer_cast<ChinaBackgroundCity>(layerBackground2);
  }
};

}  // namespace vostrelka
