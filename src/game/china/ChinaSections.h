#pragma once
// The china level sections (data asset "china-sections"): a wall runs along
// the ground, open over every pitfall and over the city, whose span the
// city backdrop chooses; lanterns and banners hang from the top of the
// screen.
#include <cstdint>
#include <limits>

#include "game/engine/EmpireSections.h"

namespace vostrelka {

class ChinaSections : public EmpireSections {
 public:
  // The level x where the city backdrop begins and ends.
  struct CitySpan {
    std::int32_t start, end;
  };
  // No city: the wall runs along the whole level.
  static constexpr CitySpan NO_CITY{std::numeric_limits<std::int32_t>::max(),
                                    std::numeric_limits<std::int32_t>::max()};
  static const EmpireSectionsSpec& SPEC();
  // The world that builds the sections hands them the span its city
  // backdrop chose (the backdrop is built first).
  ChinaSections(BaseWorld& world, CitySpan city);

  // True while the wall is open; it carries over between sections and
  // screens.
  bool noWall = false;
  const CitySpan& city() const { return city_; }

 protected:
  void wallOnGroundTile(disp::Sprite& screen, int index, double x, double worldX) override;
  void wallAtPitNearEdge(const std::vector<std::int32_t>& d, std::size_t k, disp::Sprite& screen, int index, double x,
                         double worldX) override;
  void wallAtPitFarEdge(const std::vector<std::int32_t>& d, std::size_t k, disp::Sprite& screen, int index,
                        double pitEnd, double worldX) override;

 private:
  // Outside the city span (its two ends count as inside).
  bool outside(double worldX) const { return worldX < city_.start || worldX > city_.end; }
  CitySpan city_;
};

}  // namespace vostrelka
