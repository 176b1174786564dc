/*
 * Draws one ARGB8888 surface onto another row by row: mixed by alpha, added, copied, or filled
 * from one pixel a row. The drawing calls pass a row function to eachRow, which clips the
 * rectangle and finds where each row starts on both surfaces, so row functions see just pointers
 * and a count. The blend and fill row functions are picked at static initialisation by what the
 * processor supports, and drawing has to wait until then. The two self-checks draw the same test
 * pixels here and through SDL, compare them, and keep the answer.
 */
#include "platform/display/pixel_blend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VK_BLEND_AVX2 1
#endif

namespace disp {

namespace {

// Takes four pixels at once and leaves the last zero to three to blendPixel. Both paths have to
// give the same result, or a pixel's colour would depend on its place in the row.
void blendRow(Uint32* d, const Uint32* s, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi32(255);
  const __m128i ff = _mm_set1_epi16(0xFF);
  const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);  // the alpha of each pixel
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i a32 = _mm_srli_epi32(sv, 24);
    const __m128i clear = _mm_cmpeq_epi32(a32, zero);
    if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
    const __m128i full = _mm_cmpeq_epi32(a32, opaque);
    if (_mm_movemask_epi8(full) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
      continue;
    }
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    // A pixel widens to four 16-bit channels, so its alpha is needed four times: doubled here,
    // then doubled again by the unpacking.
    const __m128i a16 = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));  // a a | a a | ...
    const __m128i aLo = _mm_unpacklo_epi32(a16, a16), aHi = _mm_unpackhi_epi32(a16, a16);
    // A product is at most 255 * 255 = 65025, which fits in 16 unsigned bits, hence the logical
    // shifts. With a = 128 over opaque white, a source channel of 200 gives (200 * 128 >> 8) +
    // (255 * 127 >> 8) = 100 + 126 = 226; the alpha gives 127 + 126 = 253, so an opaque screen
    // does not keep its 255.
    auto half = [&](__m128i s16, __m128i d16, __m128i a) {
      const __m128i sm = _mm_or_si128(a, alphaLanes);  // the alpha's own factor is 255
      const __m128i dm = _mm_xor_si128(a, ff);         // 255 - a
      return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, sm), 8), _mm_srli_epi16(_mm_mullo_epi16(d16, dm), 8));
    };
    const __m128i lo = half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), aLo);
    const __m128i hi = half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), aHi);
    // In each channel the two products add up to at most 65025, so a sum is at most 254 and the
    // packing has nothing to saturate.
    __m128i out = _mm_packus_epi16(lo, hi);
    // The formula is off by one at both ends: 255 * 255 >> 8 is 254. In a mixed group, opaque
    // pixels are therefore taken from the source and clear ones from the screen, as blendPixel's
    // early returns do.
    out = _mm_or_si128(_mm_and_si128(full, sv), _mm_andnot_si128(full, out));
    out = _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
  }
#endif
  for (; i < n; ++i) d[i] = blendPixel(s[i], d[i]);
}

#if defined(VK_BLEND_AVX2)
// The same, eight pixels at a time, where the processor has AVX2 (the
// build's baseline has SSE2 only).
__attribute__((target("avx2"))) void blendRowAvx2(Uint32* d, const Uint32* s, int n) {
  int i = 0;
  const __m256i zero = _mm256_setzero_si256();
  const __m256i opaque = _mm256_set1_epi32(255);
  const __m256i ff = _mm256_set1_epi16(0xFF);
  const __m256i alphaLanes = _mm256_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i a32 = _mm256_srli_epi32(sv, 24);
    const __m256i clear = _mm256_cmpeq_epi32(a32, zero);
    if (_mm256_movemask_epi8(clear) == -1) continue;
    const __m256i full = _mm256_cmpeq_epi32(a32, opaque);
    if (_mm256_movemask_epi8(full) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sv);
      continue;
    }
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    // unpacking and packing stay within each half of the register, so the
    // alphas are spread the same way
    const __m256i a16 = _mm256_or_si256(a32, _mm256_slli_epi32(a32, 16));
    // aLo serves pixels 0, 1, 4 and 5, aHi serves 2, 3, 6 and 7, the same split as the byte
    // unpacking below; packing lo with hi puts the eight back in order.
    const __m256i aLo = _mm256_unpacklo_epi32(a16, a16), aHi = _mm256_unpackhi_epi32(a16, a16);
    const __m256i sLo = _mm256_unpacklo_epi8(sv, zero), dLo = _mm256_unpacklo_epi8(dv, zero);
    const __m256i sHi = _mm256_unpackhi_epi8(sv, zero), dHi = _mm256_unpackhi_epi8(dv, zero);
    const __m256i lo = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sLo, _mm256_or_si256(aLo, alphaLanes)), 8),
                                        _mm256_srli_epi16(_mm256_mullo_epi16(dLo, _mm256_xor_si256(aLo, ff)), 8));
    const __m256i hi = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sHi, _mm256_or_si256(aHi, alphaLanes)), 8),
                                        _mm256_srli_epi16(_mm256_mullo_epi16(dHi, _mm256_xor_si256(aHi, ff)), 8));
    __m256i out = _mm256_packus_epi16(lo, hi);
    out = _mm256_blendv_epi8(out, sv, full);
    out = _mm256_blendv_epi8(out, dv, clear);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
  }
  // The compiler puts no vzeroupper before the tail call below: the wide
  // registers' upper halves would stay dirty, and every SSE instruction
  // after it (the rest of the frame's drawing) would run far slower.
  _mm256_zeroupper();
  blendRow(d + i, s + i, n - i);
}
#endif

