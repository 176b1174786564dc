// The CPU displacement-map filter: which source pixel each output pixel
// takes (map value, scale, map offset, wrapping, edges), the noise that
// feeds it (repeatable, tiling when stitched, centred on "no movement"),
// and reading a texture's pixels back (the software copy and the region of
// an atlas picture placed in its frame), and refilling a texture in place.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "platform/display/displacement_map.h"
#include "platform/display/texture.h"
#include "platform/runtime/runtime.h"
#include "test_support.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace disp;

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr surface(int w, int h) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface);
}
std::uint32_t& px(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x];
}
// A source whose pixel (x, y) names itself: 0xFF00yyxx.
SurfacePtr numbered(int w, int h) {
  auto s = surface(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px(s.get(), x, y) = 0xFF000000u | (y << 8) | x;
  return s;
}
GreyMapPtr flatMap(int w, int h, std::uint8_t value) {
  auto m = std::make_shared<GreyMap>();
  m->width = w;
  m->height = h;
  m->values.assign(static_cast<std::size_t>(w) * h, value);
  return m;
}

TEST(DisplacementMapFilter, MovesEachPixelByTheMapValueTimesTheScale) {
  auto src = numbered(8, 8);
  auto dst = surface(8, 8);
  // 192 - 128 = 64; 64 * 8 / 256 = 2 pixels down.
  DisplacementMapFilter f(flatMap(8, 8, 192));
  f.scaleY = 8;
  ASSERT_TRUE(f.apply(src.get(), dst.get()));
  EXPECT_EQ(px(dst.get(), 3, 1), px(src.get(), 3, 3)) << "takes the pixel 2 below";
  EXPECT_EQ(px(dst.get(), 3, 6), 0u) << "beyond the source's edge: transparent";
  // Horizontal only, the other way: 64 - 128 = -64, * 4 / 256 = -1.
  f.setMap(flatMap(8, 8, 64));
  f.scaleY = 0;
  f.scaleX = 4;
  ASSERT_TRUE(f.apply(src.get(), dst.get()));
  EXPECT_EQ(px(dst.get(), 5, 2), px(src.get(), 4, 2));
  EXPECT_EQ(px(dst.get(), 0, 2), 0u);
  // 128 is no movement whatever the scale.
  f.setMap(flatMap(8, 8, 128));
  f.scaleX = f.scaleY = 200;
  ASSERT_TRUE(f.apply(src.get(), dst.get()));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(px(dst.get(), x, y), px(src.get(), x, y));
}

TEST(DisplacementMapFilter, SamplesTheMapAtTheOffsetAndWrapsWhenRepeating) {
  auto src = numbered(8, 8);
  auto dst = surface(8, 8);
  // One bright map row (y 0) in a 4-row map: it moves pixels 1 down.
  auto map = std::make_shared<GreyMap>(*flatMap(4, 4, 128));
  for (int x = 0; x < 4; ++x) map->values[x] = 160;  // (160 - 128) * 8 / 256 = 1
  DisplacementMapFilter f(map);
  f.scaleY = 8;
  f.mapY = 2;  // the map's row 0 lies on output rows 2 and, wrapped, 6
  ASSERT_TRUE(f.apply(src.get(), dst.get()));
  EXPECT_EQ(px(dst.get(), 1, 2), px(src.get(), 1, 3));
  EXPECT_EQ(px(dst.get(), 6, 6), px(src.get(), 6, 7)) << "the map repeats to the right and below";
  EXPECT_EQ(px(dst.get(), 1, 3), px(src.get(), 1, 3));
  f.repeat = false;
  ASSERT_TRUE(f.apply(src.get(), dst.get()));
  EXPECT_EQ(px(dst.get(), 1, 2), px(src.get(), 1, 3));
  EXPECT_EQ(px(dst.get(), 6, 6), px(src.get(), 6, 6)) << "outside the map nothing moves";
  EXPECT_EQ(px(dst.get(), 1, 0), px(src.get(), 1, 0)) << "above the offset map too";
}

TEST(DisplacementMapFilter, RefusesMismatchedSurfacesAndAMissingMap) {
  auto src = numbered(8, 8);
  auto other = surface(8, 7);
  DisplacementMapFilter f(flatMap(4, 4, 200));
  EXPECT_FALSE(f.apply(src.get(), other.get()));
  DisplacementMapFilter none;
  auto dst = surface(8, 8);
  EXPECT_FALSE(none.apply(src.get(), dst.get()));
}

TEST(FractalNoise, RepeatsTilesWhenStitchedAndCentresOnNoMovement) {
  GreyMap a = fractalNoise(128, 64, 40, 20, 2, 5, true, true);
  GreyMap b = fractalNoise(128, 64, 40, 20, 2, 5, true, true);
  EXPECT_EQ(a.values, b.values) << "the same arguments, the same bytes";
  EXPECT_NE(a.values, fractalNoise(128, 64, 40, 20, 2, 6, true, true).values) << "another seed";
  // Stitched: across the right edge the noise goes on as from the left one,
  // as smoothly as between any two neighbours inside.
  int edge = 0, inside = 0;
  double sum = 0;
  for (int y = 0; y < 64; ++y) {
    edge = std::max(edge, std::abs(a.at(127, y) - a.at(0, y)));
    inside = std::max(inside, std::abs(a.at(64, y) - a.at(63, y)));
    for (int x = 0; x < 128; ++x) sum += a.at(x, y);
  }
  EXPECT_LE(edge, std::max(inside, 1) * 2);
  EXPECT_NEAR(sum / (128 * 64), 128, 24) << "about as much up as down";
  EXPECT_TRUE(fractalNoise(0, 10, 40, 20, 2, 5, true, true).values.empty());
}

// Reading pixels back and refilling them, on each renderer: software (its
// in-memory copy) and, where the machine has one, accelerated (read back
// from the graphics card).
class PixelsTest : public ::testing::TestWithParam<rt::RendererChoice> {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps memory for the process (see render_test.cpp).
    if (accelerated()) __lsan_disable();
#endif
    rt::Options o = vktest::headlessOptions(32, 32);
    o.renderer = GetParam();
    try {
      runtime = std::make_unique<rt::Runtime>(o);
    } catch (const std::exception& e) {
      GTEST_SKIP() << e.what();
    }
  }
  void TearDown() override {
    runtime.reset();
#if defined(__SANITIZE_ADDRESS__)
    if (accelerated()) __lsan_enable();
#endif
  }
  bool accelerated() const { return GetParam() == rt::RendererChoice::Accelerated; }
  std::unique_ptr<rt::Runtime> runtime;
};

