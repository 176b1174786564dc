/*
 * Turns the counts and platform records of a level screen into pictures and matching physics
 * bodies. Both generators walk from left to right with a running width, placing each piece where
 * the last one ended less a pixel of overlap. Pictures use the screen offset, while bodies add
 * globalOffset to get level positions. The spec supplies the piece names and the far-edge rule,
 * and the wall hooks let a subclass add pieces along the way.
 */
#include "game/engine/EmpireSections.h"

#include <cmath>

#include "assets/Assets.h"
#include "core/Config.h"
#include "game/engine/BaseWorld.h"
#include "game/utils/BodyPool.h"
#include "game/utils/BodyTypes.h"
#include "utils/RandomNumber.h"

namespace vostrelka {

namespace {

// Half up, as the ground's steps are rounded.
double rounded(double v) { return std::floor(v + 0.5); }

}  // namespace

// Keeps a reference to the spec, not a copy, so the spec must outlive this object.
EmpireSections::EmpireSections(BaseWorld& w, const EmpireSectionsSpec& spec) : BaseSections(w), spec_(spec) {
  sectionsDataAsset = spec.dataAsset;
  imagesWithoutAntiAliasing = spec.imagesNoAntialias;
  breakableObjectsColors = spec.objectsColors;
  objectsBodiesTypes = spec.objectsBodiesTypes;
  groundTileWidth = GROUND_TILE_WIDTH;
  pitfallTileWidth = PITFALL_TILE_WIDTH;
  backgroundPositionTop = spec.backgroundPositionTop;
  for (const auto& region : spec.marginRegions) Assets::setTextureRegionMargins(spec.elementAtlas, region, 1, 0);
}

// Looks a width up once and remembers it by name. The fallback is remembered too, so for a name
// without a picture the first caller's fallback holds for later calls.
double EmpireSections::pieceWidth(const std::string& name, double fallback) {
  auto it = widths_.find(name);
  if (it != widths_.end()) return it->second;
  double w = fallback;
  if (hasPicture(name)) w = world->atlasElements->getTexture(name)->width();
  widths_.emplace(name, w);
  return w;
}

// The piece is placed first and then raised by its height, which is known only from the image.
// Returns null when nothing was placed.
disp::ImagePtr EmpireSections::placeWallPiece(disp::Sprite& screen, int index, const std::string& name, double x) {
  auto img = placeImage(screen, index, name, x, world->worldFloorY);
  if (img) img->setY(world->worldFloorY - img->height());
  return img;
}

// With right 1000, a width of 80 and over 3, x becomes 923 and the right edge lies at 1003.
disp::ImagePtr EmpireSections::placeRightAligned(disp::Sprite& screen, int index, const std::string& name,
                                                 double right, double y, double over) {
  auto img = placeImage(screen, index, name, right, y);
  if (img) img->setX(right - img->width() + over);
  return img;
}

// Even places in d count ground tiles, odd places pitfall tiles. At steps of 361 and 210, {3, 1,
// 2} gives 1083 + 210 + 722 = 2015, the width returned. A count of 0 draws nothing but keeps its
// place, so {0, 1} starts with a pitfall.
std::int32_t EmpireSections::generateSectionGround(const std::vector<std::int32_t>& d, disp::Sprite& screen,
                                                   int index, std::int32_t offset) {
  const double floorY = world->worldFloorY;
  const std::string& stepPiece = spec_.groundStepPiece.empty() ? spec_.groundTile : spec_.groundStepPiece;
  // Tiles overlap by one pixel.
  const double groundStep = rounded(pieceWidth(stepPiece, groundTileWidth + 1.0) - 1);
  const double pitStep = rounded(pieceWidth(spec_.pitTile, pitfallTileWidth + 1.0) - 1);
  double sum = 0;
  for (std::size_t k = 0; k < d.size(); ++k) {
    const std::int32_t n = d[k];
    if (n <= 0) continue;
    if (k % 2 == 0) {
      // The floor under the whole run first (361 a tile, whatever the
      // pictures), then its tiles.
      addBodyGround(index, truncInt(offset + globalOffset + sum), n * 361, false);
      for (std::int32_t t = 0; t < n; ++t) {
        const double x = offset + sum;
        const double worldX = static_cast<std::int32_t>(sum) + offset + globalOffset;
        placeImage(screen, index, spec_.groundTile, x, floorY);
        // Advanced before the hook runs, which is why x and worldX are taken beforehand.
        sum += groundStep;
        wallOnGroundTile(screen, index, x, worldX);
      }
      continue;
    }
    // A pitfall: at most one decoration, never on a short screen.
    bool placed = Config::mobileHeight;
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t h = static_cast<std::int32_t>(sum);
      const double worldX = h + offset + globalOffset;
      placeImage(screen, index, spec_.pitTile, h + offset, floorY);
      // Each tile has a 0.4 chance until one is decorated; no random number is drawn once placed
      // is set.
      if (!spec_.pitDecoration.empty() && !placed && RandomNumber::r.extractNumber() < 0.4) {
        placeImage(screen, index, spec_.pitDecoration, h + offset, floorY);
        placed = true;
      }
      // Only a lip of PIT_LIP at each end gets a body, leaving the middle open to fall through. In
      // a pitfall of one tile both edges are handled in the same pass.
      if (i == 0) {
        placeImage(screen, index, spec_.pitNearEdge, h + offset, floorY);
        wallAtPitNearEdge(d, k, screen, index, h + offset, worldX);
        addBodyGround(index, truncInt(h + offset + globalOffset), PIT_LIP, true);
      }
      // From here sum is the end of this tile, and on the last tile the end of the pitfall, while
      // h is still the tile's left edge.
      sum += pitStep;
      if (i == n - 1) {
        switch (spec_.farEdge) {
          case EmpireSectionsSpec::FarEdge::OverEnd:
            placeRightAligned(screen, index, spec_.pitFarEdge, offset + sum, floorY, 3);
            break;
          case EmpireSectionsSpec::FarEdge::AtEnd:
            placeRightAligned(screen, index, spec_.pitFarEdge, offset + sum, floorY, 0);
            break;
          case EmpireSectionsSpec::FarEdge::OnLastTile:
            placeImage(screen, index, spec_.pitFarEdge, h + offset, floorY);
            break;
        }
        wallAtPitFarEdge(d, k, screen, index, offset + sum, worldX);
        addBodyGround(index, truncInt(offset + globalOffset + sum - PIT_LIP), PIT_LIP, false);
      }
    }
  }
  return truncInt(sum);
}

