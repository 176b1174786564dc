#pragma once
// The maya sky behind the run: "sky" of "maya_scrolling" with its clouds.
#include "game/engine/BaseSky.h"

namespace vostrelka {

class MayaSky : public BaseSky {
 public:
  explicit MayaSky(BaseWorld& world) : BaseSky(world, {"maya_scrolling", "sky", "cloud_big", 0xA8E2C8}) {}
};

}  // namespace vostrelka
