#pragma once
// STAND-IN: the runner world as the game scene uses it, until the world
// lands: a named container that counts its frames and touches. While
// running it moves an unseen hero at 500 px/s from x 150 and collects a
// coin every 0.4 s, reporting both to the game's HUD, so the HUD shows
// live values.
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

  // Read by the HUD's power bar and progress markers.
  bool heroDashing = false;
  bool heroArrivedBeforeChampion = false;
  // The characters' skeleton names (Assets::getArmature), from the game's
  // empire: "<empire>-hero", "-champion", "-enemy" (Egypt: "boy-egypt",
  // "egypt-champion", "egypt-mummy"); empty for another empire.
  std::string heroArmatureAsset, championArmatureAsset, enemyArmatureAsset;

 protected:
  Game* game_;

 private:
  std::string challenge_, worldName_;
  int frames_ = 0, touches_ = 0;
  bool running_ = false;
  double runTime_ = 0, coinClock_ = 0;
};

}  // namespace vostrelka
