// Tiled strips: tiles cover the canvas, the edge tiles are cut (or overhang
// without autoCrop), turned tiles stay in their cells, layers stack.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/image.h"
#include "platform/display/texture.h"
#include "platform/scrolling/scroll_image.h"

namespace {

using scroll::ScrollImage;
using scroll::ScrollTile;

// The cast is unchecked, so index i must name a layer that was added; the reference stays usable
// only while the strip keeps that child.
const disp::Sprite& layer(const ScrollImage& s, int i) {
  return static_cast<const disp::Sprite&>(*s.getChildAt(i));
}

// A 250 x 90 canvas needs 3 columns of 100 and 2 rows of 60. Cutting the last column to 50 and the
// last row to 30 gives 250 x 90; uncut tiles reach 300 x 120.
TEST(ScrollImage, TilesCoverTheCanvasAndTheEdgesAreCut) {
  struct Case {
    bool autoCrop;
    double width, height;  // of the strip's bounds
  } cases[] = {{true, 250, 90}, {false, 300, 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.autoCrop);
    auto strip = ScrollImage::create(250, 90);
    strip->addLayer(ScrollTile::create(disp::Texture::empty(100, 60), c.autoCrop));
    const auto& tiles = layer(*strip, 0);
    ASSERT_EQ(tiles.numChildren(), 3 * 2);
    auto last = tiles.getChildAt(5);
    EXPECT_DOUBLE_EQ(last->x(), 200);
    EXPECT_DOUBLE_EQ(last->y(), 60);
    EXPECT_DOUBLE_EQ(strip->width(), c.width);
    EXPECT_DOUBLE_EQ(strip->height(), c.height);
  }
}

TEST(ScrollImage, QuarterTurnedTilesStayInTheirCellsAndLayersStack) {
  auto strip = ScrollImage::create(120, 100);
  auto turned = ScrollTile::create(disp::Texture::empty(100, 40));
  // The turn swaps the sides, so a 100 x 40 texture fills a 40 x 100 cell.
  turned->setRotation(-M_PI / 2);
  strip->addLayer(turned);
  strip->addLayer(ScrollTile::create(disp::Texture::empty(0, 0)));  // lays nothing out
  ASSERT_EQ(strip->numChildren(), 2);
  EXPECT_EQ(layer(*strip, 0).numChildren(), 3) << "40-wide cells turned across 120";
  EXPECT_EQ(layer(*strip, 1).numChildren(), 0);
  // Turned about its own top-left corner alone, a tile would span y -100 to 0; bounds starting at
  // 0 show it was moved back into its cell.
  auto b = strip->getBounds(strip.get());
  EXPECT_NEAR(b.x, 0, 1e-9);
  EXPECT_NEAR(b.y, 0, 1e-9);
  EXPECT_NEAR(b.width, 120, 1e-9);
  EXPECT_NEAR(b.height, 100, 1e-9);
  strip->removeLayers();
  EXPECT_EQ(strip->numChildren(), 0);
  EXPECT_TRUE(strip->layers().empty());
}

}  // namespace
