#include "game/engine/BaseWorld.h"

#include <cmath>

#include "assets/Assets.h"
#include "core/Config.h"
#include "core/SoundSeam.h"
#include "core/StateManager.h"
#include "game/engine/BaseEffects.h"
#include "game/engine/BaseSections.h"
#include "game/hud/HUD.h"
#include "game/utils/BodyPool.h"
#include "game/utils/BodyTypes.h"
#include "game/utils/BodyUserData.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "platform/runtime/trace.h"
#include "platform/skeleton/world_clock.h"
#include "states/scene/Game.h"
#include "utils/RandomNumber.h"

namespace vostrelka {

BaseWorld::BaseWorld(Game* game_, std::string challenge_)
    : WORLD_HERO_Y_LIMIT(Config::stageHeight + 100.0), game(game_), challenge(std::move(challenge_)) {
  // The scene graph delivers no touches to the world: the game scene
  // forwards its own to onTouch.
  setTouchable(false);
  heroInvincible = SaveManager::getSetting(Settings::DEBUG_INVINCIBLE).toBoolean();
}

BaseWorld::~BaseWorld() {
  // A world dropped without dispose() leaves nothing that calls back into it.
  if (disposed_) return;
  if (heroArmature) {
    heroArmature->removeEventListeners();
    skel::WorldClock::clock.remove(heroArmature);
  }
  if (championArmature) skel::WorldClock::clock.remove(championArmature);
  for (const auto& b : enemiesBodyActive)
    if (auto& a = userData(*b).armature) skel::WorldClock::clock.remove(a);
}

std::weak_ptr<BaseWorld> BaseWorld::weakSelf() {
  return std::static_pointer_cast<BaseWorld>(sharedSelf());
}

void BaseWorld::play(const skel::ArmaturePtr& armature, const std::string& name, bool atOnce, double playTimes) {
  if (!armature || name.empty()) return;
  armature->animation().gotoAndPlay(name, atOnce ? 0 : -1, -1, playTimes);
}

// ---------------------------------------------------------------- building

void BaseWorld::init() {
  worldFloorY = Config::mobileHeight ? Config::stageHeight - 40 : Config::stageHeight - 100;
  initPhysics();
  initCharacters();
  initLayers();
  if (game && (challenge == "kill" || challenge == "survive")) {
    // The spacing of the spawns. A total of 0 spawns nothing (the spawn
    // rule never divides). Only a spacing that is no distance at all (a run
    // no longer than two screens, a broken length) is replaced: such a run
    // spawns one screen apart and never more than its total, instead of an
    // enemy every frame.
    if (game->challengeEnemiesTotal > 0) {
      const double spacing = (game->challengeLength - 2.0 * Config::stageWidth) / game->challengeEnemiesTotal;
      enemiesSpawnCapped_ = !(std::isfinite(spacing) && spacing >= 1);
      enemiesSectionLength = enemiesSpawnCapped_
                                 ? Config::stageWidth
                                 : static_cast<std::int32_t>(std::min<double>(spacing, INT32_MAX));
    }
  }
  // The first contacts (the hero and the champion on the first ground).
  space->step(0, 10, 10);
}

void BaseWorld::initPhysics() {
  space = std::make_unique<phys::Space>(phys::Vec2{0, static_cast<double>(SPACE_GRAVITY)});
  using BT = BodyTypes;
  // The handlers hold a weak reference: a contact after the world has gone
  // is answered as if no listener were there.
  BaseWorld* self = this;
  space->addPreListener({BT::PLATFORM}, {BT::HERO, BT::ENEMY},
                        [self](const phys::Contact& c) { return self->onCollisionPlatform(c); });
  space->addSensorBeginListener({BT::COIN, BT::DYK}, {BT::HERO},
                                [self](const phys::Contact& c) { self->onSensorCollectable(c); });
  space->addPreListener({BT::UNBREAKABLE, BT::ROLLING, BT::BREAKABLE}, {BT::HERO},
                        [self](const phys::Contact& c) { return self->onCollisionHard(c); });
  space->addPreListener({BT::ENEMY}, {BT::HERO},
                        [self](const phys::Contact& c) { return self->onCollisionEnemy(c); });
}

void BaseWorld::initCharacters() {
  enemiesPool.clear();
  enemiesBodyActive.clear();
  enemiesBodyToDelete.clear();
  if (challenge == "champion") {
    initChampion();
  } else {
    for (int i = 0; i < 4; ++i)
      if (auto a = Assets::getArmature(enemyArmatureAsset)) enemiesPool.push_back(a);
  }
  initHero();
}

void BaseWorld::initLayers() {
  layerCharacters = disp::Sprite::create();
  if (layerEffectsClass) layerEffects = layerEffectsClass(*this);
  if (!layerEffects) layerEffects = std::make_shared<BaseEffects>(*this);
  initBackgroundLayers();
  initLayerSections();
  addChild(layerCharacters);
  addChild(layerEffects);
  initForegroundLayers();
  if (championArmature) layerCharacters->addChild(championArmature->display());
  if (heroBody) {
    if (auto g = userData(*heroBody).graphic) layerCharacters->addChild(g);
  }
}

// ---------------------------------------------------------------- the run

void BaseWorld::startRunning() {
  worldScrolling = true;
  play(heroArmature, ANIMATION_RUNNING);
  play(championArmature, ANIMATION_RUNNING);
  // The first step would build the second screen (the dearest step of a
  // run, on caches the countdown left cold): built now instead, it comes
  // into play in that step.
  if (layerSections) layerSections->buildSecondScreenAhead();
}

void BaseWorld::advanceTime(double time) {
  if (disposed_) return;
  if (worldScrolling && heroBody) {
    const double heroX = heroBody->x();
    // 1. Enemy spawn: at most one per frame, none in "champion".
    const double next = Config::stageWidth + static_cast<double>(enemiesSectionLength) * enemiesAddedCount;
    if (game && enemiesSectionLength > 0) {
      if (challenge == "kill") {
        if (enemiesAddedCount < game->challengeEnemiesTotal && heroX > next) {
          addEnemy(static_cast<std::int32_t>(Config::stageWidth + heroX), false);
          ++enemiesAddedCount;
        }
      } else if (challenge == "survive") {
        bool allowed = !enemiesSpawnCapped_ || enemiesAddedCount < game->challengeEnemiesTotal;
        if (!worldChallengeEnded && heroX > next && allowed) {
          bool facing = game->challengeEnemiesStandingOdds > RandomNumber::r.extractNumber();
          addEnemy(static_cast<std::int32_t>(Config::stageWidth + heroX), facing);
          ++enemiesAddedCount;
        }
      }
    }
    // 2-6. The hero's rules before the step.
    heroBody->setVelocityX(heroVelocity);
    if (heroJumpingInput && !heroFalling && !heroDead)
      heroBody->setVelocityY(heroBody->velocity().y - HERO_JUMP_IMPULSE_PROGRESS * time);
    double vy = heroBody->velocity().y;
    if (!heroFalling && vy > 1 && !heroDead) {
      heroJumping = true;
      heroFalling = true;
      if (!heroTripping) play(heroArmature, ANIMATION_FALLING);
    }
    if (heroJumping && vy == 0 && !heroDead) {
      heroFalling = heroJumping = heroDoneDashing = heroIgnoreNextPlatform = false;
      if (heroTripping) {
        play(heroArmature, ANIMATION_LANDING);
        listenTrippingComplete();
      } else {
        play(heroArmature, ANIMATION_RUNNING);
      }
      if (heroJumpingInput && touchWanted) onTouch(nullptr);
    }
    if (heroDashing) heroBody->setVelocityY(0);
    // 7. The physics step (the handlers run inside it).
    space->step(time, 10, 10);
    // 8. Explosions queued by the handlers.
    if (layerEffects) layerEffects->addExlposions();
    // 9. Fallen below the world.
    if (heroBody->y() > WORLD_HERO_Y_LIMIT) gameOver(false);
    if (disposed_) return;
    // 10. Debug invincibility: bounce out of a pitfall.
    if (heroInvincible && heroBody->y() > worldFloorY - HERO_HEIGHT + 2) {
      heroBody->setVelocityY(0);
      heroBody->applyImpulse({0, -HERO_JUMP_IMPULSE_START});
    }
    // 11. Scrolling by the hero's advance.
    scrollWorld(heroBody->x() - heroLastPosition, time);
    heroLastPosition = heroBody->x();
    // 12-13. The champion and the enemies.
    if (championBody) updateChampion(time);
    for (std::size_t i = 0; i < enemiesBodyActive.size(); ++i)
      updateEnemies(enemiesBodyActive[i], static_cast<int>(i), enemiesBodyActive);
    while (!enemiesBodyToDelete.empty()) {
      std::size_t index = static_cast<std::size_t>(enemiesBodyToDelete.back());
      enemiesBodyToDelete.pop_back();
      if (index < enemiesBodyActive.size()) enemiesBodyActive.erase(enemiesBodyActive.begin() + index);
    }
    // 14. Rolling objects of the two live screens.
    if (layerSections) {
      for (const auto& list : layerSections->bodiesUsed) {
        const auto bodies = list;  // a handler may refill the screen's list
        for (std::size_t i = 0; i < bodies.size(); ++i) updateSectionsBodies(bodies[i], static_cast<int>(i), bodies);
      }
    }
    // 15. Debris and smoke.
    if (layerEffects) layerEffects->updateParticles();
  }
  // 16-19. Displays, distances and animations (also before the start).
  if (heroBody) {
    if (auto g = userData(*heroBody).graphic) {
      g->setX(heroBody->x() + HERO_WIDTH / 2.0 - scrollCurrent);
      g->setY(heroBody->y() + HERO_HEIGHT);
    }
  }
  if (championBody) {
    if (auto g = userData(*championBody).graphic) {
      g->setX(championBody->x() - scrollCurrent);
      g->setY(championBody->y() + HERO_HEIGHT);
    }
  }
  if (game && game->gameHUD && heroBody) {
    int d = championBody ? static_cast<int>(championBody->x() - 30) : 0;
    game->gameHUD->setDistance(static_cast<int>(heroBody->x()), d);
  }
  skel::WorldClock::clock.advanceTime(time);
}

void BaseWorld::scrollWorld(double diff, double time) {
  (void)time;
  if (!std::isfinite(diff)) diff = 0;
  scrollDestination += scrollBreakCoef < 1 ? scrollBreakCoef * diff : diff;
  double d = scrollDestination - heroPosition - scrollCurrent;
  scrollCurrent += d;
  if (layerSections) layerSections->scrollContent(d);
  if (layerEffects) layerEffects->scrollContent(d);
  scrollEmpireLayers(d);
  if (worldChallengeEndPosition != 0 && heroBody && worldChallengeEndPosition < heroBody->x() &&
      !worldChallengeEnded)
    gameOver(true);
}

void BaseWorld::updateSectionsBodies(const phys::BodyPtr& b, int index, const std::vector<phys::BodyPtr>& vec) {
  (void)index;
  (void)vec;
  if (!b || !b->hasCbType(BodyTypes::ROLLING)) return;
  const auto& display = userData(*b).display;
  if (!display || !display->parent()) return;
  display->setX(b->x() - scrollCurrent - display->parent()->x());
  display->setY(b->y());
  display->setRotation(b->rotation());
}

void BaseWorld::gameOver(bool challengeEnded) {
  // A decided run asks for no dash.
  if (game) game->hideHelp(false);
  if (challengeEnded) {
    if (worldChallengeEnded) return;  // the finish counts once
    for (const auto& body : std::vector<phys::BodyPtr>(enemiesBodyActive))
      if (!userData(*body).ignore) killEnemy(body, ANIMATION_ENEMY_EXPLODE, 0);
    worldChallengeEnded = true;
    if (championBody && heroBody) heroArrivedBeforeChampion = heroBody->x() > championBody->x() - 30;
    std::int32_t toKill = game ? game->challengeEnemiesToKill : 0;
    bool won = (challenge == "champion" && heroArrivedBeforeChampion) ||
               (challenge == "kill" && enemiesKilled >= toKill) || challenge == "survive";
    std::string message;
    if (!won) {
      if (challenge == "champion") message = MESSAGE_CHAMPION_AHEAD;
      else if (challenge == "kill")
        message = "YOU'VE ONLY DEFEATED " + std::to_string(enemiesKilled) + " OF " + std::to_string(toKill) +
                  " ENEMIES";
    }
    SoundSeam::playSFX(won ? "end_challenge_win" : "fail_crowd_oh", 2, 0);
    auto juggler = Game::juggler;
    juggler->tween(anim::TweenTarget(this), 2.0, {.to = {{"scrollBreakCoef", 0}}, .transition = "easeOut"});
    std::weak_ptr<BaseWorld> w = weakSelf();
    juggler->delayCall(
        [w, won, message] {
          auto self = w.lock();
          if (!self || self->gameOverReported_) return;
          self->gameOverReported_ = true;
          if (self->game) self->game->gameOver(won, message);
        },
        1.0);
  } else {
    if (gameOverReported_) return;  // a trip's end or an earlier fall already ended the run
    SoundSeam::playSFX("pit_fall_fail", 1, 0);
    std::string message = (heroTripping || heroDead) ? (heroTripFromEnemy ? MESSAGE_ENEMIES : MESSAGE_OBSTACLES)
                                                     : MESSAGE_PITFALLS;
    gameOverReported_ = true;
    if (game) game->gameOver(false, message);
    heroDead = true;
  }
  StateManager::playBackgroundMusic("music", 0, 1, 0);
}

void BaseWorld::dispose() {
  if (disposed_) return;
  disposed_ = true;
  skel::WorldClock::clock.clear();
  recycleActiveEnemies();
  while (!enemiesPool.empty()) enemiesPool.pop_back();
  while (!enemiesBodyActive.empty()) enemiesBodyActive.pop_back();
  if (Game::juggler) {
    Game::juggler->removeTweens(anim::TweenTarget(this));
    if (stopDashTimer) Game::juggler->remove(stopDashTimer);
    if (heroSlowingDelayed) Game::juggler->remove(heroSlowingDelayed);
    if (heroVelocityTween) Game::juggler->remove(heroVelocityTween);
    if (heroShield) Game::juggler->remove(heroShield);
  }
  if (heroArmature) heroArmature->removeEventListeners();
  if (space) {
    space->clearBodies();
    space->clearListeners();
  }
  if (layerSections) layerSections->dispose();
  if (layerCharacters) layerCharacters->dispose();
  // Every pooled body the run still used goes back for the next run.
  BodyPool::returnAll();
  disp::Sprite::dispose();
}

// ---------------------------------------------------------------- tweens

bool BaseWorld::getTweenProperty(std::string_view name, double& out) {
  if (name == "heroVelocity") out = heroVelocity;
  else if (name == "heroPosition") out = heroPosition;
  else if (name == "scrollBreakCoef") out = scrollBreakCoef;
  else return disp::Sprite::getTweenProperty(name, out);
  return true;
}

bool BaseWorld::setTweenProperty(std::string_view name, double v) {
  // heroVelocity is a whole number: a tweened value is truncated.
  if (name == "heroVelocity") heroVelocity = static_cast<std::int32_t>(v);
  else if (name == "heroPosition") heroPosition = v;
  else if (name == "scrollBreakCoef") scrollBreakCoef = v;
  else return disp::Sprite::setTweenProperty(name, v);
  return true;
}

}  // namespace vostrelka
