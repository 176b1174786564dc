#pragma once
// The effects layer of a run, inside the world: what happens when the hero
// breaks, hits or defeats something and when a coin is picked up.
//  - An explosion: a boom at the object's centre and debris pieces flung out
//    as physics bodies, spinning and trailing fading smoke until they fall
//    out of the screen. The collision handlers queue explosions during the
//    physics step (stackAddExplosion); the world makes them after it
//    (addExlposions), so no body joins the space while it steps.
//  - A boom alone, at an obstacle the hero runs into.
//  - The kill counter of the "kill" challenge, floating up from an enemy.
//  - The fly-off of a collected coin.
// Debris, smoke and counters are images of one pool, booms clips of another,
// debris bodies come from the body pool and go back to it when they land out
// of the screen. Every timed part runs on Game::juggler. The layer's own
// coordinates are the world's physics coordinates: the world scrolls the
// layer, not the bodies.
//
// Each empire's subclass fills the three debris lists, then calls init().
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/utils/ImagePool.h"
#include "game/utils/MovieClipPool.h"
#include "platform/display/image.h"
#include "platform/display/sprite.h"
#include "platform/physics/body.h"

namespace vostrelka {

class BaseWorld;

class BaseEffects : public disp::Sprite {
 public:
  // The kinds of explosion.
  static constexpr int VASE = 0, HARD = 1, ROLLING = 2;

  // What a smoke puff loses each frame, in alpha and in scale.
  const double ANIMATION_INCRIMENT = 0.02;
  const std::string SMOKE_TEXTURE = "common/particle_smoke";
  const std::string KILL_TEXTURE = "common/kill1";
  const std::string BOOM_FRAMES = "common/explosion_boom_";
  // A piece or puff left of SCREEN_LIMIT_X or below SCREEN_LIMIT_Y (layer
  // coordinates) is retired.
  const int SCREEN_LIMIT_X = -100;
  const int SCREEN_LIMIT_Y;

  explicit BaseEffects(BaseWorld& world);
  ~BaseEffects() override;

  // Records the lists' last indexes and makes the pools.
  virtual void init();
  // Queues an explosion with addExplosion's arguments.
  void stackAddExplosion(const phys::BodyPtr& body, int type, bool dashing = false, std::uint32_t color = 0xFFFFFF);
  // Makes every queued explosion, the first queued first.
  void addExlposions();
  // Explodes the object of `body` (its display leaves the layer it was in):
  // a boom and debris of the kind's list, vase pieces tinted `color`, thrown
  // much further forward when the hero dashed through it.
  virtual void addExplosion(const phys::BodyPtr& body, int type, bool dashing = false, std::uint32_t color = 0xFFFFFF);
  // One frame of debris and smoke.
  virtual void updateParticles();
  // A boom at the centre of the body's picture (the picture stays).
  virtual void addBoomAnimation(const phys::BodyPtr& body);
  // The fly-off of a collected coin's clip; onCoinDestroyed ends it.
  virtual void animateAndRemoveCoin(const disp::DisplayObjectPtr& display);
  virtual void onCoinDestroyed(const disp::DisplayObjectPtr& display);
  // A boom centred at (x, y) of the layer.
  virtual void boomAnimation(int x, int y);
  // Moves the layer left by `newdiff`.
  virtual void scrollContent(double newdiff);
  // The kill counter at a defeated enemy.
  virtual void addEnemyCount(const phys::BodyPtr& body);

  BaseWorld* world;
  // Debris texture names of each kind, set by the empire's subclass.
  std::vector<std::string> vaseParticles, hardParticles, rollingParticles;
  // Each list's last index (its length - 1).
  int vaseParticlesLength = -1, hardParticlesLength = -1, rollingParticlesLength = -1;

  // What is in flight (for the world's and the tests' reading).
  const std::vector<phys::BodyPtr>& particlesBody() const { return particlesBody_; }
  const std::vector<disp::ImagePtr>& smokeTrails() const { return smokeTrails_; }
  std::size_t explosionsQueued() const { return stackExplosions_.size(); }

 private:
  struct Explosion {
    phys::BodyPtr body;
    int type;
    bool dashing;
    std::uint32_t color;
  };
  // The centre of the body's picture in the layer.
  static void centreOf(const phys::Body& body, const disp::DisplayObject& d, int& cx, int& cy);
  // A picture of the element atlas, or null (traced once) when it is missing.
  disp::ImagePtr image(const std::string& name);
  void retireParticle(const phys::BodyPtr& body);
  void retireSmoke(const disp::ImagePtr& puff);

  std::unique_ptr<ImagePool> imagePool_;
  std::unique_ptr<MovieClipPool> boomAnimPool_;
  std::vector<Explosion> stackExplosions_;
  std::vector<phys::BodyPtr> particlesBody_;
  std::vector<int> particleToRemove_;
  std::vector<disp::ImagePtr> smokeTrails_;
  std::vector<int> smokeTrailsToRemove_;
  // Texture names already found missing (each traced once).
  std::unordered_set<std::string> missing_;
  bool hasBoomFrames_ = false;
};

}  // namespace vostrelka
