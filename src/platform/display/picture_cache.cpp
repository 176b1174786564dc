#include "platform/display/picture_cache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/display/pixel_blend.h"
#include "platform/runtime/memory.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VK_SAMPLE_AVX2 1
#endif

namespace disp {

namespace {

// Edges are keyed to whole stage points (a picture is at most a point off at
// its far corner) and alpha to steps of 8/255: an armature's parts and a fading
// effect then find their pictures again on later frames.
constexpr int kAlphaStep = 8;
constexpr std::uint64_t kKeepFrames = 600;
// Frames' allowances that may be saved up.
constexpr std::int64_t kSavedFrames = 8;
// Budgets a frame's own pictures may fill before it draws the rest itself.
constexpr std::int64_t kCeiling = 2;
// Frames a large picture drawn in one frame only is kept for, waiting to be
// drawn again.
constexpr std::uint64_t kTrialFrames = 2;
// Pixels let go at once for a picture at least as large, from which their
// memory is handed back (at most every kReleaseFrames frames: it walks the
// heap, a millisecond or more).
constexpr std::int64_t kReleaseAfter = 1 << 20;
constexpr std::uint64_t kReleaseFrames = 30;
// Frames a large picture's edges are remembered for by drawPassing: asked
// for again within them, it is made and kept.
constexpr std::uint64_t kSeenFrames = 120;

// Straight-alpha ARGB texel of the region, transparent outside it.
inline Uint32 texel(const SDL_Surface* s, const SDL_Rect& src, int x, int y) {
  if (x < 0 || y < 0 || x >= src.w || y >= src.h) return 0;
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + (src.y + y) * s->pitch);
  return row[src.x + x];
}

// The texel at (x, y) of the region's place in its whole texture, past the
// region's edge as well, clamped at the texture's edge: what a GPU's
// bilinear taps read for a pixel whose centre lies inside the picture (a
// backdrop tile's region is trimmed inside its art, so that where two scaled
// tiles meet, their edge pixels mix in more of the same art, not clear).
inline Uint32 rootTexel(const SDL_Surface* s, const SDL_Rect& src, int x, int y) {
  const int rx = std::clamp(src.x + x, 0, s->w - 1), ry = std::clamp(src.y + y, 0, s->h - 1);
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + ry * s->pitch)[rx];
}

inline Uint32 modulate(Uint32 c, Uint32 m) { return (c * m + 127) / 255; }

// The tint and alpha a picture is made with.
struct Tint {
  Uint32 r, g, b, a;
  bool colored;  // not white
  Tint(std::uint32_t color, Uint8 alpha)
      : r((color >> 16) & 0xFF), g((color >> 8) & 0xFF), b(color & 0xFF), a(alpha),
        colored((color & 0xFFFFFF) != 0xFFFFFF) {}
};

// a and b mixed (b's weight w out of 256) in each byte but the top one,
// two bytes at a time.
inline Uint32 lerpBytes(Uint32 a, Uint32 b, Uint32 w) {
  const Uint32 v = 256 - w;
  const Uint32 rb = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w + 0x800080) >> 8) & 0xFF00FF;
  const Uint32 g = (((a & 0xFF00) * v + (b & 0xFF00) * w + 0x8000) >> 8) & 0xFF00;
  return rb | g;
}

#if defined(__SSE2__)
// Four pixels at once as lerpBytes mixes one (the top byte as well): a and
// b mixed with b's weight w out of 256, w in both 16-bit halves of each
// pixel's lane.
inline __m128i lerpPixels(__m128i a, __m128i b, __m128i w) {
  const __m128i low = _mm_set1_epi16(0xFF), half = _mm_set1_epi16(128);
  const __m128i v = _mm_sub_epi16(_mm_set1_epi16(256), w);
  auto mix = [&](__m128i x, __m128i y) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, v), _mm_mullo_epi16(y, w)), half), 8);
  };
  const __m128i even = mix(_mm_and_si128(a, low), _mm_and_si128(b, low));
  const __m128i odd = mix(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
  return _mm_or_si128(even, _mm_slli_epi16(odd, 8));
}

// The texel pairs p[k][0], p[k][1] of four pixels (two texels side by
// side each) as a lane of the left texels and one of the right ones.
inline void pairs(const Uint32* const p[4], __m128i& left, __m128i& right) {
  auto pair = [](const Uint32* q) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)); };
  const __m128i a = _mm_castps_si128(_mm_movelh_ps(_mm_castsi128_ps(pair(p[0])), _mm_castsi128_ps(pair(p[1]))));
  const __m128i b = _mm_castps_si128(_mm_movelh_ps(_mm_castsi128_ps(pair(p[2])), _mm_castsi128_ps(pair(p[3]))));
  left = _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
  right = _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
}

// Four pixels' opaque taps (their texels tl, tr, bl, br, each of the four
// pixels in its lane) mixed across by wx and down by wy (the right and lower
// texels' weights out of 256), given `alpha`, as mix4 gives them untinted;
// written to `out`, or blended onto it as blendPixel blends (`onto`). Taps
// wholly clear give clear pixels, which change nothing they are blended
// onto. False (nothing written) when the taps are neither.
inline bool mixOpaque4(__m128i tl, __m128i tr, __m128i bl, __m128i br, __m128i wx, __m128i wy, Uint32 alpha,
                       Uint32* out, bool onto) {
  const __m128i all = _mm_and_si128(_mm_and_si128(tl, tr), _mm_and_si128(bl, br));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(all, 24), _mm_set1_epi32(255))) != 0xFFFF) {
    const __m128i any = _mm_or_si128(_mm_or_si128(tl, tr), _mm_or_si128(bl, br));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(any, 24), _mm_setzero_si128())) != 0xFFFF) return false;
    if (!onto) _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_setzero_si128());
    return true;
  }
  const __m128i wx16 = _mm_or_si128(wx, _mm_slli_epi32(wx, 16)), wy16 = _mm_or_si128(wy, _mm_slli_epi32(wy, 16));
  const __m128i c = lerpPixels(lerpPixels(tl, tr, wx16), lerpPixels(bl, br, wx16), wy16);
  auto* to = reinterpret_cast<__m128i*>(out);
  if (!onto || alpha == 255) {
    const __m128i a = _mm_set1_epi32(static_cast<int>(alpha << 24));
    _mm_storeu_si128(to, _mm_or_si128(_mm_and_si128(c, _mm_set1_epi32(0xFFFFFF)), a));
    return true;
  }
  if (alpha == 0) return true;
  // every pixel at the same alpha: each channel s * a / 256 + d * (255 - a)
  // / 256, the alpha's own s * 255 / 256
  const __m128i low = _mm_set1_epi16(0xFF);
  const __m128i a16 = _mm_set1_epi16(static_cast<short>(alpha));
  const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - alpha));
  const __m128i oddFactor = _mm_set1_epi32(static_cast<int>(alpha | 255u << 16));  // green by a, alpha by 255
  const __m128i d = _mm_loadu_si128(to);
  const __m128i sEven = _mm_and_si128(c, low);  // blue, red
  const __m128i sOdd = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(c, 8), _mm_set1_epi32(0xFFFF)),
                                    _mm_set1_epi32(static_cast<int>(alpha << 16)));  // green, alpha
  auto mix = [&](__m128i s16, __m128i sf, __m128i d16) {
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, sf), 8), _mm_srli_epi16(_mm_mullo_epi16(d16, keep), 8));
  };
  const __m128i even = mix(sEven, a16, _mm_and_si128(d, low));
  const __m128i odd = mix(sOdd, oddFactor, _mm_srli_epi16(d, 8));
  _mm_storeu_si128(to, _mm_or_si128(even, _mm_slli_epi16(odd, 8)));
  return true;
}
#endif

