#include "game/engine/BaseWorld.h"

#include "platform/runtime/trace.h"

namespace vostrelka {

BaseWorld::BaseWorld(Game* game, std::string challenge, std::string worldName)
    : game_(game), challenge_(std::move(challenge)), worldName_(std::move(worldName)) {
  setName(worldName_);
}

void BaseWorld::advanceTime(double) { ++frames_; }

void BaseWorld::onTouch(disp::Event&) { ++touches_; }

void BaseWorld::startRunning() {
  running_ = true;
  rt::tracef("[", worldName_, "] running");
}

}  // namespace vostrelka
