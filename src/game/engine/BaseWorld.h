#pragma once
// STAND-IN: the runner world as the game scene uses it, until the world
// lands: a named container that counts its frames and touches.
#include <string>

#include "platform/anim/animatable.h"
#include "platform/display/sprite.h"

namespace disp {
class Event;
}

namespace vostrelka {

class Game;

class BaseWorld : public disp::Sprite, public anim::IAnimatable {
 public:
  BaseWorld(Game* game, std::string challenge, std::string worldName);

  void advanceTime(double seconds) override;
  virtual void onTouch(disp::Event& e);
  virtual void startRunning();

  const std::string& worldName() const { return worldName_; }
  const std::string& challenge() const { return challenge_; }
  int frames() const { return frames_; }
  int touches() const { return touches_; }
  bool running() const { return running_; }

 protected:
  Game* game_;

 private:
  std::string challenge_, worldName_;
  int frames_ = 0, touches_ = 0;
  bool running_ = false;
};

}  // namespace vostrelka
