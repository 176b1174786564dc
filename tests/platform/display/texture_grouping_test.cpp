// The accelerated renderer sends a frame's quads grouped by texture: the
// picture must be the one drawing them in the order given paints, and the
// grouping must save changes of texture where quads lie apart.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/render_support.h"
#include "platform/display/sprite.h"
#include "platform/display/texture.h"
#include "platform/runtime/runtime.h"
#include "test_support.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace disp;

namespace {

// The size of the runtime's screen, of the target texture and of the pixels read back; the cases
// place their quads within it.
constexpr int W = 64, H = 48;

// An atlas of two regions: an opaque one of four colours and a see-through
// one. Its regions share one texture, as a sprite sheet's pictures do.
TexturePtr atlas() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      // Indexed by row, then column, in blocks of 4 by 4 pixels: x = 5, y = 6 gives opaque[1][1],
      // red. The right half has two bands instead, so x = 9, y = 2 gives the half-transparent
      // yellow.
      const Uint32 opaque[2][2] = {{0xFFFFFFFF, 0xFF0000FF}, {0xFF00FF00, 0xFFFF0000}};
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
          x < 8 ? opaque[y / 4][(x / 4) % 2] : (y < 4 ? 0x80FFFF00 : 0x4000FFFF);
    }
  TexturePtr t = Texture::fromSurface(s);
  SDL_FreeSurface(s);
  return t;
}

// From OPAQUE_REGION on, the values index the fixture's textures, so their order must match the
// list built in SetUp(). FILL stands for no texture and must never be used as an index.
enum Tex { FILL = -1, OPAQUE_REGION, CLEAR_REGION, PLAIN_RED, HALF_BLUE };

// The cases fill these fields by position, so a new field belongs at the end, with a default, or
// the existing rows change meaning.
struct Draw {
  Tex tex;
  double x, y, w, h;
  double alpha = 1;
  const char* mode = blend::AUTO;
  std::optional<Rectangle> clip = std::nullopt;
  double turn = 0;  // radians about the quad's first corner
};

// Holds an accelerated renderer, an offscreen target and the textures that the cases name. draw()
// paints one list of quads into the target and returns its pixels and counts, so that two ways of
// sending the same list can be compared.
class TextureGroupingTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // the GL driver keeps memory for the process (see render_test.cpp)
    __lsan_disable();
