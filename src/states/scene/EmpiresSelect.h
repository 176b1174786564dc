#pragma once
// STAND-IN: the home screen as a plain screen; a tap opens the summary of egypt.
#include "states/scene/StandInScene.h"

namespace vostrelka {

class EmpiresSelect : public StandInScene {
 public:
  EmpiresSelect();
  unsigned sceneHooks() const override { return SceneHook::Paused | SceneHook::Opening; }
  void scenePaused() override {}
  void sceneOpening() override {}

 protected:
  void onTap() override;
};

}  // namespace vostrelka
