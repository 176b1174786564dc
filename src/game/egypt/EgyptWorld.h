#pragma once
// STAND-IN: the egypt world, until the world lands.
#include "game/engine/BaseWorld.h"

namespace vostrelka {

class EgyptWorld : public BaseWorld {
 public:
  EgyptWorld(Game* game, std::string challenge) : BaseWorld(game, std::move(challenge), "EgyptWorld") {}
};

}  // namespace vostrelka
