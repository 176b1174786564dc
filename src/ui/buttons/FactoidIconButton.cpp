/*
 * Builds a factoid tile on top of the plain icon button, adding a "new" mark and an optional
 * sparkle. The tile shares the sparkle with a juggler it does not own, so the touch and look
 * changes put the emitter back on that juggler, and disposal takes it off.
 */
#include "ui/buttons/FactoidIconButton.h"

#include <cmath>

#include "assets/Assets.h"
#include "ui/AtlasTexture.h"
#include "ui/StarSparkle.h"

namespace vostrelka {

namespace {
constexpr const char* WHO = "FactoidIconButton";
double rounded(double v) { return std::floor(v + 0.5); }
}  // namespace

FactoidIconButton::FactoidIconButton(const std::string& empireTextureAtlasID, const std::string& icon, int id,
                                     int factId, int texture, const std::string& fact, bool active, bool viewed)
    : IconButton(icon, "", texture, "bt/factoid_", empireTextureAtlasID, empireTextureAtlasID),
      _fact(fact),
      _icon(icon),
      _id(id),
      _factId(factId),
      _viewed(viewed),
      _active(active) {
  setEnabled(true);
  if (_active && !_viewed) {
    _newImage = disp::Image::create(atlasTexture(Assets::ATLAS_EMPIRE_SUMMARY, "factoid_new", WHO));
    _newImage->setPosition(42, 37);
    addChild(_newImage);
  }
}

// The argument is ignored: the look follows _active alone. A NaN alpha means the current alphas
// are left untouched.
void FactoidIconButton::setEnabled(bool) {
  double a = _active ? 1 : alphaWhenDisabled();
  if (!std::isnan(a)) {
    iconImage->setAlpha(a);
    if (labelImage) labelImage->setAlpha(a);
    mContents->setAlpha(a);
  }
  reattachParticles();
}

void FactoidIconButton::animateNew(const std::shared_ptr<anim::Juggler>& juggler) {
  if (disposed()) return;
  // Has to come before _juggler is overwritten, since the old emitter must be removed from the
  // juggler it was added to.
  stopParticles();  // never two emitters on one tile
  _particleSystem = makeStarSparkle(WHO);
  if (!_particleSystem) return;
  _juggler = juggler;
  if (juggler) juggler->add(_particleSystem);
  _particleSystem->setPosition(rounded(width() / 2), rounded(height() / 2));
  addChildAt(_particleSystem, 1);
  _particleSystem->start(particles::ParticleSystem::FOREVER);
}

void FactoidIconButton::stopParticles() {
  if (!_particleSystem) return;
  _particleSystem->stop(true);
  // The juggler is held weakly and may be gone by now; the emitter still leaves the tile.
  if (auto j = _juggler.lock()) j->remove(_particleSystem.get());
  _particleSystem->removeFromParent(true);
  _particleSystem.reset();
  _juggler.reset();
}

void FactoidIconButton::removeNew() {
  if (_newImage) {
    _newImage->removeFromParent(false);
    _newImage.reset();
    _viewed = true;
  }
  stopParticles();
}

void FactoidIconButton::reattachParticles() {
  if (!_particleSystem) return;
  // Removing first keeps the emitter from being listed twice.
  if (auto j = _juggler.lock()) {
    j->remove(_particleSystem.get());
    j->add(_particleSystem);
  }
}

void FactoidIconButton::onTouchBegan() {
  IconButton::onTouchBegan();
  reattachParticles();
}

void FactoidIconButton::onTouchEnd(const rt::NativeEvent* e) {
  auto keep = sharedSelf();
  IconButton::onTouchEnd(e);
  // Ending the touch may dispose the tile; keep holds its memory until this check.
  if (!disposed()) reattachParticles();
}

void FactoidIconButton::dispose() {
  stopParticles();
  IconButton::dispose();
}

}  // namespace vostrelka
