#pragma once
// The india world: its armatures, element atlas, effects, sky, backdrops
// (far 0.1, near 0.2 of the level's speed) and sections.
#include <memory>
#include <string>

#include "game/engine/EmpireWorld.h"


namespace vostrelka {

class IndiaWorld final : public EmpireWorld {
 public:
  static const EmpireWorldSpec& spec();
  IndiaWorld(Game* game, std::string challenge) : EmpireWorld(game, std::move(challenge), spec()) {}
};

}  // namespace vostrelka
