#pragma once
// STAND-IN: the maya world, until the world lands.
#include "game/engine/BaseWorld.h"

namespace vostrelka {

class MayaWorld : public BaseWorld {
 public:
  MayaWorld(Game* game, std::string challenge) : BaseWorld(game, std::move(challenge), "MayaWorld") {}
};

}  // namespace vostrelka
