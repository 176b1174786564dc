#pragma once
// The emitter settings of a particle-designer configuration (the XML the
// designer tool saves, root <particleEmitterConfig>), as the particle system
// uses them. README.md lists the elements read and what each one does.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace particles {

struct Color {
  double r = 1, g = 1, b = 1, a = 1;
};

struct ParticleConfig {
  enum class EmitterType { Gravity = 0, Radial = 1 };

  EmitterType emitterType = EmitterType::Gravity;
  int maxParticles = 100;
  double duration = -1;  // seconds of emission from start(); <= 0: until stopped

  // Emitter and motion (gravity emitter).
  double sourceVarianceX = 0, sourceVarianceY = 0;
  double lifespan = 1, lifespanVariance = 0;  // seconds
  double angle = 0, angleVariance = 0;        // degrees, 0 = right, 90 = down
  double speed = 0, speedVariance = 0;        // points per second
  double gravityX = 0, gravityY = 0;
  double radialAcceleration = 0, radialAccelerationVariance = 0;
  double tangentialAcceleration = 0, tangentialAccelerationVariance = 0;

  // Radial emitter.
  double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
  double rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees

  // Look.
  double startSize = 10, startSizeVariance = 0, endSize = 10, endSizeVariance = 0;  // points
  double startRotation = 0, startRotationVariance = 0, endRotation = 0, endRotationVariance = 0;  // degrees
  Color startColor, startColorVariance{0, 0, 0, 0}, endColor, endColorVariance{0, 0, 0, 0};
  std::string blendMode = "normal";  // display blend mode from the two blend factors

  // Parses the configuration. Elements absent from the file keep the
  // defaults above; a value that is not a number counts as absent. Nothing
  // (with the reason in `error`) when the text is not XML or has no
  // <particleEmitterConfig> root.
  static std::optional<ParticleConfig> parse(std::string_view xml, std::string* error = nullptr);
  static std::optional<ParticleConfig> parse(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
};

}  // namespace particles