#if defined(VK_SAMPLE_AVX2)
// Eight pixels at a time where the processor has AVX2 (the build's baseline
// has SSE2 only), with the four-pixel path's arithmetic: each group of four
// gets what that path gives it.
#define VK_AVX2 __attribute__((target("avx2")))
// lerpPixels, eight pixels at once
VK_AVX2 inline __m256i lerpPixels8(__m256i a, __m256i b, __m256i w) {
  const __m256i low = _mm256_set1_epi16(0xFF), half = _mm256_set1_epi16(128);
  const __m256i k = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
  const __m256i even = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(a, low), k),
                                        _mm256_mullo_epi16(_mm256_and_si256(b, low), w)), half), 8);
  const __m256i odd = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(a, 8), k),
                                        _mm256_mullo_epi16(_mm256_srli_epi16(b, 8), w)), half), 8);
  return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
}

// Texel pairs (the left one in the low half) of pixels 0-3 in a and 4-7 in
// b as the left and the right texels of pixels 0-7.
VK_AVX2 inline void pairs8(__m256i a, __m256i b, __m256i& left, __m256i& right) {
  const __m256 l = _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(2, 0, 2, 0));
  const __m256 r = _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1));
  left = _mm256_permute4x64_epi64(_mm256_castps_si256(l), _MM_SHUFFLE(3, 1, 2, 0));
  right = _mm256_permute4x64_epi64(_mm256_castps_si256(r), _MM_SHUFFLE(3, 1, 2, 0));
}

// The texel pairs at byte offsets `at` (eight of them) from `row`.
VK_AVX2 inline void gatherPairs8(const void* row, __m256i at, __m256i& left, __m256i& right) {
  const auto* base = static_cast<const long long*>(row);
  pairs8(_mm256_i32gather_epi64(base, _mm256_castsi256_si128(at), 1),
         _mm256_i32gather_epi64(base, _mm256_extracti128_si256(at, 1), 1), left, right);
}

// The low (pick 0, 2, ...) or high (1, 3, ...) halves of four 64-bit
// places in a and four in b, as eight 32-bit lanes.
VK_AVX2 inline __m256i halves8(__m256i a, __m256i b, __m256i pick) {
  return _mm256_blend_epi32(_mm256_permutevar8x32_epi32(a, pick), _mm256_permutevar8x32_epi32(b, pick), 0xF0);
}

// mixOpaque4 for eight pixels (wx, wy: each pixel's weight in its lane).
VK_AVX2 inline bool mixOpaque8(__m256i tl, __m256i tr, __m256i bl, __m256i br, __m256i wx, __m256i wy, Uint32 alpha,
                               Uint32* out, bool onto) {
  auto* to = reinterpret_cast<__m256i*>(out);
  const __m256i all = _mm256_and_si256(_mm256_and_si256(tl, tr), _mm256_and_si256(bl, br));
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(all, 24), _mm256_set1_epi32(255))) != -1) {
    const __m256i any = _mm256_or_si256(_mm256_or_si256(tl, tr), _mm256_or_si256(bl, br));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(any, 24), _mm256_setzero_si256())) != -1)
      return false;
    if (!onto) _mm256_storeu_si256(to, _mm256_setzero_si256());
    return true;
  }
  const __m256i wx16 = _mm256_or_si256(wx, _mm256_slli_epi32(wx, 16));
  const __m256i wy16 = _mm256_or_si256(wy, _mm256_slli_epi32(wy, 16));
  const __m256i c = lerpPixels8(lerpPixels8(tl, tr, wx16), lerpPixels8(bl, br, wx16), wy16);
  if (!onto || alpha == 255) {
    _mm256_storeu_si256(to, _mm256_or_si256(_mm256_and_si256(c, _mm256_set1_epi32(0xFFFFFF)),
                                            _mm256_set1_epi32(static_cast<int>(alpha << 24))));
    return true;
  }
  if (alpha == 0) return true;
  const __m256i low = _mm256_set1_epi16(0xFF);
  const __m256i a16 = _mm256_set1_epi16(static_cast<short>(alpha));
  const __m256i keep = _mm256_set1_epi16(static_cast<short>(255 - alpha));
  const __m256i oddFactor = _mm256_set1_epi32(static_cast<int>(alpha | 255u << 16));
  const __m256i d = _mm256_loadu_si256(to);
  const __m256i sEven = _mm256_and_si256(c, low);
  const __m256i sOdd = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(c, 8), _mm256_set1_epi32(0xFFFF)),
                                       _mm256_set1_epi32(static_cast<int>(alpha << 16)));
  const __m256i even = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sEven, a16), 8),
                                        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(d, low), keep), 8));
  const __m256i odd = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sOdd, oddFactor), 8),
                                       _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(d, 8), keep), 8));
  _mm256_storeu_si256(to, _mm256_or_si256(even, _mm256_slli_epi16(odd, 8)));
  return true;
}

// A turned row from pixel i (whose place in the region is u, v, stepping
// du, dv a pixel) up to `end`, to o[i...], while eight pixels' taps all lie
// inside the region and are all opaque or all clear. Returns the first
// pixel not done.
VK_AVX2 int turnedRunAvx2(const SDL_Surface* s, const SDL_Rect& src, std::int64_t u, std::int64_t v, std::int64_t du,
                          std::int64_t dv, int i, int end, Uint32 alpha, Uint32* o, bool onto) {
  const __m256i pickLow = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6), pickHigh = _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7);
  const __m256i bias = _mm256_set1_epi32(static_cast<int>(0x80000000u));
  const __m256i lastX = _mm256_xor_si256(_mm256_set1_epi32(src.w - 1), bias);
  const __m256i lastY = _mm256_xor_si256(_mm256_set1_epi32(src.h - 1), bias);
  const __m256i pitch = _mm256_set1_epi32(s->pitch), srcX = _mm256_set1_epi32(src.x), srcY = _mm256_set1_epi32(src.y);
  const void* below = static_cast<const Uint8*>(s->pixels) + s->pitch;
  const __m256i stepU = _mm256_set1_epi64x(4 * du), stepV = _mm256_set1_epi64x(4 * dv);
  __m256i ua = _mm256_setr_epi64x(u, u + du, u + 2 * du, u + 3 * du);
  __m256i va = _mm256_setr_epi64x(v, v + dv, v + 2 * dv, v + 3 * dv);
  for (; i + 8 <= end; i += 8) {
    const __m256i ub = _mm256_add_epi64(ua, stepU), vb = _mm256_add_epi64(va, stepV);
    const __m256i x0 = halves8(ua, ub, pickHigh), y0 = halves8(va, vb, pickHigh);
    const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(lastX, _mm256_xor_si256(x0, bias)),
                                            _mm256_cmpgt_epi32(lastY, _mm256_xor_si256(y0, bias)));
    if (_mm256_movemask_epi8(inside) != -1) break;
    const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_add_epi32(y0, srcY), pitch),
                                        _mm256_slli_epi32(_mm256_add_epi32(x0, srcX), 2));
    __m256i tl, tr, bl, br;
    gatherPairs8(s->pixels, at, tl, tr);
    gatherPairs8(below, at, bl, br);
    const __m256i wx = _mm256_srli_epi32(halves8(ua, ub, pickLow), 24);
    const __m256i wy = _mm256_srli_epi32(halves8(va, vb, pickLow), 24);
    if (!mixOpaque8(tl, tr, bl, br, wx, wy, alpha, o + i, onto)) break;
    ua = _mm256_add_epi64(ub, stepU);
    va = _mm256_add_epi64(vb, stepV);
  }
  _mm256_zeroupper();
  return i;
}

