/*
 * Reads and parses the emitter's data, then builds the emitter with its atlas picture; either data
 * failure is traced and ends in null.
 */
#include "ui/StarSparkle.h"

#include "assets/Assets.h"
#include "platform/runtime/trace.h"
#include "ui/AtlasTexture.h"

namespace vostrelka {

particles::ParticleSystemPtr makeStarSparkle(std::string_view who) {
  auto bytes = Assets::getBinary(STAR_PARTICLE_CONFIG);
  if (!bytes) {
    rt::tracef("[", who, "] no data file \"", STAR_PARTICLE_CONFIG, "\": no sparkle");
    return nullptr;
  }
  std::string error;
  auto config = particles::ParticleConfig::parse(std::span<const std::uint8_t>(*bytes), &error);
  if (!config) {
    rt::tracef("[", who, "] \"", STAR_PARTICLE_CONFIG, "\" is no particle configuration (", error, "): no sparkle");
    return nullptr;
  }
  auto sparkle = particles::ParticleSystem::create(*config, atlasTexture("ui", STAR_PARTICLE_TEXTURE, who));
  // These two replace whatever the data file says, so changing them there has no effect on this
  // sparkle.
  sparkle->setLifespanVariance(1.2);
  sparkle->setSpeed(40);
  return sparkle;
}

}  // namespace vostrelka
