#pragma once
// One textured quad drawn on a cleared screen through RenderSupport, the
// screen read back: for tests of the software renderer's copies.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/display/coverage_map.h"
#include "platform/display/picture_cache.h"
#include "platform/display/render_support.h"
#include "platform/display/sprite.h"
#include "platform/display/texture.h"

namespace disp::quadtest {

struct OneQuad {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // its corners (x1 < x0 mirrors)
  double alpha = 1;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  bool smooth = true;
  // Turned instead: the top edge (ex, ey) and the left edge (fx, fy) from
  // (x0, y0), when either is set (x1, y1 are then not used).
  double ex = 0, ey = 0, fx = 0, fy = 0;
};

// The w x h screen (ARGB) after `background` and the quad of `tex`, drawn
// with the cache and map given (either may be nullptr).
inline std::vector<Uint32> drawOneQuad(SDL_Renderer* r, int w, int h, Uint32 background, const TexturePtr& tex,
                                       const OneQuad& q, PictureCache* pictures, CoverageMap* coverage) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, (background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF, 255);
  SDL_RenderClear(r);
  {
    RenderSupport support(r, Matrix(), std::nullopt, pictures, coverage);
    const bool turned = q.ex != 0 || q.ey != 0 || q.fx != 0 || q.fy != 0;
    const Point corners[4] = {
        {q.x0, q.y0},
        turned ? Point{q.x0 + q.ex, q.y0 + q.ey} : Point{q.x1, q.y0},
        turned ? Point{q.x0 + q.fx, q.y0 + q.fy} : Point{q.x0, q.y1},
        turned ? Point{q.x0 + q.ex + q.fx, q.y0 + q.ey + q.fy} : Point{q.x1, q.y1}};
    const std::uint32_t colors[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    const double alphas[4] = {q.alpha, q.alpha, q.alpha, q.alpha};
    auto parent = Sprite::create();
    if (q.mode == SDL_BLENDMODE_ADD) parent->setBlendMode(blend::ADD);
    support.pushObject(*parent);
    support.drawQuad(corners, colors, alphas, tex.get(), q.smooth);
    support.popObject();
    support.finish();
  }
  std::vector<Uint32> px(static_cast<std::size_t>(w) * h);
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
  return px;
}

}  // namespace disp::quadtest
