#pragma once
// STAND-IN: the end screen as a plain screen; a tap goes back home. No hooks.
#include "states/scene/StandInScene.h"

namespace vostrelka {

class End : public StandInScene {
 public:
  End();

 protected:
  void onTap() override;
};

}  // namespace vostrelka