// An upright row (region rows r0 and r1, the lower one's weight wy) from
// pixel i up to `end`, to out[i...], while both groups of four of eight
// pixels are `paired` (their taps' weights whole, each tap's two texels
// side by side: column c0[k] and the next) and the taps are all opaque or
// all clear. Returns the first pixel not done.
VK_AVX2 int uprightRunAvx2(const Uint32* r0, const Uint32* r1, const int* c0, const Uint32* wx, const unsigned char* paired,
                           Uint32 wy, int i, int end, Uint32 alpha, Uint32* out, bool onto) {
  const __m256i wy8 = _mm256_set1_epi32(static_cast<int>(wy));
  for (; i + 8 <= end && paired[i / 4] && paired[i / 4 + 1]; i += 8) {
    const __m256i at = _mm256_slli_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(c0 + i)), 2);
    __m256i tl, tr, bl, br;
    gatherPairs8(r0, at, tl, tr);
    gatherPairs8(r1, at, bl, br);
    if (!mixOpaque8(tl, tr, bl, br, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wx + i)), wy8, alpha,
                    out + i, onto))
      break;
  }
  _mm256_zeroupper();
  return i;
}
// Four pixels' taps (their texels tl, tr, bl, br, each pixel in its lane)
// mixed across by wx and down by wy (the right and lower texels' weights
// out of 256), at `alpha`, untinted: what mix4 gives each, whatever the
// texels' alphas (a smoke puff's soft texels). The premultiplied mix's
// quotients are found in double precision: a quotient below 256 of an
// integer below 2^32 by one below 2^25 lies at least 2^-25 from the next
// integer when it is not one, so it truncates to the integer quotient.
// (p + half) / d in each lane, p + half taken as unsigned.
VK_AVX2 inline __m128i quotient4(__m128i p, __m128i half, __m256d d) {
  const __m128i sign = _mm_set1_epi32(static_cast<int>(0x80000000u));
  const __m256d n = _mm256_add_pd(_mm256_cvtepi32_pd(_mm_xor_si128(_mm_add_epi32(p, half), sign)),
                                  _mm256_set1_pd(2147483648.0));
  return _mm256_cvttpd_epi32(_mm256_div_pd(n, d));
}

VK_AVX2 __m128i mixAny4(__m128i tl, __m128i tr, __m128i bl, __m128i br, __m128i wx, __m128i wy, Uint32 alpha) {
  const __m128i zero = _mm_setzero_si128(), byte = _mm_set1_epi32(0xFF), whole = _mm_set1_epi32(256);
  const __m128i vx = _mm_sub_epi32(whole, wx), vy = _mm_sub_epi32(whole, wy);
  const __m128i taps[4] = {tl, tr, bl, br};
  const __m128i k[4] = {_mm_mullo_epi32(vy, vx), _mm_mullo_epi32(vy, wx), _mm_mullo_epi32(wy, vx),
                        _mm_mullo_epi32(wy, wx)};
  __m128i sa = zero, pr = zero, pg = zero, pb = zero;
  for (int n = 0; n < 4; ++n) {
    const __m128i ta = _mm_mullo_epi32(_mm_srli_epi32(taps[n], 24), k[n]);
    sa = _mm_add_epi32(sa, ta);
    pr = _mm_add_epi32(pr, _mm_mullo_epi32(_mm_and_si128(_mm_srli_epi32(taps[n], 16), byte), ta));
    pg = _mm_add_epi32(pg, _mm_mullo_epi32(_mm_and_si128(_mm_srli_epi32(taps[n], 8), byte), ta));
    pb = _mm_add_epi32(pb, _mm_mullo_epi32(_mm_and_si128(taps[n], byte), ta));
  }
  __m128i a = _mm_srli_epi32(_mm_add_epi32(sa, _mm_set1_epi32(1 << 15)), 16);
  const __m128i shows = _mm_xor_si128(_mm_cmpeq_epi32(a, zero), _mm_set1_epi32(-1));
  const __m128i half = _mm_srli_epi32(sa, 1);
  const __m256d d = _mm256_cvtepi32_pd(_mm_max_epu32(sa, _mm_set1_epi32(1)));
  const __m128i r = quotient4(pr, half, d), g = quotient4(pg, half, d), b = quotient4(pb, half, d);
  if (alpha != 255)  // modulate(a, alpha): (a * alpha + 127) / 255, as x * 32897 >> 23 is x / 255 below 2^16
    a = _mm_srli_epi32(
        _mm_mullo_epi32(_mm_add_epi32(_mm_mullo_epi32(a, _mm_set1_epi32(static_cast<int>(alpha))), _mm_set1_epi32(127)),
                        _mm_set1_epi32(32897)),
        23);
  const __m128i mixed = _mm_and_si128(
      shows, _mm_or_si128(_mm_or_si128(_mm_slli_epi32(a, 24), _mm_slli_epi32(r, 16)), _mm_or_si128(_mm_slli_epi32(g, 8), b)));
  // taps opaque through and through: plain weighted channels
  const __m128i all = _mm_and_si128(_mm_and_si128(tl, tr), _mm_and_si128(bl, br));
  const __m128i opaque = _mm_cmpeq_epi32(_mm_srli_epi32(all, 24), byte);
  const __m128i wx16 = _mm_or_si128(wx, _mm_slli_epi32(wx, 16)), wy16 = _mm_or_si128(wy, _mm_slli_epi32(wy, 16));
  const __m128i plain = _mm_or_si128(
      _mm_and_si128(lerpPixels(lerpPixels(tl, tr, wx16), lerpPixels(bl, br, wx16), wy16), _mm_set1_epi32(0xFFFFFF)),
      _mm_set1_epi32(static_cast<int>(alpha << 24)));
  return _mm_blendv_epi8(mixed, plain, opaque);
}
#undef VK_AVX2

const bool g_wideSampling = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// Four straight-alpha texels, top-left, top-right, bottom-left,
// bottom-right, mixed with weights out of 256 across (x0, x1) and down (y0,
// y1) (a tap outside the region has weight 0), tinted: most pixels of a
// picture are wholly opaque or wholly clear and take the short ways.
inline Uint32 mix4(Uint32 t[4], Uint32 x0, Uint32 x1, Uint32 y0, Uint32 y1, const Tint& tint) {
  Uint32 a, r, g, b;
  if ((t[0] & t[1] & t[2] & t[3]) >> 24 == 0xFF && x0 + x1 == 256 && y0 + y1 == 256) {
    // opaque through and through: plain weighted channels
    const Uint32 c = lerpBytes(lerpBytes(t[0], t[1], x1), lerpBytes(t[2], t[3], x1), y1);
    if (!tint.colored) return tint.a << 24 | c;
    a = tint.a;
    r = (c >> 16) & 0xFF;
    g = (c >> 8) & 0xFF;
    b = c & 0xFF;
  } else {
    // on premultiplied colour, so transparent texels do not darken the
    // edges (255 * 255 * 65536 still fits 32 bits)
    const Uint32 k[4] = {y0 * x0, y0 * x1, y1 * x0, y1 * x1};  // out of 65536
    Uint32 sa = 0, pr = 0, pg = 0, pb = 0;
    for (int n = 0; n < 4; ++n) {
      const Uint32 ta = (t[n] >> 24) * k[n];
      sa += ta;
      pr += ((t[n] >> 16) & 0xFF) * ta;
      pg += ((t[n] >> 8) & 0xFF) * ta;
      pb += (t[n] & 0xFF) * ta;
    }
    a = (sa + (1 << 15)) >> 16;
    if (a == 0) return 0;
    const std::uint64_t half = sa / 2;
    r = static_cast<Uint32>((pr + half) / sa);
    g = static_cast<Uint32>((pg + half) / sa);
    b = static_cast<Uint32>((pb + half) / sa);
    if (tint.a != 255) a = modulate(a, tint.a);
    if (!tint.colored) return a << 24 | r << 16 | g << 8 | b;
  }
  return a << 24 | modulate(r, tint.r) << 16 | modulate(g, tint.g) << 8 | modulate(b, tint.b);
}

