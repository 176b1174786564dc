#pragma once
// The maya level sections (data asset "maya-sections"): a stone wall along
// the ground, with wall ends at the pitfalls, and spikes in the pits.
#include "game/engine/EmpireSections.h"

namespace vostrelka {

class MayaSections : public EmpireSections {
 public:
  static const EmpireSectionsSpec& SPEC();
  explicit MayaSections(BaseWorld& world) : EmpireSections(world, SPEC()) { init(); }

 protected:
  void wallOnGroundTile(disp::Sprite& screen, int index, double x, double worldX) override;
  void wallAtPitNearEdge(const std::vector<std::int32_t>& d, std::size_t k, disp::Sprite& screen, int index, double x,
                         double worldX) override;
  void wallAtPitFarEdge(const std::vector<std::int32_t>& d, std::size_t k, disp::Sprite& screen, int index,
                        double pitEnd, double worldX) override;
};

}  // namespace vostrelka
