#pragma once
// The maya world: its armatures, element atlas, effects, sky, backdrops
// (far 0.2, near 0.5 of the level's speed) and sections.
#include <memory>
#include <string>

#include "game/engine/EmpireWorld.h"


namespace vostrelka {

class MayaWorld final : public EmpireWorld {
 public:
  static const EmpireWorldSpec& spec();
  MayaWorld(Game* game, std::string challenge) : EmpireWorld(game, std::move(challenge), spec()) {}
};

}  // namespace vostrelka
