// A large turned picture of a large texture on the software renderer at a
// retina screen's size: drawn whole, without reading outside memory.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/render_support.h"
#include "platform/display/sprite.h"
#include "platform/display/texture.h"
#include "platform/runtime/runtime.h"
#include "test_support.h"

using namespace disp;

TEST(LargeTriangles, ASkewedQuadOfALargeAtlasAtRetinaSizeIsDrawn) {
  constexpr int W = 2048, H = 1536;
  auto runtime = std::make_unique<rt::Runtime>(vktest::headlessOptions(W, H));
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4096, 3296, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, 0xFFFF0000);
  auto atlas = Texture::fromSurface(s);
  SDL_FreeSurface(s);
  // The region and the pose a home-screen picture had when the renderer
  // crashed: a slight skew, reaching past the screen's right and bottom edges.
  const Rectangle region(1608, 888, 2400, 800);
  auto picture = Texture::fromTexture(atlas, &region);
  SDL_Renderer* r = runtime->renderer();
  SDL_SetRenderDrawColor(r, 0, 0, 255, 255);
  SDL_RenderClear(r);
  {
    RenderSupport support(r, Matrix(), std::nullopt, nullptr, nullptr);
    const Point corners[4] = {{1582.65, 768}, {3982.65, 768}, {1575.2, 1568.32}, {3975.2, 1568.32}};
    const std::uint32_t colors[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    const double alphas[4] = {1, 1, 1, 1};
    auto parent = Sprite::create();
    support.pushObject(*parent);
    support.drawQuad(corners, colors, alphas, picture.get(), true);
    support.popObject();
    support.finish();
  }
  std::vector<Uint32> px(static_cast<std::size_t>(W) * H);
  ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), W * 4), 0);
  auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * W + x] & 0xFFFFFF; };
  EXPECT_EQ(at(1800, 1000), 0xFF0000u);  // inside the quad
  EXPECT_EQ(at(2040, 1530), 0xFF0000u);  // inside, by the screen's corner
  EXPECT_EQ(at(1500, 1000), 0x0000FFu);  // left of it
  EXPECT_EQ(at(1800, 700), 0x0000FFu);   // above it
}
