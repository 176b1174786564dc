/*
 * Plays a looping swipe hint whose movements are tweens and delayed calls on one shared juggler.
 * show starts a repeating call to animate and fades the sprite in; hide cancels that call and the
 * running tweens, then fades the sprite out. The _displayed flag makes a repeated show or hide do
 * nothing.
 */
#include "game/hud/DashHelp.h"

#include "assets/Assets.h"
#include "core/Config.h"

namespace vostrelka {

namespace {

constexpr double PASS_TIME = 1.2, FADE_TIME = 0.3;
constexpr double FINGER_Y = 30, FINGER_START_X = -110, FINGER_END_X = 10;

disp::ImagePtr summaryImage(const disp::TextureAtlasPtr& atlas, const char* name) {
  return disp::Image::create(atlas ? atlas->getTexture(name) : nullptr);
}

}  // namespace

DashHelp::DashHelp(std::shared_ptr<anim::Juggler> juggler) : _juggler(std::move(juggler)) {
  // Touches go through to the game's touch surface: a swipe made over the
  // hint still dashes.
  setTouchable(false);
  disp::TextureAtlasPtr atlas = Assets::getAtlas(Assets::ATLAS_EMPIRE_SUMMARY);
  _arrow = summaryImage(atlas, "instructions/dash_arrow");
  _finger = summaryImage(atlas, "instructions/dash_finger");
  setPosition(Config::stageWidth / 2.0, Config::stageHeight / 2.0 - 100);
  // Centres the arrow on the sprite's origin, with the half width cut to a whole pixel: a width of
  // 101 gives x = -50.
  _arrow->setX(-static_cast<int>(_arrow->width() / 2));
  _finger->setY(FINGER_Y);
  addChild(_arrow);
  addChild(_finger);
  setVisible(false);
  setAlpha(0);
}

void DashHelp::show() {
  if (_displayed || !_juggler) return;
  // Stops a fade-out still running, so its end never hides the hint.
  _juggler->removeTweens(this);
  setVisible(true);
  _displayed = true;
  _finger->setAlpha(0);
  // The sprite owns the juggler, which holds this callback, so a strong pointer here would form a
  // cycle and keep the hint alive.
  std::weak_ptr<DashHelp> self = std::static_pointer_cast<DashHelp>(shared_from_this());
  animateInterval = _juggler->delayCall(
      [self] {
        if (auto help = self.lock()) help->animate();
      },
      PASS_TIME);
  animateInterval->setRepeatCount(0);
  // The repeating call first fires after PASS_TIME, so the first pass is started directly.
  animate();
  _juggler->tween(this, FADE_TIME, {.to = {{"alpha", 1.0}}, .transition = "linear"});
}

void DashHelp::animate() {
  if (!_juggler) return;
  _finger->setAlpha(0);
  _finger->setX(FINGER_START_X);
  // The finger fades in until 0.2 s, slides until 0.6 s, rests until 1.0 s and is gone at 1.2 s,
  // which is PASS_TIME. Longer steps would run into the next pass, because animate does not remove
  // the previous pass's tweens.
  _juggler->tween(_finger, 0.2, {.to = {{"alpha", 1.0}}, .transition = "linear"});
  _juggler->tween(_finger, 0.4, {.to = {{"x", FINGER_END_X}}, .transition = "easeInOut", .delay = 0.2});
  _juggler->tween(_finger, 0.2, {.to = {{"alpha", 0.0}}, .transition = "linear", .delay = 1.0});
}

void DashHelp::hide() {
  if (!_displayed || !_juggler) return;
  _displayed = false;
  if (animateInterval) _juggler->remove(animateInterval);
  animateInterval.reset();
  // A fade-in may still be running and would compete with the fade-out for the same alpha.
  _juggler->removeTweens(this);
  _juggler->removeTweens(_finger);
  std::weak_ptr<DashHelp> self = std::static_pointer_cast<DashHelp>(shared_from_this());
  _juggler->tween(this, FADE_TIME, {.to = {{"alpha", 0.0}},
                                    .transition = "linear",
                                    .onComplete = [self] {
                                      if (auto help = self.lock()) help->setVisible(false);
                                    }});
}

void DashHelp::dispose() {
  if (_juggler) {
    if (animateInterval) _juggler->remove(animateInterval);
    _juggler->removeTweens(this);
    _juggler->removeTweens(_finger);
  }
  animateInterval.reset();
  disp::Sprite::dispose();
}

}  // namespace vostrelka
