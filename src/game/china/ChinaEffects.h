#pragma once
// The china effects layer: the empire's debris pictures.
#include "game/engine/BaseEffects.h"

namespace vostrelka {

class ChinaEffects : public BaseEffects {
 public:
  explicit ChinaEffects(BaseWorld& world) : BaseEffects(world) {
    vaseParticles = {"common/particle_vase_1", "common/particle_vase_2", "common/particle_vase_3", "common/particle_vase_4"};
    hardParticles = {"particles_wood_1", "particles_wood_2", "particles_wood_3", "particles_wood_4"};
    rollingParticles = hardParticles;
    init();
  }
};

}  // namespace vostrelka