// The pixels [i0, i1) of a row along which t = a + b * i stays within
// [lo, hi) (to a pixel either side); empty when none does.
void within(double a, double b, double lo, double hi, int& i0, int& i1) {
  if (b == 0) {
    if (a < lo || a >= hi) i1 = i0;
    return;
  }
  double p = (lo - a) / b, q = (hi - a) / b;
  if (p > q) std::swap(p, q);
  i0 = std::max(i0, static_cast<int>(std::max(-1.0, std::floor(p))) - 1);
  i1 = std::min(i1, static_cast<int>(std::min(1e9, std::ceil(q))) + 1);
}

// Any edges: a pixel's place in the region steps along each row in fixed
// point (32 fractional bits), and only the stretch of the row that meets
// the region is worked out; a picture turned a little is mostly clear
// corners, a zoomed one mostly outside the screen's part being made.
class TurnedSampler {
 public:
  TurnedSampler(const SDL_Surface* s, const SDL_Rect& src, double ex, double ey, double fx, double fy,
                std::uint32_t color, Uint8 alpha, bool smooth)
      : s_(s), src_(src), tint_(color, alpha), smooth_(smooth) {
    const double det = ex * fy - fx * ey;
    // screen offset p (from the first corner) -> region pixels (u, v)
    iux_ = fy / det * src.w;
    iuy_ = -fx / det * src.w;
    ivx_ = -ey / det * src.h;
    ivy_ = ex / det * src.h;
    du_ = std::llround(iux_ * ONE);
    dv_ = std::llround(ivx_ * ONE);
    // a bilinear tap's first texel lies from -1 to the size less one; a
    // nearest one's within the region
    shift_ = smooth ? 0.5 : 0;
    lowest_ = smooth ? -1 : 0;
  }

  // Pixels [from, to) of a tile's row `width` wide whose first pixel is
  // (left, y) from the quad's first corner, to out[0, to - from). A pixel's
  // place is stepped from the tile's left edge, so that a part of a row is
  // what the whole row has.
  // `onto`: blended onto out's pixels (as blendPixel blends) instead.
  void row(int left, int y, int width, int from, int to, Uint32* out, bool onto = false) const {
    const double py = y + 0.5, px = left + 0.5;
    const double u0 = iux_ * px + iuy_ * py - shift_, v0 = ivx_ * px + ivy_ * py - shift_;
    int i0 = 0, i1 = width;
    within(u0, iux_, lowest_, src_.w, i0, i1);
    within(v0, ivx_, lowest_, src_.h, i0, i1);
    i0 = std::clamp(i0, from, to);
    i1 = std::clamp(i1, i0, to);
    if (!onto) {
      std::fill(out, out + (i0 - from), 0u);
      std::fill(out + (i1 - from), out + (to - from), 0u);
    }
    const std::int64_t U = std::llround(u0 * ONE), V = std::llround(v0 * ONE);
    Uint32* o = out - from;
    auto one = [&](int i) {
      const Uint32 p = sample(U + du_ * i, V + dv_ * i);
      if (!onto) {
        o[i] = p;
      } else {
        o[i] = blendPixel(p, o[i]);
      }
    };
    int i = i0;
#if defined(__SSE2__)
    // inside the picture most taps are four opaque texels: four pixels at once
    if (smooth_ && !tint_.colored)
      for (; i + 4 <= i1; i += 4) {
#if defined(VK_SAMPLE_AVX2)
        if (g_wideSampling) {
          i = turnedRunAvx2(s_, src_, U + du_ * i, V + dv_ * i, du_, dv_, i, i1, tint_.a, o, onto);
          if (i + 4 > i1) break;
        }
#endif
        if (!opaque4(U + du_ * i, V + dv_ * i, o + i, onto))
          for (int k = i; k < i + 4; ++k) one(k);
      }
#endif
    for (; i < i1; ++i) one(i);
  }

 private:
  static constexpr double ONE = 4294967296.0;  // 1 << 32
  static constexpr std::int64_t HALF = std::int64_t{1} << 31;

  Uint32 sample(std::int64_t u, std::int64_t v) const {
    const int x0 = static_cast<int>(u >> 32), y0 = static_cast<int>(v >> 32);
    if (!smooth_) {
      const Uint32 t = texel(s_, src_, x0, y0);
      const Uint32 a = modulate(t >> 24, tint_.a);
      if (a == 0) return 0;
      Uint32 r = (t >> 16) & 0xFF, g = (t >> 8) & 0xFF, b = t & 0xFF;
      if (tint_.colored) {
        r = modulate(r, tint_.r);
        g = modulate(g, tint_.g);
        b = modulate(b, tint_.b);
      }
      return a << 24 | r << 16 | g << 8 | b;
    }
    if (x0 < -1 || y0 < -1 || x0 >= src_.w || y0 >= src_.h) return 0;
    const Uint32 wx = static_cast<Uint32>(u >> 24) & 0xFF, wy = static_cast<Uint32>(v >> 24) & 0xFF;
    Uint32 t[4];
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < src_.w && y0 + 1 < src_.h) {
      // inside the region: the four texels without the edge tests
      const auto* r0 = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s_->pixels) +
                                                       (src_.y + y0) * s_->pitch) + src_.x + x0;
      const auto* r1 = reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(r0) + s_->pitch);
      t[0] = r0[0];
      t[1] = r0[1];
      t[2] = r1[0];
      t[3] = r1[1];
      if ((t[0] | t[1] | t[2] | t[3]) >> 24 == 0) return 0;  // all four clear
    } else {
      // a pixel whose centre lies in the picture reads past the region's
      // edge as a GPU would; one outside it is the picture's soft edge,
      // fading into clear
      const std::int64_t cu = u + HALF, cv = v + HALF;
      const bool centred = cu >= 0 && cv >= 0 && cu < (std::int64_t{src_.w} << 32) && cv < (std::int64_t{src_.h} << 32);
      auto tap = centred ? rootTexel : texel;
      t[0] = tap(s_, src_, x0, y0);
      t[1] = tap(s_, src_, x0 + 1, y0);
      t[2] = tap(s_, src_, x0, y0 + 1);
      t[3] = tap(s_, src_, x0 + 1, y0 + 1);
    }
    return mix4(t, 256 - wx, wx, 256 - wy, wy, tint_);
  }