#endif
    rt::Options o = vktest::headlessOptions(W, H);
    o.renderer = rt::RendererChoice::Accelerated;
    try {
      runtime = std::make_unique<rt::Runtime>(o);
    } catch (const std::exception& e) {
      // A machine that cannot make an accelerated renderer skips the test. TearDown() still runs
      // after a skip, with the target still null and no textures.
      GTEST_SKIP() << e.what();
    }
    renderer = runtime->renderer();
    target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, W, H);
    ASSERT_TRUE(target) << SDL_GetError();
    TexturePtr sheet = atlas();
    const Rectangle left(0, 0, 8, 8), right(8, 0, 8, 8);
    // In the order of Tex. The first two are regions of one sheet, while the red and the blue each
    // have a texture of their own.
    textures = {Texture::fromTexture(sheet, &left), Texture::fromTexture(sheet, &right),
                Texture::fromColor(4, 4, 0xFFFF0000), Texture::fromColor(4, 4, 0x800000FF)};
  }
  // SDL textures belong to their renderer and die with it, so the textures and the target must be
  // released before the runtime that provides the renderer.
  void TearDown() override {
    textures.clear();
    if (target) SDL_DestroyTexture(target);
    runtime.reset();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }

  struct Frame {
    std::vector<Uint32> pixels;
    int textureChanges = 0, stateChanges = 0;
  };
  // Both ways run the same code except for keepOrder(), so a difference in the result comes from
  // the grouping alone. Clearing first keeps the previous frame's pixels out of the comparison.
  Frame draw(const std::vector<Draw>& draws, bool grouped) {
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 40, 60, 80, 255);
    SDL_RenderClear(renderer);
    Frame f;
    {
      RenderSupport support(renderer, Matrix());
      // Must be set before the first quad, so that it holds for the whole frame.
      if (!grouped) support.keepOrder();
      for (const Draw& d : draws) {
        // An otherwise empty sprite brings in the blend mode; place, size and turn are worked out
        // in the corners below.
        auto holder = Sprite::create();
        holder->setBlendMode(d.mode);
        support.pushObject(*holder);
        const bool clipped = d.clip.has_value();
        if (clipped) support.pushClipRect(*d.clip);
        const double c = std::cos(d.turn), s = std::sin(d.turn);
        // Turns the offset (u, v) about (d.x, d.y). A 12 by 12 quad at (10, 2) turned by 0.6 has
        // its far corner near (13.1, 18.7), over a neighbour starting at (12, 16) that it would
        // not reach unturned.
        auto at = [&](double u, double v) { return Point(d.x + u * c - v * s, d.y + u * s + v * c); };
        // Row by row, not around the edge: the two upper corners, then the two lower ones.
        const Point corners[4] = {at(0, 0), at(d.w, 0), at(0, d.h), at(d.w, d.h)};
        const std::uint32_t colors[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
        const double alphas[4] = {d.alpha, d.alpha, d.alpha, d.alpha};
        // A fill passes a null texture and takes its colour from the corners; the textured quads
        // pass white corners instead.
        if (d.tex == FILL) {
          const std::uint32_t green[4] = {0x30C030, 0x30C030, 0x30C030, 0x30C030};
          support.drawQuad(corners, green, alphas, nullptr, true);
        } else {
          support.drawQuad(corners, colors, alphas, textures[static_cast<std::size_t>(d.tex)].get(), true);
        }
        // The clip was pushed inside the object, so it is popped first.
        if (clipped) support.popClipRect();
        support.popObject();
      }
      // Grouped quads may still be waiting here, so the frame is finished before the counts are
      // taken and the pixels read.
      support.finish();
      f.textureChanges = support.textureChanges();
      f.stateChanges = support.stateChanges();
    }
    f.pixels.resize(static_cast<std::size_t>(W) * H);
    // Reads from the current render target, so it must come before the target is reset. A row is W
    // * 4 = 256 bytes, with no padding.
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, f.pixels.data(), W * 4);
    SDL_SetRenderTarget(renderer, nullptr);
    return f;
  }

  std::unique_ptr<rt::Runtime> runtime;
  // Borrowed from the runtime and never destroyed here; the target below is the fixture's own.
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* target = nullptr;
  std::vector<TexturePtr> textures;
};

}  // namespace

