#pragma once
// The rome level sections (data asset "rome-sections"): paved ground and
// pitfalls with bones now and then.
#include "game/engine/EmpireSections.h"

namespace vostrelka {

class RomeSections : public EmpireSections {
 public:
  static const EmpireSectionsSpec& SPEC();
  explicit RomeSections(BaseWorld& world) : EmpireSections(world, SPEC()) { init(); }
};

}  // namespace vostrelka
