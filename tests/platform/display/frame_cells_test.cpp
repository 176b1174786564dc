// The cells of the screen drawn from the same pieces as in the frame before
// are left as they are: whatever changes between two frames, and whatever
// else draws on the screen, the screen shows what drawing the whole frame
// shows.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/frame_cells.h"
#include "platform/display/image.h"
#include "platform/display/quad.h"
#include "platform/display/scene_graph.h"
#include "platform/display/sprite.h"
#include "platform/display/texture.h"
#include "platform/runtime/runtime.h"
#include "test_support.h"

using namespace disp;

TEST(FrameCells, KeepsTheCellsWhosePiecesAreTheLastFramesInTheSameOrder) {
  // 64 x 32: two rows of four cells
  struct Piece {
    SDL_Rect box;
    std::uint64_t name;
  };
  const std::vector<Piece> before{{{0, 0, 64, 32}, 1}, {{20, 4, 10, 10}, 2}, {{40, 20, 20, 8}, 3}};
  struct Case {
    const char* what;
    std::vector<Piece> now;
    std::vector<SDL_Rect> unsettled;  // in the frame before
    std::vector<SDL_Rect> kept;
    int width = 64;
    std::uint64_t setting = 7;
  };
  const Case cases[] = {
      {"the same pieces", before, {}, {{0, 0, 64, 16}, {0, 16, 64, 16}}},
      {"one piece renamed: its cells only",
       {{{0, 0, 64, 32}, 1}, {{20, 4, 10, 10}, 9}, {{40, 20, 20, 8}, 3}},
       {},
       {{0, 0, 16, 16}, {32, 0, 32, 16}, {0, 16, 64, 16}}},
      {"one piece moved: where it was and where it is",
       {{{0, 0, 64, 32}, 1}, {{20, 20, 10, 10}, 2}, {{40, 20, 20, 8}, 3}},
       {},
       {{0, 0, 16, 16}, {32, 0, 32, 16}, {0, 16, 16, 16}, {32, 16, 32, 16}}},
      {"two pieces in another order",
       {{{0, 0, 64, 32}, 1}, {{40, 20, 20, 8}, 3}, {{20, 4, 10, 10}, 2}},
       {},
       {{0, 0, 64, 16}, {0, 16, 64, 16}}},
      {"two pieces in another order where both are",
       {{{0, 0, 64, 32}, 1}, {{20, 4, 10, 10}, 2}, {{40, 20, 20, 8}, 3}, {{0, 0, 64, 32}, 4}, {{0, 0, 64, 32}, 5}},
       {},
       {}},
      {"a piece removed", {{{0, 0, 64, 32}, 1}, {{40, 20, 20, 8}, 3}}, {}, {{0, 0, 16, 16}, {32, 0, 32, 16}, {0, 16, 64, 16}}},
      {"a piece drawn a way it would not be again: its cells once",
       before,
       {{20, 4, 10, 10}},
       {{0, 0, 16, 16}, {32, 0, 32, 16}, {0, 16, 64, 16}}},
      {"another size", before, {}, {}, 80},
      {"another setting", before, {}, {}, 64, 8},
  };
  auto same = [](const std::vector<SDL_Rect>& a, const std::vector<SDL_Rect>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!SDL_RectEquals(&a[i], &b[i])) return false;
    return true;
  };
  auto show = [](const std::vector<SDL_Rect>& rects) {
    std::string s;
    for (const auto& r : rects)
      s += "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h) + ")";
    return s;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameCells cells;
    cells.begin(64, 32, 7);
    for (const Piece& p : before) cells.add(p.box, p.name);
    for (const SDL_Rect& r : c.unsettled) cells.unsettled(r);
    cells.begin(c.width, 32, c.setting);
    for (const Piece& p : c.now) cells.add(p.box, p.name);
    std::vector<SDL_Rect> kept;
    EXPECT_EQ(cells.alike(kept), !c.kept.empty());
    EXPECT_TRUE(same(kept, c.kept)) << show(kept);
    // the frame after a way that would not be drawn again: kept again
    if (!c.unsettled.empty()) {
      cells.begin(64, 32, 7);
      for (const Piece& p : c.now) cells.add(p.box, p.name);
      kept.clear();
      cells.alike(kept);
      EXPECT_TRUE(same(kept, {{0, 0, 64, 16}, {0, 16, 64, 16}})) << show(kept);
    }
  }
  // no piece: nothing to keep (the stage's clear paints it)
  FrameCells empty;
  empty.begin(64, 32, 7);
  empty.begin(64, 32, 7);
  std::vector<SDL_Rect> kept;
  EXPECT_FALSE(empty.alike(kept));
}

