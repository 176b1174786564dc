// The software renderer's picture cache: scaled pictures filtered as plain
// bilinear filtering would, made tile by tile as they come into view, large
// ones faded by the renderer, and what a frame draws kept while it draws.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/display/picture_cache.h"
#include "platform/display/pixel_blend.h"
#include "platform/display/render_support.h"
#include "platform/display/texture.h"
#include "one_quad.h"
#include "platform/runtime/runtime.h"
#include "test_support.h"

using namespace disp;

namespace {

template <class Fn>
TexturePtr painted(int w, int h, Fn fn) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) row[x] = fn(x, y);
  }
  auto tex = Texture::fromSurface(s);
  SDL_FreeSurface(s);
  return tex;
}

// Stripes and a ramp with clear and half-clear places: every filtering
// mistake (a tap one pixel off, a weight the wrong way round, clear texels
// darkening an edge) shows somewhere.
Uint32 sample(int x, int y) {
  if ((x / 7 + y / 5) % 5 == 0) return 0;  // clear patches
  const Uint32 a = (x + y) % 3 == 0 ? 0x80 : 0xFF;
  return a << 24 | static_cast<Uint32>(x * 255 / 150) << 16 | static_cast<Uint32>(y * 8 % 256) << 8 |
         ((x * 13 + y * 7) % 256);
}

// The sample's texels, row by row, for comparing with what a quad shows.
std::vector<Uint32> sampleTexels(int tw, int th) {
  std::vector<Uint32> texels(tw * th);
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) texels[y * tw + x] = sample(x, y);
  return texels;
}

constexpr Uint32 BACKGROUND = 0xFF285AC8;

class PictureCacheTest : public ::testing::Test {
 protected:
  static constexpr int W = 320, H = 80;
  void SetUp() override { runtime = std::make_unique<rt::Runtime>(vktest::headlessOptions(W, H)); }
  void TearDown() override { runtime.reset(); }

  // The screen after the background and the texture drawn with its corners
  // at x0..x1, y0..y1 (x1 < x0 mirrors), faded by alpha.
  std::vector<Uint32> draw(const TexturePtr& tex, double x0, double y0, double x1, double y1, double alpha = 1,
                           bool smooth = true) {
    auto px = quadtest::drawOneQuad(runtime->renderer(), W, H, BACKGROUND, tex,
                                   {x0, y0, x1, y1, alpha, SDL_BLENDMODE_BLEND, smooth}, &pictures, nullptr);
    pictures.endFrame();
    return px;
  }

  std::unique_ptr<rt::Runtime> runtime;
  PictureCache pictures;
};

// The texels a quad shows: a region of a root texture's texels.
struct Sheet {
  const std::vector<Uint32>& texels;  // the root's, row by row
  int rootW, rootH;
  SDL_Rect region;
};

// What the screen should show at pixel (X, Y): the region filtered on
// premultiplied colour over the background, for the quad from (x0, y0)
// along the edges (ex, ey) (the region's top) and (fx, fy) (its left side).
// A pixel whose centre lies in the quad reads past the region's edges into
// the root, clamped at the root's edges (as a GPU does); one outside it
// reads clear there.
std::array<double, 3> expected(const Sheet& sheet, double x0, double y0, double ex, double ey, double fx, double fy,
                               int X, int Y, bool smooth) {
  const int tw = sheet.region.w, th = sheet.region.h;
  const double px = X + 0.5 - x0, py = Y + 0.5 - y0, det = ex * fy - fx * ey;
  const double u = (px * fy - py * fx) / det * tw, v = (py * ex - px * ey) / det * th;
  const bool centred = u >= 0 && v >= 0 && u < tw && v < th;
  auto at = [&](int x, int y) -> Uint32 {
    if (!centred) return x < 0 || y < 0 || x >= tw || y >= th ? 0 : sheet.texels[(sheet.region.y + y) * sheet.rootW + sheet.region.x + x];
    const int rx = std::clamp(sheet.region.x + x, 0, sheet.rootW - 1), ry = std::clamp(sheet.region.y + y, 0, sheet.rootH - 1);
    return sheet.texels[ry * sheet.rootW + rx];
  };
  double a = 0, c[3] = {0, 0, 0};
  auto add = [&](Uint32 t, double k) {
    const double ta = (t >> 24) / 255.0 * k;
    a += ta;
    for (int n = 0; n < 3; ++n) c[n] += ((t >> (16 - 8 * n)) & 0xFF) * ta;
  };
  if (smooth) {
    const double fu = u - 0.5, fv = v - 0.5;
    const int px = static_cast<int>(std::floor(fu)), py = static_cast<int>(std::floor(fv));
    const double wx = fu - px, wy = fv - py;
    add(at(px, py), (1 - wx) * (1 - wy));
    add(at(px + 1, py), wx * (1 - wy));
    add(at(px, py + 1), (1 - wx) * wy);
    add(at(px + 1, py + 1), wx * wy);
  } else {
    add(at(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v))), 1);
  }
  std::array<double, 3> out{};
  for (int n = 0; n < 3; ++n) out[n] = c[n] + ((BACKGROUND >> (16 - 8 * n)) & 0xFF) * (1 - a);
  return out;
}

