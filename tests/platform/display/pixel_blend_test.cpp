// Pictures blended (or copied, or added) over the screen without SDL give
// SDL's own pixels: every alpha over many shades, clipped at the screen's and the
// clip's edges, in rows whose length is no multiple of four.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/display/pixel_blend.h"

using namespace disp;

namespace {

struct Surface {
  SDL_Surface* s;
  Surface(int w, int h) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {}
  ~Surface() { SDL_FreeSurface(s); }
  Uint32& at(int x, int y) { return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x]; }
};

TEST(PixelBlend, GivesWhatSdlsBlitGives) {
  ASSERT_TRUE(blendMatchesRenderer());
  ASSERT_TRUE(addMatchesRenderer());
  std::mt19937 random(7);
  constexpr int W = 53, H = 37;
  Surface picture(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      Uint32 a = random() % 256;
      if (x % 5 == 0) a = 0;  // clear and opaque runs, as a turned picture has
      if (y % 7 == 0) a = 255;
      picture.at(x, y) = a << 24 | (random() & 0xFFFFFF);
    }
  SDL_SetSurfaceBlendMode(picture.s, SDL_BLENDMODE_BLEND);
  struct Case {
    const char* what;
    int x, y;
    SDL_Rect src, clip;
    // blended; copied (copyPixels) against SDL's blit with blend mode
    // "none"; added (addPicture), with "add"
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  };
  const Case cases[] = {
      {"whole, inside", 10, 5, {0, 0, W, H}, {0, 0, 100, 60}},
      {"part of it", 3, 2, {4, 6, 30, 20}, {0, 0, 100, 60}},
      {"across the screen's edges", -9, 40, {0, 0, W, H}, {0, 0, 100, 60}},
      {"cut by a clip", 20, 10, {0, 0, W, H}, {25, 12, 17, 9}},
      {"outside the clip", 20, 10, {0, 0, W, H}, {90, 50, 5, 5}},
      {"copied, part of it across the screen's edge", 80, -3, {4, 6, 30, 20}, {0, 0, 100, 60}, SDL_BLENDMODE_NONE},
      {"copied, cut by a clip", 20, 10, {0, 0, W, H}, {25, 12, 17, 9}, SDL_BLENDMODE_NONE},
      {"added, whole", 10, 5, {0, 0, W, H}, {0, 0, 100, 60}, SDL_BLENDMODE_ADD},
      {"added, part of it across the screen's edges, cut by a clip", -9, 40, {4, 6, 30, 20}, {2, 45, 17, 9},
       SDL_BLENDMODE_ADD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface ours(100, 60), sdls(100, 60);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 100; ++x) ours.at(x, y) = sdls.at(x, y) = static_cast<Uint32>(random());
    if (c.mode == SDL_BLENDMODE_NONE) {
      copyPicturePixels(ours.s, c.clip, picture.s, c.src, c.x, c.y);
    } else if (c.mode == SDL_BLENDMODE_ADD) {
      addPicture(ours.s, c.clip, picture.s, c.src, c.x, c.y);
    } else {
      blendPicture(ours.s, c.clip, picture.s, c.src, c.x, c.y);
    }
    SDL_SetSurfaceBlendMode(picture.s, c.mode);
    SDL_SetClipRect(sdls.s, &c.clip);
    SDL_Rect src = c.src, dst{c.x, c.y, c.src.w, c.src.h};
    ASSERT_EQ(SDL_BlitSurface(picture.s, &src, sdls.s, &dst), 0);
    int differ = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 100; ++x) differ += ours.at(x, y) != sdls.at(x, y);
    EXPECT_EQ(differ, 0);
  }
}

}  // namespace
