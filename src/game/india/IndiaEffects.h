/*
 * Fills the base effects layer's three lists of debris pictures, four names each, then starts the
 * layer.
 */
#pragma once
// The india effects layer: the empire's debris pictures.
#include "game/engine/BaseEffects.h"

namespace vostrelka {

class IndiaEffects : public BaseEffects {
 public:
  explicit IndiaEffects(BaseWorld& world) : BaseEffects(world) {
    vaseParticles = {"common/particle_vase_1", "common/particle_vase_2", "common/particle_vase_3", "common/particle_vase_4"};
    hardParticles = {"particles_rock_1", "particles_rock_2", "particles_rock_3", "particles_rock_4"};
    rollingParticles = {"particles_rolling_1", "particles_rolling_2", "particles_rolling_3", "particles_rolling_4"};
    // The lists are assigned first, so that init() already finds this empire's pictures in them.
    init();
  }
};

}  // namespace vostrelka