namespace {

constexpr int W = 256, H = 128;

// A 96 x 48 picture with clear patches, half-clear texels and an opaque
// lower third.
TexturePtr patchyPicture(Uint32 salt = 0) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 96, 48, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 96; ++x) {
      const Uint32 a = y >= 32 ? 255 : (x / 7 + y / 5) % 4 == 0 ? 0 : (x + y) % 3 == 0 ? 0x70 : 255;
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
          a << 24 | static_cast<Uint32>(x * 255 / 96) << 16 | static_cast<Uint32>(y * 5 + salt) % 256 << 8 |
          ((x * 7 + y) % 256);
    }
  TexturePtr t = Texture::fromSurface(s);
  SDL_FreeSurface(s);
  return t;
}

class KeptCellsTest : public ::testing::Test {
 public:  // (the cases' changes reach the scene)
  void SetUp() override {
    runtime = std::make_unique<rt::Runtime>(vktest::headlessOptions(W, H));
    ASSERT_TRUE(runtime->screenSurface());
    graph = std::make_unique<SceneGraph>(*runtime, W, H);
    graph->start();
    patchy = patchyPicture();
    small = patchyPicture(40);
  }
  void TearDown() override {
    scaled = copy = turned = faded = plain = glow = nullptr;
    shaded = mover = wash = nullptr;
    patchy = small = nullptr;
    graph.reset();
    runtime.reset();
  }
  std::vector<Uint32> screen() {
    std::vector<Uint32> px(W * H);
    SDL_RenderReadPixels(runtime->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), W * 4);
    for (auto& p : px) p &= 0xFFFFFF;
    return px;
  }
  std::vector<Uint32> frame() {
    runtime->step(1.0 / 60);
    return screen();
  }
  // The same frame drawn whole (nothing advances).
  std::vector<Uint32> drawnWhole() {
    graph->setKeepsCells(false);
    runtime->step(0);
    graph->setKeepsCells(true);
    return screen();
  }
  // Pixels of `a` unlike `b`, and where the first is.
  static std::string unlike(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int differ = 0, first = -1;
    for (int i = 0; i < W * H; ++i)
      if (a[i] != b[i]) {
        if (first < 0) first = i;
        ++differ;
      }
    if (differ == 0) return "";
    return std::to_string(differ) + " pixels differ, the first at " + std::to_string(first % W) + "," +
           std::to_string(first / W);
  }
  // A scene drawn every way the software renderer draws: own fills opaque
  // and blended, a scaled and a turned picture of the cache, a large one
  // faded, one added, triangles of a colour per corner, an unscaled copy with clear
  // parts; most of them reach over the whole screen, blended, so that
  // drawing any of them again over a kept cell would show.
  void buildScene() {
    auto stage = graph->stage();
    auto add = [&](DisplayObjectPtr o) {
      stage->addChild(o);
      return o;
    };
    add(Quad::create(W, H, 0x304050));
    scaled = Image::create(patchy);
    scaled->setScale(1.7);
    scaled->setPosition(-3.25, 2.5);
    add(scaled);
    copy = Image::create(small);
    copy->setPosition(150, 70);
    add(copy);
    wash = Quad::create(W, H, 0xFF8000);
    wash->setAlpha(0.5);
    add(wash);
    shaded = Quad::create(W - 20, H - 10, 0xFFFFFF);
    shaded->setPosition(10, 5);
    shaded->setVertexColor(1, 0x00FF00);
    shaded->setVertexColor(2, 0x0000FF);
    shaded->setAlpha(0.6);
    add(shaded);
    turned = Image::create(patchy);
    turned->setPosition(90, -10);
    turned->setRotation(0.4);
    turned->setAlpha(0.7);
    add(turned);
    // (large enough for the renderer to fade it, half the screen)
    faded = Image::create(patchy);
    faded->setScale(4);
    faded->setPosition(-200, -100);
    faded->setAlpha(0.45);
    add(faded);
    glow = Image::create(patchy);
    glow->setScale(1.3);
    glow->setPosition(30, 10);
    glow->setBlendMode(blend::ADD);
    glow->setAlpha(0.6);
    add(glow);
    mover = Quad::create(20, 20, 0xC02020);
    mover->setPosition(100, 50);
    add(mover);
    plain = Image::create(patchy);
    plain->setPosition(8, 70);
    add(plain);
  }
  std::unique_ptr<rt::Runtime> runtime;
  std::unique_ptr<SceneGraph> graph;
  TexturePtr patchy, small;
  std::shared_ptr<Image> scaled, copy, turned, faded, plain, glow;
  std::shared_ptr<Quad> shaded, mover, wash;
};

}  // namespace