// Each frame drawn grouped and in the order given: the same pixels, and
// never more changes of texture; where quads of one texture lie apart from
// those drawn between them, fewer.
TEST_F(TextureGroupingTest, GroupedFramesPaintWhatTheOrderGivenPaints) {
  struct Case {
    const char* what;
    std::vector<Draw> draws;
    // False demands only that the grouping adds no change, not that the counts are equal.
    bool saves;  // the grouping leaves out a change of texture
  };
  // Overlap decides what may move. In the first case the textures alternate, three switches
  // between four quads; as all lie apart, both of one texture can go before both of the other,
  // with one switch. Clips count too: boxes 40 wide cut to x 0-18 and 22-40 are apart, while cuts
  // to 0-24 and 16-40 share 16-24 and must stay in order. In the case of fractions, the first quad
  // ends at 2.3 + 9.4 = 11.7, just where the second begins, so both touch pixel column 11.
  const Case cases[] = {
      {"two textures in turn, apart",
       {{OPAQUE_REGION, 2, 2, 8, 8}, {HALF_BLUE, 12, 2, 8, 8}, {OPAQUE_REGION, 22, 2, 8, 8}, {HALF_BLUE, 32, 2, 8, 8}},
       true},
      {"a quad apart from the one after it, which the next of its texture overlaps",
       {{HALF_BLUE, 40, 30, 8, 8}, {OPAQUE_REGION, 2, 2, 12, 12}, {HALF_BLUE, 8, 8, 12, 12}},
       true},
      {"a see-through quad between two overlapping it",
       {{OPAQUE_REGION, 2, 2, 12, 12}, {HALF_BLUE, 8, 8, 12, 12}, {OPAQUE_REGION, 14, 14, 12, 12}},
       false},
      {"one atlas's regions over and beside another texture",
       {{PLAIN_RED, 0, 0, 30, 20}, {CLEAR_REGION, 4, 4, 8, 8}, {HALF_BLUE, 34, 4, 8, 8}, {OPAQUE_REGION, 40, 30, 8, 8},
        {CLEAR_REGION, 46, 2, 8, 8}},
       true},
      {"rows of a list: a panel, its label on it, then the next row",
       {{OPAQUE_REGION, 2, 2, 40, 10}, {HALF_BLUE, 4, 4, 6, 6}, {OPAQUE_REGION, 2, 16, 40, 10},
        {HALF_BLUE, 4, 18, 6, 6}, {OPAQUE_REGION, 2, 30, 40, 10}, {HALF_BLUE, 4, 32, 6, 6}},
       true},
      {"quads a pixel's fraction apart, scaled and smoothed",
       {{OPAQUE_REGION, 2.3, 2.6, 9.4, 9.1}, {HALF_BLUE, 11.7, 2.6, 9.4, 9.1}, {OPAQUE_REGION, 21.1, 2.6, 9.4, 9.1}},
       false},
      {"overlapping boxes kept apart by their clips",
       {{OPAQUE_REGION, 0, 0, 40, 20, 1, blend::AUTO, Rectangle(0, 0, 18, 44)},
        {HALF_BLUE, 0, 0, 40, 20, 1, blend::AUTO, Rectangle(22, 0, 18, 44)},
        {OPAQUE_REGION, 0, 24, 40, 20, 1, blend::AUTO, Rectangle(0, 0, 18, 44)}},
       true},
      {"clipped quads that still overlap",
       {{OPAQUE_REGION, 0, 0, 40, 20, 1, blend::AUTO, Rectangle(0, 0, 24, 20)},
        {HALF_BLUE, 0, 0, 40, 20, 1, blend::AUTO, Rectangle(16, 0, 24, 20)},
        {OPAQUE_REGION, 10, 0, 30, 20, 1, blend::AUTO, Rectangle(14, 0, 10, 20)}},
       false},
      {"added, multiplied and replacing quads over one another and apart",
       {{PLAIN_RED, 2, 2, 20, 20, 0.6, blend::ADD}, {CLEAR_REGION, 10, 10, 20, 20, 1, blend::MULTIPLY},
        {PLAIN_RED, 14, 14, 20, 20, 0.7, blend::NONE}, {CLEAR_REGION, 40, 30, 10, 10, 1, blend::ADD},
        {PLAIN_RED, 50, 2, 10, 10, 1, blend::MULTIPLY}, {CLEAR_REGION, 40, 2, 8, 8, 0.5, blend::NONE}},
       true},
      {"fills between copies",
       {{FILL, 0, 0, 20, 20, 0.5}, {OPAQUE_REGION, 10, 10, 12, 12}, {FILL, 30, 0, 10, 10, 0.5},
        {OPAQUE_REGION, 44, 2, 8, 8}, {FILL, 16, 16, 10, 10}},
       true},
      {"turned quads whose corners reach over a neighbour",
       {{OPAQUE_REGION, 10, 2, 12, 12, 1, blend::AUTO, std::nullopt, 0.6}, {HALF_BLUE, 12, 16, 8, 8},
        {OPAQUE_REGION, 2, 18, 10, 10, 1, blend::AUTO, std::nullopt, -0.4}, {HALF_BLUE, 40, 20, 8, 8, 1, blend::AUTO,
                                                                              std::nullopt, 1.1}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The frame in the order given is the reference; no picture is stored, so the result does not
    // hang on how a certain driver rounds or blends.
    const Frame kept = draw(c.draws, false), grouped = draw(c.draws, true);
    int differ = 0;
    // Each unequal pixel adds one, giving a single failure with a count instead of up to 3072
    // messages.
    for (std::size_t i = 0; i < kept.pixels.size(); ++i) differ += kept.pixels[i] != grouped.pixels[i];
    EXPECT_EQ(differ, 0) << "pixels that differ";
    if (c.saves) {
      EXPECT_LT(grouped.textureChanges, kept.textureChanges);
    } else {
      EXPECT_LE(grouped.textureChanges, kept.textureChanges);
    }
  }
}
