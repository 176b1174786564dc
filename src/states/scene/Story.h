#pragma once
// STAND-IN: the story scene as a plain screen; a tap goes on to "home".
#include "states/scene/StandInScene.h"

namespace vostrelka {

class Story : public StandInScene {
 public:
  Story();
  unsigned sceneHooks() const override { return SceneHook::Paused | SceneHook::Opening; }
  void scenePaused() override {}
  void sceneOpening() override {}

 protected:
  void onTap() override;
};

}  // namespace vostrelka
