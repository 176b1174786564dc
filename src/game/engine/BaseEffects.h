#pragma once
// The effects layer of a run, as the world and the collision rules use it:
// explosions queued during the physics step and made after it, boom
// animations, the kill counter and the fly-off of a collected coin, and the
// layer's own scrolling. This frame queues and scrolls, and takes a
// collected coin's clip away; the animations and the debris are drawn by
// the full effects layer.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/sprite.h"
#include "platform/physics/body.h"

namespace vostrelka {

class BaseWorld;

class BaseEffects : public disp::Sprite {
 public:
  static constexpr int VASE = 0, HARD = 1, ROLLING = 2;

  explicit BaseEffects(BaseWorld& world);
  ~BaseEffects() override;

  // The empire subclass fills the three lists, then calls init().
  virtual void init();
  // Queues an explosion (the handlers run inside the physics step).
  void stackAddExplosion(const phys::BodyPtr& body, int type, bool dashing = false, std::uint32_t color = 0xFFFFFF);
  // Makes every queued explosion, first queued first.
  void addExlposions();
  virtual void addExplosion(const phys::BodyPtr& body, int type, bool dashing, std::uint32_t color);
  virtual void updateParticles();
  virtual void addBoomAnimation(const phys::BodyPtr& body);
  virtual void addEnemyCount(const phys::BodyPtr& body);
  virtual void animateAndRemoveCoin(const disp::DisplayObjectPtr& display);
  // Moves the layer left by `newdiff`.
  virtual void scrollContent(double newdiff);

  BaseWorld* world;
  std::vector<std::string> vaseParticles, hardParticles, rollingParticles;
  int vaseParticlesLength = -1, hardParticlesLength = -1, rollingParticlesLength = -1;

 private:
  struct Explosion {
    phys::BodyPtr body;
    int type;
    bool dashing;
    std::uint32_t color;
  };
  std::vector<Explosion> stackExplosions;
};

}  // namespace vostrelka
