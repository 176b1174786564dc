// The hero: its armature, body and shield, the touch gestures (press and
// hold to jump, swipe down to drop, swipe right to dash), the dash, the
// stumble and the trip with their recoveries.
#include <cmath>
#include <numbers>

#include "assets/Assets.h"
#include "core/SoundSeam.h"
#include "core/StateManager.h"
#include "game/engine/BaseEffects.h"
#include "game/engine/BaseWorld.h"
#include "game/hud/HUD.h"
#include "game/utils/BodyTypes.h"
#include "game/utils/BodyUserData.h"
#include "platform/runtime/trace.h"
#include "platform/skeleton/world_clock.h"
#include "states/scene/Game.h"

namespace vostrelka {

namespace {

// Only used for the swipe sectors in onTouch(), whose angles run from -PI to PI.
constexpr double PI = std::numbers::pi;
// Compared strictly, so a move of exactly 50 is not yet a swipe.
constexpr double SWIPE_LENGTH = 50;
// The hero's top must be this far above the floor line for a drop (its
// feet one platform level above it).
constexpr double DROP_HEIGHT = 120 + 140;

// False when there is no game or no HUD: a swipe then dashes only while heroInvincible is set, and
// a hit in trip() is never softened to a stumble.
bool spendBar(Game* game, bool forDash) { return game && game->gameHUD && game->gameHUD->isDashable(forDash); }

}  // namespace

// Null without a hero armature or when the bone has no child. Callers pass the result straight to
// play(), which therefore has to accept null.
skel::ArmaturePtr BaseWorld::heroChild(std::string_view bone) const {
  return heroArmature ? heroArmature->childArmature(bone) : nullptr;
}

// Needs worldFloorY, heroVelocity, the space and the element atlas to be set beforehand. The
// display object is made first because both the body's user data and the shield hang on it.
void BaseWorld::initHero() {
  // The armature (nothing is shown when the skeleton is missing).
  heroArmature = Assets::getArmature(heroArmatureAsset);
  disp::DisplayObjectPtr graphic;
  if (heroArmature) {
    skel::WorldClock::clock.add(heroArmature);
    play(heroArmature, ANIMATION_IDLE, true);
    // The listeners hold a plain pointer to the world, unlike the delayed calls below, which hold
    // a weak one. The armature must not fire these events once the world is gone.
    BaseWorld* self = this;
    heroArmature->addEventListener(skel::events::COMPLETE, [self](disp::Event& e) { self->onHeroAnimationComplete(e); });
    heroArmature->addEventListener(skel::events::ANIMATION_FRAME_EVENT,
                                   [self](disp::Event& e) { self->onHeroAnimationFrame(e); });
    graphic = heroArmature->display();
  } else {
    rt::tracef("[BaseWorld] no hero armature \"", heroArmatureAsset, "\": the hero is not shown");
    // An empty sprite stands in, so that the body still has a graphic and the shield still has a
    // parent.
    graphic = disp::Sprite::create();
  }
  // The body: a 60 x 120 box standing on the floor line.
  heroBody = phys::Body::create(phys::BodyType::Dynamic);
  phys::Shape& shape = heroBody->addRectangle(HERO_WIDTH, HERO_HEIGHT);
  shape.setFilter(phys::Filter{BodyTypes::GROUP_HERO});
  shape.setMaterial(phys::Material{0, 0, 0});
  heroBody->addCbType(BodyTypes::HERO);
  heroBody->setMass(HERO_MASS);
  // The box stays upright, so the body's y is always its top and the feet are HERO_HEIGHT below.
  // The drop test in onTouch() relies on this.
  heroBody->setAllowRotation(false);
  heroBody->setPosition({HERO_POSITION, static_cast<double>(worldFloorY - HERO_HEIGHT)});
  heroBody->setVelocity({static_cast<double>(heroVelocity), 0});
  BodyUserData& u = userData(*heroBody);
  u.graphic = graphic;
  u.width = HERO_WIDTH;
  u.height = HERO_HEIGHT;
  // The body joins the space last, once its shape, mass, position and velocity are complete.
  heroBody->setSpace(space.get());
  // The shield, over the hero.
  std::vector<disp::TexturePtr> frames;
  if (atlasElements) frames = atlasElements->getTextures("common/shield_");
  if (frames.empty()) {
    rt::tracef("[BaseWorld] no shield pictures \"common/shield_\": the shield is not shown");
  } else {
    heroShield = disp::MovieClip::create(frames, 12);
    if (Game::juggler) Game::juggler->add(heroShield);
    // The pivot is the middle of the picture, so the scale tweens of showShield() and hideShield()
    // grow and shrink it around its centre.
    heroShield->setPivotX(static_cast<int>(heroShield->width() / 2));
    heroShield->setPivotY(static_cast<int>(heroShield->height() / 2));
    // Half the hero's height above the origin of the hero's graphic.
    heroShield->setY(-60);
    // Attached but invisible until showShield() raises the alpha.
    heroShield->setAlpha(0);
    if (auto s = std::dynamic_pointer_cast<disp::DisplayObjectContainer>(graphic)) s->addChild(heroShield);
  }
  heroLastPosition = heroBody->x();
}

// ---------------------------------------------------------------- touches

void BaseWorld::onTouch(disp::Event* e) {
  // Called with an event for a live touch, or with null to replay the press kept in touchWanted.
  // The exchange empties touchWanted first, so a kept press is replayed once at most.
  disp::TouchPtr touch;
  if (!e && touchWanted) {
    touch = std::exchange(touchWanted, nullptr);
    // A press released before the landing is not processed again.
    if (touch->phase == disp::touch_phase::ENDED) return;
  } else if (e) {
    if (auto* te = e->asTouchEvent()) touch = te->getTouch(dynamic_cast<disp::DisplayObject*>(e->target()));
  }
  // A replayed press that is refused here is lost, as touchWanted has already been emptied.
  if (!touch || heroDead || worldChallengeEnded || !worldScrolling || !heroBody) return;
  const std::string& phase = touch->phase;
  const disp::Point at(touch->globalX, touch->globalY);
  if (phase == disp::touch_phase::BEGAN) {
    // A jump starts from the ground, out of a dash, or once in the air after a dash, since
    // heroDoneDashing is cleared by the jump it allows.
    if ((!heroJumping || heroDoneDashing) && !heroTripping) {
      const bool strong = heroDoneDashing || heroDashing;
      // Must come before the impulse and the flags below: stopDash() gives the body its gravity
      // back, sets heroDoneDashing and plays the running animation, and the jump then overrides
      // the last two.
      if (heroDashing) stopDash();
      // Clearing the vertical speed makes the take-off the same whether the hero was falling or
      // standing.
      heroBody->setVelocityY(0);
      heroBody->applyImpulse({0, -(strong ? HERO_JUMP_IMPULSE_START_AFTER_DASH : HERO_JUMP_IMPULSE_START)});
      heroDoneDashing = false;
      heroJumping = true;
      heroFalling = false;
      play(heroArmature, ANIMATION_JUMPING, true);
      SoundSeam::playSFX("jump");
    } else if (heroFalling) {
      // Too early to jump: the press is kept so that it can be replayed with a null event.
      touchWanted = touch;
    }
    // Set for a press that did not jump as well, so a swipe can begin from it.
    heroJumpingInput = true;
    touchBeginPos = at;
    touchBegin = true;
  } else if (phase == disp::touch_phase::ENDED) {
    heroJumpingInput = false;
    // Compared by pointer, so lifting another finger leaves the kept press alone.
    if (touchWanted == touch) touchWanted.reset();
  } else if (phase == disp::touch_phase::MOVED) {
    // startDash() clears touchBegin, so one press gives one dash at most; the next needs a new
    // press.
    if (heroDashing || !touchBegin || heroTripping) return;
    // Start minus current position, so a move right gives a negative x and a move down a negative
    // y. With x passed first to atan2, 80 to the right is (-80, 0) and gives -PI/2, the middle of
    // the dash sector; 80 down is (0, -80) and gives PI, inside the drop sector.
    touchMovedPos = disp::Point(touchBeginPos.x - at.x, touchBeginPos.y - at.y);
    touchMovedAngle = std::atan2(touchMovedPos.x, touchMovedPos.y);
    const double length = touchMovedPos.length();
    const double angle = touchMovedAngle;
    if (length > SWIPE_LENGTH && angle > -3 * PI / 4 && angle < -PI / 4) {
      // Swipe right: a full bar is spent (also when invincible).
      if (spendBar(game, true) || heroInvincible) startDash();
    } else if (length > SWIPE_LENGTH && (angle < -3 * PI / 4 || angle > 3 * PI / 4) && heroJumpingInput &&
               !heroIgnoreNextPlatform && heroBody->y() < worldFloorY - DROP_HEIGHT) {
      // Reached only from high enough: with the floor line at 600, the hero's top must be above
      // 340, while standing on the floor it is at 480. The two flags set next keep further moves
      // of the same press from dropping again.
      heroBody->setVelocityY(HERO_JUMP_DOWN);
      heroJumpingInput = false;
      heroIgnoreNextPlatform = true;
    }
  }
}

// ---------------------------------------------------------------- dash

void BaseWorld::startDash() {
  // A dash is a level flight at raised speed: vertical speed and gravity are both zero until
  // stopDash() runs, from the timer or from a new press.
  heroDashing = true;
  heroJumpingInput = touchBegin = heroJumping = heroFalling = false;
  heroBody->setVelocityY(0);
  // Also cancels the recovery of a stumble in progress, so that it cannot slow the dash down
  // later.
  setHeroVelocity(HERO_VELOCITY_DASHING);
  updateHeroPosition(HERO_DELTA_POSITION_DASHING);
  heroBody->setGravityMass(0);
  play(heroArmature, ANIMATION_DASHING);
  // An older timer left running would end this dash too soon.
  if (stopDashTimer && Game::juggler) Game::juggler->remove(stopDashTimer);
  std::weak_ptr<BaseWorld> w = weakSelf();
  stopDashTimer = Game::juggler->delayCall(
      [w] {
        if (auto self = w.lock()) self->stopDash();
      },
      HERO_DASH_DURATION);
  play(heroChild("dashFX"), "show");
  play(heroChild("head"), "scream");
  SoundSeam::playSFX("dash");
  hideShield();
}

// The flags change even when the challenge has ended, but speed, gravity and animation are then
// left as they are. heroDoneDashing gives the next press its stronger jump, even in mid-air.
void BaseWorld::stopDash() {
  if (stopDashTimer && Game::juggler) Game::juggler->remove(stopDashTimer);
  heroDashing = false;
  heroDoneDashing = true;
  if (worldChallengeEnded) return;
  if (heroBody) heroBody->setGravityMass(HERO_MASS);
  setHeroVelocity(HERO_VELOCITY_RUNNING);
  updateHeroPosition(HERO_DELTA_POSITION_RUNNING);
  play(heroChild("dashFX"), "end");
  play(heroChild("head"), "default");
  play(heroArmature, ANIMATION_RUNNING);
}

// ---------------------------------------------------------------- speed

void BaseWorld::setHeroVelocity(std::int32_t value, double tween) {
  // slow() sets its own time scale after calling this method, otherwise it would be undone here.
  if (heroArmature) heroArmature->animation().setTimeScale(1);
  // Every speed change cancels a pending stumble recovery.
  if (heroSlowingDelayed) {
    if (Game::juggler) Game::juggler->remove(heroSlowingDelayed);
    heroSlowing = false;
    heroSlowingDelayed.reset();
    // The shield saved the hero from this stumble; its save ends with it.
    heroSavedByShield = false;
  }
  // One tween object is reused. It leaves the juggler first, so an unfinished ramp cannot
  // overwrite the new speed.
  if (heroVelocityTween) {
    if (Game::juggler) Game::juggler->remove(heroVelocityTween);
    heroVelocityTween->reset(anim::TweenTarget(this), tween, "linear");
  } else {
    heroVelocityTween = std::make_shared<anim::Tween>(anim::TweenTarget(this), tween, "linear");
  }
  // With a duration the speed ramps, as in the one-second stop of onTrippingComplete(); with 0 it
  // changes at once and the tween is never started.
  if (tween != 0) {
    heroVelocityTween->animate("heroVelocity", value);
    Game::juggler->add(heroVelocityTween);
  } else {
    heroVelocity = value;
  }
}

// Eases heroPosition over 0.8 seconds, with Quad::easeOut unless a transition is given. Without a
// juggler heroPosition keeps its value.
void BaseWorld::updateHeroPosition(std::int32_t position, anim::Transition transition) {
  if (!Game::juggler) return;
  Game::juggler->tween(anim::TweenTarget(this), 0.8,
                       {.to = {{"heroPosition", static_cast<double>(position)}},
                        .transitionFunc = transition ? transition : anim::Transition(anim::penner::Quad::easeOut)});
}

// ---------------------------------------------------------------- stumble

void BaseWorld::slow() {
  if (spendBar(game, false)) hideShield();
  // Must precede the two assignments below, because it cancels heroSlowingDelayed and clears
  // heroSlowing. That also makes a second stumble restart the 0.8 seconds.
  setHeroVelocity(HERO_VELOCITY_SLOWING);
  updateHeroPosition(HERO_DELTA_POSITION_SLOWING);
  std::weak_ptr<BaseWorld> w = weakSelf();
  heroSlowingDelayed = Game::juggler->delayCall(
      [w] {
        if (auto self = w.lock()) self->onSlowComplete();
      },
      0.8);
  heroSlowing = true;
  // In a jump the jumping animation goes on, and onSlowComplete() alone ends the stumble.
  if (!heroJumping && heroArmature) {
    play(heroArmature, ANIMATION_SLOWING, true);
    // Only the newest stumble may react to the end of the animation.
    if (slowingListener_) heroArmature->removeEventListener(slowingListener_);
    BaseWorld* self = this;
    slowingListener_ = heroArmature->addEventListenerOnce(skel::events::COMPLETE, [self](disp::Event& e) {
      self->slowingListener_ = 0;
      self->onSlowingAnimationComplete(e);
    });
  }
  play(heroChild("head"), "scream");
  // Lasts until the next setHeroVelocity(), which puts the time scale back to 1.
  if (heroArmature) heroArmature->animation().setTimeScale(0.6);
}

// Ends only the look of the stumble; the speed comes back separately in onSlowComplete(), and
// either may come first. The guard matters because the COMPLETE event may belong to a trip or dash
// animation that replaced the stumble.
void BaseWorld::onSlowingAnimationComplete(disp::Event&) {
  if (heroTripping || heroDead || heroDashing) return;
  play(heroArmature, ANIMATION_RUNNING);
  heroSlowing = false;
}

// The handle is dropped before the guard, so setHeroVelocity() no longer sees a recovery to
// cancel. A trip, death or dash has set its own speed, which must stay.
void BaseWorld::onSlowComplete() {
  heroSlowingDelayed.reset();
  if (heroTripping || heroDead || heroDashing) return;
  heroSlowing = false;
  heroSavedByShield = false;
  play(heroChild("head"), "default");
  setHeroVelocity(HERO_VELOCITY_RUNNING, 0.6);
  updateHeroPosition(HERO_DELTA_POSITION_RUNNING, anim::penner::Quad::easeInOut);
}

// ---------------------------------------------------------------- trip

void BaseWorld::trip(const phys::BodyPtr& body, bool fromEnemy) {
  SoundSeam::playSFX("trip");
  if (spendBar(game, false)) {
    // The full bar is the shield: a stumble instead of a trip.
    heroSavedByShield = true;
    hideShield();
    slow();
    // slow() cancels an earlier stumble's recovery, and with it that
    // stumble's save: this hit's save starts now.
    heroSavedByShield = true;
    // An enemy counts as killed only when the full bar absorbs the hit. The body is needed just
    // for the effect in "kill" and may be null.
    if (fromEnemy) {
      ++enemiesKilled;
      if (game && game->gameHUD) game->gameHUD->addEnemiesKilled();
      if (challenge == "kill" && layerEffects && body) layerEffects->addEnemyCount(body);
    }
    return;
  }
  // Kept because the message is chosen later, in onTrippingComplete().
  heroTripFromEnemy = fromEnemy;
  if (game) game->hideHelp(false);
  setHeroVelocity(HERO_VELOCITY_TRIPPING);
  updateHeroPosition(HERO_DELTA_POSITION_TRIPPING);
  SoundSeam::playSFX("fail_crowd_oh");
  StateManager::playBackgroundMusic("music", 0, 1, 0);
  // In the air no completion listener is set, so the end of the roll does not end the run; that
  // waits for a later call of listenTrippingComplete().
  if (heroJumping) {
    play(heroArmature, ANIMATION_ROLLING, false, 0);
  } else {
    play(heroArmature, ANIMATION_TRIPPING);
    listenTrippingComplete();
  }
  // From here a touch starts no jump, dash or drop, and the stumble callbacks return early.
  heroTripping = true;
}

void BaseWorld::listenTrippingComplete() {
  if (!heroArmature) {
    // Without an armature no animation completes: the trip ends at once.
    disp::Event e(skel::events::COMPLETE);
    onTrippingComplete(e);
    return;
  }
  // Replaces a listener still waiting, so that one trip does not complete twice.
  if (trippingListener_) heroArmature->removeEventListener(trippingListener_);
  BaseWorld* self = this;
  trippingListener_ = heroArmature->addEventListenerOnce(skel::events::COMPLETE, [self](disp::Event& e) {
    self->trippingListener_ = 0;
    self->onTrippingComplete(e);
  });
}

void BaseWorld::onTrippingComplete(disp::Event&) {
  // A trip ends the run once (a ground trip, then the landing's).
  if (heroDead) return;
  // The hero slows to a stop in 1 second, just before the game over is reported at 1.1.
  setHeroVelocity(0, 1);
  // Needed when this is reached by a direct call while a listener is still waiting.
  if (trippingListener_ && heroArmature) heroArmature->removeEventListener(trippingListener_);
  trippingListener_ = 0;
  heroTripping = false;
  heroDead = true;
  const std::string message = heroTripFromEnemy ? MESSAGE_ENEMIES : MESSAGE_OBSTACLES;
  std::weak_ptr<BaseWorld> w = weakSelf();
  Game::juggler->delayCall(
      [w, message] {
        auto self = w.lock();
        // Nothing is reported when the world is gone or a game over was already reported.
        if (!self || self->gameOverReported_) return;
        self->gameOverReported_ = true;
        if (self->game) self->game->gameOver(false, message);
      },
      1.1);
}

// ---------------------------------------------------------------- shield

void BaseWorld::showShield() {
  // The charge and its sound do not depend on the shield pictures.
  heroCharged = true;
  SoundSeam::playSFX("shield_on");
  if (!heroShield) return;
  heroShield->setScale(0.1);
  heroShield->setAlpha(0);
  // A hide still running would otherwise pull scale and alpha back to 0.
  Game::juggler->removeTweens(anim::TweenTarget(heroShield));
  Game::juggler->tween(anim::TweenTarget(heroShield), 1,
                       {.to = {{"scaleX", 1}, {"scaleY", 1}, {"alpha", 1}}, .transition = "easeOutElastic"});
}

// Also called with no shield up, as by a dash: the sound still plays. The clip stays attached at
// scale 0, ready for showShield().
void BaseWorld::hideShield() {
  heroCharged = false;
  SoundSeam::playSFX("shield_off");
  if (!heroShield) return;
  Game::juggler->removeTweens(anim::TweenTarget(heroShield));
  Game::juggler->tween(anim::TweenTarget(heroShield), 0.5,
                       {.to = {{"scaleX", 0}, {"scaleY", 0}, {"alpha", 0}}, .transition = "easeOut"});
}

// ---------------------------------------------------------------- head

void BaseWorld::onHeroAnimationComplete(disp::Event&) {
  // Keeps the screaming head during a trip or stumble instead of resetting it.
  if (heroTripping || heroSlowing) return;
  play(heroChild("head"), "default");
}

void BaseWorld::onHeroAnimationFrame(disp::Event& e) {
  auto* ae = dynamic_cast<skel::AnimationEvent*>(&e);
  std::string label = ae ? ae->frameLabel() : e.data().getString("frameLabel");
  // The head plays the label without its last character; an empty label
  // names no animation.
  if (label.empty()) return;
  // For example, "smile1" plays "smile" on the head.
  label.pop_back();
  play(heroChild("head"), label);
}

}  // namespace vostrelka
