// Quads hidden by opaque quads drawn after them are not sent, the cells of
// a quad that later ones paint over are left out, and a stage painted
// opaque to every edge is not cleared first: the screen shows what drawing
// everything would show.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/coverage_map.h"
#include "platform/display/image.h"
#include "platform/display/occlusion_grid.h"
#include "platform/display/picture_cache.h"
#include "platform/display/quad.h"
#include "platform/display/render_support.h"
#include "platform/display/scene_graph.h"
#include "platform/display/sprite.h"
#include "platform/display/texture.h"
#include "platform/runtime/runtime.h"
#include "test_support.h"

using namespace disp;

TEST(OcclusionGrid, CountsACellOnceOpaqueRectanglesTogetherHoldAllOfIt) {
  // 40 x 20: cells of 16 x 16, the last column 8 wide and the last row 4 high
  struct Case {
    const char* what;
    std::vector<SDL_Rect> opaque;
    SDL_Rect box, shows;  // shows.w == 0: nothing of the box shows
    bool full;
  };
  const Case cases[] = {
      {"the whole target", {{0, 0, 40, 20}}, {3, 3, 30, 10}, {0, 0, 0, 0}, true},
      {"one pixel short at the left", {{1, 0, 39, 20}}, {0, 0, 16, 16}, {0, 0, 16, 16}, false},
      {"the cells it holds are cut off", {{1, 0, 39, 20}}, {0, 0, 40, 20}, {0, 0, 16, 20}, false},
      {"covered rows at the top", {{0, 0, 40, 16}}, {0, 0, 40, 20}, {0, 16, 40, 4}, false},
      {"a covered middle is still drawn", {{16, 0, 16, 20}}, {0, 0, 40, 20}, {0, 0, 40, 20}, false},
      {"the short last cells, to the target's edge", {{32, 16, 8, 4}}, {33, 17, 5, 2}, {0, 0, 0, 0}, false},
      {"two halves of a cell make the cell", {{0, 0, 8, 16}, {8, 0, 8, 16}}, {2, 2, 4, 4}, {0, 0, 0, 0}, false},
      {"halves a pixel apart do not", {{0, 0, 8, 16}, {9, 0, 7, 16}}, {2, 2, 4, 4}, {2, 2, 4, 4}, false},
      {"a top and a bottom overlapping", {{0, 0, 16, 9}, {0, 5, 16, 11}}, {2, 2, 4, 4}, {0, 0, 0, 0}, false},
      {"a top and a bottom a row apart", {{0, 0, 16, 9}, {0, 10, 16, 6}}, {2, 2, 4, 4}, {2, 2, 4, 4}, false},
      {"four quarters of the short last cell", {{32, 16, 4, 2}, {36, 16, 4, 2}, {32, 18, 4, 2}, {36, 18, 4, 2}},
       {33, 17, 5, 2}, {0, 0, 0, 0}, false},
      {"two rectangles meeting inside cells cover the target", {{0, 0, 21, 20}, {21, 0, 19, 20}}, {0, 0, 40, 20},
       {0, 0, 0, 0}, true},
      {"three, one pixel missing", {{0, 0, 21, 20}, {21, 0, 19, 13}, {21, 14, 19, 6}}, {0, 0, 40, 20},
       {16, 0, 24, 16}, false},
      {"halves on cell edges are", {{0, 0, 16, 20}, {16, 0, 24, 20}}, {0, 0, 40, 20}, {0, 0, 0, 0}, true},
      {"past the target: nothing to show", {}, {50, 0, 10, 10}, {0, 0, 0, 0}, false},
      {"an empty box", {}, {5, 5, 0, 3}, {0, 0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OcclusionGrid grid(40, 20);
    for (const auto& r : c.opaque) grid.cover(r);
    const SDL_Rect shows = grid.uncovered(c.box);
    if (c.shows.w == 0) {
      EXPECT_TRUE(shows.w <= 0 || shows.h <= 0);
    } else {
      EXPECT_EQ(shows.x, c.shows.x);
      EXPECT_EQ(shows.y, c.shows.y);
      EXPECT_EQ(shows.w, c.shows.w);
      EXPECT_EQ(shows.h, c.shows.h);
    }
    EXPECT_EQ(grid.full(), c.full);
  }
}

namespace {

constexpr int W = 256, H = 128;

// A 128 x 64 picture: its top 16 rows clear, the rest opaque green (the
// coverage map's opaque runs, as a backdrop strip has them).
TexturePtr groundStrip() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x)
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = y < 16 ? 0x00000000u : 0xFF00A000u;
  TexturePtr t = Texture::fromSurface(s);
  SDL_FreeSurface(s);
  return t;
}

class OcclusionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime = std::make_unique<rt::Runtime>(vktest::headlessOptions(W, H));
    graph = std::make_unique<SceneGraph>(*runtime, W, H);
    graph->start();
  }
  void TearDown() override {
    graph.reset();
    runtime.reset();
  }
  QuadPtr add(double x, double y, double w, double h, std::uint32_t color, double alpha = 1,
              DisplayObjectContainer* parent = nullptr) {
    auto q = Quad::create(w, h, color);
    q->setPosition(x, y);
    q->setAlpha(alpha);
    (parent ? parent : graph->stage().get())->addChild(q);
    return q;
  }
  // The screen after one frame, as 0xRRGGBB.
  std::vector<Uint32> frame() {
    runtime->step(1.0 / 60);
    std::vector<Uint32> px(W * H);
    SDL_RenderReadPixels(runtime->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), W * 4);
    for (auto& p : px) p &= 0xFFFFFF;
    return px;
  }
  std::unique_ptr<rt::Runtime> runtime;
  std::unique_ptr<SceneGraph> graph;
};

}  // namespace

