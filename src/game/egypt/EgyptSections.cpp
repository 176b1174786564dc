/*
 * Describes the egypt level's pieces to EmpireSections and changes one rule of the section choice,
 * the factoid pick. Unlike the china sections it overrides no wall hook and keeps no state of its
 * own, so the table and that one pick are all that sets it apart.
 */
#include "game/egypt/EgyptSections.h"

#include "game/engine/BaseWorld.h"
#include "game/utils/BodyTypes.h"
#include "states/scene/Game.h"
#include "utils/RandomNumber.h"

namespace vostrelka {

const EmpireSectionsSpec& EgyptSections::SPEC() {
  using BT = BodyTypes;
  // A function static: the table is built on the first call and outlives the sections that are
  // given a reference to it.
  static const EmpireSectionsSpec s{
      .dataAsset = "egypt-sections",
      .elementAtlas = "egypt_elements",
      .objectsColors = {{"inter_vase1", 0xC6B13F},
                        {"inter_vase2", 0x7CC0B3},
                        {"inter_vase3", 0x587DAC},
                        {"inter_vase_cat", 0xADB7B5},
                        {"inter_vase_cat_out", 0xADB7B5}},
      .objectsBodiesTypes = {{"inter_vase1", BT::BREAKABLE},
                             {"inter_vase2", BT::BREAKABLE},
                             {"inter_vase3", BT::BREAKABLE},
                             {"inter_vase_cat", BT::BREAKABLE},
                             {"inter_vase_cat_out", BT::BREAKABLE},
                             {"inter_rock_block", BT::UNBREAKABLE},
                             {"inter_boulder", BT::ROLLING}},
      .imagesNoAntialias = {"inter_vase1", "inter_vase2", "inter_vase3", "inter_vase_cat", "inter_rock_block",
                            "inter_boulder"},
      .backgroundPositionTop = {},
      .marginRegions = {"ground_tile", "ground_pit_tile", "ground_pit_tile_skull", "ground_pit_left", "ground_right",
                        "platform_left_end", "platform_tile", "platform_right_end"},
      .groundTile = "ground_tile",
      .pitTile = "ground_pit_tile",
      .pitNearEdge = "ground_pit_left",
      .pitFarEdge = "ground_right",
      .pitDecoration = "ground_pit_tile_skull",
      .groundStepPiece = "",
      .farEdge = EmpireSectionsSpec::FarEdge::OnLastTile,
      .platformLeft = "platform_left_end",
      .platformTile = "platform_tile",
      .platformRight = "platform_right_end",
  };
  // Static because the constructor needs the table before the object exists.
  return s;
}

const SectionRecord* EgyptSections::selectDykSection(const std::vector<const SectionRecord*>& sections) {
  // Without a game the star counts as 0, which leads to the base class's pick.
  const int star = world->game ? world->game->star : 0;
  // The size check guards index 2. A draw of 0.7 takes sections[1], a draw of 0.5 takes
  // sections[2]; sections[0] is never taken here.
  if (star == 1 && sections.size() >= 3) return RandomNumber::r.extractNumber() > 0.5 ? sections[1] : sections[2];
  return BaseSections::selectDykSection(sections);
}

}  // namespace vostrelka
