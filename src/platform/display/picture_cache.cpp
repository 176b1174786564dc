#include "platform/display/picture_cache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace disp {

namespace {

// Edges are keyed to whole stage points (a picture is at most a point off at
// its far corner) and alpha to steps of 8/255: an armature's parts and a fading
// effect then find their pictures again on later frames.
constexpr int kAlphaStep = 8;
constexpr std::uint64_t kKeepFrames = 600;
// Frames' allowances that may be saved up.
constexpr std::int64_t kSavedFrames = 8;

// c / 255 for each byte c, as a table: a division a channel is the
// resampler's dearest step.
const std::array<float, 256>& unitBytes() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = c / 255.0f;
    return t;
  }();
  return table;
}

// Straight-alpha ARGB texel of the region, transparent outside it.
inline Uint32 texel(const SDL_Surface* s, const SDL_Rect& src, int x, int y) {
  if (x < 0 || y < 0 || x >= src.w || y >= src.h) return 0;
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + (src.y + y) * s->pitch);
  return row[src.x + x];
}

SDL_Surface* resample(const SDL_Surface* s, const SDL_Rect& src, double ex, double ey, double fx, double fy,
                      int ox, int oy, int w, int h, std::uint32_t color, Uint8 alpha, bool smooth) {
  const double det = ex * fy - fx * ey;
  if (std::abs(det) < 1e-9) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  // screen offset p (from the first corner) -> region pixels (u, v)
  const double iux = fy / det * src.w, iuy = -fx / det * src.w;
  const double ivx = -ey / det * src.h, ivy = ex / det * src.h;
  const float mr = ((color >> 16) & 0xFF) / 255.0f, mg = ((color >> 8) & 0xFF) / 255.0f, mb = (color & 0xFF) / 255.0f;
  const float ma = alpha / 255.0f;
  const std::array<float, 256>& unit = unitBytes();
  for (int j = 0; j < h; ++j) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + j * out->pitch);
    const double py = oy + j + 0.5;
    for (int i = 0; i < w; ++i) {
      const double px = ox + i + 0.5;
      const double u = iux * px + iuy * py, v = ivx * px + ivy * py;
      float a = 0, r = 0, g = 0, b = 0;
      if (!smooth) {
        Uint32 t = texel(s, src, static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
        a = unit[t >> 24];
        r = ((t >> 16) & 0xFF) * a;
        g = ((t >> 8) & 0xFF) * a;
        b = (t & 0xFF) * a;
      } else {
        // bilinear on premultiplied colour, so transparent texels do not
        // darken the edges
        const double fu = u - 0.5, fv = v - 0.5;
        const int x0 = static_cast<int>(std::floor(fu)), y0 = static_cast<int>(std::floor(fv));
        if (x0 < -1 || y0 < -1 || x0 >= src.w || y0 >= src.h) {
          row[i] = 0;
          continue;
        }
        const float wx = static_cast<float>(fu - x0), wy = static_cast<float>(fv - y0);
        Uint32 t[4];
        if (x0 >= 0 && y0 >= 0 && x0 + 1 < src.w && y0 + 1 < src.h) {
          // inside the region: the four texels without the edge tests
          const auto* r0 = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                           (src.y + y0) * s->pitch) + src.x + x0;
          const auto* r1 = reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(r0) + s->pitch);
          t[0] = r0[0];
          t[1] = r0[1];
          t[2] = r1[0];
          t[3] = r1[1];
          if ((t[0] | t[1] | t[2] | t[3]) >> 24 == 0) {  // all four clear
            row[i] = 0;
            continue;
          }
        } else {
          t[0] = texel(s, src, x0, y0);
          t[1] = texel(s, src, x0 + 1, y0);
          t[2] = texel(s, src, x0, y0 + 1);
          t[3] = texel(s, src, x0 + 1, y0 + 1);
        }
        const float k[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
        for (int n = 0; n < 4; ++n) {
          const float ta = unit[t[n] >> 24] * k[n];
          a += ta;
          r += ((t[n] >> 16) & 0xFF) * ta;
          g += ((t[n] >> 8) & 0xFF) * ta;
          b += (t[n] & 0xFF) * ta;
        }
      }
      if (a <= 0) {
        row[i] = 0;
        continue;
      }
      auto ch = [](float c) { return static_cast<Uint32>(std::clamp(c + 0.5f, 0.0f, 255.0f)); };
      row[i] = ch(a * ma * 255) << 24 | ch(r / a * mr) << 16 | ch(g / a * mg) << 8 | ch(b / a * mb);
    }
  }
  return out;
}

}  // namespace

