#pragma once
// The maya effects layer: the empire's debris pictures.
#include "game/engine/BaseEffects.h"

namespace vostrelka {

class MayaEffects : public BaseEffects {
 public:
  explicit MayaEffects(BaseWorld& world) : BaseEffects(world) {
    vaseParticles = {"common/particle_vase_1", "common/particle_vase_2", "common/particle_vase_3", "common/particle_vase_4"};
    hardParticles = {"particles_rock_1", "particles_rock_2", "particles_rock_3", "particles_rock_4"};
    rollingParticles = hardParticles;
    init();
  }
};

}  // namespace vostrelka
