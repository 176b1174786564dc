#include "game/engine/BaseWorld.h"

#include <array>
#include <map>

#include "game/hud/HUD.h"
#include "platform/runtime/trace.h"
#include "states/scene/Game.h"

namespace vostrelka {

BaseWorld::BaseWorld(Game* game, std::string challenge, std::string worldName)
    : game_(game), challenge_(std::move(challenge)), worldName_(std::move(worldName)) {
  setName(worldName_);
  static const std::map<std::string, std::array<const char*, 3>> armatures = {
      {"china", {"china-hero", "china-champion", "china-enemy"}},
      {"egypt", {"boy-egypt", "egypt-champion", "egypt-mummy"}},
      {"india", {"india-hero", "india-champion", "india-enemy"}},
      {"maya", {"maya-hero", "maya-champion", "maya-enemy"}},
      {"rome", {"rome-hero", "rome-champion", "rome-enemy"}},
  };
  if (auto it = game_ ? armatures.find(game_->empire) : armatures.end(); it != armatures.end()) {
    heroArmatureAsset = it->second[0];
    championArmatureAsset = it->second[1];
    enemyArmatureAsset = it->second[2];
  }
}

void BaseWorld::advanceTime(double seconds) {
  ++frames_;
  HUD* hud = game_ ? game_->gameHUD.get() : nullptr;
  if (!hud) return;
  if (running_) {
    runTime_ += seconds;
    coinClock_ += seconds;
    if (coinClock_ >= 0.4) {
      coinClock_ -= 0.4;
      hud->addCoin();
    }
  }
  hud->setDistance(static_cast<int>(150 + 500 * runTime_), 0);
}

void BaseWorld::onTouch(disp::Event&) { ++touches_; }

void BaseWorld::startRunning() {
  running_ = true;
  rt::tracef("[", worldName_, "] running");
}

}  // namespace vostrelka