// Channels of `shown` further than the renderer's rounding from what the
// quad should show, over the screen pixels `inside` chooses; the worst
// difference to `worst`.
template <class Inside>
int offChannels(const std::vector<Uint32>& shown, const Sheet& sheet, double x0, double y0, double ex, double ey,
                double fx, double fy, bool smooth, int w, int h, Inside inside, int& worst) {
  int off = 0;
  worst = 0;
  for (int Y = 0; Y < h; ++Y)
    for (int X = 0; X < w; ++X) {
      if (!inside(X, Y)) continue;
      const auto want = expected(sheet, x0, y0, ex, ey, fx, fy, X, Y, smooth);
      const Uint32 got = shown[Y * w + X];
      for (int n = 0; n < 3; ++n) {
        const int d = static_cast<int>(std::abs(((got >> (16 - 8 * n)) & 0xFF) - want[n]) + 0.5);
        worst = std::max(worst, d);
        off += d > 3;  // the renderer's blending rounds
      }
    }
  return off;
}

}  // namespace

// A region of a larger texture (the texels around it are other art), as an
// atlas holds its pictures: the pixels at the quad's edges read past the
// region as a GPU's filtering does.
struct Sampled {
  std::vector<Uint32> rootTexels;
  TexturePtr texture;
  Sheet sheet() const { return Sheet{rootTexels, rootW, rootH, region}; }
  int rootW, rootH;
  SDL_Rect region;
};

Sampled sampled(int tw, int th, bool inSheet) {
  const int rw = inSheet ? tw + 20 : tw, rh = inSheet ? th + 10 : th;
  const SDL_Rect region = inSheet ? SDL_Rect{12, 6, tw, th} : SDL_Rect{0, 0, tw, th};
  Sampled out{sampleTexels(rw, rh), painted(rw, rh, sample), rw, rh, region};
  if (inSheet) {
    const Rectangle r(region.x, region.y, region.w, region.h);
    out.texture = Texture::fromTexture(out.texture, &r);
  }
  return out;
}

