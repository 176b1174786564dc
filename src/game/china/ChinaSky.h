#pragma once
// The china sky behind the run: "sky" of "china_scrolling" with its clouds.
#include "game/engine/BaseSky.h"

namespace vostrelka {

class ChinaSky : public BaseSky {
 public:
  explicit ChinaSky(BaseWorld& world) : BaseSky(world, {"china_scrolling", "sky", "cloud_large", 0x9FD8F0}) {}
};

}  // namespace vostrelka
