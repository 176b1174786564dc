// The other runners: the champion of "champion", and the enemies of "kill"
// and "survive" that appear one screen ahead of the hero.
#include "assets/Assets.h"
#include "core/Config.h"
#include "game/engine/BaseWorld.h"
#include "game/utils/BodyPool.h"
#include "game/utils/BodyTypes.h"
#include "game/utils/BodyUserData.h"
#include "platform/runtime/trace.h"
#include "platform/skeleton/world_clock.h"
#include "states/scene/Game.h"
#include "utils/RandomNumber.h"

namespace vostrelka {

void BaseWorld::initChampion() {
  championArmature = Assets::getArmature(championArmatureAsset);
  disp::DisplayObjectPtr graphic;
  if (championArmature) {
    play(championArmature, ANIMATION_IDLE, true);
    skel::WorldClock::clock.add(championArmature);
    graphic = championArmature->display();
  } else {
    rt::tracef("[BaseWorld] no champion armature \"", championArmatureAsset, "\": the champion is not shown");
    graphic = disp::Sprite::create();
  }
  const double speed = game ? game->challengeChampionSpeed : 0;
  championBody = phys::Body::create(phys::BodyType::Dynamic);
  phys::Shape& shape = championBody->addRectangle(HERO_WIDTH, HERO_HEIGHT);
  shape.setFilter(phys::Filter{1, BodyTypes::GROUP_GROUNDS});
  shape.setMaterial(phys::Material{0, 0, 0});
  championBody->addCbType(BodyTypes::CHAMPION);
  championBody->setMass(2);
  championBody->setAllowRotation(false);
  championBody->setPosition({30, static_cast<double>(worldFloorY - HERO_HEIGHT)});
  championBody->setVelocity({speed, 0});
  BodyUserData& u = userData(*championBody);
  u.graphic = graphic;
  u.width = HERO_WIDTH;
  u.height = HERO_HEIGHT;
  u.speed = speed;
  championBody->setSpace(space.get());
}

void BaseWorld::updateChampion(double time) {
  BodyUserData& u = userData(*championBody);
  // Sunk more than 1 below its standing height while falling: it is
  // dropping into a pitfall, so it hops out. A landing (its own hop's
  // included) can sink it deeper than that for a few frames while the
  // engine pushes it back out, but with no downward speed left: that is
  // no pitfall, else every landing would start another hop.
  if (championBody->y() > worldFloorY - 119 && championBody->velocity().y > 1) {
    championBody->setVelocityY(0);
    championBody->applyImpulse({0, -HERO_JUMP_IMPULSE_START});
    u.jumping = true;
    std::weak_ptr<BaseWorld> w = weakSelf();
    Game::juggler->delayCall(
        [w] {
          if (auto self = w.lock()) self->championStopJumping();
        },
        0.3);
    play(championArmature, ANIMATION_JUMPING);
  }
  const double vy = championBody->velocity().y;
  if (vy > 1 && !u.isFalling) {
    play(championArmature, ANIMATION_FALLING);
    u.isFalling = true;
  } else if (vy == 0 && u.isFalling) {
    play(championArmature, ANIMATION_RUNNING);
    u.isFalling = false;
  }
  championBody->setVelocityX(u.speed);
  if (u.jumping) championBody->setVelocityY(championBody->velocity().y - HERO_JUMP_IMPULSE_PROGRESS * time);
}

void BaseWorld::championStopJumping() {
  if (championBody) userData(*championBody).jumping = false;
}

void BaseWorld::addEnemy(std::int32_t globalOffset, bool facing) {
  skel::ArmaturePtr armature;
  if (!enemiesPool.empty()) {
    armature = enemiesPool.back();
    enemiesPool.pop_back();
  } else {
    armature = Assets::getArmature(enemyArmatureAsset);
  }
  disp::DisplayObjectPtr display;
  if (armature) {
    skel::WorldClock::clock.add(armature);
    display = armature->display();
  } else {
    display = disp::Sprite::create();
  }
  if (layerCharacters) layerCharacters->addChildAt(display, 0);
  phys::BodyPtr body = BodyPool::getBody(*space, globalOffset, 0, 60, 120, BodyTypes::ENEMY, display);
  // A reused body comes back with the motion it had when it was recycled
  // (often a fall into a pitfall): a new enemy starts at rest.
  body->setVelocity({0, 0});
  BodyUserData& u = userData(*body);
  u.armature = armature;
  u.isFalling = false;
  if (facing) {
    u.speed = 0;
    display->setScaleX(-1);
    body->setPosition({static_cast<double>(globalOffset), static_cast<double>(worldFloorY - 120)});
    play(armature, ANIMATION_IDLE, true);
  } else {
    const std::int32_t spread = game ? game->challengeEnemiesSpeedIncrease : 0;
    u.speed = static_cast<int>(RandomNumber::r.extractNumber() * spread) + 200;
    display->setScaleX(1);
    play(armature, ANIMATION_RUNNING, true);
  }
  enemiesBodyActive.push_back(body);
}

void BaseWorld::updateEnemies(const phys::BodyPtr& body, int index, const std::vector<phys::BodyPtr>& vector) {
  (void)vector;
  BodyUserData& u = userData(*body);
  const auto& display = u.display;
  if (display) {
    display->setX(body->x() + 30 - scrollCurrent);
    display->setY(body->y() + 120);
  }
  // Off the left edge, or fallen into a pitfall: recycled. The rest of the
  // step still runs (on a body now in the pool, which keeps its motion).
  if (display && (display->x() < -100 || display->y() > Config::stageHeight + 100)) {
    enemiesBodyToDelete.push_back(index);
    recycleEnemy(body);
  }
  if (u.speed > 0 && !u.ignore) {
    const double vy = body->velocity().y;
    if (vy > 1 && !u.isFalling) {
      play(u.armature, ANIMATION_FALLING);
      u.isFalling = true;
    } else if (vy == 0 && u.isFalling) {
      play(u.armature, ANIMATION_RUNNING);
      u.isFalling = false;
    }
  }
  if (u.ignore) return;
  body->setVelocityX(u.speed);
}

void BaseWorld::recycleEnemy(const phys::BodyPtr& body) {
  BodyUserData& u = userData(*body);
  if (u.armature) skel::WorldClock::clock.remove(u.armature);
  if (u.display) u.display->removeFromParent(false);
  body->setSpace(nullptr);
  if (u.armature) enemiesPool.push_back(u.armature);
  BodyPool::returnBody(body);
}

void BaseWorld::recycleActiveEnemies() {
  for (const auto& body : enemiesBodyActive) recycleEnemy(body);
  enemiesBodyActive.clear();
  enemiesBodyToDelete.clear();
}

}  // namespace vostrelka
