#pragma once
// STAND-IN: the india world, until the world lands.
#include "game/engine/BaseWorld.h"

namespace vostrelka {

class IndiaWorld : public BaseWorld {
 public:
  IndiaWorld(Game* game, std::string challenge) : BaseWorld(game, std::move(challenge), "IndiaWorld") {}
};

}  // namespace vostrelka