TEST_F(PictureCacheTest, UprightPicturesShowPlainBilinearFiltering) {
  constexpr int TW = 150, TH = 30;
  struct Case {
    const char* what;
    double x0, y0, x1, y1;
    bool smooth;
    bool inSheet;  // a region of a larger texture
    bool edges;    // the quad's edge pixels compared too (its corners on whole pixels)
  };
  const Case cases[] = {
      {"twice the size, across a tile's edge", 4, 6, 304, 66, true, false, true},
      {"mirrored both ways", 304, 66, 4, 6, true, false, true},
      {"smaller", 10, 10, 110, 40, true, false, false},
      {"stretched one way, partly off the screen", -60, 2, 280, 78, true, false, false},
      {"unsmoothed", 7, 3, 307, 63, false, false, false},
      {"a region of a larger texture, twice the size", 4, 6, 304, 66, true, true, true},
      {"a region of a larger texture, mirrored and stretched", 310, 75, 2, 3, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Sampled tex = sampled(TW, TH, c.inSheet);
    ASSERT_TRUE(tex.texture->softwarePixels());
    const auto shown = draw(tex.texture, c.x0, c.y0, c.x1, c.y1, 1, c.smooth);
    const int l = static_cast<int>(std::min(c.x0, c.x1)), r = static_cast<int>(std::max(c.x0, c.x1));
    const int t = static_cast<int>(std::min(c.y0, c.y1)), b = static_cast<int>(std::max(c.y0, c.y1));
    const int in = c.edges ? 0 : 1;
    int worst = 0;
    const int off = offChannels(shown, tex.sheet(), c.x0, c.y0, c.x1 - c.x0, 0, 0, c.y1 - c.y0, c.smooth, W, H,
                                [&](int X, int Y) { return X >= l + in && X < r - in && Y >= t + in && Y < b - in; },
                                worst);
    EXPECT_EQ(off, 0) << "worst channel difference " << worst;
  }
}

// Copies of a backdrop tile side by side, scaled (the summary's sky on a
// retina screen): the tile's region is trimmed inside its art, so the
// pixels either side of each join mix in more of the same art, as a GPU
// shows them, and no darker line of the clear past the region shows between
// them; a region at its texture's own edge reads its edge texels on (a GPU
// clamps there). Nothing shows past the copies.
TEST_F(PictureCacheTest, ScaledTilesMeetWithoutALineBetweenThem) {
  constexpr Uint32 SKY = 0xFF71C4EE, BLACK = 0xFF000000;
  auto sheet = painted(16, 10, [](int, int) { return SKY; });
  const Rectangle trimmed(2, 2, 12, 6);
  struct Case {
    const char* what;
    TexturePtr tile;
    bool turned;  // a quarter turn, as a region stored turned in its atlas is shown
  };
  const Case cases[] = {
      {"a region trimmed inside its art", Texture::fromTexture(sheet, &trimmed), false},
      {"a region trimmed inside its art, turned", Texture::fromTexture(sheet, &trimmed), true},
      {"a whole texture", painted(12, 6, [](int, int) { return SKY; }), false},
      {"a whole texture, turned", painted(12, 6, [](int, int) { return SKY; }), true},
  };
  constexpr int X0 = 100, Y0 = 10, TW = 24, TH = 12;  // each copy twice the size
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Renderer* r = runtime->renderer();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_Rect covered;
    {
      RenderSupport support(r, Matrix(), std::nullopt, &pictures, nullptr);
      auto parent = Sprite::create();
      support.pushObject(*parent);
      const std::uint32_t colors[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
      const double alphas[4] = {1, 1, 1, 1};
      for (int i = 0; i < 3; ++i) {
        if (!c.turned) {  // along a row
          const double x0 = X0 + i * TW, x1 = x0 + TW;
          const Point corners[4] = {{x0, Y0}, {x1, Y0}, {x0, Y0 + TH}, {x1, Y0 + TH}};
          support.drawQuad(corners, colors, alphas, c.tile.get(), true);
        } else {  // up a column: the region's top runs up the screen
          const double y1 = Y0 + (i + 1) * TW, y0 = y1 - TW;
          const Point corners[4] = {{X0, y1}, {X0, y0}, {X0 + TH, y1}, {X0 + TH, y0}};
          support.drawQuad(corners, colors, alphas, c.tile.get(), true);
        }
      }
      covered = c.turned ? SDL_Rect{X0, Y0, TH, 3 * TW} : SDL_Rect{X0, Y0, 3 * TW, TH};
      support.popObject();
      support.finish();
    }
    std::vector<Uint32> px(W * H);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), W * 4);
    pictures.endFrame();
    std::vector<std::string> wrong;
    for (int Y = covered.y - 1; Y <= covered.y + covered.h; ++Y)
      for (int X = covered.x - 1; X <= covered.x + covered.w; ++X) {
        if (X < 0 || Y < 0 || X >= W || Y >= H) continue;
        const bool in = X >= covered.x && X < covered.x + covered.w && Y >= covered.y && Y < covered.y + covered.h;
        const Uint32 got = px[Y * W + X];
        if (got != (in ? SKY : BLACK) && wrong.size() < 8) {
          char at[48];
          std::snprintf(at, sizeof at, " (%d,%d) %06X", X, Y, got & 0xFFFFFF);
          wrong.push_back(at);
        }
      }
    std::string report;
    for (const auto& w : wrong) report += w;
    EXPECT_TRUE(wrong.empty()) << "pixels off (the sky is 71C4EE):" << report;
  }
}

