/*
 * Turns the first code point of a text into a colour bitmap from the font and paints it, scaled,
 * into a box. The face and each looked-up glyph are kept in function statics, so repeated drawings
 * of one picture reuse a single surface.
 */
#include "art/emoji.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace bundler {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// The code point at the start of `s`, or 0 when it is not UTF-8.
char32_t firstCodePoint(const std::string& s) {
  if (s.empty()) return 0;
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = b(0);
  // The lead byte's high bits give the length: 0xF0 >> 3 is 30, so four bytes. A continuation byte
  // such as 0x80 matches no case and is refused.
  size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || s.size() < len) return 0;
  // The mask strips the length bits, and each later byte adds six more: F0 9F 90 B1 becomes
  // 0x1F431.
  char32_t cp = len == 1 ? c : c & (0x7f >> len);
  for (size_t i = 1; i < len; ++i) {
    if ((b(i) & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (b(i) & 0x3f);
  }
  return cp;
}

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

// The font is opened once; its single bitmap strike is selected.
FT_Face emojiFace() {
  // A failed open is remembered as null as well and is not tried again.
  static FT_Face face = [] {
    FT_Library lib = nullptr;
    FT_Face f = nullptr;
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, kFontFile, 0, &f) != 0) return static_cast<FT_Face>(nullptr);
    if (f->num_fixed_sizes > 0) FT_Select_Size(f, 0);
    return f;
  }();
  return face;
}

// The glyph's colour bitmap as a cairo surface (FreeType's BGRA is
// premultiplied, like cairo's ARGB32); null when the font has none.
cairo_surface_t* glyphSurface(char32_t cp) {
  static std::map<char32_t, Surface> cache;
  if (auto it = cache.find(cp); it != cache.end()) return it->second.get();
  FT_Face face = emojiFace();
  Surface made;
  FT_UInt index = face ? FT_Get_Char_Index(face, cp) : 0;
  if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_COLOR) == 0 &&
      face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA && face->glyph->bitmap.width > 0) {
    // The bitmap belongs to the face's glyph slot, which the next FT_Load_Glyph overwrites, so its
    // pixels are copied out.
    const FT_Bitmap& bm = face->glyph->bitmap;
    made.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(bm.width), static_cast<int>(bm.rows)));
    cairo_surface_flush(made.get());
    unsigned char* dst = cairo_image_surface_get_data(made.get());
    int stride = cairo_image_surface_get_stride(made.get());
    // Rows are copied one at a time because cairo's stride may differ from the bitmap's pitch.
    for (unsigned row = 0; row < bm.rows; ++row)
      std::memcpy(dst + row * stride, bm.buffer + row * bm.pitch, bm.width * 4);
    cairo_surface_mark_dirty(made.get());
  }
  // A failed lookup is cached as null too. The cache keeps ownership, so callers must not destroy
  // the surface.
  return (cache[cp] = std::move(made)).get();
}

}  // namespace

bool drawEmoji(cairo_t* cr, const std::string& text, double x, double y, double w, double h, std::string& error) {
  char32_t cp = firstCodePoint(text);
  // Checked before the glyph lookup, so that a missing font gets its own message instead of being
  // blamed on the text.
  if (!emojiFace()) {
    error = std::string("the emoji font ") + kFontFile + " is missing (package fonts-noto-color-emoji)";
    return false;
  }
  cairo_surface_t* glyph = cp ? glyphSurface(cp) : nullptr;
  if (!glyph) {
    error = "the emoji font has no colour picture for '" + text + "'";
    return false;
  }
  double gw = cairo_image_surface_get_width(glyph), gh = cairo_image_surface_get_height(glyph);
  // The smaller ratio keeps the whole glyph inside: 100 x 50 in a 200 x 200 box gives s = 2, drawn
  // 200 x 100 with 50 clear above and below.
  double s = std::min(w / gw, h / gh);
  cairo_save(cr);
  cairo_translate(cr, x + (w - gw * s) / 2, y + (h - gh * s) / 2);
  cairo_scale(cr, s, s);
  cairo_set_source_surface(cr, glyph, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint(cr);
  cairo_restore(cr);
  return true;
}

}  // namespace bundler
