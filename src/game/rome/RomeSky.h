#pragma once
// The rome sky behind the run: "sky" of "rome_scrolling" with its clouds.
#include "game/engine/BaseSky.h"

namespace vostrelka {

class RomeSky : public BaseSky {
 public:
  explicit RomeSky(BaseWorld& world) : BaseSky(world, {"rome_scrolling", "sky", "cloud_big", 0xBFD9F2}) {}
};

}  // namespace vostrelka
