// What happens when the hero meets the level: the handlers the physics step
// calls (platforms, pick-ups, hard objects, enemies) and what they use.
// The contact normal runs from the thing (first) to the hero (second).
#include <cmath>

#include "core/SoundSeam.h"
#include "game/engine/BaseEffects.h"
#include "game/engine/BaseWorld.h"
#include "game/hud/HUD.h"
#include "game/utils/BodyTypes.h"
#include "game/utils/BodyUserData.h"
#include "states/scene/Game.h"
#include "utils/RandomNumber.h"

namespace vostrelka {

namespace {

bool onTop(const phys::Contact& c) { return c.normal.y < 0; }
bool below(const phys::Contact& c) { return c.normal.y > 0; }
bool frontal(const phys::Contact& c) { return c.normal.x < 0; }

}  // namespace

phys::Answer BaseWorld::onCollisionPlatform(const phys::Contact& c) {
  const bool hero = c.first == heroBody || c.second == heroBody;
  if (hero && heroDashing) return phys::Answer::Ignore;
  if (hero && heroIgnoreNextPlatform) {
    heroIgnoreNextPlatform = false;
    return phys::Answer::Ignore;
  }
  if (below(c)) return phys::Answer::Ignore;
  if (c.normal.x != 0) return phys::Answer::Ignore;
  return phys::Answer::Accept;
}

void BaseWorld::onSensorCollectable(const phys::Contact& c) {
  const phys::BodyPtr& body = c.first;
  if (!body || runOver()) return;
  // A pick-up counts once: the hero may leave its sensor and come back
  // (up through it on a jump and down again).
  BodyUserData& u = userData(*body);
  if (u.ignore) return;
  HUD* hud = game ? game->gameHUD.get() : nullptr;
  bool full = false;
  if (body->hasCbType(BodyTypes::COIN)) {
    u.ignore = true;
    full = hud && hud->addCoin();
    removeCoin(body);
    SoundSeam::playSFX("coin", 0.4);
  } else if (body->hasCbType(BodyTypes::DYK)) {
    u.ignore = true;
    dykCollected = true;
    removeCoin(body);
    SoundSeam::playSFX("coin_dyk", 1.5);
    full = hud && hud->addDYK();
  }
  if (full && !heroCharged) showShield();
}

phys::Answer BaseWorld::onCollisionHard(const phys::Contact& c) {
  const phys::BodyPtr& object = c.first;
  BodyUserData& u = userData(*object);
  if (worldChallengeEnded || heroDead || u.ignore) return phys::Answer::Ignore;
  if (object->hasCbType(BodyTypes::BREAKABLE)) {
    explodeObject(object);
    u.ignore = true;
    if (!heroDashing && !heroTripping && !heroInvincible && !onTop(c)) slow();
    return phys::Answer::Ignore;
  }
  if (heroInvincible && onTop(c) && !frontal(c)) return phys::Answer::Accept;
  if (heroDashing || heroInvincible) {
    explodeObject(object);
    u.ignore = true;
    return phys::Answer::Ignore;
  }
  if (frontal(c)) {
    if (!heroTripping && !heroSavedByShield) {
      trip(object, false);
      if (layerEffects) layerEffects->addBoomAnimation(object);
      u.ignore = true;
    }
    return phys::Answer::Ignore;
  }
  if (below(c)) return phys::Answer::Ignore;
  return phys::Answer::Accept;
}

phys::Answer BaseWorld::onCollisionEnemy(const phys::Contact& c) {
  const phys::BodyPtr& enemy = c.first;
  BodyUserData& u = userData(*enemy);
  if (worldChallengeEnded || heroDead || heroTripping || u.ignore) return phys::Answer::Ignore;
  auto kill = [&] {
    killEnemy(enemy, ANIMATION_ENEMY_EXPLODE);
    ++enemiesKilled;
    if (game && game->gameHUD) game->gameHUD->addEnemiesKilled();
    if (challenge == "kill" && layerEffects) layerEffects->addEnemyCount(enemy);
  };
  if (onTop(c) && !heroDashing) {
    heroBody->setVelocityY(0);
    heroBody->applyImpulse({0, -HERO_JUMP_IMPULSE_START});
    heroJumping = true;
    heroFalling = false;
    play(heroArmature, ANIMATION_JUMPING, true);
    kill();
  } else if (heroDashing || heroInvincible) {
    kill();
  } else if (frontal(c)) {
    if (!heroSavedByShield) trip(enemy, true);
    killEnemy(enemy, ANIMATION_ENEMY_TOUCHED);
  }
  return phys::Answer::Ignore;
}

void BaseWorld::removeCoin(const phys::BodyPtr& body) {
  if (layerEffects) layerEffects->animateAndRemoveCoin(userData(*body).display);
}

void BaseWorld::explodeObject(const phys::BodyPtr& body) {
  // Breakable first: a body of none of the three kinds breaks like a vase.
  int kind = BaseEffects::VASE;
  if (body->hasCbType(BodyTypes::BREAKABLE)) kind = BaseEffects::VASE;
  else if (body->hasCbType(BodyTypes::UNBREAKABLE)) kind = BaseEffects::HARD;
  else if (body->hasCbType(BodyTypes::ROLLING)) kind = BaseEffects::ROLLING;
  // Made after the step: no body joins the space while it steps. Only a
  // vase's pieces take the object's colour.
  if (layerEffects) {
    if (kind == BaseEffects::VASE) layerEffects->stackAddExplosion(body, kind, heroDashing, userData(*body).color);
    else layerEffects->stackAddExplosion(body, kind, heroDashing);
  }
  SoundSeam::playSFX(kind == BaseEffects::VASE ? "explode_vase" : "explode", 1);
}

void BaseWorld::killEnemy(const phys::BodyPtr& body, const std::string& anim, double sfxVolume) {
  BodyUserData& u = userData(*body);
  play(u.armature, anim);
  body->setVelocityX(0);
  u.ignore = true;
  int k = static_cast<int>(std::floor(3 * RandomNumber::r.extractNumber())) + 1;
  SoundSeam::playSFX("enemy_death_0" + std::to_string(k), sfxVolume);
}

}  // namespace vostrelka