#if defined(__SSE2__)
  // The four pixels from (u, v) on, when their taps lie inside the region
  // and are opaque.
  bool opaque4(std::int64_t u, std::int64_t v, Uint32* out, bool onto) const {
    const Uint32* r[4];
    int wx[4], wy[4];
    for (int k = 0; k < 4; ++k, u += du_, v += dv_) {
      const int x0 = static_cast<int>(u >> 32), y0 = static_cast<int>(v >> 32);
      if (static_cast<unsigned>(x0) >= static_cast<unsigned>(src_.w - 1) ||
          static_cast<unsigned>(y0) >= static_cast<unsigned>(src_.h - 1))
        return false;
      r[k] = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s_->pixels) + (src_.y + y0) * s_->pitch) +
             src_.x + x0;
      wx[k] = static_cast<int>(u >> 24) & 0xFF;
      wy[k] = static_cast<int>(v >> 24) & 0xFF;
    }
    auto below = [this](const Uint32* p) {
      return reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(p) + s_->pitch);
    };
    const Uint32* b[4] = {below(r[0]), below(r[1]), below(r[2]), below(r[3])};
    __m128i tl, tr, bl, br;
    pairs(r, tl, tr);
    pairs(b, bl, br);
    const __m128i wx4 = _mm_set_epi32(wx[3], wx[2], wx[1], wx[0]), wy4 = _mm_set_epi32(wy[3], wy[2], wy[1], wy[0]);
    if (mixOpaque4(tl, tr, bl, br, wx4, wy4, tint_.a, out, onto)) return true;
#if defined(VK_SAMPLE_AVX2)
    // taps inside the region, some see-through: as sample gives them
    if (g_wideSampling && !onto) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), mixAny4(tl, tr, bl, br, wx4, wy4, tint_.a));
      return true;
    }
#endif
    return false;
  }
#endif

  const SDL_Surface* s_;
  SDL_Rect src_;
  Tint tint_;
  bool smooth_;
  double iux_, iuy_, ivx_, ivy_;
  std::int64_t du_, dv_;
  double shift_, lowest_;
};

void resampleTurned(const SDL_Surface* s, const SDL_Rect& src, double ex, double ey, double fx, double fy, int ox,
                    int oy, SDL_Surface* out, std::uint32_t color, Uint8 alpha, bool smooth) {
  const TurnedSampler sampler(s, src, ex, ey, fx, fy, color, alpha, smooth);
  for (int j = 0; j < out->h; ++j)
    sampler.row(ox, oy + j, out->w, 0, out->w,
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + j * out->pitch));
}

// One axis of an upright picture: for each screen pixel along it, the two
// texels it blends (from the region's first, and past its edges within
// [rootLow, rootHigh], the whole texture's span) and their weights out of
// 256. A pixel whose centre lies in the region reads past its edge as a
// GPU's filtering does; one outside it (the picture's soft edge) has weight
// 0 for the taps outside, which are clear.
struct Taps {
  std::vector<int> first, second;
  std::vector<Uint32> firstWeight, secondWeight;
};

Taps axisTaps(int count, int origin, double regionPerScreen, int regionSize, int rootLow, int rootHigh,
              bool smooth) {
  Taps t;
  t.first.resize(count);
  t.second.resize(count);
  t.firstWeight.resize(count);
  t.secondWeight.resize(count);
  auto inside = [regionSize](int p) { return p >= 0 && p < regionSize; };
  auto clampToRegion = [regionSize](int p) { return std::clamp(p, 0, regionSize - 1); };
  auto clampToRoot = [rootLow, rootHigh](int p) { return std::clamp(p, rootLow, rootHigh); };
  for (int i = 0; i < count; ++i) {
    const double u = regionPerScreen * (origin + i + 0.5);
    if (!smooth) {
      const int p = static_cast<int>(std::floor(u));
      t.first[i] = t.second[i] = clampToRegion(p);
      t.firstWeight[i] = inside(p) ? 256 : 0;
      t.secondWeight[i] = 0;
      continue;
    }
    const double fu = u - 0.5;
    const int p = static_cast<int>(std::floor(fu));
    const Uint32 w = static_cast<Uint32>(std::lround((fu - p) * 256));
    if (u >= 0 && u < regionSize) {
      t.first[i] = clampToRoot(p);
      t.second[i] = clampToRoot(p + 1);
      t.firstWeight[i] = 256 - w;
      t.secondWeight[i] = w;
      continue;
    }
    t.first[i] = clampToRegion(p);
    t.second[i] = clampToRegion(p + 1);
    t.firstWeight[i] = inside(p) ? 256 - w : 0;
    t.secondWeight[i] = inside(p + 1) ? w : 0;
  }
  return t;
}

// Upright edges (scaled or mirrored, not turned): a pixel's place along
// each axis is found once for its column and its row, and whole-number
// arithmetic does the rest; most pixels of a backdrop are wholly opaque or
// wholly clear, and take the short ways.
class UprightSampler {
 public:
  // The columns [left, left + width) from the quad's first corner.
  UprightSampler(const SDL_Surface* s, const SDL_Rect& src, double ex, double fy, int left, int width,
                 std::uint32_t color, Uint8 alpha, bool smooth)
      : s_(s), src_(src), fy_(fy), smooth_(smooth),
        cols_(axisTaps(width, left, src.w / ex, src.w, -src.x, s->w - 1 - src.x, smooth)),
        tint_(color, alpha) {
    // each group of four columns whose taps' weights are whole and whose
    // texels lie side by side
    paired_.resize(static_cast<std::size_t>(width / 4));
    for (std::size_t g = 0; g < paired_.size(); ++g) {
      bool p = true;
      for (std::size_t k = 4 * g; k < 4 * g + 4; ++k)
        p = p && cols_.firstWeight[k] + cols_.secondWeight[k] == 256 && cols_.second[k] == cols_.first[k] + 1;
      paired_[g] = p;
    }
  }

  // The rows [top, top + count) from the quad's first corner.
  Taps rows(int top, int count) const {
    return axisTaps(count, top, src_.h / fy_, src_.h, -src_.y, s_->h - 1 - src_.y, smooth_);
  }