TEST_F(OcclusionTest, OnlyWhatOpaqueQuadsDrawnLaterHideWhollyIsLeftOut) {
  struct Case {
    const char* what;
    double alpha;      // of the cover
    const char* mode;  // of the cover
    double coverX;     // its left edge (it spans to the stage's right)
    int hidden;
  };
  const Case cases[] = {
      {"opaque over all of it", 1, blend::NORMAL, 0, 1},
      {"opaque, leaving a column of it", 1, blend::NORMAL, 11, 0},
      {"almost opaque", 0.99, blend::NORMAL, 0, 0},
      {"added", 1, blend::ADD, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    graph->stage()->removeChildren();
    add(10, 10, 40, 40, 0xFF0000);  // under the cover
    auto cover = add(c.coverX, 0, W - c.coverX, H, 0x0000FF, c.alpha);
    cover->setBlendMode(c.mode);
    const auto px = frame();
    EXPECT_EQ(graph->lastHidden(), c.hidden);
    // the red square's left column shows exactly where the cover leaves it
    EXPECT_EQ(px[20 * W + 10] == 0xFF0000, c.coverX > 10);
    if (c.alpha == 1 && std::string(c.mode) == blend::NORMAL) EXPECT_EQ(px[20 * W + 30], 0x0000FFu);
  }
}

// A clipped cover hides only what lies inside its clip; the clear part of a
// strip hides nothing, its opaque bands what lies wholly behind them.
TEST_F(OcclusionTest, ClipsAndClearPartsLimitWhatACoverHides) {
  add(10, 10, 20, 20, 0xFF0000);   // behind the clipped cover
  add(140, 10, 20, 20, 0xFFFF00);  // beside it, outside the clip
  auto clipped = Sprite::create();
  clipped->setClipRect(Rectangle(0, 0, 128, H));
  graph->stage()->addChild(clipped);
  add(0, 0, W, H, 0x0000FF, 1, clipped.get());
  add(140, 40, 20, 20, 0xFF00FF);  // behind the strip's clear top
  add(200, 66, 20, 28, 0x00FFFF);  // behind its opaque ground
  add(230, 90, 20, 30, 0xFF8000);  // its top behind the ground: cut to the rest
  auto strip = Image::create(groundStrip());
  strip->setPosition(128, 40);  // ground from y 56 to 104
  graph->stage()->addChild(strip);

  const auto px = frame();
  EXPECT_EQ(graph->lastHidden(), 2);  // the red and the cyan square
  EXPECT_EQ(px[20 * W + 20], 0x0000FFu);
  EXPECT_EQ(px[20 * W + 150], 0xFFFF00u);
  EXPECT_EQ(px[50 * W + 150], 0xFF00FFu);
  EXPECT_EQ(px[90 * W + 210], 0x00A000u);
  EXPECT_EQ(px[110 * W + 210], 0x000000u);  // below the strip: cleared
  EXPECT_EQ(px[100 * W + 240], 0x00A000u);
  for (int y = 104; y < 120; ++y) EXPECT_EQ(px[y * W + 240], 0xFF8000u) << "at y " << y;
}

// The clear is left out only while the stage covers the screen: what the
// last frame drew never shows through.
TEST_F(OcclusionTest, TheScreenIsClearedWhereverTheStageLeavesIt) {
  auto stage = graph->stage();
  stage->setColor(0x102030);
  stage->setDrawsBackground(true);
  add(0, 0, W, H, 0xFF0000);
  auto px = frame();
  EXPECT_EQ(graph->lastHidden(), 1);  // the stage's own colour
  EXPECT_EQ(px[5 * W + 5], 0xFF0000u);

  stage->setDrawsBackground(false);
  stage->removeChildren();
  add(0, 0, 10, 10, 0x00FF00);
  px = frame();
  EXPECT_EQ(px[5 * W + 5], 0x00FF00u);
  EXPECT_EQ(px[50 * W + 50], 0x000000u);  // not last frame's red
}

// Where the stage's opaque quads leave parts bare, only those are cleared:
// none of the last frame shows there, and the quads' pixels stay.
TEST_F(OcclusionTest, WhatTheStageLeavesBareIsClearedAndNothingElse) {
  add(0, 0, W, H, 0xFF0000);
  frame();
  graph->stage()->removeChildren();
  // two quads meeting inside cells, then a gap of three columns, two rows
  // left between two quads, and the bottom rows
  add(0, 0, 101, 100, 0x00FF00);
  add(101, 0, 60, 100, 0x0000FF);
  add(164, 0, W - 164, 40, 0x00FF00);
  add(164, 42, W - 164, 58, 0x00FF00);
  const auto px = frame();
  struct Probe {
    int x, y;
    Uint32 want;
  };
  const Probe probes[] = {{100, 50, 0x00FF00}, {101, 50, 0x0000FF}, {160, 50, 0x0000FF}, {161, 50, 0x000000},
                          {163, 99, 0x000000}, {164, 50, 0x00FF00}, {5, 100, 0x000000},  {250, 127, 0x000000},
                          {5, 99, 0x00FF00},   {200, 40, 0x000000}, {230, 41, 0x000000}, {200, 42, 0x00FF00},
                          {200, 39, 0x00FF00}};
  for (const auto& p : probes) EXPECT_EQ(px[p.y * W + p.x], p.want) << "at " << p.x << "," << p.y;
}

TEST(OcclusionGrid, ShowsAPieceOnlyTheCellsNoLaterPieceCovers) {
  // 64 x 48: four columns and three rows of cells, covered from the last
  // piece to the first: a cover drawn after every piece holds the top-right
  // cell, piece 5 the left half, piece 2 the bottom row (where piece 5 has
  // not covered it already)
  OcclusionGrid grid(64, 48);
  grid.cover(SDL_Rect{52, 0, 12, 16});  // part of a cell: no cell
  grid.cover(SDL_Rect{48, 0, 16, 16});
  grid.cover(SDL_Rect{0, 0, 32, 48}, 5);
  grid.cover(SDL_Rect{0, 32, 64, 16}, 2);
  struct Case {
    const char* what;
    SDL_Rect box;
    int owner;
    std::vector<SDL_Rect> shows;
  };
  const Case cases[] = {
      {"an earlier piece: the right half but the bottom row and the top-right cell", {0, 0, 64, 48}, 1,
       {{32, 0, 16, 16}, {32, 16, 32, 16}}},
      {"the bottom row's own piece: its row's right half too", {0, 0, 64, 48}, 2,
       {{32, 0, 16, 16}, {32, 16, 32, 32}}},
      {"the left half's own piece: all but the top-right cell", {0, 0, 64, 48}, 5, {{0, 0, 48, 16}, {0, 16, 64, 32}}},
      {"a box within cells, cut to itself", {36, 20, 20, 6}, 1, {{36, 20, 20, 6}}},
      {"a box wholly covered", {2, 2, 20, 20}, 4, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SDL_Rect> shows;
    grid.showing(c.box, c.owner, shows);
    ASSERT_EQ(shows.size(), c.shows.size());
    for (std::size_t i = 0; i < shows.size(); ++i) {
      EXPECT_EQ(shows[i].x, c.shows[i].x) << "rectangle " << i;
      EXPECT_EQ(shows[i].y, c.shows[i].y) << "rectangle " << i;
      EXPECT_EQ(shows[i].w, c.shows[i].w) << "rectangle " << i;
      EXPECT_EQ(shows[i].h, c.shows[i].h) << "rectangle " << i;
    }
  }
}

// A cell covered by pieces together belongs to the earliest of them: it
// still draws its part there, pieces before it do not.
TEST(OcclusionGrid, ACellCoveredTogetherShowsOnlyForItsPiecesAndLaterOnes) {
  // 48 x 16: piece 7 covers x 0-24, piece 3 the rest: the middle cell
  // (16-32) is covered by both, the first by piece 7 alone
  OcclusionGrid grid(48, 16);
  grid.cover(SDL_Rect{0, 0, 24, 16}, 7);
  grid.cover(SDL_Rect{24, 0, 24, 16}, 3);
  struct Case {
    const char* what;
    int owner;
    std::vector<SDL_Rect> shows;
  };
  const Case cases[] = {
      {"a piece before both", 2, {}},
      {"the earlier of the two", 3, {{16, 0, 32, 16}}},
      {"one between them", 5, {{16, 0, 32, 16}}},
      {"the later of the two", 7, {{0, 0, 48, 16}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SDL_Rect> shows;
    grid.showing(SDL_Rect{0, 0, 48, 16}, c.owner, shows);
    ASSERT_EQ(shows.size(), c.shows.size());
    for (std::size_t i = 0; i < shows.size(); ++i) {
      EXPECT_EQ(shows[i].x, c.shows[i].x);
      EXPECT_EQ(shows[i].w, c.shows[i].w);
    }
  }
  std::vector<SDL_Rect> bare;
  grid.bare(bare);
  EXPECT_TRUE(bare.empty());
  EXPECT_TRUE(grid.full());
}

namespace {

// A 160 x 80 picture with clear patches, half-clear texels and an opaque
// lower half: bands with clear columns, blended parts and opaque runs.
TexturePtr patchyPicture() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 160, 80, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 160; ++x) {
      Uint32 a = y >= 40 ? 255 : (x / 9 + y / 7) % 4 == 0 ? 0 : (x + y) % 3 == 0 ? 0x70 : 255;
      if (x < 6 || x >= 150) a = 0;  // clear columns at both ends
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
          a << 24 | static_cast<Uint32>(x * 255 / 160) << 16 | static_cast<Uint32>(y * 3) << 8 | ((x * 7 + y) % 256);
    }
  TexturePtr t = Texture::fromSurface(s);
  SDL_FreeSurface(s);
  return t;
}

// A sky: each row one colour, the top ones see-through.
TexturePtr gradientPicture(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = static_cast<Uint32>(y < 8 ? 0x90 : 0xFF) << 24 |
                                                               static_cast<Uint32>(40 + y * 3) << 16 |
                                                               static_cast<Uint32>(250 - y * 2) << 8 | 0xE0;
  TexturePtr t = Texture::fromSurface(s);
  SDL_FreeSurface(s);
  return t;
}

TexturePtr plainPicture(int w, int h, Uint32 argb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, argb);
  TexturePtr t = Texture::fromSurface(s);
  SDL_FreeSurface(s);
  return t;
}

struct Piece {
  TexturePtr texture;  // nullptr: a fill of `color`
  double x0, y0, x1, y1;
  double alpha = 1;
  const char* mode = blend::NORMAL;
  std::uint32_t color = 0xFFFFFF;
  bool clipped = false;  // to the rectangle (40, 20) - (200, 100)
};

// The screen after the pieces, drawn through RenderSupport with its own
// copies into the screen surface or through SDL's blits alone; `alone`:
// each piece in a frame of its own, so that nothing of it is left out.
std::vector<Uint32> drawPieces(rt::Runtime& runtime, const std::vector<Piece>& pieces, bool direct, bool alone,
                               PictureCache& pictures, CoverageMap& coverage) {
  SDL_Renderer* r = runtime.renderer();
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0x30, 0x50, 0x70, 255);
  SDL_RenderClear(r);
  std::optional<RenderSupport> support;
  for (const Piece& p : pieces) {
    if (!support || alone) {
      support.reset();
      support.emplace(r, Matrix(), std::nullopt, &pictures, &coverage);
      if (direct) support->blendInto(runtime.screenSurface());
    }
    auto parent = Sprite::create();
    parent->setBlendMode(p.mode);
    support->pushObject(*parent);
    if (p.clipped) support->pushClipRect(Rectangle(40, 20, 160, 80));
    const Point corners[4] = {{p.x0, p.y0}, {p.x1, p.y0}, {p.x0, p.y1}, {p.x1, p.y1}};
    const std::uint32_t colors[4] = {p.color, p.color, p.color, p.color};
    const double alphas[4] = {p.alpha, p.alpha, p.alpha, p.alpha};
    support->drawQuad(corners, colors, alphas, p.texture.get(), true);
    if (p.clipped) support->popClipRect();
    support->popObject();
  }
  support.reset();
  std::vector<Uint32> px(W * H);
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), W * 4);
  pictures.endFrame();
  return px;
}

}  // namespace

