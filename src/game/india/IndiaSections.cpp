/*
 * Supplies the data table that tells the shared section builder which pictures, colours and body
 * types this empire uses. The class adds no drawing code of its own: its constructor passes the
 * table to the base class and then calls init().
 */
#include "game/india/IndiaSections.h"

#include "game/utils/BodyTypes.h"

namespace vostrelka {

// Static because the constructor calls it while the base class is still being set up.
const EmpireSectionsSpec& IndiaSections::SPEC() {
  using BT = BodyTypes;
  // Built on the first call and kept until the program ends, so a reference to it stays valid
  // across worlds. The obstacle names in the body-type table reappear in the no-smoothing list,
  // "rolling-colomn" included, so rename both together.
  static const EmpireSectionsSpec s{
      .dataAsset = "india-sections",
      .elementAtlas = "india_elements",
      .objectsColors = {{"vase1", 0xEBC831}, {"vase2", 0x88724F}, {"vase3", 0x648985}},
      .objectsBodiesTypes = {{"vase1", BT::BREAKABLE},
                             {"vase2", BT::BREAKABLE},
                             {"vase3", BT::BREAKABLE},
                             {"block", BT::UNBREAKABLE},
                             {"block_double", BT::UNBREAKABLE},
                             {"block_triple", BT::UNBREAKABLE},
                             {"rolling-colomn", BT::ROLLING}},
      .imagesNoAntialias = {"vase1", "vase2", "vase3", "rolling-colomn", "block", "block_double", "block_triple"},
      .backgroundPositionTop = {},
      .marginRegions = {"ground_tile", "pitfall_tile", "pit_left_end", "pit_right_end", "platform_left_end",
                        "platform_tile", "platform_right_end"},
      .groundTile = "ground_tile",
      .pitTile = "pitfall_tile",
      .pitNearEdge = "pit_left_end",
      .pitFarEdge = "pit_right_end",
      .pitDecoration = "",
      .groundStepPiece = "",
      .farEdge = EmpireSectionsSpec::FarEdge::OverEnd,
      .platformLeft = "platform_left_end",
      .platformTile = "platform_tile",
      .platformRight = "platform_right_end",
  };
  return s;
}

}  // namespace vostrelka