  // Row j of `rows` across the columns, to out; `onto`: blended onto out's
  // pixels (as blendPixel blends) instead.
  void row(const Taps& rows, int j, Uint32* out, bool onto = false) const {
    const int w = static_cast<int>(cols_.first.size());
    const Uint32 wy0 = rows.firstWeight[j], wy1 = rows.secondWeight[j];
    if (wy0 + wy1 == 0) {
      if (!onto) std::fill(out, out + w, 0u);
      return;
    }
    auto put = [&](int i, Uint32 p) {
      if (!onto) {
        out[i] = p;
      } else {
        out[i] = blendPixel(p, out[i]);
      }
    };
    const Uint32* r0 = regionRow(rows.first[j]);
    const Uint32* r1 = regionRow(rows.second[j]);
    int i = 0;
#if defined(__SSE2__)
    // four pixels at once where their taps are whole and opaque
    if (smooth_ && !tint_.colored && wy0 + wy1 == 256) {
      const __m128i wy = _mm_set1_epi32(static_cast<int>(wy1));
      const auto lane = [](Uint32 x) { return static_cast<int>(x); };
      for (; i + 4 <= w; i += 4) {
#if defined(VK_SAMPLE_AVX2)
        if (g_wideSampling) {
          i = uprightRunAvx2(r0, r1, cols_.first.data(), cols_.secondWeight.data(), paired_.data(), wy1, i, w,
                             tint_.a, out, onto);
          if (i + 4 > w) break;
        }
#endif
        const int* c0 = cols_.first.data() + i;
        const int* c1 = cols_.second.data() + i;
        const Uint32* w0 = cols_.firstWeight.data() + i;
        const Uint32* w1 = cols_.secondWeight.data() + i;
        const bool whole = w0[0] + w1[0] == 256 && w0[1] + w1[1] == 256 && w0[2] + w1[2] == 256 &&
                           w0[3] + w1[3] == 256;
        // inside the region each tap's two texels lie side by side
        const bool sideBySide =
            c1[0] == c0[0] + 1 && c1[1] == c0[1] + 1 && c1[2] == c0[2] + 1 && c1[3] == c0[3] + 1;
        if (whole) {
          __m128i tl, tr, bl, br;
          if (sideBySide) {
            const Uint32* top[4] = {r0 + c0[0], r0 + c0[1], r0 + c0[2], r0 + c0[3]};
            const Uint32* low[4] = {r1 + c0[0], r1 + c0[1], r1 + c0[2], r1 + c0[3]};
            pairs(top, tl, tr);
            pairs(low, bl, br);
          } else {
            tl = _mm_set_epi32(lane(r0[c0[3]]), lane(r0[c0[2]]), lane(r0[c0[1]]), lane(r0[c0[0]]));
            tr = _mm_set_epi32(lane(r0[c1[3]]), lane(r0[c1[2]]), lane(r0[c1[1]]), lane(r0[c1[0]]));
            bl = _mm_set_epi32(lane(r1[c0[3]]), lane(r1[c0[2]]), lane(r1[c0[1]]), lane(r1[c0[0]]));
            br = _mm_set_epi32(lane(r1[c1[3]]), lane(r1[c1[2]]), lane(r1[c1[1]]), lane(r1[c1[0]]));
          }
          const __m128i wx = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w1));
          if (mixOpaque4(tl, tr, bl, br, wx, wy, tint_.a, out + i, onto)) continue;
#if defined(VK_SAMPLE_AVX2)
          if (g_wideSampling && !onto) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), mixAny4(tl, tr, bl, br, wx, wy, tint_.a));
            continue;
          }
#endif
        }
        for (int k = i; k < i + 4; ++k) {
          Uint32 t[4] = {r0[c0[k - i]], r0[c1[k - i]], r1[c0[k - i]], r1[c1[k - i]]};
          put(k, mix4(t, w0[k - i], w1[k - i], wy0, wy1, tint_));
        }
      }
    }
#endif
    for (; i < w; ++i) {
      const Uint32 wx0 = cols_.firstWeight[i], wx1 = cols_.secondWeight[i];
      const int c0 = cols_.first[i], c1 = cols_.second[i];
      Uint32 t[4] = {r0[c0], r0[c1], r1[c0], r1[c1]};
      put(i, mix4(t, wx0, wx1, wy0, wy1, tint_));
    }
  }

 private:
  const Uint32* regionRow(int y) const {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s_->pixels) + (src_.y + y) * s_->pitch) + src_.x;
  }

  const SDL_Surface* s_;
  SDL_Rect src_;
  double fy_;
  bool smooth_;
  Taps cols_;
  Tint tint_;
  std::vector<unsigned char> paired_;
};

void resampleUpright(const SDL_Surface* s, const SDL_Rect& src, double ex, double fy, int ox, int oy,
                     SDL_Surface* out, std::uint32_t color, Uint8 alpha, bool smooth) {
  const UprightSampler sampler(s, src, ex, fy, ox, out->w, color, alpha, smooth);
  const Taps rows = sampler.rows(oy, out->h);
  for (int j = 0; j < out->h; ++j)
    sampler.row(rows, j, reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + j * out->pitch));
}

// Whether the box [x0, x1] x [y0, y1] (screen pixels from the quad's first
// corner) meets the quad along the edges e and f, to a filter's reach: the
// box lies within the quad's bounds, so only the edges' normals can part
// them.
bool meetsQuad(double x0, double y0, double x1, double y1, double ex, double ey, double fx, double fy) {
  constexpr double reach = 2;
  x0 -= reach;
  y0 -= reach;
  x1 += reach;
  y1 += reach;
  auto apart = [&](double nx, double ny) {
    const double q[4] = {0, ex * nx + ey * ny, fx * nx + fy * ny, (ex + fx) * nx + (ey + fy) * ny};
    const double b[4] = {x0 * nx + y0 * ny, x1 * nx + y0 * ny, x0 * nx + y1 * ny, x1 * nx + y1 * ny};
    return *std::max_element(q, q + 4) < *std::min_element(b, b + 4) ||
           *std::max_element(b, b + 4) < *std::min_element(q, q + 4);
  };
  return !apart(-ey, ex) && !apart(-fy, fx);
}

// Whether each row of `s` (ARGB8888) is one colour.
bool plainRows(const SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    if (std::find_if(row + 1, row + s->w, [first = row[0]](Uint32 p) { return p != first; }) != row + s->w)
      return false;
  }
  return true;
}

// The pixels of one tile: the picture's pixels whose top-left corner is
// (ox, oy) from the quad's first corner.
SDL_Surface* makeTile(const SDL_Surface* s, const SDL_Rect& src, double ex, double ey, double fx, double fy, int ox,
                      int oy, int w, int h, std::uint32_t color, Uint8 alpha, bool smooth) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  if (ey == 0 && fx == 0) {
    resampleUpright(s, src, ex, fy, ox, oy, out, color, alpha, smooth);
  } else {
    resampleTurned(s, src, ex, ey, fx, fy, ox, oy, out, color, alpha, smooth);
  }
  return out;
}

}  // namespace

SDL_Rect PictureCache::Picture::tileRect(int column, int row) const {
  const int x = column * TILE, y = row * TILE;
  return SDL_Rect{x, y, std::min(TILE, width - x), std::min(TILE, height - y)};
}

void PictureCache::Picture::tilesIn(const SDL_Rect& area, int& c0, int& c1, int& r0, int& r1) const {
  const int x0 = std::max(0, area.x), y0 = std::max(0, area.y);
  const int x1 = std::min(width, area.x + area.w), y1 = std::min(height, area.y + area.h);
  if (x1 <= x0 || y1 <= y0) {
    c0 = c1 = r0 = r1 = 0;
    return;
  }
  c0 = x0 / TILE;
  c1 = (x1 - 1) / TILE + 1;
  r0 = y0 / TILE;
  r1 = (y1 - 1) / TILE + 1;
}

bool PictureCache::request(const Texture& texture, const SDL_Rect& src, const Point& edgeX, const Point& edgeY,
                           std::uint32_t color, Uint8 alpha, bool smooth, bool wholePixels, Request& out) const {
  const SDL_Surface* pixels = texture.softwarePixels();
  if (!pixels || src.x < 0 || src.y < 0 || src.x + src.w > pixels->w || src.y + src.h > pixels->h) return false;

  // ---- the key: edges to the quantum, alpha to its step (never rounded
  // away to nothing), large pictures without their alpha
  // (upright ones to an eighth of a pixel, away from nought, so that the
  // picture reaches as far as the quad does wherever its corners snap)
  const double step = wholePixels ? 0.125 : quantum_, q = 1 / step;
  auto keyed = [&](double v) {
    if (!wholePixels) return static_cast<int>(std::lround(v * q));
    return static_cast<int>(v >= 0 ? std::ceil(v * q - 1e-6) : std::floor(v * q + 1e-6));
  };
  const int qex = keyed(edgeX.x), qey = keyed(edgeX.y), qfx = keyed(edgeY.x), qfy = keyed(edgeY.y);
  const double ex = qex * step, ey = qey * step, fx = qfx * step, fy = qfy * step;
  if (std::abs(ex * fy - fx * ey) < 1e-9) return false;
  const double xs[4] = {0, ex, fx, ex + fx}, ys[4] = {0, ey, fy, ey + fy};
  const int ox = static_cast<int>(std::floor(*std::min_element(xs, xs + 4)));
  const int oy = static_cast<int>(std::floor(*std::min_element(ys, ys + 4)));
  const int w = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))) - ox;
  const int h = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))) - oy;
  if (w <= 0 || h <= 0) return false;
  // A large picture has one entry whatever its alpha: made with the alpha
  // it is first drawn at (a steady translucency blits fastest from its own
  // pixels), made again opaque once that alpha changes, and from then on
  // faded by the renderer (a fade would otherwise make it at every step).
  const bool large = static_cast<std::int64_t>(w) * h >= FADED_BY_RENDERER;
  const Uint8 stepped =
      alpha == 255 ? 255
                   : static_cast<Uint8>(std::clamp((alpha + kAlphaStep / 2) / kAlphaStep * kAlphaStep, kAlphaStep, 255));
  out = Request{Key{texture.pixelsId(), src.x, src.y, src.w, src.h, qex, qey, qfx, qfy, color & 0xFFFFFF,
                    large ? Uint8{0} : stepped, smooth, wholePixels},
                ex, ey, fx, fy, ox, oy, w, h, large, stepped};
  return true;
}

