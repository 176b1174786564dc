#pragma once
// The star sparkle of a newly won star and of a factoid tile: a particle
// emitter of the data file "starParticlePEX" drawing the picture
// "starParticle" of atlas "ui", with the lifespan variance (1.2 s) and
// speed (40) both owners set over the file. Not started, on no juggler.
#include <string_view>

#include "platform/particles/particle_system.h"

namespace vostrelka {

inline constexpr const char* STAR_PARTICLE_CONFIG = "starParticlePEX";
inline constexpr const char* STAR_PARTICLE_TEXTURE = "starParticle";

// Null, with a trace line naming `who`, when the data file is missing or
// is no particle configuration.
particles::ParticleSystemPtr makeStarSparkle(std::string_view who);

}  // namespace vostrelka
