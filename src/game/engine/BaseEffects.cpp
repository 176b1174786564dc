/*
 * Turns events of the run into short-lived pictures: debris with smoke, booms, kill counts and
 * coins flying off. Explosions wait in a queue until addExlposions() makes them, because each one
 * adds bodies to the physics space. From then on physics moves the debris bodies, and
 * updateParticles() copies their positions to the pictures, leaves smoke behind them and retires
 * what has left the screen. Debris, smoke and kill counts are drawn from imagePool_ through
 * image(), so whatever an effect changes on a picture is reset before the picture goes back.
 */
#include "game/engine/BaseEffects.h"

#include <algorithm>
#include <cmath>

#include "core/Config.h"
#include "game/engine/BaseWorld.h"
#include "game/utils/BodyPool.h"
#include "game/utils/BodyTypes.h"
#include "game/utils/BodyUserData.h"
#include "platform/display/movie_clip.h"
#include "platform/runtime/trace.h"
#include "states/scene/Game.h"
#include "utils/NumberUtils.h"

namespace vostrelka {

namespace {

int random(int min, int max) { return static_cast<int>(NumberUtils::randomWithinRange(min, max)); }

int toInt(double v) {
  // Casting a double outside the int range is undefined in C++, so NaN and the infinities become 0
  // and large values are clamped.
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Removes the entries at `indexes` (increasing) from the highest down, so
// each index is still valid when it is used.
template <typename T>
void removeIndexes(std::vector<T>& list, std::vector<int>& indexes) {
  // With indexes 1 and 3, entry 3 goes first and entry 1 has not moved. The index list ends empty,
  // ready for the next pass.
  while (!indexes.empty()) {
    auto i = static_cast<std::size_t>(indexes.back());
    indexes.pop_back();
    if (i < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace

BaseEffects::BaseEffects(BaseWorld& w) : SCREEN_LIMIT_Y(Config::stageHeight + 100), world(&w) {
  setTouchable(false);
}

BaseEffects::~BaseEffects() = default;

void BaseEffects::init() {
  stackExplosions_.clear();
  particlesBody_.clear();
  particleToRemove_.clear();
  smokeTrails_.clear();
  smokeTrailsToRemove_.clear();
  // These hold the last valid index, not the count: four names give 3, an empty list gives -1. The
  // lists must be filled before init() runs.
  vaseParticlesLength = static_cast<int>(vaseParticles.size()) - 1;
  hardParticlesLength = static_cast<int>(hardParticles.size()) - 1;
  rollingParticlesLength = static_cast<int>(rollingParticles.size()) - 1;
  const auto& atlas = world->atlasElements;
  if (!atlas) rt::trace("[BaseEffects] no element atlas: explosions show nothing");
  // Growing pools, nothing made in advance.
  imagePool_ = std::make_unique<ImagePool>(atlas);
  std::vector<disp::TexturePtr> boom;
  if (atlas) boom = atlas->getTextures(BOOM_FRAMES);
  // Noted before the frames are moved into the pool, after which boom can no longer be asked.
  hasBoomFrames_ = !boom.empty();
  if (atlas && !hasBoomFrames_) rt::tracef("[BaseEffects] no frames \"", BOOM_FRAMES, "\": no booms");
  boomAnimPool_ = std::make_unique<MovieClipPool>(std::move(boom), Game::juggler, false, 24, 0);
}

disp::ImagePtr BaseEffects::image(const std::string& name) {
  // A name that failed once is remembered, so its trace appears once and not with every explosion.
  // Callers must expect null.
  if (!imagePool_ || missing_.contains(name)) return nullptr;
  if (!world->atlasElements || !world->atlasElements->getTexture(name)) {
    rt::tracef("[BaseEffects] no texture \"", name, "\"");
    missing_.insert(name);
    return nullptr;
  }
  return imagePool_->getImage(name);
}

void BaseEffects::stackAddExplosion(const phys::BodyPtr& body, int type, bool dashing, std::uint32_t color) {
  stackExplosions_.push_back({body, type, dashing, color});
}

void BaseEffects::addExlposions() {
  while (!stackExplosions_.empty()) {
    // Taken out of the queue before it is made, so an explosion queued meanwhile is safely
    // appended and handled by this same loop.
    Explosion e = std::move(stackExplosions_.front());
    stackExplosions_.erase(stackExplosions_.begin());
    addExplosion(e.body, e.type, e.dashing, e.color);
  }
}

void BaseEffects::centreOf(const phys::Body& body, const disp::DisplayObject& d, int& cx, int& cy) {
  // The body's position is where the picture's pivot sits. With body x 300, pivot 20 and width 60,
  // the centre is 300 - 20 + 30 = 310.
  cx = toInt(body.x() - d.pivotX() + d.width() / 2);
  cy = toInt(body.y() - d.pivotY() + d.height() / 2);
}

// Only the picture is taken away here; the exploded body itself is left as it is. The boom comes
// before the debris checks, so it still shows when no piece can be made.
void BaseEffects::addExplosion(const phys::BodyPtr& body, int type, bool dashing, std::uint32_t color) {
  if (!body) return;
  const disp::DisplayObjectPtr d = userData(*body).display;
  if (!d) {
    rt::trace("[BaseEffects] addExplosion: the body shows nothing");
    return;
  }
  // 1-2. The object goes, a boom at its centre.
  d->removeFromParent(false);
  int cx = 0, cy = 0;
  centreOf(*body, *d, cx, cy);
  boomAnimation(cx, cy);
  // 3. How many pieces, from which list.
  const std::vector<std::string>* list = nullptr;
  int last = -1, pieces = 0;
  switch (type) {
    case VASE:
      list = &vaseParticles, last = vaseParticlesLength;
      pieces = random(2, 4);
      break;
    case HARD:
      list = &hardParticles, last = hardParticlesLength;
      // One piece for each 25 px of height, rounded half up: 80 px gives 3, 90 px gives 4, and
      // less than 12.5 px gives none.
      pieces = static_cast<int>(std::floor(d->height() / 25 + 0.5));
      break;
    case ROLLING:
      list = &rollingParticles, last = rollingParticlesLength;
      pieces = static_cast<int>(std::floor(d->height() / 25 + 0.5));
      break;
    default:
      rt::tracef("[BaseEffects] addExplosion: unknown kind ", type, ": no debris");
      return;
  }
  if (last < 0 || !world->space) return;
  // 4. The pieces.
  for (int i = 0; i < pieces; ++i) {
    const std::string& name = (*list)[static_cast<std::size_t>(std::clamp(random(0, last), 0, last))];
    auto piece = image(name);
    if (!piece) continue;
    // Only vase debris is tinted; retireParticle() sets the colour back to white for the next user
    // of the picture.
    if (type == VASE) piece->setColor(color);
    // With the pivot in the middle the piece spins about its centre, and that centre is what
    // follows the body.
    piece->setPivotX(piece->width() / 2);
    piece->setPivotY(piece->height() / 2);
    piece->setPosition(cx, cy);
    addChild(piece);
    auto b = BodyPool::getBody(*world->space, cx, cy, 10, 10, BodyTypes::PARTICLE, piece, 0);
    // A pooled body comes back with the fall of its last flight.
    b->setVelocity({0, 0});
    b->setAngularVelocity(0);
    b->setRotation(0);
    // The picture turns by this amount on each updateParticles() call, independently of the body's
    // own rotation.
    userData(*b).rotationIncrement = NumberUtils::randomDecimal(-0.2, 0.2);
    // Up and mostly forward; far forward when the hero dashed through it.
    const int ix = dashing ? random(1500, 2000) : random(-200, 1000);
    const int iy = dashing ? random(1000, 2200) : random(1000, 2000);
    // Screen y grows downward, so iy is negated to throw the piece up: ix 500 and iy 1500 give the
    // impulse (500, -1500).
    b->applyImpulse({static_cast<double>(ix), static_cast<double>(-iy)});
    particlesBody_.push_back(std::move(b));
  }
}

void BaseEffects::retireSmoke(const disp::ImagePtr& puff) {
  // Undoes the fade and the shrinking, since the pool will hand this same picture out again.
  puff->removeFromParent(false);
  puff->setAlpha(1);
  puff->setRotation(0);
  puff->setScale(1);
  imagePool_->returnImage(puff);
}

void BaseEffects::retireParticle(const phys::BodyPtr& body) {
  BodyUserData& u = userData(*body);
  // The picture is fetched first, because the link from body to picture is cut below.
  auto piece = std::dynamic_pointer_cast<disp::Image>(u.display);
  if (body->inSpace()) body->setSpace(nullptr);
  // The body goes back for the next explosion, so the pool stays as large
  // as the busiest moment instead of growing with every explosion.
  u.display = nullptr;
  BodyPool::returnBody(body);
  if (!piece) return;
  piece->removeFromParent(false);
  piece->setRotation(0);
  piece->setColor(0xFFFFFF);
  imagePool_->returnImage(piece);
}

void BaseEffects::updateParticles() {
  if (!imagePool_) return;
  // 1-2. Smoke fades and shrinks; the puffs present when the pass begins.
  const std::size_t puffs = smokeTrails_.size();
  for (std::size_t i = 0; i < puffs; ++i) {
    const auto& puff = smokeTrails_[i];
    puff->setAlpha(puff->alpha() - ANIMATION_INCRIMENT);
    puff->setScale(puff->scaleX() - ANIMATION_INCRIMENT);
    // Retired once less than one step of alpha or scale is left, so the next pass can never take
    // either below zero.
    if (puff->alpha() < ANIMATION_INCRIMENT || puff->scaleX() < ANIMATION_INCRIMENT || puff->x() < SCREEN_LIMIT_X ||
        puff->y() > SCREEN_LIMIT_Y) {
      retireSmoke(puff);
      smokeTrailsToRemove_.push_back(static_cast<int>(i));
    }
  }
  // Erased only now, because the loop above needs its indexes and its reference into the list to
  // stay valid.
  removeIndexes(smokeTrails_, smokeTrailsToRemove_);
  // 3-4. Debris follows its body and spins; out of the screen it is retired,
  // else it leaves a puff behind everything else of the layer.
  for (std::size_t i = 0; i < particlesBody_.size(); ++i) {
    const auto& body = particlesBody_[i];
    const BodyUserData& u = userData(*body);
    const auto piece = u.display;
    if (!piece) {  // taken back by the end of the run
      particleToRemove_.push_back(static_cast<int>(i));
      continue;
    }
    piece->setPosition(body->x(), body->y());
    piece->setRotation(piece->rotation() + u.rotationIncrement);
    if (piece->x() < SCREEN_LIMIT_X || piece->y() > SCREEN_LIMIT_Y) {
      particleToRemove_.push_back(static_cast<int>(i));
      retireParticle(body);
      continue;
    }
    auto puff = image(SMOKE_TEXTURE);
    if (!puff) continue;
    // Sized from its natural size, with its pivot at its natural centre.
    puff->setScale(1);
    const double w = std::max(puff->width(), 1.0), h = std::max(puff->height(), 1.0);
    // The puff becomes a square 1.5 times the piece's longer side. A 20 by 30 piece gives 45, so a
    // 90 by 60 puff is scaled by 0.5 and 0.75. The minimum of 1 above keeps the divisions from
    // meeting zero.
    const int size = toInt(std::max(piece->width(), piece->height()) * 1.5);
    puff->setScaleX(size / w);
    puff->setScaleY(size / h);
    puff->setAlpha(0.7);
    puff->setPivotX(w / 2);
    puff->setPivotY(h / 2);
    puff->setPosition(piece->x(), piece->y());
    addChildAt(puff, 0);
    smokeTrails_.push_back(std::move(puff));
  }
  // retireParticle() was given references into this list, so its entries go only after the loop.
  removeIndexes(particlesBody_, particleToRemove_);
}

void BaseEffects::boomAnimation(int x, int y) {
  if (!hasBoomFrames_ || !boomAnimPool_) return;
  auto clip = boomAnimPool_->getMovieClip();
  // Placed by its top left corner: a clip 100 px wide centred on x 310 starts at 260.
  clip->setX(x - clip->width() / 2);
  clip->setY(y - clip->height() / 2);
  clip->play();
  addChild(clip);
}

// The boom alone: no debris, and the object's picture stays where it is.
void BaseEffects::addBoomAnimation(const phys::BodyPtr& body) {
  if (!body) return;
  const auto& d = userData(*body).display;
  if (!d) return;
  int cx = 0, cy = 0;
  centreOf(*body, *d, cx, cy);
  boomAnimation(cx, cy);
}

void BaseEffects::addEnemyCount(const phys::BodyPtr& body) {
  // Without a juggler nothing would ever take the count away again, so none is shown.
  if (!body || !Game::juggler) return;
  auto count = image(KILL_TEXTURE);
  if (!count) return;
  // An enemy met at the screen's left edge still shows its whole count.
  const double screenLeft = stage() ? globalToLocal(disp::Point(0, 0)).x : body->x();
  count->setPosition(std::max(body->x(), screenLeft + count->pivotX()), body->y());
  addChild(count);
  auto& juggler = *Game::juggler;
  // The move takes 1.0 and the fade ends at 0.5 + 0.8 = 1.3, so the fade's callback removes the
  // count after the move is over.
  juggler.tween(count, 1.0, {.to = {{"x", count->x() + 100}, {"y", body->y() - 200}}, .transition = "easeOut"});
  // A weak pointer, so that a running tween does not keep the layer alive.
  std::weak_ptr<disp::DisplayObject> layer = weak_from_this();
  juggler.tween(count, 0.8,
                {.to = {{"alpha", 0}}, .delay = 0.5, .onComplete = [layer, count] {
                   count->removeFromParent(false);
                   count->setAlpha(1);
                   // The pool goes with the layer at the end of the run.
                   if (auto self = std::static_pointer_cast<BaseEffects>(layer.lock()))
                     if (self->imagePool_) self->imagePool_->returnImage(count);
                 }});
}

void BaseEffects::animateAndRemoveCoin(const disp::DisplayObjectPtr& display) {
  auto clip = std::dynamic_pointer_cast<disp::MovieClip>(display);
  // Anything that is not a movie clip is simply removed, with no flight.
  if (!clip || !Game::juggler) {
    if (display) display->removeFromParent(false);
    return;
  }
  // Three times the 24 that onCoinDestroyed() restores.
  clip->setFps(72);  // it spins fast as it flies off
  std::weak_ptr<disp::DisplayObject> layer = weak_from_this();
  Game::juggler->tween(clip, 0.5,
                       {.to = {{"y", clip->y() - 200}, {"alpha", 0.5}}, .transition = "easeOut",
                        .onComplete = [layer, clip] {
                          if (auto self = std::static_pointer_cast<BaseEffects>(layer.lock()))
                            self->onCoinDestroyed(clip);
                        }});
}

void BaseEffects::onCoinDestroyed(const disp::DisplayObjectPtr& display) {
  if (!display) return;
  display->removeFromParent(false);
  // Brings back full alpha after the flight's fade to 0.5, so the clip can be shown again as it
  // was.
  display->setAlpha(1);
  if (auto clip = std::dynamic_pointer_cast<disp::MovieClip>(display)) clip->setFps(24);
}

void BaseEffects::scrollContent(double newdiff) {
  // A NaN let through here would stay in x for good, since each later position is computed from
  // the last.
  if (std::isfinite(newdiff)) setX(x() - newdiff);
}

}  // namespace vostrelka
