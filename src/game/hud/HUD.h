#pragma once
// The head-up bar of one run: the challenge's trophy, the progress track
// with the hero's marker (and the rival's in "champion"), the distance
// still to run, the coins collected, the enemies defeated against the
// target in "kill", and the power bar. The world reports to it (distances
// every frame, pick-ups, kills) and asks it whether a dash or a shield may
// be spent. It reads only the game scene's challenge fields and its world's
// `heroDashing` and `heroArrivedBeforeChampion`.
#include <memory>
#include <string>

#include "game/hud/HUDPowerBar.h"
#include "platform/display/image.h"
#include "platform/display/sprite.h"
#include "platform/display/text_field.h"

namespace vostrelka {

class Game;

class HUD : public disp::Sprite {
 public:
  HUD(Game* game, std::string challenge);
  static std::shared_ptr<HUD> create(Game* game, std::string challenge) {
    return std::make_shared<HUD>(game, std::move(challenge));
  }

  // Coins collected in this run.
  virtual int coins() const { return _coins; }
  // One more coin; true when the power bar is full.
  virtual bool addCoin();
  // A DYK token fills the power bar; true when it is full.
  virtual bool addDYK();
  // Spends a full power bar (true) or answers false. `forDash`: a dash
  // asks (true) or a shield is spent on a hit (false).
  virtual bool isDashable(bool forDash);
  // The distances the hero and the rival have run, in world pixels.
  virtual void setDistance(int distance = 0, int championDistance = 0);
  // One more enemy defeated ("kill" only).
  virtual void addEnemiesKilled();

  // ---- read-only views (tests, tools)
  const std::string& challenge() const { return _challenge; }
  int killCount() const { return _killCount; }
  int progressBarWidth() const { return _progressBarWidth; }
  const HUDPowerBar& powerBar() const { return *_powerBar; }
  const disp::TextField& distanceText() const { return *_distanceTf; }
  const disp::TextField& coinsText() const { return *_coinsTf; }
  // Null outside "kill".
  const disp::TextField* enemiesText() const { return _enemiesTf.get(); }
  const disp::TextField* killTargetText() const { return _killTargetTf.get(); }
  const disp::Image* enemyIcon() const { return _enemyHead.get(); }
  const disp::Image& heroMarker() const { return *_progressMarkerHero; }
  // Null outside "champion".
  const disp::Image* opponentMarker() const { return _progressMarkerOpponent.get(); }
  const disp::Image& coinIcon() const { return *_coinImage; }
  const disp::Image& barImage() const { return *_barImage; }
  const disp::Image& trophy() const { return *_trophy; }

  void dispose() override;

 private:
  disp::TextFieldPtr textField(double width, const std::string& text, const std::string& font,
                               const char* hAlign);
  void pop(const disp::ImagePtr& icon);
  void showKills();
  bool tutorial() const;

  Game* _game;
  std::string _challenge;
  int _progressBarWidth = 0;
  int _coinX = 220, _coinY = 14;
  int _coins = 0;
  int _killCount = 0;
  int _killTarget = 0;  // 0: no target to meet (tutorial)
  disp::ImagePtr _barImage, _trophy;
  disp::ImagePtr _progressMarkerHero, _progressMarkerOpponent;
  disp::ImagePtr _coinImage, _enemyHead;
  disp::TextFieldPtr _distanceTf, _coinsTf, _enemiesTf, _killTargetTf;
  HUDPowerBarPtr _powerBar;
};

using HUDPtr = std::shared_ptr<HUD>;

}  // namespace vostrelka
