#pragma once
// The egypt level sections (data asset "egypt-sections"): sandstone ground,
// pitfalls with a skull now and then, and a factoid rule of its own.
#include "game/engine/EmpireSections.h"

namespace vostrelka {

class EgyptSections : public EmpireSections {
 public:
  static const EmpireSectionsSpec& SPEC();
  explicit EgyptSections(BaseWorld& world) : EmpireSections(world, SPEC()) { init(); }

 protected:
  // At the first star, the second or the third factoid section (even
  // chances); with fewer than three candidates, and at the other stars, a
  // uniform pick.
  const SectionRecord* selectDykSection(const std::vector<const SectionRecord*>& sections) override;
};

}  // namespace vostrelka
