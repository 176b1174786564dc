#pragma once
// The india level sections (data asset "india-sections"): the common ground
// strip, without decorations.
#include "game/engine/EmpireSections.h"

namespace vostrelka {

class IndiaSections : public EmpireSections {
 public:
  static const EmpireSectionsSpec& SPEC();
  explicit IndiaSections(BaseWorld& world) : EmpireSections(world, SPEC()) { init(); }
};

}  // namespace vostrelka