// A row of n pixels of one colour, as wide as the processor stores: a
// sky's row filled eight or sixteen pixels a store costs what a copy costs
// in instructions, not four times as much.
void fillRow(Uint32* d, Uint32 v, int n) { std::fill(d, d + n, v); }

#if defined(VK_BLEND_AVX2)
__attribute__((target("avx2"))) void fillRowAvx2(Uint32* d, Uint32 v, int n) {
  const __m256i p = _mm256_set1_epi32(static_cast<int>(v));
  int i = 0;
  for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), p);
  _mm256_zeroupper();  // (as blendRowAvx2)
  for (; i < n; ++i) d[i] = v;
}

__attribute__((target("avx512f"))) void fillRowAvx512(Uint32* d, Uint32 v, int n) {
  const __m512i p = _mm512_set1_epi32(static_cast<int>(v));
  int i = 0;
  for (; i + 16 <= n; i += 16) _mm512_storeu_si512(d + i, p);
  // The last one to fifteen pixels go in one masked store, one bit for each: for 5 left, (1 << 5)
  // - 1 = 31 selects the lowest five lanes. The other lanes are not written, so nothing past d + n
  // changes.
  if (i < n) _mm512_mask_storeu_epi32(d + i, static_cast<__mmask16>((1u << (n - i)) - 1), p);
  _mm256_zeroupper();
}
#endif

using FillFn = void (*)(Uint32*, Uint32, int);

// Asks for the widest first: a processor with AVX-512F has AVX2 as well, and the other order would
// stop there.
FillFn fastestFillRow() {
#if defined(VK_BLEND_AVX2)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return fillRowAvx512;
  if (__builtin_cpu_supports("avx2")) return fillRowAvx2;
#endif
  return fillRow;
}

const FillFn g_fillRow = fastestFillRow();

using RowFn = void (*)(Uint32*, const Uint32*, int);

RowFn fastestBlendRow() {
#if defined(VK_BLEND_AVX2)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return blendRowAvx2;
#endif
  return blendRow;
}

const RowFn g_blendRow = fastestBlendRow();

// Calls row(d, s, n) for each row of the picture's `src` placed at (x, y)
// that lies within the screen and `clip`.
template <class Row>
void eachRow(SDL_Surface* screen, const SDL_Rect& clip, const SDL_Surface* picture, const SDL_Rect& src, int x, int y,
             Row row) {
  // Only the screen side is clipped: src has to lie inside the picture, and both surfaces need
  // 4-byte pixels.
  SDL_Rect to{x, y, src.w, src.h};
  SDL_Rect bounds{0, 0, screen->w, screen->h};
  if (!SDL_IntersectRect(&to, &bounds, &to) || !SDL_IntersectRect(&to, &clip, &to)) return;
  // What clipping cuts off at the left or top is skipped in the picture too: with src.x = 10 and x
  // = -3, to.x becomes 0 and sx becomes 13.
  const int sx = src.x + (to.x - x), sy = src.y + (to.y - y);
  for (int r = 0; r < to.h; ++r) {
    // The pitch counts bytes and may be more than four times the width, so rows are stepped in
    // bytes before the pointer is read as pixels.
    auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) + (to.y + r) * screen->pitch) + to.x;
    const auto* s =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) + (sy + r) * picture->pitch) + sx;
    row(d, s, to.w);
  }
}

}  // namespace

void blendPicture(SDL_Surface* screen, const SDL_Rect& clip, const SDL_Surface* picture, const SDL_Rect& src, int x,
                  int y) {
  eachRow(screen, clip, picture, src, x, y, g_blendRow);
}

void addPicture(SDL_Surface* screen, const SDL_Rect& clip, const SDL_Surface* picture, const SDL_Rect& src, int x,
                int y) {
  eachRow(screen, clip, picture, src, x, y, addRow);
}

void copyPicturePixels(SDL_Surface* screen, const SDL_Rect& clip, const SDL_Surface* picture, const SDL_Rect& src, int x,
                int y) {
  // memcpy needs memory that does not overlap, so the two surfaces must not share the pixels being
  // copied.
  eachRow(screen, clip, picture, src, x, y,
          [](Uint32* d, const Uint32* s, int n) { std::memcpy(d, s, static_cast<std::size_t>(n) * 4); });
}