TEST_F(KeptCellsTest, AFrameAfterAChangeShowsWhatDrawingItWholeShows) {
  struct Case {
    const char* what;
    std::function<void(KeptCellsTest&)> change;
    bool keeps = true;  // some cells are left as they were
  };
  const Case cases[] = {
      {"nothing changed", [](KeptCellsTest&) {}},
      {"a piece moved", [](KeptCellsTest& t) { t.mover->setX(103.5); }},
      // (the pieces over the cells between the two places drawn in parts)
      {"a piece moved far", [](KeptCellsTest& t) { t.mover->setPosition(200, 95); }},
      // (the cells it covered before and after keep: it paints them alike)
      {"a fill over the screen slid down", [](KeptCellsTest& t) { t.wash->setY(37.5); }},
      {"a turned picture faded", [](KeptCellsTest& t) { t.turned->setAlpha(0.4); }},
      {"a large picture fading", [](KeptCellsTest& t) { t.faded->setAlpha(0.3); }},
      {"a picture turned further", [](KeptCellsTest& t) { t.turned->setRotation(0.45); }},
      {"a scaled picture retinted", [](KeptCellsTest& t) { t.scaled->setColor(0x80FF80); }},
      {"a corner's colour (of a piece over all cells)",
       [](KeptCellsTest& t) { t.shaded->setVertexColor(3, 0xFF00FF); }, false},
      {"a piece removed", [](KeptCellsTest& t) { t.mover->removeFromParent(); }},
      {"a piece added",
       [](KeptCellsTest& t) {
         auto q = Quad::create(12, 10, 0x20C0C0);
         q->setAlpha(0.5);
         q->setPosition(200, 100);
         t.graph->stage()->addChild(q);
       }},
      {"a piece moved below the others",
       [](KeptCellsTest& t) { t.graph->stage()->setChildIndex(t.mover, 1); }},
      {"a texture's pixels refilled in place",
       [](KeptCellsTest& t) {
         SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 96, 48, 32, SDL_PIXELFORMAT_ARGB8888);
         SDL_FillRect(s, nullptr, 0x8040A0E0);
         ASSERT_TRUE(t.small->updatePixels(s));
         SDL_FreeSurface(s);
       }},
      {"the stage's view moved", [](KeptCellsTest& t) { t.graph->setViewPort(Rectangle(2, 1, W, H)); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    buildScene();
    frame();
    frame();  // the pictures made, every cell drawn as it will be
    frame();
    c.change(*this);
    const auto kept = frame();
    if (c.keeps) EXPECT_GT(graph->lastKeptCells(), 0);
    EXPECT_EQ(unlike(kept, drawnWhole()), "");
    // and the frame after, kept whole
    const auto after = frame();
    EXPECT_EQ(unlike(after, drawnWhole()), "");
  }
}

// Pictures the cache cannot make in one frame are drawn some other way
// until they are: their cells are drawn anew once the pictures are made,
// never left with the first look.
TEST_F(KeptCellsTest, APictureDrawnAnotherWayUntilMadeIsDrawnAgainOnceMade) {
  // more scaled pictures over the whole screen than one frame may make
  for (int i = 0; i < 24; ++i) {
    auto image = Image::create(patchy);
    image->setScaleX(2.7 + i * 0.01);
    image->setScaleY(2.7);
    image->setPosition(-1.5 - i, -2);
    graph->stage()->addChild(image);
  }
  frame();
  ASSERT_LT(graph->pictures().made(), 24u) << "some are drawn another way in the first frame";
  for (int f = 0; f < 10 && graph->pictures().made() < 24; ++f) frame();
  EXPECT_EQ(graph->pictures().made(), 24u);
  // every picture made and drawn from it: the frame after keeps that
  const auto kept = frame();
  EXPECT_GT(graph->lastKeptCells(), 0);
  EXPECT_EQ(unlike(kept, drawnWhole()), "");
}

// A screen left as it is for longer than the picture cache's idle span (a
// dialog at rest over a scene) still shows its pictures: they stay made, so
// that the frame in which it moves again makes none of them anew.
TEST_F(KeptCellsTest, PicturesTheScreenKeepsStayMadeWhileItShowsThem) {
  buildScene();
  for (int f = 0; f < 3; ++f) frame();
  const auto made = graph->pictures().made();
  for (int f = 0; f < 700; ++f) frame();
  EXPECT_EQ(graph->lastKeptCells(), (W / 16) * (H / 16));
  shaded->setVertexColor(3, 0xFF00FF);  // a piece over every cell: all drawn again
  const auto moved = frame();
  EXPECT_EQ(graph->lastKeptCells(), 0);
  EXPECT_EQ(graph->pictures().made(), made);
  EXPECT_EQ(unlike(moved, drawnWhole()), "");
}

// Only the screen as the stage left it may be kept: whatever another layer
// drew on it, or the screen's clear, is drawn over as a whole frame would.
TEST_F(KeptCellsTest, WhatOtherLayersDrewIsNeverKept) {
  buildScene();
  graph->stage()->removeChildAt(0);  // the backdrop: what lies below shows through
  bool above = false, below = false;
  const auto red = [](SDL_Renderer* r) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 255, 0, 0, 255);
    SDL_RenderFillRect(r, nullptr);
  };
  runtime->addRenderLayer(
      rt::LAYER_NATIVE + 1,
      [&](SDL_Renderer* r) {
        if (!above) return;
        runtime->settleClear(false);
        red(r);
      },
      /*settlesClear*/ true);
  runtime->addRenderLayer(
      rt::LAYER_VIDEO + 1,
      [&](SDL_Renderer* r) {
        if (!below) return;
        runtime->settleClear(false);
        red(r);
      },
      /*settlesClear*/ true);
  frame();
  frame();
  struct Case {
    const char* what;
    std::function<void()> before;  // in the frame before the one compared
  };
  const Case cases[] = {
      {"a layer above drew in the frame before", [&] { above = true; }},
      {"a layer below drew in the frame before", [&] { below = true; }},
      {"the native tree showed in the frame before",
       [&] {
         auto q = Quad::create(W, H, 0x00FF00);
         graph->nativeStage()->addChild(q);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    frame();
    above = false;
    below = false;
    graph->nativeStage()->removeChildren();
    const auto shown = frame();
    EXPECT_EQ(unlike(shown, drawnWhole()), "");
  }
  // a layer below drawing in the frame itself
  below = true;
  frame();
  const auto shown = frame();
  EXPECT_EQ(unlike(shown, drawnWhole()), "");
  below = false;
  // layers above showing nothing draw nothing: the cells are kept (a
  // native tree whose only quad lies off the screen among them)
  auto away = Quad::create(10, 10, 0x00FF00);
  away->setPosition(-50, -50);
  graph->nativeStage()->addChild(away);
  frame();
  frame();
  EXPECT_GT(graph->lastKeptCells(), 0);
}

// A screenshot of a frame that kept cells is that frame.
TEST_F(KeptCellsTest, AScreenshotShowsTheKeptFrame) {
  buildScene();
  frame();
  frame();
  mover->setY(60);
  frame();
  ASSERT_GT(graph->lastKeptCells(), 0);
  const auto png = vktest::scratchPath("kept-cells-shot.png");
  ASSERT_TRUE(runtime->screenshot(png));
  const auto whole = drawnWhole();
  SDL_Surface* loaded = IMG_Load(png.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_NE(argb, nullptr);
  std::vector<Uint32> shot(W * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      shot[y * W + x] = static_cast<const Uint32*>(argb->pixels)[y * argb->pitch / 4 + x] & 0xFFFFFF;
  SDL_FreeSurface(argb);
  SDL_FreeSurface(loaded);
  EXPECT_EQ(unlike(shot, whole), "");
}
