// Rectangles filled on the screen without SDL give SDL's software renderer's
// own pixels: colours and alphas from clear to opaque in each mode, over
// pixels of every shade and alpha, clipped at the screen's and the clip's
// edges, in rows whose length is no multiple of four.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <random>

#include "platform/display/pixel_fill.h"

using namespace disp;

namespace {

constexpr int W = 61, H = 43;

struct Surface {
  SDL_Surface* s;
  Surface() : s(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888)) {}
  ~Surface() { SDL_FreeSurface(s); }
  Uint32& at(int x, int y) { return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x]; }
};

TEST(PixelFill, GivesWhatSdlsRendererGives) {
  ASSERT_TRUE(fillMatchesRenderer());
  struct Colour {
    Uint8 r, g, b, a;
  };
  // black dimming at 80% (a dialog's backdrop), white flashes, a tint, the
  // edges of the alpha range
  const Colour colours[] = {{0, 0, 0, 204}, {255, 255, 255, 1}, {255, 255, 255, 254}, {200, 90, 17, 128},
                            {3, 250, 77, 0},  {12, 34, 56, 255},  {255, 0, 255, 77}};
  struct Place {
    const char* what;
    SDL_Rect rect, clip;
  };
  const Place places[] = {
      {"inside, odd width", {5, 3, 37, 11}, {0, 0, W, H}},
      {"the whole screen", {0, 0, W, H}, {0, 0, W, H}},
      {"across the screen's edges", {-7, 30, W + 20, 40}, {0, 0, W, H}},
      {"cut by a clip", {2, 2, 50, 30}, {13, 9, 21, 5}},
      {"one pixel wide", {40, 1, 1, 20}, {0, 0, W, H}},
      {"outside the clip", {2, 2, 10, 10}, {30, 30, 5, 5}},
  };
  std::mt19937 random(11);
  for (SDL_BlendMode mode : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD}) {
    for (const Colour& c : colours) {
      for (const Place& p : places) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << ", colour " << int(c.r) << "," << int(c.g) << ","
                                        << int(c.b) << " alpha " << int(c.a) << ", " << p.what);
        Surface ours, sdls;
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) ours.at(x, y) = sdls.at(x, y) = static_cast<Uint32>(random());
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdls.s);
        ASSERT_NE(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, &p.clip);
        SDL_SetRenderDrawBlendMode(renderer, mode);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer, &p.rect);
        SDL_RenderFlush(renderer);
        SDL_DestroyRenderer(renderer);
        ASSERT_TRUE(fillRect(ours.s, p.clip, p.rect, mode, c.r, c.g, c.b, c.a));
        int differ = 0;
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) differ += ours.at(x, y) != sdls.at(x, y);
        EXPECT_EQ(differ, 0);
      }
    }
  }
}

TEST(PixelFill, LeavesModesItDoesNotFillToTheCaller) {
  Surface screen;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) screen.at(x, y) = 0x80402010;
  for (SDL_BlendMode mode : {SDL_BLENDMODE_MOD, SDL_BLENDMODE_MUL}) {
    EXPECT_FALSE(fillRect(screen.s, SDL_Rect{0, 0, W, H}, SDL_Rect{0, 0, W, H}, mode, 10, 20, 30, 128));
    EXPECT_EQ(screen.at(W / 2, H / 2), 0x80402010u);
  }
}

}  // namespace
