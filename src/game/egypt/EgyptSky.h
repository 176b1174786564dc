#pragma once
// The egypt sky behind the run: "envir_sky_egypt" of "egypt_scrolling" with its clouds.
#include "game/engine/BaseSky.h"

namespace vostrelka {

class EgyptSky : public BaseSky {
 public:
  explicit EgyptSky(BaseWorld& world) : BaseSky(world, {"egypt_scrolling", "envir_sky_egypt", "cloud_big", 0xF6D79A}) {}
};

}  // namespace vostrelka
