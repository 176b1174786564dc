/*
 * Fills a clipped rectangle of an ARGB8888 surface with one colour, overwriting, blending or
 * adding. fillRect turns away other modes, clips, and premultiplies the colour once into a Colour;
 * a row function then applies it to each row. The blending row function is chosen at static
 * initialisation by what the processor supports, while adding has a single version.
 * fillMatchesRenderer runs the same fills here and through SDL's software renderer and keeps
 * whether all pixels agreed.
 */
#include "platform/display/pixel_fill.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VK_FILL_AVX2 1
#endif

namespace disp {

namespace {

// Rounds down. With both factors at most 255 the product stays within 65025.
inline Uint32 mul255(Uint32 x, Uint32 y) { return x * y / 255; }

// The colour as the fill adds it: premultiplied by its alpha, the alpha in
// the top byte ("blend") or left out ("add": the screen's alpha stays).
struct Colour {
  // The colours are held scaled and a as given: r = 200 at a = 128 becomes 25600 / 255 = 100. No
  // scaled colour exceeds a, and blendRow's sums rely on that.
  Uint32 r, g, b, a;
  Colour(Uint8 r8, Uint8 g8, Uint8 b8, Uint8 a8)
      : r(mul255(r8, a8)), g(mul255(g8, a8)), b(mul255(b8, a8)), a(a8) {}
};

void blendRow(Uint32* d, int n, const Colour& c) {
  const Uint32 keep = 255 - c.a;
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i k = _mm_set1_epi16(static_cast<short>(keep));
  // x / 255 for x up to 255 * 255 is (x * 0x8081) >> 23
  const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
  // Lanes are listed from the highest down, so this order lines up with an ARGB8888 pixel's bytes
  // in memory on x86: b, g, r, a.
  const __m128i add = _mm_set_epi16(static_cast<short>(c.a), static_cast<short>(c.r), static_cast<short>(c.g),
                                    static_cast<short>(c.b), static_cast<short>(c.a), static_cast<short>(c.r),
                                    static_cast<short>(c.g), static_cast<short>(c.b));
  // The high half of the product is a shift by 16, and 7 more make the 23. A screen channel of 100
  // at a = 128 gives 100 * 127 = 12700, then 49, and with a premultiplied 100 added, 149. The
  // multiply has to be the unsigned one, as both of its factors can exceed 32767.
  auto half = [&](__m128i d16) {
    return _mm_add_epi16(_mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(d16, k), magic), 7), add);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i out = _mm_packus_epi16(half(_mm_unpacklo_epi8(dv, zero)), half(_mm_unpackhi_epi8(dv, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
  }
#endif
  for (; i < n; ++i) {
    const Uint32 p = d[i];
    // No clamp is needed before the shifts: the kept part is at most keep and the added part at
    // most c.a, together 255. A larger sum would spill into the next channel.
    d[i] = (mul255(keep, p >> 24) + c.a) << 24 | (mul255(keep, (p >> 16) & 0xFF) + c.r) << 16 |
           (mul255(keep, (p >> 8) & 0xFF) + c.g) << 8 | (mul255(keep, p & 0xFF) + c.b);
  }
}

#if defined(VK_FILL_AVX2)
// The same, eight pixels at a time, where the processor has AVX2 (the
// build's baseline has SSE2 only).
__attribute__((target("avx2"))) void blendRowAvx2(Uint32* d, int n, const Colour& c) {
  const Uint32 keep = 255 - c.a;
  int i = 0;
  const __m256i zero = _mm256_setzero_si256();
  const __m256i k = _mm256_set1_epi16(static_cast<short>(keep));
  const __m256i magic = _mm256_set1_epi16(static_cast<short>(0x8081));
  // One pixel's four 16-bit lanes built as a 64-bit number, b lowest and a highest, then repeated
  // for four pixels.
  const __m256i add = _mm256_set1_epi64x(static_cast<long long>(
      static_cast<std::uint64_t>(c.a) << 48 | static_cast<std::uint64_t>(c.r) << 32 | c.g << 16 | c.b));
  for (; i + 8 <= n; i += 8) {
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    // unpacking and packing stay within each half of the register
    const __m256i lo = _mm256_add_epi16(
        _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), k), magic), 7), add);
    const __m256i hi = _mm256_add_epi16(
        _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), k), magic), 7), add);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(lo, hi));
  }
  // the compiler puts no vzeroupper before a tail call: the SSE code after
  // it would run far slower
  _mm256_zeroupper();
  // At most seven pixels are left here; they need the same rounding as the wide loop, or the end
  // of a row would show.
  blendRow(d + i, n - i, c);
}
#endif

using BlendRowFn = void (*)(Uint32*, int, const Colour&);

BlendRowFn fastestBlendRow() {
#if defined(VK_FILL_AVX2)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return blendRowAvx2;
#endif
  return blendRow;
}

const BlendRowFn g_blendRow = fastestBlendRow();

