// Fuzzes the particle-designer configuration reader ("starParticlePEX"):
// any file must parse or fail cleanly, and what parses must drive a particle
// system for a few frames without undefined behaviour and with no more
// particles alive than the configuration allows.
#include <string>

#include "fuzz_support.h"
#include "platform/particles/particle_config.h"
#include "platform/particles/particle_system.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vkfuzz::quietTraces();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto config = particles::ParticleConfig::parse(std::span<const std::uint8_t>(data, size), &error);
  if (!config) {
    if (error.empty()) vkfuzz::fail("a refused configuration without a reason");
    return 0;
  }
  if (config->maxParticles < 0) vkfuzz::fail("a negative particle count");
  // No texture: the particles move but draw nothing, as when the picture is
  // missing.
  auto system = particles::ParticleSystem::create(*config, nullptr);
  system->start(0.5);
  for (int frame = 0; frame < 12; ++frame) {
    system->advanceTime(1.0 / 15);
    if (system->numParticles() > config->maxParticles) vkfuzz::fail("more particles than the configuration allows");
  }
  system->stop(true);
  if (system->numParticles() != 0) vkfuzz::fail("particles left after a clearing stop");
  return 0;
}
