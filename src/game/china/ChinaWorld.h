#pragma once
// STAND-IN: the china world, until the world lands.
#include "game/engine/BaseWorld.h"

namespace vostrelka {

class ChinaWorld : public BaseWorld {
 public:
  ChinaWorld(Game* game, std::string challenge) : BaseWorld(game, std::move(challenge), "ChinaWorld") {}
};

}  // namespace vostrelka
