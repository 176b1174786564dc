#pragma once
// The family of the five empires' level sections: one ground-strip and one
// platform algorithm, drawn with each empire's pieces (its EmpireSectionsSpec).
// The empires differ in piece names, in where a pitfall's far-edge piece
// sits, in a pit decoration, and (Maya, China) in a wall along the ground,
// which they draw through the wall hooks below. Each empire's constructor
// calls init() last, so that the first screen is drawn with its own hooks.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/engine/BaseSections.h"

namespace vostrelka {

struct EmpireSectionsSpec {
  std::string dataAsset, elementAtlas;
  std::unordered_map<std::string, std::uint32_t> objectsColors;
  std::unordered_map<std::string, phys::CbType> objectsBodiesTypes;
  std::vector<std::string> imagesNoAntialias;
  std::vector<std::string> backgroundPositionTop;
  // Regions trimmed by 1 px at both sides (tiles laid 1 px over each other).
  std::vector<std::string> marginRegions;

  // The ground strip's pieces.
  std::string groundTile, pitTile, pitNearEdge, pitFarEdge;
  // Drawn on one tile of each pitfall at most ("" for none).
  std::string pitDecoration;
  // The piece whose width sets a ground tile's step ("" for the tile).
  std::string groundStepPiece;
  // Where the far-edge piece of a pitfall sits.
  enum class FarEdge {
    OverEnd,    // right-aligned with the pit's end, 3 px past it
    AtEnd,      // right-aligned with the pit's end
    OnLastTile  // at the x of the pit's last tile
  } farEdge = FarEdge::OverEnd;
  std::string platformLeft, platformTile, platformRight;
};

class EmpireSections : public BaseSections {
 public:
  const std::int32_t GROUND_TILE_WIDTH = 361;
  const std::int32_t PITFALL_TILE_WIDTH = 210;

  // The BaseSections construction, then the empire's tables and trimmed
  // regions; the empire's constructor calls init().
  EmpireSections(BaseWorld& world, const EmpireSectionsSpec& spec);

  const EmpireSectionsSpec& spec() const { return spec_; }

 protected:
  std::int32_t generateSectionGround(const std::vector<std::int32_t>& d, disp::Sprite& screen, int index,
                                     std::int32_t offset) override;
  void generateSectionPlatforms(const std::vector<SectionPlatform>& platforms, disp::Sprite& screen, int index,
                                std::int32_t offset) override;

  // Wall hooks, called after the piece they follow is drawn. `x` is the
  // screen x of the tile (for the far edge: of the pit's end), `worldX` the
  // level x of the tile's left edge; `k` the place of the pitfall in `d`.
  virtual void wallOnGroundTile(disp::Sprite& /*screen*/, int /*index*/, double /*x*/, double /*worldX*/) {}
  virtual void wallAtPitNearEdge(const std::vector<std::int32_t>& /*d*/, std::size_t /*k*/, disp::Sprite& /*screen*/,
                                 int /*index*/, double /*x*/, double /*worldX*/) {}
  virtual void wallAtPitFarEdge(const std::vector<std::int32_t>& /*d*/, std::size_t /*k*/, disp::Sprite& /*screen*/,
                                int /*index*/, double /*pitEnd*/, double /*worldX*/) {}

  // A piece standing on the floor line (its bottom on it).
  disp::ImagePtr placeWallPiece(disp::Sprite& screen, int index, const std::string& name, double x);
  // A piece placed with its right edge at `right` + `over`.
  disp::ImagePtr placeRightAligned(disp::Sprite& screen, int index, const std::string& name, double right,
                                   double y, double over);
  // The width of a piece of the element atlas (`fallback` when it has none).
  double pieceWidth(const std::string& name, double fallback);

 private:
  const EmpireSectionsSpec& spec_;
  std::unordered_map<std::string, double> widths_;
};

}  // namespace vostrelka
