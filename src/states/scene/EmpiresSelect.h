#pragma once
// STAND-IN: the home screen as a plain screen; a tap opens the summary of
// egypt. Three captions along the bottom open the terms of use, the privacy
// notice and the cross-promotion dialog, as the real screen's buttons will.
#include "states/scene/StandInScene.h"

namespace vostrelka {

class EmpiresSelect : public StandInScene {
 public:
  EmpiresSelect();
  unsigned sceneHooks() const override { return SceneHook::Paused | SceneHook::Opening; }
  void scenePaused() override {}
  void sceneOpening() override {}

  // The dialogs of the home screen, added on top of it ("button" plays).
  void onTerms();
  void onPrivacy();
  void onCrosspromo();

 protected:
  void onTap() override;

 private:
  bool dialogOpen() const;
};

}  // namespace vostrelka
