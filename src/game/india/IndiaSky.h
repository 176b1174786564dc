#pragma once
// The india sky behind the run: "sky" of "india_scrolling" with its clouds.
#include "game/engine/BaseSky.h"

namespace vostrelka {

class IndiaSky : public BaseSky {
 public:
  explicit IndiaSky(BaseWorld& world) : BaseSky(world, {"india_scrolling", "sky", "cloud_1", 0xFBC98E}) {}
};

}  // namespace vostrelka
