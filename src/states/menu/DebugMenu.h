#pragma once
// STAND-IN: the debug menu as a panel over the hidden scene. It slides in by
// itself; a tap (or the back key) closes it, which rebuilds the scene.
#include "states/menu/MenuBase.h"

namespace vostrelka {

class DebugMenu : public MenuBase {
 public:
  DebugMenu();
  void onClose();
};

}  // namespace vostrelka