const PictureCache::Picture* PictureCache::get(const Texture& texture, const SDL_Rect& src, const Point& edgeX,
                                               const Point& edgeY, std::uint32_t color, Uint8 alpha, bool smooth) {
  const SDL_Surface* pixels = texture.softwarePixels();
  if (!pixels || src.x < 0 || src.y < 0 || src.x + src.w > pixels->w || src.y + src.h > pixels->h) return nullptr;
  const double q = 1 / quantum_;
  const int qex = static_cast<int>(std::lround(edgeX.x * q)), qey = static_cast<int>(std::lround(edgeX.y * q));
  const int qfx = static_cast<int>(std::lround(edgeY.x * q)), qfy = static_cast<int>(std::lround(edgeY.y * q));
  if (alpha != 255) alpha = static_cast<Uint8>(std::min(255, (alpha + kAlphaStep / 2) / kAlphaStep * kAlphaStep));
  Key key{texture.pixelsId(), src.x, src.y, src.w, src.h, qex, qey, qfx, qfy, color & 0xFFFFFF, alpha, smooth};
  if (auto it = pictures_.find(key); it != pictures_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }

  const double ex = qex * quantum_, ey = qey * quantum_, fx = qfx * quantum_, fy = qfy * quantum_;
  const double xs[4] = {0, ex, fx, ex + fx}, ys[4] = {0, ey, fy, ey + fy};
  const int ox = static_cast<int>(std::floor(*std::min_element(xs, xs + 4)));
  const int oy = static_cast<int>(std::floor(*std::min_element(ys, ys + 4)));
  const int w = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))) - ox;
  const int h = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))) - oy;
  const std::int64_t area = static_cast<std::int64_t>(w) * h;
  // The first picture of a frame may be as large as the whole budget: SDL's
  // own triangles would be slower still for it.
  if (w <= 0 || h <= 0 || area > budget_ || (madeThisFrame_ && area > allowance_)) return nullptr;
  madeThisFrame_ = true;
  allowance_ = std::max<std::int64_t>(0, allowance_ - area);
  SDL_Surface* out = resample(pixels, src, ex, ey, fx, fy, ox, oy, w, h, color, alpha, smooth);
  if (!out) return nullptr;
  trim(static_cast<std::int64_t>(w) * h);
  Picture p;
  if (CoverageMap::worthCutting(w, h)) p.bands = CoverageMap::measure(out, SDL_Rect{0, 0, w, h});
  p.texture = Texture::fromSurface(out, 1, false);
  SDL_FreeSurface(out);
  if (!p.texture->sdlTexture()) return nullptr;
  p.width = w;
  p.height = h;
  p.offsetX = ox;
  p.offsetY = oy;
  p.lastUsed = frame_;
  pixels_ += static_cast<std::int64_t>(w) * h;
  ++made_;
  return &pictures_.emplace(key, std::move(p)).first->second;
}

void PictureCache::trim(std::int64_t room) {
  if (pixels_ + room <= budget_) return;
  std::vector<std::pair<std::uint64_t, Key>> byAge;
  byAge.reserve(pictures_.size());
  for (auto& [k, p] : pictures_) byAge.emplace_back(p.lastUsed, k);
  std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [age, k] : byAge) {
    if (pixels_ + room <= budget_) break;
    auto it = pictures_.find(k);
    pixels_ -= static_cast<std::int64_t>(it->second.width) * it->second.height;
    pictures_.erase(it);
  }
}

void PictureCache::endFrame() {
  ++frame_;
  madeThisFrame_ = false;
  allowance_ = std::min(allowance_ + frameBudget_, kSavedFrames * frameBudget_);
  if (frame_ % 30 != 0) return;
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      pixels_ -= static_cast<std::int64_t>(it->second.width) * it->second.height;
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace disp
