// In a window the accelerated renderer belongs to a thread of its own: the
// stage's draws are recorded on the main thread and made there later. The
// frames must be the ones drawing them at once paints (headless, where no
// thread owns the renderer), a texture changed between two frames must show
// its new pixels in the second and its old ones in the first, and the main
// thread must never make an SDL call on the renderer (its GL context is
// never current there).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>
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

constexpr int W = 64, H = 48;

SDL_Surface* square(Uint32 argb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, argb);
  return s;
}

// Every way the accelerated renderer sends a quad: copies plain, scaled,
// turned, faded and tinted; fills; triangles (a colour per corner); under
// each blend mode and a clip.
void drawScene(RenderSupport& support, const std::vector<TexturePtr>& textures) {
  struct Draw {
    int tex;  // -1: a fill
    double x, y, w, h, turn, alpha;
    std::uint32_t tint;  // 0: a colour per corner
    const char* mode;
    bool clipped;
  };
  const Draw draws[] = {
      {0, 0, 0, 64, 48, 0, 1, 0xFFFFFF, blend::AUTO, false},    {1, 4, 4, 20, 14, 0, 1, 0xFFFFFF, blend::AUTO, false},
      {2, 30, 4, 12.5, 9.3, 0.4, 0.8, 0xFFFFFF, blend::AUTO, false},
      {-1, 10, 20, 16, 10, 0, 0.5, 0x30C030, blend::AUTO, false}, {1, 40, 24, 16, 16, 0, 1, 0x8080FF, blend::ADD, false},
      {2, 20, 30, 20, 12, 0, 1, 0xFFFFFF, blend::MULTIPLY, false}, {1, 44, 2, 18, 18, 0, 1, 0, blend::AUTO, false},
      {2, 0, 36, 30, 12, 0, 1, 0xFFFFFF, blend::AUTO, true},     {1, 2, 22, 6, 6, 0, 1, 0xFFFFFF, blend::AUTO, false},
  };
  for (const Draw& d : draws) {
    auto holder = Sprite::create();
    holder->setBlendMode(d.mode);
    support.pushObject(*holder);
    if (d.clipped) support.pushClipRect(Rectangle(4, 38, 18, 6));
    const double c = std::cos(d.turn), s = std::sin(d.turn);
    auto at = [&](double u, double v) { return Point(d.x + u * c - v * s, d.y + u * s + v * c); };
    const Point corners[4] = {at(0, 0), at(d.w, 0), at(0, d.h), at(d.w, d.h)};
    const std::uint32_t one[4] = {d.tint, d.tint, d.tint, d.tint};
    const std::uint32_t each[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const double alphas[4] = {d.alpha, d.alpha, d.alpha, d.alpha};
    support.drawQuad(corners, d.tint ? one : each, alphas, d.tex < 0 ? nullptr : textures[d.tex].get(), true);
    if (d.clipped) support.popClipRect();
    support.popObject();
  }
}

struct Frames {
  std::vector<std::vector<Uint32>> pixels;  // each frame's, read where it was drawn
  bool mainThreadHadContext = false;
  bool skipped = false;
  std::string why;
};

// Two frames of the scene on a runtime in a window (a render thread) or
// headless (none); the red square turns blue between them.
Frames twoFrames(bool window) {
  Frames out;
  rt::Options o = vktest::headlessOptions(W, H);
  o.headless = !window;
  o.renderer = rt::RendererChoice::Accelerated;
  std::unique_ptr<rt::Runtime> runtime;
  try {
    runtime = std::make_unique<rt::Runtime>(o);
  } catch (const std::exception& e) {
    out.skipped = true;
    out.why = e.what();
    return out;
  }
  {
    SDL_Surface* red = square(0xFFFF0000);
    SDL_Surface* backdrop = square(0xFF203040);
    SDL_Surface* clear = square(0x8000FFFF);
    std::vector<TexturePtr> textures = {Texture::fromSurface(backdrop), Texture::fromSurface(red),
                                        Texture::fromSurface(clear)};
    SDL_FreeSurface(red);
    SDL_FreeSurface(backdrop);
    SDL_FreeSurface(clear);
    auto noteContext = [&] { out.mainThreadHadContext |= SDL_GL_GetCurrentContext() != nullptr; };
    runtime->onFrame([&](double) { noteContext(); });
    auto stage = runtime->addRenderLayer(
        rt::LAYER_STAGE,
        [&](SDL_Renderer* r) {
          RenderSupport support(r, Matrix());
          drawScene(support, textures);
          runtime->settleClear(false);
          support.finish();
          noteContext();
        },
        /*settlesClear*/ true, rt::LayerRuns::OnMainThread);
    auto read = runtime->addRenderLayer(rt::LAYER_NATIVE + 1, [&](SDL_Renderer* r) {
      std::vector<Uint32> px(static_cast<std::size_t>(W) * H);
      if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), W * 4) == 0) out.pixels.push_back(px);
    });
    runtime->step(1.0 / 60);
    SDL_Surface* blue = square(0xFF0000FF);
    EXPECT_TRUE(textures[1]->updatePixels(blue));
    SDL_FreeSurface(blue);
    runtime->step(1.0 / 60);
    noteContext();
    runtime->removeRenderLayer(read);
    runtime->removeRenderLayer(stage);
    textures.clear();
  }
  runtime.reset();
  return out;
}

}  // namespace

TEST(RenderOnItsThread, FramesAreThoseDrawnAtOnceAndTheMainThreadNeverHoldsTheRenderer) {
#if defined(__SANITIZE_ADDRESS__)
  // the GL driver keeps memory for the process (see render_test.cpp)
  __lsan_disable();
#endif
  const Frames atOnce = twoFrames(false);
  const Frames threaded = twoFrames(true);
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
  if (atOnce.skipped || threaded.skipped) GTEST_SKIP() << atOnce.why << threaded.why;
  ASSERT_EQ(atOnce.pixels.size(), 2u);
  ASSERT_EQ(threaded.pixels.size(), 2u);
  for (int f = 0; f < 2; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    int differ = 0;
    for (std::size_t i = 0; i < atOnce.pixels[f].size(); ++i) differ += atOnce.pixels[f][i] != threaded.pixels[f][i];
    EXPECT_EQ(differ, 0);
  }
  // inside the square drawn from the texture that changed (4,4 20x14), away
  // from the quads over it
  const std::size_t inside = 10 * W + 14;
  for (const Frames* frames : {&atOnce, &threaded}) {
    EXPECT_EQ(frames->pixels[0][inside] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(frames->pixels[1][inside] & 0xFFFFFF, 0x0000FFu);
  }
  EXPECT_FALSE(threaded.mainThreadHadContext);
  // (drawn at once, the renderer is the main thread's: the check sees it)
  EXPECT_TRUE(atOnce.mainThreadHadContext);
}
