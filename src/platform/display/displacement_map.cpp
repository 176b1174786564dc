/*
 * Makes grey noise maps, moves the pixels of a picture by the values of such a map, and copies a
 * texture's pixels into a surface that can be filtered this way. fractalNoise sums several
 * gradient layers into bytes centred on 128 or rising from 0; apply reads those bytes as shifts,
 * with 128 meaning no move. copyPixels returns ARGB8888, the one format that apply accepts, and
 * reads software pixels directly or draws the texture on the render thread and reads it back.
 */
#include "platform/display/displacement_map.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "platform/display/texture.h"
#include "platform/runtime/render_thread.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace disp {

// ------------------------------------------------------------ noise

namespace {

// One layer of gradient noise over a lattice of cellsX x cellsY cells of
// periodX x periodY pixels; lattice corners wrap at cellsX/cellsY, which is
// what makes a stitched layer tile.
class GradientLayer {
 public:
  // Counts are at least 1 because wrap takes a remainder by them. grads_ is sized from cellsX_ and
  // cellsY_, so those must stay declared before it.
  GradientLayer(std::mt19937& rng, int cellsX, int cellsY)
      : cellsX_(std::max(cellsX, 1)), cellsY_(std::max(cellsY, 1)), grads_(static_cast<std::size_t>(cellsX_) * cellsY_) {
    // Each lattice corner gets a unit vector in a random direction, drawn from the caller's
    // generator, so the order in which layers are built affects the result.
    std::uniform_real_distribution<double> angle(0, 2 * M_PI);
    for (auto& g : grads_) {
      double a = angle(rng);
      g = {std::cos(a), std::sin(a)};
    }
  }
  // u, v in cells; about -0.7..0.7.
  double at(double u, double v) const {
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    const double fx = u - x0, fy = v - y0;
    // The dot product of a corner's gradient with the offset from that corner. It is 0 at the
    // corner itself, so the noise is 0 at every lattice point.
    auto dot = [&](int cx, int cy, double dx, double dy) {
      const auto& g = grads_[static_cast<std::size_t>(wrap(cy, cellsY_)) * cellsX_ + wrap(cx, cellsX_)];
      return g.first * dx + g.second * dy;
    };
    // Smoothed weights with no slope at 0 and 1 hide the cell borders; fade(0.5) is 0.5.
    const double sx = fade(fx), sy = fade(fy);
    const double a = dot(x0, y0, fx, fy), b = dot(x0 + 1, y0, fx - 1, fy);
    const double c = dot(x0, y0 + 1, fx, fy - 1), d = dot(x0 + 1, y0 + 1, fx - 1, fy - 1);
    const double top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
  }

 private:
  // The remainder of a negative number is negative in C++, hence the second step: wrap(-1, 4)
  // gives 3, and wrap(4, 4) gives 0.
  static int wrap(int i, int n) { return ((i % n) + n) % n; }
  static double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
  int cellsX_, cellsY_;
  std::vector<std::pair<double, double>> grads_;
};

}  // namespace

// Without fractal the layers' absolute values are summed, which leaves dark creases where the
// noise crosses zero. The same arguments give the same map within one build.
GreyMap fractalNoise(int width, int height, double baseX, double baseY, int octaves, std::uint32_t seed,
                     bool stitch, bool fractal) {
  GreyMap out;
  out.width = std::max(width, 0);
  out.height = std::max(height, 0);
  out.values.assign(static_cast<std::size_t>(out.width) * out.height, 128);
  if (out.values.empty()) return out;
  octaves = std::clamp(octaves, 1, 8);
  // Periods below one pixel, and NaN, become 1, which keeps the divisions below sound.
  baseX = baseX > 1 ? baseX : 1;
  baseY = baseY > 1 ? baseY : 1;

  std::mt19937 rng(seed);
  struct Octave {
    GradientLayer layer;
    double periodX, periodY, weight;
  };
  std::vector<Octave> layers;
  double weight = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    // Each octave halves the period and the weight: a base of 64 gives periods 64, 32, 16 with
    // weights 1, 0.5, 0.25 and a total of 1.75.
    double px = baseX / (1 << o), py = baseY / (1 << o);
    // The extra cell gives the far edge corners of its own, so an unstitched layer does not wrap
    // inside the map.
    int cellsX = static_cast<int>(std::ceil(out.width / px)) + 1;
    int cellsY = static_cast<int>(std::ceil(out.height / py)) + 1;
    if (stitch) {
      // Whole cells across the map, so that the layer repeats at its edges.
      cellsX = std::max(1, static_cast<int>(std::lround(out.width / px)));
      cellsY = std::max(1, static_cast<int>(std::lround(out.height / py)));
      // The period is adjusted to the whole cell count: a width of 100 with a period of 64 rounds
      // to 2 cells, each 50 wide, and corner 2 wraps to corner 0.
      px = static_cast<double>(out.width) / cellsX;
      py = static_cast<double>(out.height) / cellsY;
    }
    layers.push_back({GradientLayer(rng, cellsX, cellsY), px, py, weight});
    total += weight;
    weight /= 2;
  }
  for (int y = 0; y < out.height; ++y) {
    std::uint8_t* row = out.values.data() + static_cast<std::size_t>(y) * out.width;
    for (int x = 0; x < out.width; ++x) {
      double sum = 0;
      for (const auto& l : layers) {
        double n = l.layer.at(x / l.periodX, y / l.periodY);
        sum += (fractal ? n : std::abs(n)) * l.weight;
      }
      // Dividing by the total weight keeps the range the same for any number of octaves.
      sum /= total;  // about -0.7..0.7 (fractal) or 0..0.7
      // Stretches the range over a byte: 0.7 gives about 255 with fractal and 253 without. The
      // clamp below matters, as a peak that rounds to 256 would otherwise become 0.
      double v = fractal ? 128 + sum * 181 : sum * 362;
      row[x] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
  }
  return out;
}

