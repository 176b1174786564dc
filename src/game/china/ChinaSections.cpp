/*
 * Describes the china level's pieces to EmpireSections and decides, tile by tile, which wall piece
 * goes behind the ground. The three wall hooks share noWall: the first hook reached inside the
 * city span opens the wall and the first one reached outside it resumes the wall. They therefore
 * rely on being called in order of rising level x.
 */
#include "game/china/ChinaSections.h"

#include "game/utils/BodyTypes.h"
#include "utils/RandomNumber.h"

namespace vostrelka {

const EmpireSectionsSpec& ChinaSections::SPEC() {
  using BT = BodyTypes;
  // Built once and kept for the whole program, so the reference handed to the EmpireSections
  // constructor stays valid.
  static const EmpireSectionsSpec s{
      .dataAsset = "china-sections",
      .elementAtlas = "china_elements",
      .objectsColors = {{"vase1", 0x2A36A9}, {"vase2", 0xE5E6EF}, {"vase3", 0xE5E6EF}},
      .objectsBodiesTypes = {{"vase1", BT::BREAKABLE},
                             {"vase2", BT::BREAKABLE},
                             {"vase3", BT::BREAKABLE},
                             {"box", BT::UNBREAKABLE},
                             {"box_double", BT::UNBREAKABLE},
                             {"rolling_big", BT::ROLLING}},
      .imagesNoAntialias = {"vase1", "vase2", "vase3", "rolling_big", "box", "box_double"},
      .backgroundPositionTop = {"lantern", "dragon-banner", "tiger-banner", "wood"},
      .marginRegions = {"ground_tile", "pit_wall_right_end", "wall_broken_tile", "wall_tile", "pit_tile",
                        "pit_skull_tile", "pit_left_end", "pit_wall_left_end", "pit_right_end", "pit_wall_right_end",
                        "platform_left_end", "platform_tile", "platform_right_end"},
      .groundTile = "ground_tile",
      .pitTile = "pit_tile",
      .pitNearEdge = "pit_left_end",
      .pitFarEdge = "pit_right_end",
      .pitDecoration = "pit_skull_tile",
      .groundStepPiece = "",
      .farEdge = EmpireSectionsSpec::FarEdge::OverEnd,
      .platformLeft = "platform_left_end",
      .platformTile = "platform_tile",
      .platformRight = "platform_right_end",
  };
  return s;
}

// init() runs in the body, once city_ is set and the wall overrides are in force; neither holds
// yet inside the EmpireSections constructor.
ChinaSections::ChinaSections(BaseWorld& world, CitySpan city) : EmpireSections(world, SPEC()), city_(city) { init(); }

void ChinaSections::wallOnGroundTile(disp::Sprite& screen, int index, double x, double worldX) {
  if (outside(worldX)) {
    // For a piece 40 px wide at x 200, setX gets 163, so the piece reaches 3 px into the tile.
    if (noWall) {
      // Out of the city: the wall resumes with its end.
      if (auto img = placeWallPiece(screen, index, "pit_wall_right_end", x)) img->setX(x - img->width() + 3);
      noWall = false;
    }
    placeWallPiece(screen, index, RandomNumber::r.extractNumber() > 0.5 ? "wall_broken_tile" : "wall_tile", x);
  } else if (!noWall) {
    // Only the first tile inside the city gets the closing end; the later ones find noWall set and
    // stay bare.
    placeWallPiece(screen, index, "pit_wall_left_end", x);
    noWall = true;
  }
}

void ChinaSections::wallAtPitNearEdge(const std::vector<std::int32_t>&, std::size_t, disp::Sprite& screen, int index,
                                      double x, double worldX) {
  if (outside(worldX)) {
    // The city ended right at this pit: no wall stands here to close, and clearing the flag lets
    // the far edge start the wall again.
    if (noWall) noWall = false;
    else placeWallPiece(screen, index, "pit_wall_left_end", x);
  } else if (!noWall) {
    placeWallPiece(screen, index, "pit_wall_left_end", x);
    noWall = true;
  }
}

void ChinaSections::wallAtPitFarEdge(const std::vector<std::int32_t>&, std::size_t, disp::Sprite& screen, int index,
                                     double pitEnd, double worldX) {
  if (outside(worldX)) {
    if (noWall) {
      noWall = false;
    } else if (auto img = placeWallPiece(screen, index, "pit_wall_right_end", pitEnd)) {
      img->setX(pitEnd - img->width() + 3);
    }
  } else if (!noWall) {
    // The city began over the pit. The near edge has already closed the wall, so only the flag
    // changes.
    noWall = true;
  }
}

}  // namespace vostrelka
