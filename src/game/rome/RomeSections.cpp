/*
 * Holds the table of pieces, colours and obstacle body types from which the shared section builder
 * lays out this empire's level. The constructor passes it to the base class and calls init(); no
 * drawing step is overridden.
 */
#include "game/rome/RomeSections.h"

#include "game/utils/BodyTypes.h"

namespace vostrelka {

const EmpireSectionsSpec& RomeSections::SPEC() {
  using BT = BodyTypes;
  // One shared constant, built on first use, so it costs nothing per run. The five obstacle names
  // recur in the no-smoothing list, and each ground, pit and platform piece named singly is also
  // in marginRegions; a renamed picture has to change in both places.
  static const EmpireSectionsSpec s{
      .dataAsset = "rome-sections",
      .elementAtlas = "rome_elements",
      .objectsColors = {{"vase1", 0x3A4041}, {"vase2", 0x573F30}, {"vase3", 0x1F2024}},
      .objectsBodiesTypes = {{"vase1", BT::BREAKABLE},
                             {"vase2", BT::BREAKABLE},
                             {"vase3", BT::BREAKABLE},
                             {"rumbles", BT::UNBREAKABLE},
                             {"wheel", BT::ROLLING}},
      .imagesNoAntialias = {"vase1", "vase2", "vase3", "rumbles", "wheel"},
      .backgroundPositionTop = {},
      .marginRegions = {"ground_tile", "pitfall_tile", "pitfall_bones", "pit_left_cap", "pit_right_cap",
                        "platform_left_cap", "platform_tile", "platform_right_cap"},
      .groundTile = "ground_tile",
      .pitTile = "pitfall_tile",
      .pitNearEdge = "pit_left_cap",
      .pitFarEdge = "pit_right_cap",
      .pitDecoration = "pitfall_bones",
      .groundStepPiece = "",
      .farEdge = EmpireSectionsSpec::FarEdge::OverEnd,
      .platformLeft = "platform_left_cap",
      .platformTile = "platform_tile",
      .platformRight = "platform_right_cap",
  };
  return s;
}

}  // namespace vostrelka