INSTANTIATE_TEST_SUITE_P(Renderers, PixelsTest,
                         ::testing::Values(rt::RendererChoice::Software, rt::RendererChoice::Accelerated),
                         [](const auto& info) {
                           return info.param == rt::RendererChoice::Software ? "Software" : "Accelerated";
                         });

TEST_P(PixelsTest, CopyPixelsReadsARegionPlacedInItsFrame) {
  auto src = numbered(8, 8);
  auto root = Texture::fromSurface(src.get());
  EXPECT_EQ(root->softwarePixels() != nullptr, !accelerated());
  Rectangle region(2, 3, 4, 2), frame(-1, 0, 6, 3);
  auto picture = Texture::fromTexture(root, &region, &frame);
  SDL_Surface* out = copyPixels(*picture);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->w, 6);
  EXPECT_EQ(out->h, 3);
  EXPECT_EQ(px(out, 0, 0), 0u) << "the frame's margin is transparent";
  EXPECT_EQ(px(out, 1, 0), px(src.get(), 2, 3));
  EXPECT_EQ(px(out, 4, 1), px(src.get(), 5, 4));
  EXPECT_EQ(px(out, 1, 2), 0u);
  SDL_FreeSurface(out);
  EXPECT_FALSE(copyPixels(*Texture::empty(4, 4))) << "no pixels to read";
}

TEST_P(PixelsTest, UpdatePixelsRefillsARootInPlaceUnderANewPixelsId) {
  auto first = numbered(8, 8);
  auto texture = Texture::fromSurface(first.get());
  const auto id = texture->pixelsId();
  auto next = surface(8, 8);
  SDL_FillRect(next.get(), nullptr, 0xFFFF0000);
  px(next.get(), 3, 5) = 0x80102030;
  ASSERT_TRUE(texture->updatePixels(next.get()));
  EXPECT_NE(texture->pixelsId(), id) << "pictures of the old pixels are not reused";
  EXPECT_FALSE(texture->opaque());
  SDL_Surface* back = copyPixels(*texture);
  ASSERT_TRUE(back);
  EXPECT_EQ(px(back, 0, 0), 0xFFFF0000u) << "the new pixels are the ones shown";
  EXPECT_EQ(px(back, 3, 5), 0x80102030u);
  SDL_FreeSurface(back);
  auto wrong = surface(8, 4);
  EXPECT_FALSE(texture->updatePixels(wrong.get()));
  Rectangle region(0, 0, 4, 4);
  EXPECT_FALSE(Texture::fromTexture(texture, &region)->updatePixels(next.get())) << "only a root";
}

}  // namespace