// A strip of copies of one tile, scaled, as the home screen lays its fog: on
// a screen of two pixels a point each copy must still end where the next
// begins, wherever the strip has moved to; and the copies, whose snapped
// widths differ by a pixel from place to place, share one picture (two
// would hold the strip's pixels twice over in the cache).
TEST_F(PictureCacheTest, ScaledCopiesSideBySideMeetWithoutAGap) {
  auto tex = painted(50, 10, [](int, int) { return 0xFFFFFFFFu; });
  constexpr double WIDTH = 84.7;  // each copy 1.694 times the tile
  for (const bool direct : {false, true}) {
    SCOPED_TRACE(direct ? "blended into the screen" : "through SDL's blit");
    PictureCache strip;
    strip.setQuantum(2);
    for (double offset = 0; offset < 4; offset += 0.125) {
      SCOPED_TRACE("strip at x " + std::to_string(offset));
      SDL_Renderer* r = runtime->renderer();
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, 0x28, 0x5A, 0xC8, 255);
      SDL_RenderClear(r);
      {
        RenderSupport support(r, Matrix(), std::nullopt, &strip, nullptr);
        if (direct) support.blendInto(runtime->screenSurface());
        auto parent = Sprite::create();
        support.pushObject(*parent);
        for (int i = 0; i < 3; ++i) {
          const double x0 = offset + i * WIDTH, x1 = x0 + WIDTH;
          const Point corners[4] = {{x0, 10}, {x1, 10}, {x0, 30}, {x1, 30}};
          const std::uint32_t colors[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
          const double alphas[4] = {1, 1, 1, 1};
          support.drawQuad(corners, colors, alphas, tex.get(), false);
        }
        support.popObject();
        support.finish();
      }
      std::vector<Uint32> px(W * H);
      SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), W * 4);
      strip.endFrame();
      std::vector<int> gaps, over;
      const int x0 = static_cast<int>(std::floor(offset + 0.5)), x1 = static_cast<int>(std::floor(offset + 3 * WIDTH + 0.5));
      for (int X = x0; X < x1; ++X)
        if (px[20 * W + X] != 0xFFFFFFFFu) gaps.push_back(X);
      for (int X : {x0 - 1, x1})
        if (X >= 0 && X < W && px[20 * W + X] != BACKGROUND) over.push_back(X);
      EXPECT_TRUE(gaps.empty()) << "background shows at x " << gaps.front();
      EXPECT_TRUE(over.empty()) << "the strip reaches x " << over.front();
    }
    EXPECT_EQ(strip.made(), 1u);
  }
}

