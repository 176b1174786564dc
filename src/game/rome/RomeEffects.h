/*
 * Gives the base effects layer its debris pictures, with separate sets for vases, hard objects and
 * rolling ones, then starts it.
 */
#pragma once
// The rome effects layer: the empire's debris pictures.
#include "game/engine/BaseEffects.h"

namespace vostrelka {

class RomeEffects : public BaseEffects {
 public:
  explicit RomeEffects(BaseWorld& world) : BaseEffects(world) {
    vaseParticles = {"common/particle_vase_1", "common/particle_vase_2", "common/particle_vase_3", "common/particle_vase_4"};
    hardParticles = {"particles_wood_1", "particles_wood_2", "particles_wood_3", "particles_wood_4"};
    rollingParticles = {"particles_wheel_1", "particles_wheel_2", "particles_wheel_3", "particles_wheel_4"};
    // Comes last because the picture lists must be filled before the layer is set up.
    init();
  }
};

}  // namespace vostrelka
