#pragma once
// A particle emitter drawn as textured quads: one texture, each particle
// with its own position, size, turn, colour and alpha, moving as a
// particle-designer configuration describes (ParticleConfig). It is both a
// display object (add it where the particles should appear; they live in
// its local space, the emitter at emitterX/emitterY) and an animatable: it
// moves only while a juggler advances it.
//
// start(seconds) emits maxParticles / lifespan particles a second (never
// more than maxParticles alive at once) for that long, or until stop();
// stop() ends the emission and lets the living particles run out; clear()
// removes them at once. When a timed emission has ended and the last
// particle has gone, the system dispatches "complete" once.
//
// The particles' random draws come from the system's own generator, seeded
// with a fixed value (setSeed), so a run on a manual clock repeats exactly.
// The system has no size for layout and is not touchable: its bounds are
// the point of its origin.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "platform/anim/animatable.h"
#include "platform/display/display_object.h"
#include "platform/display/texture.h"
#include "platform/particles/particle_config.h"

namespace particles {

class ParticleSystem : public disp::DisplayObject, public anim::IAnimatable {
 public:
  static constexpr double FOREVER = std::numeric_limits<double>::infinity();
  inline static const std::string COMPLETE = "complete";

  // A null texture draws nothing (trace line) but the particles still move.
  ParticleSystem(const ParticleConfig& config, disp::TexturePtr texture);
  static std::shared_ptr<ParticleSystem> create(const ParticleConfig& config, disp::TexturePtr texture) {
    return std::make_shared<ParticleSystem>(config, std::move(texture));
  }

  // Emits for `seconds` (FOREVER or <= 0: until stop()). Without an
  // argument: the configuration's duration.
  void start();
  void start(double seconds);
  // Ends the emission; with `clearParticles` the living ones go too.
  void stop(bool clearParticles = false);
  void clear();
  bool isEmitting() const { return emissionTime_ > 0; }

  // ---- emitter settings (the configuration's, changeable at any time)
  double emitterX = 0, emitterY = 0;
  double lifespan() const { return config_.lifespan; }
  // Also sets the emission rate (maxParticles / lifespan).
  void setLifespan(double seconds);
  double lifespanVariance() const { return config_.lifespanVariance; }
  void setLifespanVariance(double seconds) { config_.lifespanVariance = seconds; }
  double speed() const { return config_.speed; }
  void setSpeed(double pointsPerSecond) { config_.speed = pointsPerSecond; }
  double speedVariance() const { return config_.speedVariance; }
  void setSpeedVariance(double v) { config_.speedVariance = v; }
  int maxParticles() const { return config_.maxParticles; }
  void setMaxParticles(int n);
  // Particles a second while emitting.
  double emissionRate() const { return emissionRate_; }
  void setEmissionRate(double perSecond) { emissionRate_ = perSecond > 0 ? perSecond : 0; }
  const ParticleConfig& config() const { return config_; }
  void setSeed(std::uint32_t seed) { random_.seed(seed); }

  // ---- living particles (read access for owners and tests)
  struct Particle {
    double x = 0, y = 0, startX = 0, startY = 0;
    double velocityX = 0, velocityY = 0;
    double radialAcceleration = 0, tangentialAcceleration = 0;
    double emitRadius = 0, emitRadiusDelta = 0, emitRotation = 0, emitRotationDelta = 0;
    double rotation = 0, rotationDelta = 0;
    double scale = 1, scaleDelta = 0;
    Color color, colorDelta{0, 0, 0, 0};
    double currentTime = 0, totalTime = 0;
  };
  int numParticles() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // ---- animatable and display object
  void advanceTime(double seconds) override;
  disp::Rectangle getBounds(const disp::DisplayObject* targetSpace) const override;
  disp::DisplayObject* hitTest(const disp::Point&, bool) override { return nullptr; }
  void render(disp::RenderSupport& support, double parentAlpha) override;

 private:
  double rnd();  // uniform in [-1, 1]
  void spawn();
  void advanceParticle(Particle& p, double seconds);
  void updateEmissionRate();

  ParticleConfig config_;
  disp::TexturePtr texture_;
  std::vector<Particle> particles_;
  double emissionRate_ = 0;
  double emissionTime_ = 0;  // seconds left to emit (FOREVER: until stopped)
  double frameTime_ = 0;     // emission time not yet turned into particles
  bool completeDue_ = false;
  std::mt19937 random_{0x5EED};
};

using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

}  // namespace particles
