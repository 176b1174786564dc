#pragma once
// STAND-IN: the rome world, until the world lands.
#include "game/engine/BaseWorld.h"

namespace vostrelka {

class RomeWorld : public BaseWorld {
 public:
  RomeWorld(Game* game, std::string challenge) : BaseWorld(game, std::move(challenge), "RomeWorld") {}
};

}  // namespace vostrelka