// ------------------------------------------------------------ the filter

bool DisplacementMapFilter::apply(const SDL_Surface* source, SDL_Surface* target) const {
  // All checks come before the first write, so a false result leaves the target untouched. The
  // target must be a separate surface, because source pixels are read while it is being filled.
  if (!map_ || map_->values.empty() || !source || !target) return false;
  if (source->w != target->w || source->h != target->h) return false;
  if (source->format->format != SDL_PIXELFORMAT_ARGB8888 || target->format->format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  const int w = source->w, h = source->h, mw = map_->width, mh = map_->height;
  const int offX = static_cast<int>(std::lround(mapX)), offY = static_cast<int>(std::lround(mapY));
  const bool moveX = scaleX != 0, moveY = scaleY != 0;
  // (m - 128) * scale / 256 for every map value, rounded to whole pixels.
  int shiftX[256], shiftY[256];
  // Worked out once for the 256 possible values instead of per pixel. With scaleX = 32, m = 192
  // gives 8 and m = 0 gives -16. The shift says where to read from, so a shift of 8 moves the
  // picture 8 pixels left.
  for (int m = 0; m < 256; ++m) {
    shiftX[m] = static_cast<int>(std::lround((m - 128) * scaleX / 256));
    shiftY[m] = static_cast<int>(std::lround((m - 128) * scaleY / 256));
  }
  auto wrap = [](int i, int n) { return ((i % n) + n) % n; };
  const auto* src = static_cast<const std::uint8_t*>(source->pixels);
  auto* dst = static_cast<std::uint8_t*>(target->pixels);
  for (int y = 0; y < h; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::size_t>(y) * target->pitch);
    int my = y - offY;
    bool rowInMap = repeat || (my >= 0 && my < mh);
    if (repeat) my = wrap(my, mh);
    const std::uint8_t* mapRow = rowInMap ? map_->values.data() + static_cast<std::size_t>(my) * mw : nullptr;
    // Only the start of the row is wrapped; the loop then resets mx at the map's edge, which
    // avoids a division per pixel. With offX = 10 and a map 64 wide, mx starts at 54 and returns
    // to 0 at x = 10.
    int mx = repeat ? wrap(-offX, mw) : -offX;
    for (int x = 0; x < w; ++x, ++mx) {
      if (repeat && mx == mw) mx = 0;
      // Pixels that the map does not cover keep the neutral value and stay where they are.
      int m = 128;
      if (mapRow && mx >= 0 && mx < mw) m = mapRow[mx];
      // One grey value drives both axes, so all shifts lie along a single slanted line set by
      // scaleX and scaleY.
      const int sx = moveX ? x + shiftX[m] : x, sy = moveY ? y + shiftY[m] : y;
      // Reads outside the source give transparent pixels; the edge is not stretched.
      out[x] = sx >= 0 && sx < w && sy >= 0 && sy < h
                   ? reinterpret_cast<const std::uint32_t*>(src + static_cast<std::size_t>(sy) * source->pitch)[sx]
                   : 0u;
    }
  }
  return true;
}

// ------------------------------------------------------------ pixels of a texture