const PictureCache::Picture* PictureCache::find(const Texture& texture, const SDL_Rect& src, const Point& edgeX,
                                                const Point& edgeY, std::uint32_t color, Uint8 alpha, bool smooth,
                                                bool wholePixels) const {
  Request req;
  if (!request(texture, src, edgeX, edgeY, color, alpha, smooth, wholePixels, req)) return nullptr;
  const auto found = pictures_.find(req.key);
  if (found == pictures_.end() || found->second->alpha != req.stepped) return nullptr;
  return &found->second->picture;
}

void PictureCache::keep(const Texture& texture, const SDL_Rect& src, const Point& edgeX, const Point& edgeY,
                        std::uint32_t color, Uint8 alpha, bool smooth, bool wholePixels) {
  Request req;
  if (!request(texture, src, edgeX, edgeY, color, alpha, smooth, wholePixels, req)) return;
  const auto found = pictures_.find(req.key);
  if (found == pictures_.end()) return;
  Entry& entry = *found->second;
  if (entry.trial && entry.picture.lastUsed != frame_) {
    trial_.erase(*entry.trial);
    entry.trial.reset();
  }
  entry.picture.lastUsed = frame_;
  order_.splice(order_.begin(), order_, found->second);
}

bool PictureCache::drawPassing(SDL_Surface* screen, const SDL_Rect& clip, int x, int y, const Texture& texture,
                               const SDL_Rect& src, const Point& edgeX, const Point& edgeY, std::uint32_t color,
                               Uint8 alpha, bool smooth, bool wholePixels, bool additive) {
  Request sh;
  // (a small one passed would be sampled again when it comes back, as an
  // armature's poses do)
  if (!request(texture, src, edgeX, edgeY, color, alpha, smooth, wholePixels, sh) || !sh.large) return false;
  const Key& key = sh.key;
  const bool upright = sh.ey == 0 && sh.fx == 0;
  if (upright) {
    // An upright one passes only while it zooms: a backdrop that scrolls or
    // stands still keeps its edges from frame to frame, and is made and kept
    // (were it passed in its first frame, it would be sampled twice).
    Key region = key;
    region.ex = region.ey = region.fx = region.fy = 0;
    region.alpha = 0;
    const auto [last, first] = lastEdges_.try_emplace(region, LastEdges{frame_, key});
    const bool zooming = !first && last->second.frame + 1 == frame_ && !(last->second.key == key);
    if (last->second.frame != frame_) last->second = LastEdges{frame_, key};
    if (!zooming) return false;
  }
  if (pictures_.count(key)) return false;
  // Asked for with these edges a little while ago (it stands still, or
  // sways between a few places): made and kept.
  const auto [seen, first] = seen_.try_emplace(key, frame_);
  seen->second = frame_;
  if (!first) return false;
  SDL_Rect to{x + sh.ox, y + sh.oy, sh.w, sh.h};
  const SDL_Rect bounds{0, 0, screen->w, screen->h};
  ++passed_;
  if (!SDL_IntersectRect(&to, &bounds, &to) || !SDL_IntersectRect(&to, &clip, &to)) return true;
  // the pixels its tiles would have, row by row, blended where they land as
  // its tiles would be
  const SDL_Surface* pixels = texture.softwarePixels();
  const int left = to.x - x - sh.ox, right = left + to.w, top = to.y - y - sh.oy;  // picture pixels
  auto screenRow = [&](int sy) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) + sy * screen->pitch) + to.x;
  };
  // added pixels are made a row at a time, then added
  if (additive) row_.resize(static_cast<std::size_t>(to.w));
  if (upright) {
    // a pixel's taps depend on its place in the picture only, not on the
    // tile it falls in
    const UprightSampler sampler(pixels, src, sh.ex, sh.fy, sh.ox + left, to.w, key.color, sh.stepped, smooth);
    const Taps rows = sampler.rows(sh.oy + top, to.h);
    for (int j = 0; j < to.h; ++j) {
      if (!additive) {
        sampler.row(rows, j, screenRow(to.y + j), true);
        continue;
      }
      sampler.row(rows, j, row_.data());
      addRow(screenRow(to.y + j), row_.data(), to.w);
    }
    return true;
  }
  // each tile's stretch of a row stepped from the tile's own left edge
  const TurnedSampler sampler(pixels, src, sh.ex, sh.ey, sh.fx, sh.fy, key.color, sh.stepped, smooth);
  for (int j = top; j < top + to.h; ++j) {
    Uint32* d = screenRow(y + sh.oy + j);
    Uint32* out = additive ? row_.data() : d;
    for (int c = left / TILE * TILE; c < right; c += TILE) {
      const int from = std::max(left, c), until = std::min(right, c + TILE);
      sampler.row(sh.ox + c, sh.oy + j, std::min(TILE, sh.w - c), from - c, until - c, out + (from - left),
                  !additive);
    }
    if (additive) addRow(d, out, to.w);
  }
  return true;
}

