#include "game/engine/BaseEffects.h"

#include "game/engine/BaseWorld.h"
#include "game/utils/BodyUserData.h"

namespace vostrelka {

BaseEffects::BaseEffects(BaseWorld& w) : world(&w) { setTouchable(false); }

BaseEffects::~BaseEffects() = default;

void BaseEffects::init() {
  vaseParticlesLength = static_cast<int>(vaseParticles.size()) - 1;
  hardParticlesLength = static_cast<int>(hardParticles.size()) - 1;
  rollingParticlesLength = static_cast<int>(rollingParticles.size()) - 1;
}

void BaseEffects::stackAddExplosion(const phys::BodyPtr& body, int type, bool dashing, std::uint32_t color) {
  stackExplosions.push_back({body, type, dashing, color});
}

void BaseEffects::addExlposions() {
  // An explosion may queue another: those wait for the next frame's call.
  std::vector<Explosion> now;
  now.swap(stackExplosions);
  for (auto& e : now) addExplosion(e.body, e.type, e.dashing, e.color);
}

void BaseEffects::addExplosion(const phys::BodyPtr& body, int, bool, std::uint32_t) {
  if (!body) return;
  if (auto& d = userData(*body).display) d->removeFromParent(false);
}

void BaseEffects::updateParticles() {}

void BaseEffects::addBoomAnimation(const phys::BodyPtr&) {}

void BaseEffects::addEnemyCount(const phys::BodyPtr&) {}

void BaseEffects::animateAndRemoveCoin(const disp::DisplayObjectPtr& display) {
  if (display) display->removeFromParent(false);
}

void BaseEffects::scrollContent(double newdiff) { setX(x() - newdiff); }

}  // namespace vostrelka