SDL_Surface* copyPixels(const Texture& texture) {
  // Each failure returns null; otherwise the caller owns the surface and must free it with
  // SDL_FreeSurface.
  if (texture.rotated()) {
    rt::tracef("[display] copyPixels: a region stored turned is not read");
    return nullptr;
  }
  const int w = static_cast<int>(std::lround(texture.nativeWidth()));
  const int h = static_cast<int>(std::lround(texture.nativeHeight()));
  if (w <= 0 || h <= 0) return nullptr;
  // Where the shown pixels are in the root, and where they go in the frame.
  const Point* uv = texture.rootUVs();
  const double rootW = texture.rootPixelWidth(), rootH = texture.rootPixelHeight();
  // The UV corners 0 and 3 are opposite ends of the region, as fractions of the root. The size
  // comes from the rounded edges, so it agrees with the rounded start.
  SDL_Rect from{static_cast<int>(std::lround(uv[0].x * rootW)), static_cast<int>(std::lround(uv[0].y * rootH)), 0, 0};
  from.w = static_cast<int>(std::lround(uv[3].x * rootW)) - from.x;
  from.h = static_cast<int>(std::lround(uv[3].y * rootH)) - from.y;
  SDL_Rect to{0, 0, from.w, from.h};
  if (const auto& frame = texture.frame()) {
    // A trimmed texture has a negative frame offset: -4 points at scale 2 places the pixels 8 to
    // the right.
    to.x = static_cast<int>(std::lround(-frame->x * texture.scale()));
    to.y = static_cast<int>(std::lround(-frame->y * texture.scale()));
  }
  if (from.w <= 0 || from.h <= 0) return nullptr;

  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  // Leaves the margins around trimmed pixels transparent.
  SDL_FillRect(out, nullptr, 0);

  if (SDL_Surface* pixels = texture.softwarePixels()) {
    SDL_BlendMode mode;
    SDL_GetSurfaceBlendMode(pixels, &mode);
    // With blending off, colour and alpha are copied as they are. The old mode is put back because
    // the surface still belongs to the texture.
    SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(pixels, &from, out, &to);
    SDL_SetSurfaceBlendMode(pixels, mode);
    return out;
  }

  rt::Runtime* runtime = rt::Runtime::current();
  SDL_Renderer* renderer = runtime ? runtime->renderer() : nullptr;
  SDL_Texture* gpu = texture.sdlTexture();
  // (where the renderer lives: the read waits for what was handed over before)
  bool made = false, ok = false;
  std::string why;
  // The lambda writes to locals by reference, and they are read right after this call, so it
  // relies on run returning only once the work is done.
  rt::RenderThread::run(renderer, [&] {
    SDL_Texture* target =
        renderer && gpu ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                        : nullptr;
    if (!target) return;
    made = true;
    // Draw the region alone into a target of its own and read it back.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(gpu, &mode);
    Uint8 r, g, b, a;
    SDL_GetTextureColorMod(gpu, &r, &g, &b);
    SDL_GetTextureAlphaMod(gpu, &a);
    ok = SDL_SetRenderTarget(renderer, target) == 0;
    if (ok) {
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
      SDL_RenderClear(renderer);
      // Neutral settings make the copy carry the stored pixels without blending, tint or fading.
      SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_NONE);
      SDL_SetTextureColorMod(gpu, 255, 255, 255);
      SDL_SetTextureAlphaMod(gpu, 255);
      // Reading must happen while the target is still set, because SDL_RenderReadPixels reads the
      // current one.
      ok = SDL_RenderCopy(renderer, gpu, &from, &to) == 0 &&
           SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) == 0;
      SDL_SetTextureBlendMode(gpu, mode);
      SDL_SetTextureColorMod(gpu, r, g, b);
      SDL_SetTextureAlphaMod(gpu, a);
    }
    // Copied here because SDL keeps its error text per thread, and the calls below could replace
    // it.
    if (!ok) why = SDL_GetError();
    SDL_SetRenderTarget(renderer, previous);
    SDL_DestroyTexture(target);
  });
  // made tells a missing renderer, texture or target apart from a failed read. Both paths free the
  // surface, which has not been handed out yet.
  if (!made) {
    rt::tracef("[display] copyPixels: no pixels to read");
    SDL_FreeSurface(out);
    return nullptr;
  }
  if (!ok) {
    rt::tracef("[display] copyPixels: reading back failed: ", why);
    SDL_FreeSurface(out);
    return nullptr;
  }
  return out;
}

}  // namespace disp
