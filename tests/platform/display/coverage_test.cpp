// The software renderer's cut copies: where a picture's bands hold pixels,
// and that a copy sent in parts shows exactly what the whole copy shows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/coverage_map.h"
#include "platform/display/picture_cache.h"
#include "platform/display/render_support.h"
#include "platform/display/sprite.h"
#include "platform/display/texture.h"
#include "one_quad.h"
#include "platform/runtime/runtime.h"
#include "test_support.h"

using namespace disp;

namespace {

// An ARGB surface whose pixel (x, y) is fn(x, y).
template <class Fn>
SDL_Surface* paint(int w, int h, Fn fn) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) row[x] = fn(x, y);
  }
  return s;
}

constexpr Uint32 OPAQUE_RED = 0xFFFF0000, HALF_GREEN = 0x8000FF00, CLEAR = 0;

// 200 x 48: columns 0..39 clear; rows 0..15 opaque from 40 to 159 with a
// half-green rim of 10 columns each side; rows 16..31 opaque but for one
// half-green column every 20 (runs of 19: none wide enough); rows 32..47
// wholly clear.
Uint32 sample(int x, int y) {
  if (y >= 32 || x < 40 || x >= 180) return CLEAR;
  if (y < 16) return x < 50 || x >= 170 ? HALF_GREEN : OPAQUE_RED;
  return x % 20 == 0 ? HALF_GREEN : OPAQUE_RED;
}

}  // namespace

TEST(CoverageMap, BandsHoldTheVisibleColumnsAndTheWidestOpaqueRun) {
  SDL_Surface* s = paint(200, 48, sample);
  auto bands = CoverageMap::measure(s, SDL_Rect{0, 0, 200, 48});
  ASSERT_EQ(bands.size(), 3u);
  struct Case {
    const char* what;
    int x0, x1, opaque0, opaque1;
  };
  const Case cases[] = {
      {"rimmed run", 40, 180, 50, 170},
      {"runs too narrow", 40, 180, 40, 40},
      {"nothing", 200, 200, 200, 200},
  };
  for (std::size_t i = 0; i < bands.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(bands[i].x0, cases[i].x0);
    EXPECT_EQ(bands[i].x1, cases[i].x1);
    EXPECT_EQ(bands[i].opaque1 - bands[i].opaque0, cases[i].opaque1 - cases[i].opaque0);
    if (cases[i].opaque1 > cases[i].opaque0) {
      EXPECT_EQ(bands[i].opaque0, cases[i].opaque0);
    }
  }
  // a region of the surface: band rows and columns count from its corner;
  // the last band holds the rows left over
  auto part = CoverageMap::measure(s, SDL_Rect{30, 10, 170, 20});
  ASSERT_EQ(part.size(), 2u);
  EXPECT_EQ(part[0].x0, 10);
  EXPECT_EQ(part[0].x1, 150);
  EXPECT_EQ(part[0].opaque1 - part[0].opaque0, 0);  // rows 10..15 and 16..25 mixed: no run of 32
  SDL_FreeSurface(s);
  EXPECT_FALSE(CoverageMap::worthCutting(64, 64));
  EXPECT_TRUE(CoverageMap::worthCutting(200, 48));
}

namespace {

class CutCopies : public ::testing::Test {
 protected:
  static constexpr int W = 256, H = 112;
  void SetUp() override { runtime = std::make_unique<rt::Runtime>(vktest::headlessOptions(W, H)); }
  void TearDown() override { runtime.reset(); }

  // The screen after a blue-grey background and the texture drawn at
  // (x, y) with size (w, h), its alpha and blend mode; with the cut copies
  // or without.
  std::vector<Uint32> draw(const TexturePtr& tex, double x, double y, double w, double h, double alpha,
                           SDL_BlendMode mode, bool cut) {
    return quadtest::drawOneQuad(runtime->renderer(), W, H, 0xFF285AC8, tex, {x, y, x + w, y + h, alpha, mode},
                                &pictures, cut ? &coverage : nullptr);
  }

  std::unique_ptr<rt::Runtime> runtime;
  PictureCache pictures;
  CoverageMap coverage;
};

}  // namespace

TEST_F(CutCopies, ShowExactlyWhatTheWholeCopyShows) {
  SDL_Surface* s = paint(200, 48, sample);
  auto tex = Texture::fromSurface(s);
  SDL_FreeSurface(s);
  ASSERT_TRUE(tex->softwarePixels());
  struct Case {
    const char* what;
    double x, y, w, h, alpha;
    SDL_BlendMode mode;
  };
  const Case cases[] = {
      {"unscaled", 20, 10, 200, 48, 1, SDL_BLENDMODE_BLEND},
      {"unscaled, half across the right edge", 150, 30, 200, 48, 1, SDL_BLENDMODE_BLEND},
      {"faded", 20, 10, 200, 48, 0.5, SDL_BLENDMODE_BLEND},
      {"added", 20, 10, 200, 48, 1, SDL_BLENDMODE_ADD},
      {"scaled: a picture of its own", -30, 4, 250, 96, 1, SDL_BLENDMODE_BLEND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto whole = draw(tex, c.x, c.y, c.w, c.h, c.alpha, c.mode, false);
    const auto cut = draw(tex, c.x, c.y, c.w, c.h, c.alpha, c.mode, true);
    int differing = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) differing += (whole[i] & 0xFFFFFF) != (cut[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
    // the picture is there at all: its opaque red shows at its middle
    const int mx = static_cast<int>(c.x + c.w * 0.5), my = static_cast<int>(c.y + c.h * 4 / 48);
    if (mx >= 0 && mx < W && my >= 0 && my < H && c.alpha == 1 && c.mode == SDL_BLENDMODE_BLEND) {
      EXPECT_EQ(cut[my * W + mx] & 0xFFFFFF, 0xFF0000u);
    }
  }
  EXPECT_GT(coverage.size(), 0);
}