const PictureCache::Picture* PictureCache::get(const Texture& texture, const SDL_Rect& src, const Point& edgeX,
                                               const Point& edgeY, std::uint32_t color, Uint8 alpha, bool smooth,
                                               const SDL_Rect* visible, bool wholePixels, bool now) {
  Request req;
  if (!request(texture, src, edgeX, edgeY, color, alpha, smooth, wholePixels, req)) return nullptr;
  const SDL_Surface* pixels = texture.softwarePixels();
  const Key& key = req.key;
  const double ex = req.ex, ey = req.ey, fx = req.fx, fy = req.fy;
  const int ox = req.ox, oy = req.oy, w = req.w, h = req.h;
  const bool large = req.large;
  const Uint8 stepped = req.stepped;

  const auto found = pictures_.find(key);
  Entry* known = found == pictures_.end() ? nullptr : &*found->second;
  Picture fresh;
  if (!known) {
    fresh.width = w;
    fresh.height = h;
    fresh.offsetX = ox;
    fresh.offsetY = oy;
    fresh.columns = (w + TILE - 1) / TILE;
    fresh.rows = (h + TILE - 1) / TILE;
    fresh.tiles.resize(static_cast<std::size_t>(fresh.columns) * fresh.rows);
  } else {
    // drawn again in a later frame: kept as long as any other
    if (known->trial && known->picture.lastUsed != frame_) {
      trial_.erase(*known->trial);
      known->trial.reset();
    }
    // what follows may trim: not this one
    known->picture.lastUsed = frame_;
    order_.splice(order_.begin(), order_, found->second);
  }
  Picture& picture = known ? known->picture : fresh;
  const Uint8 inPixels = known ? known->alpha : stepped;
  const bool remake = inPixels != stepped && inPixels != 255;

  // ---- what this call needs made: the tiles it shows, not made before
  int c0 = 0, c1 = picture.columns, r0 = 0, r1 = picture.rows;
  if (visible) picture.tilesIn(SDL_Rect{visible->x - ox, visible->y - oy, visible->w, visible->h}, c0, c1, r0, r1);
  const bool turned = ey != 0 || fx != 0;
  std::int64_t area = 0;
  for (int r = r0; r < r1; ++r)
    for (int c = c0; c < c1; ++c) {
      Tile& tile = picture.tiles[r * picture.columns + c];
      if (tile.clear || (tile.texture && !remake)) continue;
      const SDL_Rect t = picture.tileRect(c, r);
      if (turned && !tile.texture && !meetsQuad(ox + t.x, oy + t.y, ox + t.x + t.w, oy + t.y + t.h, ex, ey, fx, fy)) {
        tile.clear = true;
        continue;
      }
      area += static_cast<std::int64_t>(t.w) * t.h;
    }
  if (area > 0) {
    // The first picture of a frame may be as large as the whole budget:
    // SDL's own triangles would be slower still for it.
    if (area > budget_ || (!outOfSight_ && madeThisFrame_ && area > allowance_ && !now) || !trim(area)) return nullptr;
    if (!outOfSight_) {
      madeThisFrame_ = true;
      allowance_ = std::max<std::int64_t>(0, allowance_ - area);
    }
  }
  if (!known) {
    order_.push_front(Entry{key, std::move(fresh), ex, ey, fx, fy, color & 0xFFFFFF, stepped, smooth});
    pictures_.emplace(key, order_.begin());
    known = &order_.front();
    // A large picture is often made for one frame only (one step of a zoom):
    // it goes soon unless drawn again, so that a run of them, pictures of
    // the same size, take each other's memory rather than the budget's.
    if (large) known->trial = trial_.insert(trial_.end(), order_.begin());
    ++made_;
  }
  Entry& entry = *known;
  Picture& p = entry.picture;
  p.lastUsed = frame_;
  if (remake) {
    for (int r = 0; r < p.rows; ++r)
      for (int c = 0; c < p.columns; ++c) {
        Tile& tile = p.tiles[r * p.columns + c];
        if (!tile.texture) continue;
        const SDL_Rect t = p.tileRect(c, r);
        pixels_ -= static_cast<std::int64_t>(t.w) * t.h;
        tile = Tile{};
      }
    entry.alpha = 255;
  }
  p.drawAlpha = entry.alpha == stepped ? 255 : alpha;

  // ---- the tiles
  for (int r = r0; r < r1; ++r) {
    for (int c = c0; c < c1; ++c) {
      Tile& tile = p.tiles[r * p.columns + c];
      if (tile.texture || tile.clear) continue;
      if (outOfSight_ && outOfSightLeft_ <= 0) return nullptr;  // the rest in a later hidden frame
      const SDL_Rect t = p.tileRect(c, r);
      SDL_Surface* out = makeTile(pixels, src, entry.ex, entry.ey, entry.fx, entry.fy, p.offsetX + t.x,
                                  p.offsetY + t.y, t.w, t.h, entry.color, entry.alpha, entry.smooth);
      if (!out) return nullptr;
      if (CoverageMap::worthCutting(t.w, t.h)) tile.bands = CoverageMap::measure(out, SDL_Rect{0, 0, t.w, t.h});
      tile.plainRows = plainRows(out);
      // its pixels stay readable (the renderer's own memory, not a copy):
      // they may be blended without SDL
      tile.texture = Texture::fromSurface(out, 1, true);
      SDL_FreeSurface(out);
      if (!tile.texture->sdlTexture()) {
        tile = Tile{};
        return nullptr;
      }
      pixels_ += static_cast<std::int64_t>(t.w) * t.h;
      ++tilesMade_;
      if (outOfSight_) outOfSightLeft_ -= static_cast<std::int64_t>(t.w) * t.h;
    }
  }
  return &p;
}

std::size_t PictureCache::KeyHash::operator()(const Key& k) const {
  // FNV-1a over the fields
  std::uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 0x100000001b3ull;
  };
  mix(k.pixelsId);
  for (int v : {k.x, k.y, k.w, k.h, k.ex, k.ey, k.fx, k.fy}) mix(static_cast<std::uint32_t>(v));
  mix(static_cast<std::uint64_t>(k.color) << 10 | static_cast<std::uint64_t>(k.alpha) << 2 | (k.wholePixels ? 2 : 0) |
      (k.smooth ? 1 : 0));
  return static_cast<std::size_t>(h ^ h >> 32);
}

void PictureCache::drop(Order::iterator it) {
  const Picture& p = it->picture;
  for (int r = 0; r < p.rows; ++r)
    for (int c = 0; c < p.columns; ++c)
      if (p.tile(c, r).texture) {
        const SDL_Rect t = p.tileRect(c, r);
        pixels_ -= static_cast<std::int64_t>(t.w) * t.h;
      }
  if (it->trial) trial_.erase(*it->trial);
  pictures_.erase(it->key);
  order_.erase(it);
}

bool PictureCache::trim(std::int64_t room) {
  // what this frame has drawn stays (dropping it would make it again next
  // frame), and it is all at the front of the order
  const std::int64_t before = pixels_;
  while (pixels_ + room > budget_ && !order_.empty() && order_.back().picture.lastUsed != frame_)
    drop(std::prev(order_.end()));
  // Many small pictures let go for a large one (a screen covered by a
  // dialog and its first zoomed picture): their memory is scattered among
  // blocks still held, where the new tiles do not fit, and would stay with
  // the process beside them.
  if (room >= kReleaseAfter && before - pixels_ >= kReleaseAfter && frame_ >= releasedAt_ + kReleaseFrames) {
    releasedAt_ = frame_;
    rt::releaseFreedMemory();
  }
  // past the budget now only with what this frame draws: kept up to the
  // ceiling, so that a frame drawing more than the budget pays for each
  // picture what it pays within it, not the renderer's own far dearer way
  return pixels_ + room <= kCeiling * budget_;
}

void PictureCache::endFrame() {
  // the frame drawn held more than the budget: what it left unused goes
  while (pixels_ > budget_ && !order_.empty() && order_.back().picture.lastUsed != frame_)
    drop(std::prev(order_.end()));
  ++frame_;
  for (auto it = seen_.begin(); it != seen_.end();) it = frame_ - it->second > kSeenFrames ? seen_.erase(it) : std::next(it);
  for (auto it = lastEdges_.begin(); it != lastEdges_.end();)
    it = frame_ - it->second.frame > 1 ? lastEdges_.erase(it) : std::next(it);
  while (!trial_.empty() && frame_ - trial_.front()->picture.lastUsed > kTrialFrames) drop(trial_.front());
  madeThisFrame_ = false;
  allowance_ = std::min(allowance_ + frameBudget_, kSavedFrames * frameBudget_);
  outOfSightLeft_ = outOfSightPixels();
  while (!order_.empty() && frame_ - order_.back().picture.lastUsed > kKeepFrames) drop(std::prev(order_.end()));
}

}  // namespace disp
