#pragma once
// STAND-IN: the empire summary as a plain screen with the empire's name; a
// tap starts the champion challenge, star 1.
#include <string>

#include "states/scene/StandInScene.h"

namespace vostrelka {

class EmpireSummary : public StandInScene {
 public:
  EmpireSummary();
  unsigned sceneHooks() const override {
    return SceneHook::Exiting | SceneHook::Paused | SceneHook::Opening | SceneHook::Revealed;
  }
  // Stops the host's voice-over (nothing plays here); safe to repeat.
  void sceneExiting() override {}
  void scenePaused() override {}
  void sceneOpening() override {}
  void sceneRevealed() override {}

  const std::string& empire() const { return empire_; }

 protected:
  void onTap() override;

 private:
  std::string empire_;
};

}  // namespace vostrelka