// Turned pictures (whole-pixel edges, as the cache keys them): bilinear and
// nearest filtering, tinted by alpha, magnified across several tiles and
// partly off the screen, mirrored by a left edge pointing the other way.
TEST_F(PictureCacheTest, TurnedPicturesShowPlainFiltering) {
  constexpr int TW = 150, TH = 30;
  struct Case {
    const char* what;
    double x0, y0, ex, ey, fx, fy, alpha;
    bool smooth;
    bool inSheet;  // a region of a larger texture
  };
  const Case cases[] = {
      {"a little bigger, turned down", 20, 4, 240, 35, -7, 48, 1, true, false},
      {"unsmoothed, turned up", 30, 60, 250, -50, 10, 50, 1, false, false},
      {"faded", 20, 4, 240, 35, -7, 48, 0.5, true, false},
      {"four times the size, off the screen", -200, -30, 560, 160, -36, 120, 1, true, false},
      {"mirrored", 40, 70, 220, -40, 8, -45, 1, true, false},
      {"a region of a larger texture, four times the size", -200, -30, 560, 160, -36, 120, 1, true, true},
      {"a region of a larger texture, a quarter turn", 10, 75, 0, -70, 300, 0, 1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Sampled sampledTex = sampled(TW, TH, c.inSheet);
    const TexturePtr& tex = sampledTex.texture;
    quadtest::OneQuad q;
    q.x0 = c.x0;
    q.y0 = c.y0;
    q.ex = c.ex;
    q.ey = c.ey;
    q.fx = c.fx;
    q.fy = c.fy;
    q.alpha = c.alpha;
    q.smooth = c.smooth;
    const auto shown = quadtest::drawOneQuad(runtime->renderer(), W, H, BACKGROUND, tex, q, &pictures, nullptr);
    pictures.endFrame();
    const double det = c.ex * c.fy - c.fx * c.ey;
    // pixels whose centre lies a pixel inside the quad's edges (unsmoothed,
    // not on a texel's edge, where either texel is right)
    auto inside = [&](int X, int Y) {
      const double px = X + 0.5 - c.x0, py = Y + 0.5 - c.y0;
      const double a = (px * c.fy - py * c.fx) / det, b = (py * c.ex - px * c.ey) / det;
      const double ma = 1 / std::hypot(c.ex, c.ey), mb = 1 / std::hypot(c.fx, c.fy);
      auto onEdge = [](double t) { return std::abs(t - std::round(t)) < 1e-3; };
      if (!c.smooth && (onEdge(a * TW) || onEdge(b * TH))) return false;
      return a > ma && a < 1 - ma && b > mb && b < 1 - mb;
    };
    // the quad's colours faded: compare with the texels faded alike
    std::vector<Uint32> faded = sampledTex.rootTexels;
    for (Uint32& t : faded) t = static_cast<Uint32>(std::lround((t >> 24) * c.alpha)) << 24 | (t & 0xFFFFFF);
    const Sheet sheet{faded, sampledTex.rootW, sampledTex.rootH, sampledTex.region};
    int worst = 0;
    EXPECT_EQ(offChannels(shown, sheet, c.x0, c.y0, c.ex, c.ey, c.fx, c.fy, c.smooth, W, H, inside, worst), 0)
        << "worst channel difference " << worst;
  }
}

TEST_F(PictureCacheTest, TilesAreMadeAsTheyComeIntoView) {
  auto tex = painted(600, 20, sample);  // twice the size: 1200 px wide, five tiles, the screen shows two
  const int tile = PictureCache::TILE;
  draw(tex, 200, 10, 1400, 50);
  EXPECT_EQ(pictures.made(), 1u);
  EXPECT_EQ(pictures.tilesMade(), 1u);  // x 200..320 lies in the first tile
  EXPECT_EQ(pictures.pixels(), tile * 40);
  // scrolled in from the right, a column at a time; each frame shows what a
  // picture met for the first time there shows
  for (int x = 200; x >= -400; x -= 100) {
    const auto scrolled = draw(tex, x, 10, x + 1200, 50);
    PictureCache fresh;
    std::swap(fresh, pictures);
    const auto atOnce = draw(tex, x, 10, x + 1200, 50);
    std::swap(fresh, pictures);
    ASSERT_EQ(scrolled, atOnce) << "at x " << x;
  }
  EXPECT_EQ(pictures.made(), 1u);
  EXPECT_EQ(pictures.tilesMade(), 3u);  // the screen has shown x 0..720 of it
}

// A turned strip across its bounds of 3 x 3 tiles: the two tiles in the
// bounds' far corners hold none of it and are neither made nor counted;
// every tile the strip crosses is.
TEST_F(PictureCacheTest, ATurnedPicturesClearCornerTilesAreNotMade) {
  auto tex = painted(600, 10, sample);
  const PictureCache::Picture* p =
      pictures.get(*tex, SDL_Rect{0, 0, 600, 10}, Point(700, 700), Point(-7, 7), 0xFFFFFF, 255, true);
  ASSERT_TRUE(p);
  ASSERT_EQ(p->columns, 3);
  ASSERT_EQ(p->rows, 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const bool corner = (c == 2 && r == 0) || (c == 0 && r == 2);
      EXPECT_EQ(p->tile(c, r).texture == nullptr, corner) << "tile " << c << "," << r;
      EXPECT_EQ(p->tile(c, r).clear, corner) << "tile " << c << "," << r;
    }
  EXPECT_EQ(pictures.tilesMade(), 7u);
  std::int64_t made = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (p->tile(c, r).texture) made += static_cast<std::int64_t>(p->tileRect(c, r).w) * p->tileRect(c, r).h;
  EXPECT_EQ(pictures.pixels(), made);
}

// A large picture whose edges change from frame to frame (a zoom, a turn)
// is blended straight onto the screen and not kept, showing what its tiles,
// made and blended, would show: across tiles, past the screen's edges,
// within a clip, unsmoothed, tinted and faded, from its first frame. One
// asked for again with the same edges (standing still, swaying) is made and
// kept, and so is every upright one (a scrolling backdrop's snapped edges
// step between a few widths).
TEST_F(PictureCacheTest, AZoomingPictureIsDrawnWithoutBeingKeptAsItsTilesWouldShowIt) {
  constexpr int SW = 700, SH = 420;
  auto tex = painted(150, 30, sample);
  const SDL_Rect src{0, 0, 150, 30};
  struct Step {
    double ex, ey, fx, fy;
    bool passes;
  };
  struct Case {
    const char* what;
    int x, y;
    SDL_Rect clip;
    std::uint32_t color;
    Uint8 alpha;
    bool smooth;
    std::vector<Step> steps;
  };
  const SDL_Rect all{0, 0, SW, SH};
  const Case cases[] = {
      {"turned, zooming in from four times its size past the screen's edges", 350, 200, all, 0xFFFFFF, 8, true,
       {{519.6, -300, 60, 103.9, true}, {500, -288.7, 57.7, 100, true}, {450, -259.8, 52, 90, true},
        {450, -259.8, 52, 90, false}}},
      {"turned, within a clip, tinted", 100, 300, SDL_Rect{130, 40, 301, 217}, 0x80FF40, 100, true,
       {{400, -200, 50, 100, true}, {390, -195, 49, 98, true}}},
      {"turned, unsmoothed", 20, 250, all, 0xFFFFFF, 255, false,
       {{600, -150, 30, 120, true}, {590, -148, 29, 118, true}}},
      {"turned, swaying between two places", 300, 300, all, 0xFFFFFF, 255, true,
       {{600, -150, 30, 120, true}, {590, -160, 32, 118, true}, {600, -150, 30, 120, false},
        {590, -160, 32, 118, false}}},
      {"upright, zooming past the screen's edges, then standing still", -100, -30, all, 0xFFFFFF, 40, true,
       {{900, 0, 0, 180, false}, {880, 0, 0, 176, true}, {860.5, 0, 0, 172.25, true}, {860.5, 0, 0, 172.25, false}}},
      {"upright, mirrored and zooming within a clip, tinted", 600, 20, SDL_Rect{90, 35, 333, 250}, 0xC0FFA0, 200,
       true, {{-700, 0, 0, 160, false}, {-690, 0, 0, 158, true}, {-680, 0, 0, 156, true}}},
      {"upright, standing still, then swaying between two sizes", 50, 60, all, 0xFFFFFF, 255, true,
       {{600, 0, 0, 120, false}, {600, 0, 0, 120, false}, {590, 0, 0, 118, true}, {600, 0, 0, 120, false},
        {590, 0, 0, 118, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PictureCache cache;
    std::vector<Uint32> start(static_cast<std::size_t>(SW) * SH);
    for (std::size_t i = 0; i < start.size(); ++i) start[i] = static_cast<Uint32>(i * 2654435761u);
    for (std::size_t n = 0; n < c.steps.size(); ++n) {
      SCOPED_TRACE(testing::Message() << "frame " << n);
      const Step& st = c.steps[n];
      const bool upright = st.ey == 0 && st.fx == 0;
      std::vector<Uint32> ours = start, tiles = start;
      SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormatFrom(ours.data(), SW, SH, 32, SW * 4,
                                                               SDL_PIXELFORMAT_ARGB8888);
      const bool passed = cache.drawPassing(screen, c.clip, c.x, c.y, *tex, src, Point(st.ex, st.ey),
                                            Point(st.fx, st.fy), c.color, c.alpha, c.smooth, upright);
      SDL_FreeSurface(screen);
      EXPECT_EQ(passed, st.passes);
      if (!passed) {
        ASSERT_TRUE(cache.get(*tex, src, Point(st.ex, st.ey), Point(st.fx, st.fy), c.color, c.alpha, c.smooth,
                              nullptr, upright));
        EXPECT_EQ(ours, start) << "nothing drawn";
      } else {
        // the same picture made whole by a cache of its own, its tiles
        // blended as the renderer blends them
        PictureCache made;
        const PictureCache::Picture* p = made.get(*tex, src, Point(st.ex, st.ey), Point(st.fx, st.fy), c.color,
                                                  c.alpha, c.smooth, nullptr, upright);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->drawAlpha, 255);
        SDL_Surface* reference =
            SDL_CreateRGBSurfaceWithFormatFrom(tiles.data(), SW, SH, 32, SW * 4, SDL_PIXELFORMAT_ARGB8888);
        for (int r = 0; r < p->rows; ++r)
          for (int col = 0; col < p->columns; ++col) {
            const PictureCache::Tile& t = p->tile(col, r);
            if (!t.texture) continue;
            const SDL_Rect part = p->tileRect(col, r);
            blendPicture(reference, c.clip, t.texture->softwarePixels(), SDL_Rect{0, 0, part.w, part.h},
                         c.x + p->offsetX + part.x, c.y + p->offsetY + part.y);
          }
        SDL_FreeSurface(reference);
        int differ = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) differ += ours[i] != tiles[i];
        EXPECT_EQ(differ, 0);
        EXPECT_NE(ours, start) << "something shows";
      }
      cache.endFrame();
    }
    std::set<std::array<double, 4>> kept;
    for (const Step& st : c.steps)
      if (!st.passes) kept.insert({st.ex, st.ey, st.fx, st.fy});
    EXPECT_EQ(cache.made(), kept.size()) << "only the pictures not drawn so are made, each once";
  }
}

TEST_F(PictureCacheTest, AFadingLargePictureIsFadedByTheRendererAndMadeAtMostTwice) {
  auto red = painted(160, 120, [](int, int) { return 0xFFFF0000u; });
  const std::int64_t area = 320 * 240;  // two tiles
  ASSERT_GE(area, PictureCache::FADED_BY_RENDERER);
  std::vector<Uint32> last;
  for (int step = 1; step <= 10; ++step) last = draw(red, -10, -10, 310, 230, step / 20.0);
  EXPECT_EQ(pictures.made(), 1u);
  EXPECT_EQ(pictures.tilesMade(), 4u);  // with its first alpha, then without
  // half faded: half red over the background
  const Uint32 mid = last[40 * W + 160];
  EXPECT_NEAR(static_cast<int>((mid >> 16) & 0xFF), (255 + 0x28) / 2, 3);
  EXPECT_NEAR(static_cast<int>(mid & 0xFF), 0xC8 / 2, 3);

  // a small picture keeps its alpha in its pixels, and the faintest is
  // still a little there rather than rounded away
  auto white = painted(8, 8, [](int, int) { return 0xFFFFFFFFu; });
  const auto faint = draw(white, 10, 10, 26, 26, 3 / 255.0);
  const Uint32 p = faint[18 * W + 18];
  EXPECT_GT(static_cast<int>((p >> 16) & 0xFF), 0x28);
}

// A large picture at a steady alpha keeps it in its pixels (the fastest
// blit); once its alpha changes it is made opaque and faded as drawn.
TEST_F(PictureCacheTest, ALargePictureAtASteadyAlphaIsMadeWithIt) {
  auto red = painted(160, 120, [](int, int) { return 0xFFFF0000u; });
  const SDL_Rect src{0, 0, 160, 120};
  auto get = [&](Uint8 alpha) {
    const auto* p = pictures.get(*red, src, Point(320, 0), Point(0, 240), 0xFFFFFF, alpha, true);
    pictures.endFrame();
    return p ? static_cast<int>(p->drawAlpha) : -1;
  };
  EXPECT_EQ(get(128), 255);
  EXPECT_EQ(get(128), 255);
  EXPECT_EQ(pictures.tilesMade(), 2u);
  EXPECT_EQ(get(100), 100);
  EXPECT_EQ(pictures.tilesMade(), 4u);
  EXPECT_EQ(get(128), 128);
  EXPECT_EQ(get(255), 255);
  EXPECT_EQ(pictures.tilesMade(), 4u);
  EXPECT_EQ(pictures.made(), 1u);
}

// What a frame draws is never dropped for another picture of the same
// frame: past the budget the frame keeps its pictures up to twice the
// budget (and draws the rest its own way); the next frames let go of what
// they no longer draw.
TEST_F(PictureCacheTest, AFrameKeepsWhatItDrawsUpToTwiceTheBudget) {
  auto tex = painted(4, 4, [](int, int) { return 0xFFFFFFFFu; });
  PictureCache cache(/*pixelBudget*/ 100, /*framePixels*/ 1000);
  const SDL_Rect src{0, 0, 4, 4};
  auto get = [&](double w, double h) { return cache.get(*tex, src, Point(w, 0), Point(0, h), 0xFFFFFF, 255, true); };
  const auto* first = get(8, 8);
  ASSERT_TRUE(first);
  ASSERT_TRUE(get(7, 7));  // 64 + 49: past the budget, within twice it
  EXPECT_EQ(get(10, 10), nullptr);  // 213 > 200
  EXPECT_EQ(get(8, 8), first);
  cache.endFrame();
  EXPECT_EQ(cache.size(), 2);  // both were drawn
  ASSERT_TRUE(get(7, 7));
  cache.endFrame();
  EXPECT_EQ(cache.size(), 1);  // the first was not drawn: back within the budget
  EXPECT_EQ(cache.pixels(), 49);
}

// A large picture drawn in one frame only (a step of a zoom) goes a few
// frames later, whatever room is left; one drawn again in a later frame, and
// a small one, stay.
TEST_F(PictureCacheTest, ALargePictureDrawnInOneFrameOnlyGoesSoon) {
  auto red = painted(160, 120, [](int, int) { return 0xFFFF0000u; });
  PictureCache cache(/*pixelBudget*/ 1 << 22, /*framePixels*/ 1 << 22);
  const SDL_Rect src{0, 0, 160, 120};
  auto get = [&](double w) { return cache.get(*red, src, Point(w, 0), Point(0, w * 0.75), 0xFFFFFF, 255, true); };
  ASSERT_GE(320 * 240, PictureCache::FADED_BY_RENDERER);
  ASSERT_LT(40 * 30, PictureCache::FADED_BY_RENDERER);
  ASSERT_TRUE(get(320));  // drawn once
  ASSERT_TRUE(get(400));  // drawn in every frame
  ASSERT_TRUE(get(40));   // small, drawn once
  cache.endFrame();
  EXPECT_EQ(cache.size(), 3) << "the next frame may still draw it";
  for (int frame = 0; frame < 10; ++frame) {
    ASSERT_TRUE(get(400));
    cache.endFrame();
  }
  EXPECT_EQ(cache.size(), 2);
  EXPECT_EQ(cache.pixels(), 400 * 300 + 40 * 30);
  EXPECT_EQ(cache.made(), 3u);
}

// Without room for a picture a scaled quad is copied by the renderer; across
// the screen's edge only the part that shows is sent, and it lands where
// the whole quad would put it.
TEST_F(PictureCacheTest, AScaledCopyWithoutAPictureSendsWhatShowsInItsPlace) {
  pictures = PictureCache(/*pixelBudget*/ 0, /*framePixels*/ 0);
  // 40 columns, each its own shade of red
  auto columns = painted(40, 10, [](int x, int) { return 0xFF000000u | static_cast<Uint32>(x * 6) << 16; });
  const double left = -100, scale = 8;  // 320 px wide, 100 of them off the screen
  const auto shown = draw(columns, left, 10, left + 40 * scale, 10 + 10 * scale);
  EXPECT_EQ(pictures.made(), 0u);
  int misplaced = 0;
  for (int X = 0; X < 220; ++X) {
    const int column = static_cast<int>(((shown[40 * W + X] >> 16) & 0xFF) / 6);
    const int want = static_cast<int>(std::floor((X + 0.5 - left) / scale));
    misplaced += std::abs(column - want) > 1;
  }
  EXPECT_EQ(misplaced, 0);
  EXPECT_EQ(shown[40 * W + 230], BACKGROUND);  // past its right edge
}

// A picture that needs another tile while the cache is full is never the
// one dropped to make room for it.
TEST_F(PictureCacheTest, APictureGrowingIntoAFullCacheKeepsItsTiles) {
  auto tex = painted(256, 8, sample);
  const int tile = PictureCache::TILE;
  PictureCache cache(/*pixelBudget*/ tile * 16, /*framePixels*/ 1 << 20);  // twice that for one frame
  auto wide = [&](int shownWidth) {  // 512 x 16, the first `shownWidth` columns on the screen
    const SDL_Rect visible{0, 0, shownWidth, 16};
    return cache.get(*tex, SDL_Rect{0, 0, 256, 8}, Point(512, 0), Point(0, 16), 0xFFFFFF, 255, true, &visible);
  };
  auto other = [&] { return cache.get(*tex, SDL_Rect{0, 0, 128, 8}, Point(256, 0), Point(0, 16), 0xFFFFFF, 255, true); };
  ASSERT_TRUE(wide(100));
  ASSERT_TRUE(other());
  cache.endFrame();
  ASSERT_TRUE(other());
  EXPECT_EQ(wide(512), nullptr);  // no room but what the frame has drawn
  cache.endFrame();
  const auto* grown = wide(512);  // now the other one goes
  ASSERT_TRUE(grown);
  EXPECT_TRUE(grown->tile(0, 0).texture);
  EXPECT_TRUE(grown->tile(1, 0).texture);
  EXPECT_EQ(cache.size(), 1);
  EXPECT_EQ(cache.pixels(), 2 * tile * 16);
}

// Past its budget the cache lets go of the picture left unused longest,
// not the one made first: a picture drawn every frame stays however old.
TEST_F(PictureCacheTest, ThePictureLeftUnusedLongestIsTheOneDropped) {
  auto tex = painted(4, 4, [](int, int) { return 0xFFFFFFFFu; });
  PictureCache cache(/*pixelBudget*/ 3 * 64, /*framePixels*/ 1 << 20);
  const SDL_Rect src{0, 0, 4, 4};
  // 8 x 8 pictures, told apart by their tint
  auto get = [&](std::uint32_t tint) { return cache.get(*tex, src, Point(8, 0), Point(0, 8), tint, 255, true); };
  const auto* kept = get(1);
  cache.endFrame();
  get(2);
  cache.endFrame();
  get(3);
  cache.endFrame();
  ASSERT_EQ(get(1), kept);  // used again: now the newest
  cache.endFrame();
  ASSERT_TRUE(get(4));  // full: one goes
  ASSERT_TRUE(get(3));
  ASSERT_EQ(get(1), kept);
  EXPECT_EQ(cache.made(), 4u);
  cache.endFrame();
  ASSERT_TRUE(get(2));  // it was the one dropped, and is made again
  EXPECT_EQ(cache.made(), 5u);
  EXPECT_EQ(cache.size(), 3);
}
