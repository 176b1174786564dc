#pragma once
// The power (dash) meter of the run's HUD. Every coin fills one segment, a
// DYK token fills it at once; a full bar waits with its ready flashes until
// it is spent by a dash or a shield, then drains over 0.8 s, flickering,
// and fills again from empty. Every tween and delayed call runs on the run
// clock (Game::juggler), so the bar stands still while the game is paused.
#include <memory>

#include "platform/anim/juggler.h"
#include "platform/display/image.h"
#include "platform/display/sprite.h"

namespace vostrelka {

class Game;

class HUDPowerBar : public disp::Sprite {
 public:
  explicit HUDPowerBar(Game* game);
  static std::shared_ptr<HUDPowerBar> create(Game* game) { return std::make_shared<HUDPowerBar>(game); }

  // One segment, or the whole bar with `fullBar`; nothing while the hero
  // dashes. Returns whether the bar is full.
  virtual bool addPower(bool fullBar = false);
  // Spends a full bar (true), or answers false when it is not full.
  virtual bool isDashable();
  // The drain after spending, its flicker, its end, and the ready flashes.
  virtual void usePower();
  virtual void powerReadyFX();
  virtual void ballPowerReady();
  virtual void onUsingPower();
  virtual void onUsePowerComplete();

  // ---- read-only views (HUD, tests)
  bool full() const { return _isDashable; }
  bool draining() const { return _isDashing; }
  int fullSize() const { return _powerBarFullSize; }
  double segmentSize() const { return _segmentSize; }
  int destWidth() const { return _curDestWidth; }
  // The width of the bar's part that shows (its clipping rectangle).
  double fillWidth() const;
  const disp::Sprite& bar() const { return *_bar; }
  const disp::Image& barFX() const { return *_barFX; }
  const disp::Image& ball() const { return *_ball; }
  const disp::Image& ballFX() const { return *_ballFX; }

  void dispose() override;

 private:
  std::weak_ptr<HUDPowerBar> weakSelf();
  bool heroDashing() const;

  int _powerBarFullSize = 98;
  int _numSegments = 10;
  double _segmentSize = 0;
  int _curDestWidth = 0;
  double _fxScale = 3.0;
  bool _isDashable = false;
  bool _isDashing = false;
  disp::SpritePtr _bar;
  disp::ImagePtr _barFX, _ball, _ballFX;
  std::shared_ptr<anim::Juggler> _juggler;
  Game* _game;
  // The next ready flash (1.5 s after the last) and the next flicker step,
  // kept so that spending the bar or tearing it down cancels them.
  std::shared_ptr<anim::DelayedCall> _readyCall, _flickerCall;
};

using HUDPowerBarPtr = std::shared_ptr<HUDPowerBar>;

}  // namespace vostrelka
