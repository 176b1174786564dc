#include "game/engine/BaseWorld.h"

#include "game/hud/HUD.h"
#include "platform/runtime/trace.h"
#include "states/scene/Game.h"

namespace vostrelka {

BaseWorld::BaseWorld(Game* game, std::string challenge, std::string worldName)
    : game_(game), challenge_(std::move(challenge)), worldName_(std::move(worldName)) {
  setName(worldName_);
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
