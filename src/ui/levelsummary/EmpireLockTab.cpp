/*
 * Builds the tab in a locked or an unlocked layout and afterwards reacts to two things: a call to
 * toUnlock() and a tap. The constructor stacks the sliding picture, then the banner over it, and
 * only the unlocked layout gets a badge, so the badge pointer doubles as the test for whether
 * toUnlock() may run. toUnlock() sets the flag that onNextEmpire() reads to choose between
 * changing state and bouncing the picture. The slide, the padlock, the badge, the bounce and the
 * particles share one juggler, which dispose() empties before the base class is torn down.
 */
#include "ui/levelsummary/EmpireLockTab.h"

#include <cmath>

#include "assets/Assets.h"
#include "core/SoundSeam.h"
#include "core/StateManager.h"
#include "managers/EmpiresManager.h"
#include "platform/anim/transitions.h"
#include "platform/display/image.h"
#include "platform/runtime/trace.h"
#include "ui/AtlasTexture.h"
#include "ui/StarSparkle.h"
#include "ui/levelsummary/SummaryAtlas.h"

namespace vostrelka {

namespace {

constexpr const char* WHO = "EmpireLockTab";

// Rounds halves upwards, for negative values too: 2.5 gives 3 and -2.5 gives -2.
int nearest(double v) { return static_cast<int>(std::floor(v + 0.5)); }

disp::TexturePtr bt(const std::string& name) { return atlasTexture(Assets::ATLAS_EMPIRE_SUMMARY, name, WHO); }

}  // namespace

EmpireLockTab::EmpireLockTab(const std::string& empireID, bool locked, int starsNeeded, bool animation) {
  _empireID = empireID;
  _locked = locked;
  const std::string summaryAtlas = summaryAtlasName(empireID, WHO);

  // The sliding picture under the banner.
  _body = disp::Sprite::create();
  addChild(_body);
  _empireTab = TweeningSprite::create();
  auto picture = disp::Image::create(atlasTexture(summaryAtlas, "empire_to_unlock", WHO));
  _empireTab->addChild(picture);
  setEnabled(true);
  _body->addChild(_empireTab);

  _banner = disp::Sprite::create();
  _banner->addChild(disp::Image::create(bt("bt/banner")));
  _body->addChild(_banner);
  const double bannerWidth = _banner->width();

  _lockImage = TweeningImage::create(bt("bt/icon_lock"));
  _lockImage->alignPivot("center", "center");
  _lockImage->setX(nearest(picture->width() / 2));
  // The pivot is the padlock's centre, so taking off half its height and adding 8 puts its lower
  // edge 8 px below the picture's.
  _lockImage->setY(nearest(picture->height() - _lockImage->height() / 2) + 8);

  // The caption, and for a locked empire the stars it needs.
  if (_locked) {
    auto caption = disp::Image::create(bt("bt/txt_nextEmpire"));
    caption->setPosition(nearest((bannerWidth - caption->width()) / 2), 6);
    _banner->addChild(caption);
    auto star = disp::Image::create(bt("bt/icon_star"));
    star->setPosition(45, nearest(caption->y() + caption->height()) - 3);
    _banner->addChild(star);
    // The count is raised to MIN_STARS_SHOWN first: 1 star needed asks for "bt/txt_x3", 12 for
    // "bt/txt_x12". The region is tested before use because not every count need have a picture;
    // without one the tab keeps its caption and star.
    const std::string count = "bt/txt_x" + std::to_string(std::max(MIN_STARS_SHOWN, starsNeeded));
    auto atlas = Assets::getAtlas(Assets::ATLAS_EMPIRE_SUMMARY, "");
    if (atlas && atlas->hasRegion(count)) {
      auto number = disp::Image::create(atlas->getTexture(count));
      number->setPosition(nearest(star->x() + star->width()) + 2, star->y() + 7);
      _banner->addChild(number);
    } else {
      rt::tracef("[", WHO, "] no picture \"", count, "\" for ", starsNeeded, " stars: the count is not shown");
    }
  } else {
    auto caption = disp::Image::create(bt("bt/txt_newEmpireUnlocked"));
    caption->setPosition(nearest((bannerWidth - caption->width()) / 2), 6);
    _banner->addChild(caption);
    _unlockImage = TweeningSprite::create();
    auto badge = disp::Image::create(bt("bt/icon_unlocked"));
    // Shifts the badge so that the sprite's origin lies 63% across and 47% down it. Scaling works
    // about that origin, so the badge grows from this point and not from its corner.
    badge->setPosition(-nearest(0.63 * badge->width()), -nearest(0.47 * badge->height()));
    _unlockImage->addChild(badge);
    _unlockImage->setX(nearest(picture->width() / 2));
    // The height has to be read before the scale drops to 0, since a sprite scaled to 0 measures
    // 0.
    _unlockImage->setY(nearest(picture->height() - _unlockImage->height() / 2) - 5);
    _unlockImage->setScale(0);
    _empireTab->destY = UNLOCKED_Y;
    _empireTab->addChild(_unlockImage);
  }

  // Added last, so the padlock covers the badge until it shrinks away.
  _empireTab->addChild(_lockImage);
  _empireTab->setX(nearest((bannerWidth - _empireTab->width()) / 2));
  // Tucks a little under half of the picture up behind the banner: a height of 220 gives an origY
  // of -100. This is also the position a locked tap springs back to.
  _empireTab->origY = -nearest(picture->height() / 2.2);
  _empireTab->setY(_empireTab->origY);

  if (!_locked && !animation) toUnlock(false);
  addEventListener("triggered", [this](disp::Event& e) { onNextEmpire(e); });
  _body->setPosition(-_body->width(), -2);
}

// Timeline of the animated form, in seconds: picture slides 0 to 0.5, padlock shrinks 0.5 to 0.8,
// particles start at 0.7, badge springs in 0.8 to 1.8. Taps lead onwards from the first moment,
// because btenabled is set before any tween is queued.
void EmpireLockTab::toUnlock(bool animation) {
  if (!_unlockImage) {
    rt::tracef("[", WHO, "] toUnlock on a tab built locked: it stays locked");
    return;
  }
  btenabled = true;
  if (!animation) {
    _empireTab->setY(_empireTab->destY);
    _lockImage->setVisible(false);
    _unlockImage->setScale(1);
    return;
  }
  _juggler->tween(_empireTab, 0.5,
                  {.to = {{"y", _empireTab->destY}}, .transitionFunc = anim::penner::Circ::easeInOut});
  _juggler->tween(_lockImage, 0.3,
                  {.to = {{"scaleX", 0}, {"scaleY", 0}}, .transitionFunc = anim::penner::Circ::easeIn, .delay = 0.5});
  // The callback holds a bare this, so it relies on the purge in dispose() to drop it if the tab
  // goes within the 0.7 s.
  _juggler->delayCall([this] { showParticles(); }, 0.7);
  _juggler->tween(_unlockImage, 1.0,
                  {.to = {{"scaleX", 1}, {"scaleY", 1}}, .transitionFunc = anim::penner::Elastic::easeOut,
                   .delay = 0.8});
  SoundSeam::playSFX("empire_unlocked", 0.5, 0);
}

void EmpireLockTab::showParticles() {
  if (_particleSystem || !_unlockImage) return;  // one emitter per tab
  _particleSystem = makeStarSparkle(WHO);
  if (!_particleSystem) return;
  _juggler->add(_particleSystem);
  _particleSystem->setPosition(_unlockImage->x(), _unlockImage->y());
  // Index 1 is directly above the picture at index 0, which leaves the badge and the padlock in
  // front of the particles.
  _empireTab->addChildAt(_particleSystem, 1);
  _particleSystem->start(particles::ParticleSystem::FOREVER);
}

void EmpireLockTab::onNextEmpire(disp::Event&) {
  if (btenabled) {
    auto next = EmpiresManager::getNextEmpire(_empireID);
    StateManager::changeState("empireSummary", val::Value::object({{"empire", next.value_or("")}}), true);
    return;
  }
  SoundSeam::playSFX("empire_locked", 1, 0);
  // A running bounce is dropped and the picture put at a fixed start, so quick taps don't add up:
  // with an origY of -100 each one starts at -80 and springs back to -100.
  _juggler->removeTweens(_empireTab);
  _empireTab->setY(_empireTab->origY + BOUNCE_DROP);
  _juggler->tween(_empireTab, BOUNCE_TIME, {.to = {{"y", _empireTab->origY}}, .transition = "easeOutElastic"});
}

// The base purges the juggler whenever a press ends; putting the emitter
// back keeps the particles going after every tap.
void EmpireLockTab::reattachParticles() {
  if (!_particleSystem) return;
  // Taking it out first means the emitter is listed once, whether or not a purge came before.
  _juggler->remove(_particleSystem.get());
  _juggler->add(_particleSystem);
}

void EmpireLockTab::onTouchAnimation() { reattachParticles(); }
void EmpireLockTab::onReleaseAnimation() { reattachParticles(); }

void EmpireLockTab::dispose() {
  if (disposed()) return;
  _juggler->purge();
  if (_particleSystem) {
    _particleSystem->stop(true);
    _juggler->remove(_particleSystem.get());
  }
  SimpleTweeningButton::dispose();
}

}  // namespace vostrelka