// Lays a left piece, p.size middle pieces and a right piece, with w as the width so far. With a
// left and right of 40 and two middles of 100, w grows 39, 138, 237, 276.
void EmpireSections::generateSectionPlatforms(const std::vector<SectionPlatform>& platforms, disp::Sprite& screen,
                                              int index, std::int32_t offset) {
  for (const auto& p : platforms) {
    const double y = world->worldFloorY - PLATFORM_HEIGHT * static_cast<double>(p.level);
    std::int32_t w = 0;
    if (auto left = placeImage(screen, index, spec_.platformLeft, offset + p.x, y)) w = truncInt(left->width() - 1);
    for (std::int32_t t = 0; t < p.size; ++t) {
      if (auto mid = placeImage(screen, index, spec_.platformTile, offset + w + p.x, y))
        w = truncInt(w + mid->width() - 1);
    }
    // Taken from the right piece alone: without it the height stays 0 and the platform gets no
    // body.
    std::int32_t height = 0;
    if (auto right = placeImage(screen, index, spec_.platformRight, offset + w + p.x, y)) {
      w = truncInt(w + right->width() - 1);
      height = truncInt(right->height());
    }
    // One body the platform's full width, its top on the pieces' top.
    if (w > 0 && height > 0) {
      const double x = offset + globalOffset + p.x;
      needsBody(BodyTypes::PLATFORM, w, height);
      intoPlay([this, index, x, y, w, height] {
        bodiesUsed[index].push_back(BodyPool::getBody(*world->space, x, y, w, height, BodyTypes::PLATFORM));
      });
    }
  }
}

}  // namespace vostrelka