void fillPictureRows(SDL_Surface* screen, const SDL_Rect& clip, const SDL_Surface* picture, const SDL_Rect& src, int x,
                     int y) {
  // s[0] is the first pixel left after clipping, which equals the first of src as long as the row
  // is one colour. An empty row never gets here, so s[0] exists.
  eachRow(screen, clip, picture, src, x, y,
          [](Uint32* d, const Uint32* s, int n) { g_fillRow(d, s[0], n); });
}

void addRow(Uint32* d, const Uint32* s, int n) {
  for (int i = 0; i < n; ++i)
    if (s[i] >> 24) d[i] = addPixel(s[i], d[i]);
}

namespace {
// The self-checks' picture (every alpha, many shades) and the screen's
// shades it is drawn over, 256x6 each.
constexpr int CHECK_W = 256, CHECK_H = 6;

Uint32 checkScreen(int x, int y) {
  static constexpr Uint32 shades[CHECK_H] = {0xFF000000, 0xFFFFFFFF, 0xFF285AC8, 0x80C0FF10, 0x00000000, 0xFF7F8081};
  return shades[(x + y) % CHECK_H];
}

void paintCheck(SDL_Surface* picture, SDL_Surface* screen) {
  for (int y = 0; y < CHECK_H; ++y)
    for (int x = 0; x < CHECK_W; ++x) {
      // Both forms pass through all 256 alphas in a row. Odd rows climb in order; even rows step
      // by 37, which shares no factor with 256, so neighbours lie far apart (0, 37, 74, 111) and a
      // group of four mixes unlike alphas.
      const int a = y % 2 ? x : (x * 37) % 256;
      const Uint32 rgb = static_cast<Uint32>((x * 7 + y * 31) % 256) << 16 |
                         static_cast<Uint32>((x * 13 + 5) % 256) << 8 | static_cast<Uint32>((255 - x + y) % 256);
      static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x] = static_cast<Uint32>(a) << 24 | rgb;
      static_cast<Uint32*>(screen->pixels)[y * screen->pitch / 4 + x] = checkScreen(x, y);
    }
}

}  // namespace

// The comparison runs on the first call and later calls return its stored answer. A failing SDL
// call counts as a mismatch.
bool addMatchesRenderer() {
  static const bool matches = [] {
    // every alpha and many shades, over screens of several shades and
    // alphas, drawn as the picture cache's tiles are: a texture copied by
    // the software renderer
    constexpr int W = CHECK_W, H = CHECK_H;
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    std::vector<Uint32> ours(static_cast<std::size_t>(W) * H);
    SDL_Renderer* renderer = pic && sdls ? SDL_CreateSoftwareRenderer(sdls) : nullptr;
    bool same = renderer != nullptr;
    if (same) {
      paintCheck(pic, sdls);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) ours[static_cast<std::size_t>(y) * W + x] = checkScreen(x, y);
      SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, pic);
      // The renderer may queue the copy, so the flush has to come before the pixels of sdls are
      // compared.
      same = tex && SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD) == 0 &&
             SDL_RenderCopy(renderer, tex, nullptr, nullptr) == 0 && SDL_RenderFlush(renderer) == 0;
      if (tex) SDL_DestroyTexture(tex);
      for (int y = 0; same && y < H; ++y) {
        Uint32* row = ours.data() + static_cast<std::size_t>(y) * W;
        addRow(row, static_cast<const Uint32*>(pic->pixels) + y * pic->pitch / 4, W);
        same = std::equal(row, row + W, static_cast<Uint32*>(sdls->pixels) + y * sdls->pitch / 4);
      }
    }
    // The renderer draws into sdls, so it goes before that surface does. SDL_FreeSurface accepts
    // null, which covers a setup that failed halfway.
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(pic);
    SDL_FreeSurface(sdls);
    return same;
  }();
  return matches;
}

bool blendMatchesRenderer() {
  static const bool matches = [] {
    // every alpha over screens of several shades, each pixel on its own
    // and in runs of four
    constexpr int W = CHECK_W, H = CHECK_H;
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    bool same = pic && ours && sdls;
    if (same) {
      paintCheck(pic, sdls);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) static_cast<Uint32*>(ours->pixels)[y * ours->pitch / 4 + x] = checkScreen(x, y);
      SDL_SetSurfaceBlendMode(pic, SDL_BLENDMODE_BLEND);
      SDL_Rect all{0, 0, W, H};
      same = SDL_BlitSurface(pic, nullptr, sdls, nullptr) == 0;
      // Drawing through blendPicture uses g_blendRow, so the version chosen for this processor is
      // the one compared.
      blendPicture(ours, all, pic, all, 0, 0);
      for (int y = 0; same && y < H; ++y)
        same = std::equal(static_cast<Uint32*>(ours->pixels) + y * ours->pitch / 4,
                          static_cast<Uint32*>(ours->pixels) + y * ours->pitch / 4 + W,
                          static_cast<Uint32*>(sdls->pixels) + y * sdls->pitch / 4);
    }
    SDL_FreeSurface(pic);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
    return same;
  }();
  return matches;
}

}  // namespace disp
