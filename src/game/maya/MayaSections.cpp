#include "game/maya/MayaSections.h"

#include "game/utils/BodyTypes.h"

namespace vostrelka {

const EmpireSectionsSpec& MayaSections::SPEC() {
  using BT = BodyTypes;
  // The obstacle names are "vase_1" to "vase_3", and the list of pictures
  // drawn without smoothing names "vase1" to "vase3" and a tall rolling
  // obstacle the level never places: the tables are kept as they are (the
  // list changes nothing in the drawing).
  static const EmpireSectionsSpec s{
      .dataAsset = "maya-sections",
      .elementAtlas = "maya_elements",
      .objectsColors = {{"vase_1", 0xE2C568}, {"vase_2", 0x9F522E}, {"vase_3", 0x9BAE59}},
      .objectsBodiesTypes = {{"vase_1", BT::BREAKABLE},
                             {"vase_2", BT::BREAKABLE},
                             {"vase_3", BT::BREAKABLE},
                             {"rock_obstacle", BT::UNBREAKABLE},
                             {"rock_obstacle_tall", BT::UNBREAKABLE},
                             {"rolling_obstacle", BT::ROLLING}},
      .imagesNoAntialias = {"vase1", "vase2", "vase3", "rock_obstacle", "rolling_obstacle", "rolling_obstacle_tall"},
      .backgroundPositionTop = {},
      .marginRegions = {"ground_tile", "ground_tile_wall", "pitfall_tile", "pitfall_spikes", "ground_left_cap",
                        "ground_left_cap_wall", "ground_right_cap", "ground_right_cap_wall", "platform_left_cap",
                        "platform_tile", "platform_right_cap"},
      .groundTile = "ground_tile",
      .pitTile = "pitfall_tile",
      .pitNearEdge = "ground_left_cap",
      .pitFarEdge = "ground_right_cap",
      .pitDecoration = "pitfall_spikes",
      // The wall sets the ground's step.
      .groundStepPiece = "ground_tile_wall",
      .farEdge = EmpireSectionsSpec::FarEdge::AtEnd,
      .platformLeft = "platform_left_cap",
      .platformTile = "platform_tile",
      .platformRight = "platform_right_cap",
  };
  return s;
}

void MayaSections::wallOnGroundTile(disp::Sprite& screen, int index, double x, double) {
  placeWallPiece(screen, index, "ground_tile_wall", x);
}

void MayaSections::wallAtPitNearEdge(const std::vector<std::int32_t>& d, std::size_t k, disp::Sprite& screen,
                                     int index, double x, double) {
  // The section's first pitfall always has its wall end; a later one only
  // after ground.
  if (k == 1 || d[k - 1] > 0) placeWallPiece(screen, index, "ground_left_cap_wall", x);
}

void MayaSections::wallAtPitFarEdge(const std::vector<std::int32_t>& d, std::size_t k, disp::Sprite& screen,
                                    int index, double pitEnd, double) {
  if (k + 2 >= d.size() || d[k + 1] > 0) {
    if (auto img = placeWallPiece(screen, index, "ground_right_cap_wall", pitEnd)) img->setX(pitEnd - img->width());
  }
}

}  // namespace vostrelka