void addRow(Uint32* d, int n, const Colour& c) {
  int i = 0;
#if defined(__SSE2__)
  // The top byte of each pixel is zero, so the saturating byte add leaves the screen's alpha alone
  // and stops the colours at 255, as std::min does below.
  const __m128i add = _mm_set1_epi32(static_cast<int>(c.r << 16 | c.g << 8 | c.b));
  for (; i + 4 <= n; i += 4) {
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(dv, add));
  }
#endif
  for (; i < n; ++i) {
    const Uint32 p = d[i];
    d[i] = (p & 0xFF000000) | std::min<Uint32>(((p >> 16) & 0xFF) + c.r, 255) << 16 |
           std::min<Uint32>(((p >> 8) & 0xFF) + c.g, 255) << 8 | std::min<Uint32>((p & 0xFF) + c.b, 255);
  }
}

}  // namespace

bool fillRect(SDL_Surface* screen, const SDL_Rect& clip, const SDL_Rect& rect, SDL_BlendMode mode, Uint8 r, Uint8 g,
              Uint8 b, Uint8 a) {
  if (mode != SDL_BLENDMODE_NONE && mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_ADD) return false;
  SDL_Rect to = rect;
  const SDL_Rect bounds{0, 0, screen->w, screen->h};
  // Nothing to draw still counts as done: false is kept for modes the caller has to fill some
  // other way.
  if (!SDL_IntersectRect(&to, &bounds, &to) || !SDL_IntersectRect(&to, &clip, &to)) return true;
  auto row = [&](int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) + y * screen->pitch) + to.x; };
  if (mode == SDL_BLENDMODE_NONE) {
    // Overwriting stores the colour as given, not premultiplied, along with its alpha.
    const Uint32 v = static_cast<Uint32>(a) << 24 | static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 | b;
    for (int y = to.y; y < to.y + to.h; ++y) std::fill_n(row(y), to.w, v);
    return true;
  }
  const Colour c(r, g, b, a);
  for (int y = to.y; y < to.y + to.h; ++y) {
    if (mode == SDL_BLENDMODE_BLEND) {
      g_blendRow(row(y), to.w, c);
    } else {
      addRow(row(y), to.w, c);
    }
  }
  return true;
}

bool fillMatchesRenderer() {
  static const bool matches = [] {
    // every alpha, each on a row of its own over pixels of many shades and
    // alphas, the rows' lengths no multiple of four, in each mode
    constexpr int W = 23, H = 256;
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = ours && sdls ? SDL_CreateSoftwareRenderer(sdls) : nullptr;
    bool same = renderer != nullptr;
    const SDL_Rect all{0, 0, W, H};
    for (SDL_BlendMode mode : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD}) {
      if (!same) break;
      // Both surfaces are repainted for each mode, so one mode's result is not the next one's
      // background.
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const Uint32 v = static_cast<Uint32>((x * 53 + y * 11) % 256) << 24 |
                           static_cast<Uint32>((x * 7 + y * 31) % 256) << 16 |
                           static_cast<Uint32>((x * 13 + 5 * y) % 256) << 8 | static_cast<Uint32>((255 - x + y) % 256);
          static_cast<Uint32*>(ours->pixels)[y * ours->pitch / 4 + x] = v;
          static_cast<Uint32*>(sdls->pixels)[y * sdls->pitch / 4 + x] = v;
        }
      for (int y = 0; y < H && same; ++y) {
        const Uint8 r = static_cast<Uint8>(y * 7), g = static_cast<Uint8>(255 - y), b = static_cast<Uint8>(y * 13 + 1);
        // Rows start at 0 to 2 and are 20 to 23 pixels wide, so wide loops and single-pixel tails
        // both get used: with AVX2, the 23 pixels of row 0 split into 16, 4 and 3. y also serves
        // as the alpha, so each value from 0 to 255 comes up once in a mode.
        const SDL_Rect row{y % 3, y, W - y % 3 - y % 2, 1};
        same = SDL_SetRenderDrawBlendMode(renderer, mode) == 0 && SDL_SetRenderDrawColor(renderer, r, g, b, y) == 0 &&
               SDL_RenderFillRect(renderer, &row) == 0 && fillRect(ours, all, row, mode, r, g, b, y);
      }
      // Queued fills must reach sdls before it is compared, and before the next mode repaints it
      // directly.
      same = same && SDL_RenderFlush(renderer) == 0;
      // Whole rows are compared, including the pixels beside each rectangle, so a write outside it
      // shows up too.
      for (int y = 0; same && y < H; ++y)
        same = std::equal(static_cast<Uint32*>(ours->pixels) + y * ours->pitch / 4,
                          static_cast<Uint32*>(ours->pixels) + y * ours->pitch / 4 + W,
                          static_cast<Uint32*>(sdls->pixels) + y * sdls->pitch / 4);
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
    return same;
  }();
  return matches;
}

}  // namespace disp
