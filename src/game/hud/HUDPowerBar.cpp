/*
 * Keeps a power meter whose visible fill is the width of the clipping rectangle on _bar, tweened
 * towards _curDestWidth. addPower raises that target and, once it is full, sets _isDashable and
 * starts the ready loop, in which powerReadyFX and ballPowerReady call each other in turn.
 * usePower swaps _isDashable for _isDashing and starts the drain, while onUsingPower flickers the
 * bar by rescheduling itself. onUsePowerComplete ends the drain and restores the look.
 */
#include "game/hud/HUDPowerBar.h"

#include <cmath>

#include "assets/Assets.h"
#include "game/engine/BaseWorld.h"
#include "states/scene/Game.h"

namespace vostrelka {

namespace {

const char* const TEXTURE_BAR = "hud/power_bar";
const char* const TEXTURE_BALL = "hud/power_ball";
constexpr double BALL_X = 127, BALL_Y = 11;
constexpr double FILL_TIME = 0.2, DRAIN_TIME = 0.8, FLICKER_STEP = 0.02;
constexpr double READY_FADE_TIME = 0.2, FLASH_TIME = 0.5, READY_PAUSE = 1.5, BALL_OUT_TIME = 0.5;

disp::TexturePtr uiTexture(const char* name) {
  disp::TextureAtlasPtr atlas = Assets::getAtlas(Assets::ATLAS_UI);
  return atlas ? atlas->getTexture(name) : nullptr;
}

disp::ImagePtr centredImage(const disp::TexturePtr& texture) {
  auto image = disp::Image::create(texture);
  image->setPivotX(image->width() / 2);
  image->setPivotY(image->height() / 2);
  return image;
}

// Takes the pointer by reference so that the caller's member is cleared too; a call that is
// already null is fine.
void cancel(const std::shared_ptr<anim::Juggler>& juggler, std::shared_ptr<anim::DelayedCall>& call) {
  if (call && juggler) juggler->remove(call);
  call.reset();
}

}  // namespace

HUDPowerBar::HUDPowerBar(Game* game) : _juggler(Game::juggler), _game(game) {
  disp::TexturePtr barTexture = uiTexture(TEXTURE_BAR), ballTexture = uiTexture(TEXTURE_BALL);

  _barFX = centredImage(barTexture);
  _barFX->setPosition(std::floor(_barFX->width() / 2 + 0.5), std::floor(_barFX->height() / 2 + 0.5));
  _barFX->setAlpha(0);
  addChild(_barFX);

  // The full size is measured before the clipping rectangle is set: once
  // clipped to width 0 the bar's bounds would be empty. Without its
  // picture the bar keeps the declared 98.
  _bar = disp::Sprite::create();
  _bar->addChild(disp::Image::create(barTexture));
  if (int measured = static_cast<int>(_bar->width()); measured > 0) _powerBarFullSize = measured;

  _ballFX = centredImage(ballTexture);
  _ballFX->setPosition(BALL_X, BALL_Y);
  _ballFX->setAlpha(0);
  addChild(_ballFX);
  _ball = centredImage(ballTexture);
  _ball->setPosition(BALL_X, BALL_Y);
  _ball->setAlpha(0);
  addChild(_ball);

  _bar->setClipRect(disp::Rectangle(0, 0, 0, _bar->height()));
  addChild(_bar);
  _segmentSize = static_cast<double>(_powerBarFullSize) / _numSegments;
}

// For callbacks held by the juggler, which must not keep the bar alive. It needs a shared_ptr
// owner, so it cannot be used in the constructor.
std::weak_ptr<HUDPowerBar> HUDPowerBar::weakSelf() {
  return std::static_pointer_cast<HUDPowerBar>(shared_from_this());
}

bool HUDPowerBar::heroDashing() const { return _game && _game->world && _game->world->heroDashing; }

double HUDPowerBar::fillWidth() const { return _bar->clipRect() ? _bar->clipRect()->width : 0; }

bool HUDPowerBar::addPower(bool fullBar) {
  // Power picked up during a dash is dropped, not saved for later.
  if (heroDashing()) return _isDashable;
  // The drain can outlast the dash, and power arriving then cuts it short. The drain's tween is
  // removed below, which also drops its onComplete, so the end of the drain has to be run here.
  // That removal is reached because usePower has set _curDestWidth to 0.
  if (_isDashing) onUsePowerComplete();
  if (_curDestWidth < _powerBarFullSize) {
    // The segment is rounded to whole pixels: at the default size 9.8 becomes 10, so nine coins
    // give 90 and the tenth gives 100, which the next line cuts to 98.
    _curDestWidth = static_cast<int>(_curDestWidth + std::floor(_segmentSize + 0.5));
    if (_curDestWidth > _powerBarFullSize || fullBar) _curDestWidth = _powerBarFullSize;
    const auto& clip = _bar->clipRect();
    _juggler->removeTweens(clip);
    _juggler->tween(clip, FILL_TIME,
                    {.to = {{"width", static_cast<double>(_curDestWidth)}}, .transitionFunc = anim::penner::Quad::easeOut});
  }
  // Judged by the target and not by the visible width, so the bar can be spent while the last fill
  // tween is still running. The _isDashable test keeps further coins from starting a second ready
  // loop.
  if (_curDestWidth >= _powerBarFullSize && !_isDashable) {
    _isDashable = true;
    powerReadyFX();
  }
  return _isDashable;
}

bool HUDPowerBar::isDashable() {
  if (!_isDashable) return false;
  usePower();
  return true;
}

// Does not check that the bar is full; callers test that first, as isDashable here and
// HUD::isDashable do.
void HUDPowerBar::usePower() {
  _isDashable = false;
  _isDashing = true;
  _curDestWidth = 0;
  // The next ready flash would otherwise still come and, after a refill
  // within 1.5 s, run a second ready loop beside the new one.
  cancel(_juggler, _readyCall);
  // A fill tween still running is left alone: the drain is stepped after it
  // on the juggler, so the drain's width wins.
  auto self = weakSelf();
  _juggler->tween(_bar->clipRect(), DRAIN_TIME,
                  {.to = {{"width", 0.0}},
                   .transitionFunc = anim::penner::Quad::easeInOut,
                   .onComplete = [self] {
                     if (auto bar = self.lock()) bar->onUsePowerComplete();
                   }});
  onUsingPower();
}

void HUDPowerBar::onUsingPower() {
  if (!_isDashing) return;
  // Ball and bar vanish and return together, one toggle per FLICKER_STEP.
  _ball->setVisible(!_ball->visible());
  _bar->setAlpha(_bar->alpha() > 0 ? 0 : 1);
  auto self = weakSelf();
  // Each step schedules just the next one, so the chain stops when _isDashing is cleared or
  // _flickerCall is cancelled.
  _flickerCall = _juggler->delayCall(
      [self] {
        if (auto bar = self.lock()) bar->onUsingPower();
      },
      FLICKER_STEP);
}

void HUDPowerBar::onUsePowerComplete() {
  _isDashable = false;
  _isDashing = false;
  // One flicker chain per drain: a new drain right after this one must not
  // find the old chain still going (two chains toggle each other away).
  cancel(_juggler, _flickerCall);
  // The flicker may have stopped on a hidden step, so both parts are made visible again before the
  // ball fades out.
  _ball->setVisible(true);
  _bar->setAlpha(1);
  _juggler->removeTweens(_ball);
  _juggler->tween(_ball, BALL_OUT_TIME, {.to = {{"alpha", 0.0}}, .transitionFunc = anim::penner::Quad::easeInOut});
}

void HUDPowerBar::powerReadyFX() {
  if (!(_isDashable && !_isDashing)) return;
  auto self = weakSelf();
  _juggler->removeTweens(_ball);
  _ball->setAlpha(0);
  _juggler->tween(_ball, READY_FADE_TIME,
                  {.to = {{"alpha", 1.0}},
                   .transitionFunc = anim::penner::Quad::easeOut,
                   .onComplete = [self] {
                     if (auto bar = self.lock()) bar->ballPowerReady();
                   }});
  _juggler->removeTweens(_barFX);
  // The previous flash left the picture at scale _fxScale and alpha 0, so both are reset before
  // the next one.
  _barFX->setScale(1);
  _barFX->setAlpha(1);
  _juggler->tween(_barFX, FLASH_TIME,
                  {.to = {{"scaleX", _fxScale}, {"scaleY", _fxScale}, {"alpha", 0.0}},
                   .transitionFunc = anim::penner::Quad::easeOut});
}

void HUDPowerBar::ballPowerReady() {
  _juggler->removeTweens(_ballFX);
  _ballFX->setScale(1);
  _ballFX->setAlpha(1);
  _juggler->tween(_ballFX, FLASH_TIME,
                  {.to = {{"scaleX", _fxScale}, {"scaleY", _fxScale}, {"alpha", 0.0}},
                   .transitionFunc = anim::penner::Quad::easeOut});
  // The bar may be spent during the ball's 0.2 s fade-in, before any _readyCall exists for
  // usePower to cancel. This test then keeps the loop from being scheduled again during the drain.
  if (_isDashable && !_isDashing) {
    cancel(_juggler, _readyCall);
    auto self = weakSelf();
    // One round of the loop takes about 1.7 s: the 0.2 s fade-in that leads here, then this pause
    // of 1.5 s.
    _readyCall = _juggler->delayCall(
        [self] {
          if (auto bar = self.lock()) bar->powerReadyFX();
        },
        READY_PAUSE);
  }
}

void HUDPowerBar::dispose() {
  cancel(_juggler, _readyCall);
  cancel(_juggler, _flickerCall);
  if (_juggler) {
    // The fill and drain tweens target the clipping rectangle, a separate object, so it needs its
    // own removal beside the images.
    _juggler->removeTweens(_bar->clipRect());
    for (const disp::ImagePtr& image : {_ball, _ballFX, _barFX}) _juggler->removeTweens(image);
  }
  disp::Sprite::dispose();
}

}  // namespace vostrelka
