#include "platform/display/coverage_map.h"

#include <algorithm>

#include "platform/display/texture.h"

namespace disp {

namespace {

// Below this many pixels a region is drawn in one piece: the calls cost
// more than the pixels skipped.
constexpr int kMinPixels = 128 * 64;
// An opaque run narrower than this is blended with the rest of its band.
constexpr int kMinOpaqueRun = 32;
// Regions remembered at most (the oldest mapping is not worth tracking:
// past this the map starts again).
constexpr std::size_t kMaxRegions = 4096;

}  // namespace

const std::vector<CoverageMap::Band>* CoverageMap::bands(const Texture& texture, const SDL_Rect& src) {
  if (!worthCutting(src.w, src.h)) return nullptr;
  const SDL_Surface* s = texture.softwarePixels();
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || src.x < 0 || src.y < 0 || src.x + src.w > s->w ||
      src.y + src.h > s->h)
    return nullptr;
  const Key key{texture.pixelsId(), src.x, src.y, src.w, src.h};
  if (auto it = maps_.find(key); it != maps_.end()) return &it->second;
  if (maps_.size() >= kMaxRegions) maps_.clear();
  return &maps_.emplace(key, measure(s, src)).first->second;
}

std::size_t CoverageMap::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = k.pixelsId * 0x9E3779B97F4A7C15ull;
  for (int v : {k.x, k.y, k.w, k.h}) h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001b3ull;
  return static_cast<std::size_t>(h ^ h >> 29);
}

bool CoverageMap::worthCutting(int width, int height) {
  return static_cast<std::int64_t>(width) * height >= kMinPixels;
}

std::vector<CoverageMap::Band> CoverageMap::measure(const SDL_Surface* s, const SDL_Rect& src) {
  std::vector<Band> out;
  out.reserve((src.h + BAND_ROWS - 1) / BAND_ROWS);
  std::vector<unsigned char> any(src.w), all(src.w);
  for (int y0 = 0; y0 < src.h; y0 += BAND_ROWS) {
    const int y1 = std::min(src.h, y0 + BAND_ROWS);
    std::fill(any.begin(), any.end(), 0);
    std::fill(all.begin(), all.end(), 1);
    for (int y = y0; y < y1; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + (src.y + y) * s->pitch) + src.x;
      for (int x = 0; x < src.w; ++x) {
        const Uint32 a = row[x] >> 24;
        any[x] |= a != 0;
        all[x] &= a == 255;
      }
    }
    Band b;
    while (b.x0 < src.w && !any[b.x0]) ++b.x0;
    b.x1 = src.w;
    while (b.x1 > b.x0 && !any[b.x1 - 1]) --b.x1;
    // the widest opaque run
    for (int x = b.x0; x < b.x1;) {
      if (!all[x]) {
        ++x;
        continue;
      }
      int e = x;
      while (e < b.x1 && all[e]) ++e;
      if (e - x > b.opaque1 - b.opaque0) {
        b.opaque0 = x;
        b.opaque1 = e;
      }
      x = e;
    }
    if (b.opaque1 - b.opaque0 < kMinOpaqueRun) b.opaque0 = b.opaque1 = b.x0;
    out.push_back(b);
  }
  return out;
}

}  // namespace disp