// Where the renderer draws into the screen surface with its own code, the
// screen shows what SDL's blits show of every piece drawn whole: copies
// with their clear columns left out and opaque runs copied straight,
// pictures of the cache, the pieces, edges and cells that later opaque
// pieces (a picture's opaque tiles among them) paint over left out.
TEST(OwnDrawing, ShowsWhatSdlsBlitsShow) {
  rt::Runtime runtime(vktest::headlessOptions(W, H));
  ASSERT_TRUE(runtime.screenSurface());
  const TexturePtr patchy = patchyPicture();
  const TexturePtr solid = plainPicture(96, 64, 0xFF20C040);
  const TexturePtr tiny = plainPicture(4, 3, 0xFFC08020);
  const TexturePtr sky = gradientPicture(8, 48);
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
  };
  const Case cases[] = {
      {"an unscaled picture, whole and across the screen's corner",
       {{patchy, 13, 9, 173, 89}, {patchy, 180, 70, 340, 150}}},
      {"unscaled, clipped; tinted; faded", {{patchy, 20, 10, 180, 90, 1, blend::NORMAL, 0xFFFFFF, true},
                                            {patchy, 90, 30, 250, 110, 1, blend::NORMAL, 0x80FF40},
                                            {patchy, -40, 50, 120, 130, 0.5}}},
      {"opaque copies and blend mode none", {{solid, 7, 5, 103, 69}, {patchy, 60, 40, 220, 120, 1, blend::NONE}}},
      {"added over a picture", {{patchy, 10, 10, 170, 90}, {patchy, 50, 30, 210, 110, 1, blend::ADD}}},
      {"scaled and tinted, added over a picture (a picture of the cache)",
       {{patchy, 10, 10, 170, 90}, {patchy, 30, 20, 250, 130, 1, blend::ADD, 0xFFD060}}},
      {"a scaled picture, partly under later opaque pieces",
       {{patchy, 5, 3, 245, 123}, {solid, 32, 32, 128, 96}, {nullptr, 150, 16, 230, 80, 1, blend::NORMAL, 0xC02020}}},
      {"under opaque pieces meeting inside cells",
       {{patchy, 20, 10, 180, 90}, {solid, 4, 3, 100, 67}, {solid, 100, 3, 196, 67},
        {nullptr, 10, 67, 190, 100, 1, blend::NORMAL, 0x2040C0}}},
      {"pieces behind a scaled picture's opaque half",
       {{solid, 40, 50, 136, 114}, {patchy, 100, 80, 180, 120}, {patchy, 0, 8, 256, 136},
        {patchy, 150, 17, 310, 97, 1, blend::NORMAL, 0xFFFFFF, true}}},
      {"an opaque picture stretched far over a picture, its edges on the screen (half a texel of it mixes in the "
       "clear)",
       {{patchy, 0, 0, 160, 80}, {patchy, 150, 40, 310, 120}, {tiny, 40, 20, 232, 110}}},
      {"a sky (each row one colour) stretched past the screen's edges, clipped, over a picture and under one",
       {{patchy, 0, 0, 160, 80}, {sky, -13, -5, 300, 150}, {sky, 20, 30, 100, 95, 1, blend::NORMAL, 0xFFFFFF, true},
        {patchy, 60, 40, 220, 120}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PictureCache ownPictures, sdlPictures, allPictures;
    CoverageMap ownCoverage, sdlCoverage, allCoverage;
    // twice: the second frame finds the pictures the first made, and the
    // opaque parts of their tiles
    for (int frame = 0; frame < 2; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      const auto all = drawPieces(runtime, c.pieces, false, true, allPictures, allCoverage);
      for (const bool direct : {true, false}) {
        SCOPED_TRACE(direct ? "our own copies" : "SDL's blits");
        const auto shown = drawPieces(runtime, c.pieces, direct, false, direct ? ownPictures : sdlPictures,
                                      direct ? ownCoverage : sdlCoverage);
        int differ = 0, first = -1;
        for (int i = 0; i < W * H; ++i)
          if (shown[i] != all[i]) {
            if (first < 0) first = i;
            ++differ;
          }
        EXPECT_EQ(differ, 0) << "first at x " << first % W << " y " << first / W;
      }
    }
  }
}

// A sky stretched over the whole stage, its edges a fraction of a pixel past
// the screen's, paints every pixel opaque: the stage's own colour under it is
// left out and the screen not cleared. Where its edge lies nearer the screen
// than half a texel, the pixels its filter mixes with the clear beyond its
// texels (its atlas's padding) still show what lies below.
TEST_F(OcclusionTest, AStretchedOpaquePictureHidesAllButTheEdgeItsFilterMixes) {
  struct Case {
    const char* what;
    double x, y;  // its top-left corner; it is 16 x 64 texels drawn 288 x 131 pixels
    int hidden;
    int mixedX;  // a column of it mixed with what lies below (-1: none on the screen)
  };
  const Case cases[] = {
      {"past every edge of the screen", -10, -1.5, 1, -1},
      {"its left edge two pixels past the screen's: the half texel beyond it mixes", -2, -1.5, 0, 3},
  };
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 20, 68, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(sheet, nullptr, 0);
  const SDL_Rect art{2, 2, 16, 64};
  SDL_FillRect(sheet, &art, 0xFF4080C0);
  const TexturePtr padded = Texture::fromSurface(sheet);
  SDL_FreeSurface(sheet);
  auto stage = graph->stage();
  stage->setColor(0xFF0000);
  stage->setDrawsBackground(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage->removeChildren();
    const Rectangle region(2, 2, 16, 64);  // in its atlas, clear round it
    auto sky = Image::create(Texture::fromTexture(padded, &region));
    sky->setPosition(c.x, c.y);
    sky->setScaleX(288.0 / 16);
    sky->setScaleY(131.0 / 64);
    stage->addChild(sky);
    const auto px = frame();
    EXPECT_EQ(graph->lastHidden(), c.hidden);
    for (int y : {0, 64, H - 1}) {
      EXPECT_EQ(px[y * W + 100], 0x4080C0u) << "at y " << y;
      if (c.mixedX >= 0) {
        const Uint32 mixed = px[y * W + c.mixedX];
        EXPECT_GT(mixed >> 16, 0x40u) << "the stage's red below shows at y " << y;
        EXPECT_LT(mixed >> 16, 0xFFu) << "at y " << y;
      }
    }
  }
}
