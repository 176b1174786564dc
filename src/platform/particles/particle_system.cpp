/*
 * Simulates particles in a vector and draws each as a rotated, tinted quad. advanceTime() drives
 * everything: it moves the living particles, removes the finished ones, spawns new ones from the
 * time saved in frameTime_ and finally reports completion. spawn() draws all random values once
 * and stores rates of change per second, so advanceParticle() needs no randomness. start() and
 * stop() only set the timers that the next advanceTime() reads.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>

#include "platform/display/event.h"
#include "platform/display/render_support.h"
#include "platform/runtime/trace.h"

namespace particles {

namespace {

constexpr double kPi = 3.14159265358979323846;
double radians(double degrees) { return degrees * kPi / 180.0; }
double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Packs the channels as 0xRRGGBB. They are clamped first because variance can push a colour
// outside 0..1; (1, 0.5, 0) becomes 0xFF8000.
std::uint32_t rgb(const Color& c) {
  auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(clamp01(v) * 255)); };
  return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

}  // namespace

ParticleSystem::ParticleSystem(const ParticleConfig& config, disp::TexturePtr texture)
    : config_(config), texture_(std::move(texture)) {
  if (!texture_) rt::trace("[particles] ParticleSystem: no texture");
  // updateEmissionRate() divides by the lifespan, so it must be above zero before that call.
  config_.lifespan = std::max(0.01, config_.lifespan);
  setBlendMode(config_.blendMode);
  setTouchable(false);
  updateEmissionRate();
  particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
}

// 100 particles with a lifespan of 2 seconds give 50 a second. This replaces a rate set through
// setEmissionRate().
void ParticleSystem::updateEmissionRate() { emissionRate_ = config_.maxParticles / config_.lifespan; }

void ParticleSystem::setLifespan(double seconds) {
  config_.lifespan = std::max(0.01, std::isfinite(seconds) ? seconds : 0.01);
  updateEmissionRate();
}

void ParticleSystem::setMaxParticles(int n) {
  config_.maxParticles = std::clamp(n, 0, 10000);
  // Cuts from the back of the vector, which is not sorted by age because advanceTime() fills gaps
  // with the last particle.
  if (numParticles() > config_.maxParticles) particles_.resize(static_cast<std::size_t>(config_.maxParticles));
  updateEmissionRate();
}

void ParticleSystem::start() { start(config_.duration); }

void ParticleSystem::start(double seconds) {
  emissionTime_ = (seconds <= 0 || !std::isfinite(seconds)) ? FOREVER : seconds;
  // Only a timed emission can complete; an endless one ends through stop(), which reports nothing.
  completeDue_ = emissionTime_ != FOREVER;
}

void ParticleSystem::stop(bool clearParticles) {
  emissionTime_ = 0;
  frameTime_ = 0;
  completeDue_ = false;  // an ended emission is not a completed one
  if (clearParticles) clear();
}

void ParticleSystem::clear() { particles_.clear(); }

// Every call advances the generator, so adding, removing or reordering draws in spawn() changes
// all later particles for the same seed.
double ParticleSystem::rnd() { return std::uniform_real_distribution<double>(-1.0, 1.0)(random_); }

void ParticleSystem::spawn() {
  const auto& c = config_;
  Particle p;
  double life = c.lifespan + c.lifespanVariance * rnd();
  // Happens when the variance exceeds the lifespan: 1 + 2 * -0.8 is -0.6. The vector then stays as
  // it was, which advanceTime() has to allow for.
  if (life <= 0) return;  // a particle of no life is never seen
  p.totalTime = life;
  p.x = emitterX + c.sourceVarianceX * rnd();
  p.y = emitterY + c.sourceVarianceY * rnd();
  // The emitter's place at birth, without the source variance; the radial and tangential forces
  // are measured from here even if the emitter moves later.
  p.startX = emitterX;
  p.startY = emitterY;
  double angle = radians(c.angle + c.angleVariance * rnd());
  double speed = c.speed + c.speedVariance * rnd();
  p.velocityX = speed * std::cos(angle);
  p.velocityY = speed * std::sin(angle);
  p.emitRadius = c.maxRadius + c.maxRadiusVariance * rnd();
  // The shrink per second, subtracted later: from 100 to 20 in 2 seconds is 40.
  p.emitRadiusDelta = (c.maxRadius - c.minRadius) / life;
  p.emitRotation = angle;
  p.emitRotationDelta = radians(c.rotatePerSecond + c.rotatePerSecondVariance * rnd());
  p.radialAcceleration = c.radialAcceleration + c.radialAccelerationVariance * rnd();
  p.tangentialAcceleration = c.tangentialAcceleration + c.tangentialAccelerationVariance * rnd();
  double startSize = std::max(0.1, c.startSize + c.startSizeVariance * rnd());
  double endSize = std::max(0.1, c.endSize + c.endSizeVariance * rnd());
  // Scale is relative to the texture width, and 1 stands in when there is none to avoid dividing
  // by zero. With a width of 20, a size going from 10 to 30 in 2 seconds starts at 0.5 and grows
  // 0.5 a second to 1.5.
  double texWidth = texture_ && texture_->width() > 0 ? texture_->width() : 1;
  p.scale = startSize / texWidth;
  p.scaleDelta = (endSize - startSize) / life / texWidth;
  auto vary = [this](const Color& base, const Color& variance) {
    // Braces evaluate their values from left to right, so the draws come in the fixed order r, g,
    // b, a.
    return Color{base.r + variance.r * rnd(), base.g + variance.g * rnd(), base.b + variance.b * rnd(),
                 base.a + variance.a * rnd()};
  };
  Color start = vary(c.startColor, c.startColorVariance);
  Color end = vary(c.endColor, c.endColorVariance);
  p.color = start;
  p.colorDelta = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                  (end.a - start.a) / life};
  double startRotation = radians(c.startRotation + c.startRotationVariance * rnd());
  double endRotation = radians(c.endRotation + c.endRotationVariance * rnd());
  p.rotation = startRotation;
  p.rotationDelta = (endRotation - startRotation) / life;
  particles_.push_back(p);
}

void ParticleSystem::advanceParticle(Particle& p, double seconds) {
  // Cutting the step to the remaining life makes size, turn and colour stop at their end values
  // instead of running past them.
  seconds = std::min(seconds, p.totalTime - p.currentTime);
  if (seconds <= 0) return;
  p.currentTime += seconds;
  if (config_.emitterType == ParticleConfig::EmitterType::Radial) {
    p.emitRotation += p.emitRotationDelta * seconds;
    p.emitRadius -= p.emitRadiusDelta * seconds;
    // Worked out from the current emitter position, so radial particles follow a moving emitter.
    // At rotation 0 and radius 10 the particle is at emitterX - 10.
    p.x = emitterX - std::cos(p.emitRotation) * p.emitRadius;
    p.y = emitterY - std::sin(p.emitRotation) * p.emitRadius;
  } else {
    // Radial acceleration pushes away from the emitter, tangential turns
    // about it; gravity is a constant pull.
    double dx = p.x - p.startX, dy = p.y - p.startY;
    // The lower bound avoids dividing by zero for a particle exactly at its start point, which
    // then gets no radial or tangential push.
    double distance = std::max(0.01, std::sqrt(dx * dx + dy * dy));
    double ux = dx / distance, uy = dy / distance;
    double radialX = ux * p.radialAcceleration, radialY = uy * p.radialAcceleration;
    double tangentialX = -uy * p.tangentialAcceleration, tangentialY = ux * p.tangentialAcceleration;
    // Velocity changes before position: from rest, gravity 100 and a step of 0.1 give velocity 10
    // and a move of 1.
    p.velocityX += seconds * (config_.gravityX + radialX + tangentialX);
    p.velocityY += seconds * (config_.gravityY + radialY + tangentialY);
    p.x += p.velocityX * seconds;
    p.y += p.velocityY * seconds;
  }
  p.scale += p.scaleDelta * seconds;
  p.rotation += p.rotationDelta * seconds;
  p.color.r += p.colorDelta.r * seconds;
  p.color.g += p.colorDelta.g * seconds;
  p.color.b += p.colorDelta.b * seconds;
  p.color.a += p.colorDelta.a * seconds;
}

void ParticleSystem::advanceTime(double seconds) {
  // Written this way round so that NaN is turned away along with zero and negative steps.
  if (!(seconds > 0)) return;
  // The living particles move; the ones whose life is over go.
  for (std::size_t i = 0; i < particles_.size();) {
    advanceParticle(particles_[i], seconds);
    if (particles_[i].currentTime >= particles_[i].totalTime) {
      // The last particle takes the free place, and `i` stays so that it is advanced too. Removal
      // is cheap but the order is not kept.
      particles_[i] = particles_.back();
      particles_.pop_back();
    } else {
      ++i;
    }
  }
  // New ones, each moved by its share of this step.
  if (emissionTime_ > 0 && emissionRate_ > 0) {
    double between = 1.0 / emissionRate_;
    frameTime_ += seconds;
    // At 50 a second and a step of 0.05, particles are born with 0.05, 0.03 and 0.01 seconds
    // already lived. The -0.01 left over delays the first one of the next step, which keeps the
    // spacing even across steps.
    while (frameTime_ > 0) {
      // At the limit the time is still used up below, so no burst follows when places come free.
      if (numParticles() < config_.maxParticles) {
        std::size_t before = particles_.size();
        spawn();
        // spawn() may add nothing, and back() would then be an older particle or not exist at all.
        if (particles_.size() > before) advanceParticle(particles_.back(), frameTime_);
      }
      frameTime_ -= between;
    }
    if (emissionTime_ != FOREVER) emissionTime_ = std::max(0.0, emissionTime_ - seconds);
  }
  if (completeDue_ && emissionTime_ <= 0 && particles_.empty()) {
    // Cleared before the dispatch so that a listener can call start() and have the new emission
    // report its own completion.
    completeDue_ = false;
    auto keep = sharedSelf();
    dispatchEventWith(COMPLETE);
  }
}

disp::Rectangle ParticleSystem::getBounds(const disp::DisplayObject* targetSpace) const {
  // Uses the local origin, not emitterX and emitterY.
  disp::Point origin = getTransformationMatrix(targetSpace).transform(0, 0);
  return disp::Rectangle(origin.x, origin.y, 0, 0);
}

void ParticleSystem::render(disp::RenderSupport& support, double parentAlpha) {
  if (!texture_ || particles_.empty()) return;
  double a = parentAlpha * alpha();
  double w = texture_->width(), h = texture_->height();
  for (const auto& p : particles_) {
    double alphaNow = clamp01(p.color.a) * a;
    if (alphaNow <= 0 || p.scale <= 0) continue;
    // One scale serves both directions, so the quad keeps the texture's proportions and the
    // particle size is its width.
    double hw = w * p.scale / 2, hh = h * p.scale / 2;
    double cs = std::cos(p.rotation), sn = std::sin(p.rotation);
    auto corner = [&](double lx, double ly) { return disp::Point(p.x + lx * cs - ly * sn, p.y + lx * sn + ly * cs); };
    // The corners go row by row, not around the outline: the two with -hh first, then the two with
    // +hh.
    disp::Point corners[4] = {corner(-hw, -hh), corner(hw, -hh), corner(-hw, hh), corner(hw, hh)};
    std::uint32_t c = rgb(p.color);
    std::uint32_t colors[4] = {c, c, c, c};
    double alphas[4] = {alphaNow, alphaNow, alphaNow, alphaNow};
    support.drawQuad(corners, colors, alphas, texture_.get(), true);
  }
}

}  // namespace particles
