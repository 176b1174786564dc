/*
 * Turns font descriptions from JSON into packed glyph sheets, paints those sheets with cairo and
 * describes them in BMFont XML. Parsing yields FontSpec values; buildFontSheet measures the glyphs
 * of one spec, packs their cells and stores the result in a FontSheet, which draw and fnt then
 * only read. Measuring and painting must use the same font matrix, hinting options and style,
 * because the cells computed in one step are the clip rectangles of the other. Face aliases are
 * set while parsing, so that must come before a sheet that uses an alias is built.
 */
#include "art/fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "art/draw.h"
#include "art/packer.h"
#include "step.h"

namespace bundler {
namespace {

const char* kAccented = "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜÝßàáâãäåæçèéêëìíîïñòóôõöøùúûüýÿŒœŸ¡¿«»€°·’“”…";

// Expands a named character set to code points. An unknown name clears `ok` and yields an empty
// list. The "digits" list is not in code point order; parseFontSpecsJson sorts it later.
std::vector<std::uint32_t> charSet(const std::string& name, bool& ok) {
  std::vector<std::uint32_t> out;
  ok = true;
  if (name == "digits") {
    for (char c : std::string(" 0123456789+-x:/.,%")) out.push_back(static_cast<unsigned char>(c));
  } else if (name == "ascii" || name == "latin") {
    // Printable ASCII only: 127 is the DEL control character and stays out.
    for (std::uint32_t c = 32; c < 127; ++c) out.push_back(c);
    if (name == "latin") {
      auto extra = decodeUtf8(kAccented);
      out.insert(out.end(), extra.begin(), extra.end());
    }
  } else {
    ok = false;
  }
  return out;
}

struct Style {
  double outline = 0, shadow = 0;
  Rgba top, middle, bottom, line;
};

Style styleOf(const std::string& name, double size) {
  Style s;
  // Splits 0xRRGGBB into channels from 0 to 1; 0xffc928 becomes 255/255, 201/255 and 40/255.
  auto c = [](unsigned v) {
    return Rgba{((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0, 1.0};
  };
  if (name == "plain") {
    s.top = s.middle = s.bottom = c(0xffffff);
    return s;
  }
  s.outline = std::max(1.0, size * 0.06);
  s.shadow = std::max(1.0, size * 0.05);
  if (name == "gold") {
    s.top = c(0xfff6a8), s.middle = c(0xffc928), s.bottom = c(0xe8790c), s.line = c(0x5a2a00);
  } else if (name == "silver") {
    s.top = c(0xffffff), s.middle = c(0xd5dee3), s.bottom = c(0x8397a3), s.line = c(0x263238);
  } else {
    s.top = c(0xffffff), s.middle = c(0xffffff), s.bottom = c(0xe8eef5), s.line = c(0x1d3557);
  }
  return s;
}

// The caller owns the returned font and must destroy it, even when its status is an error. Only
// the horizontal scale takes the stretch: size 40 at 50 percent gives a 20 by 40 matrix. Hinting
// is off so that the metrics are not snapped to whole pixels before the callers round them.
cairo_scaled_font_t* scaledFont(const FontSpec& spec) {
  cairo_matrix_t fm, ctm;
  cairo_matrix_init_scale(&fm, drawnSize(spec) * spec.stretch / 100, drawnSize(spec));
  cairo_matrix_init_identity(&ctm);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  cairo_scaled_font_t* sf = cairo_scaled_font_create(fontFace(spec.file), &fm, &ctm, fo);
  cairo_font_options_destroy(fo);
  return sf;
}

}  // namespace

std::vector<std::uint32_t> decodeUtf8(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot start a
    // character.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the string is dropped here, before s[i + k] could read past
    // it. For n == 0 the limit is raised by one, so the last ASCII byte passes.
    if (n < 0 || i + n >= s.size() + (n == 0 ? 1 : 0)) {
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte. For C3 A9, n is 1, the mask 0x1f leaves 3,
    // and (3 << 6) | 0x29 gives 0xE9.
    std::uint32_t cp = n == 0 ? c : (c & (0x3f >> n));
    bool ok = true;
    for (int k = 1; k <= n; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xc0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3f);
    }
    if (ok) out.push_back(cp);
    // After a bad continuation byte only the lead byte is skipped, so a valid character that
    // starts inside the broken sequence is still found.
    i += ok ? n + 1 : 1;
  }
  return out;
}

bool loadFaceAliases(const std::string& fontsJsonPath, std::string& error) {
  std::ifstream in(fontsJsonPath);
  if (!in) return true;
  // Parses without exceptions and allows comments; a syntax error shows up as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object()) {
    error = fontsJsonPath + ": not valid JSON";
    return false;
  }
  // Entries that are not strings are passed over silently here, whereas parseFontSpecs reports
  // them as errors.
  if (doc.contains("faces") && doc["faces"].is_object())
    for (const auto& [alias, path] : doc["faces"].items())
      if (path.is_string()) setFontFaceFile(alias, path.get<std::string>());
  return true;
}

static bool parseFontSpecsJson(const nlohmann::json& doc, std::vector<FontSpec>& out, std::string& error);

// Catches the exceptions that the JSON library throws on a wrong type, such as a string for
// "size", and turns them into an error text. On failure `out` may already hold the fonts read
// before the bad one.
bool parseFontSpecs(const nlohmann::json& doc, std::vector<FontSpec>& out, std::string& error) {
  try {
    return parseFontSpecsJson(doc, out, error);
  } catch (const nlohmann::json::exception& e) {
    error = std::string("fonts: ") + e.what();
    return false;
  }
}

static bool parseFontSpecsJson(const nlohmann::json& doc, std::vector<FontSpec>& out, std::string& error) {
  if (!doc.is_object() || !doc.contains("fonts") || !doc["fonts"].is_array()) {
    error = "expected {\"faces\": {...}, \"fonts\": [...]}";
    return false;
  }
  if (doc.contains("faces")) {
    for (const auto& [alias, path] : doc["faces"].items()) {
      if (!path.is_string()) {
        error = "face '" + alias + "' must name a file";
        return false;
      }
      // Takes effect at once, so aliases set before a later error stay set.
      setFontFaceFile(alias, path.get<std::string>());
    }
  }
  std::set<std::string> faces;
  for (const auto& f : doc["fonts"]) {
    FontSpec s;
    s.face = f.value("face", "");
    s.file = f.value("file", "");
    s.size = f.value("size", 0.0);
    s.glyphSize = f.value("glyphSize", 0.0);
    s.stretch = f.value("stretch", 100.0);
    s.style = f.value("style", "plain");
    s.atlas = f.value("atlas", "");
    s.item = f.value("item", s.face);
    if (s.face.empty() || s.file.empty() || s.size <= 0 || s.atlas.empty()) {
      error = "font '" + s.face + "' needs face, file, size > 0 and atlas";
      return false;
    }
    // A glyphSize of 0 passes and means that the glyphs are drawn at `size`; see drawnSize.
    if (s.glyphSize < 0 || s.glyphSize > s.size || !(s.stretch >= 50 && s.stretch <= 200)) {
      error = "font '" + s.face + "': glyphSize must lie in (0, size] and stretch in [50, 200]";
      return false;
    }
    if (!faces.insert(s.face).second) {
      error = "font '" + s.face + "' is listed twice";
      return false;
    }
    if (s.style != "plain" && s.style != "white" && s.style != "gold" && s.style != "silver") {
      error = "font '" + s.face + "': unknown style '" + s.style + "'";
      return false;
    }
    bool ok = false;
    s.chars = charSet(f.value("chars", "latin"), ok);
    if (!ok) {
      error = "font '" + s.face + "': unknown character set";
      return false;
    }
    auto extra = decodeUtf8(f.value("extra", ""));
    s.chars.insert(s.chars.end(), extra.begin(), extra.end());
    // Sorting must come first because unique removes only adjacent duplicates. A "digits" font
    // with "1" as an extra thus keeps a single 1.
    std::sort(s.chars.begin(), s.chars.end());
    s.chars.erase(std::unique(s.chars.begin(), s.chars.end()), s.chars.end());
    out.push_back(std::move(s));
  }
  return true;
}

// Works in 1x pixels: measure each glyph, collect kerning, then pack the cells. `sheet` is reset
// first and may be left partly filled when the result is false. Characters the face lacks are
// dropped, and only a sheet with no glyph at all is an error.
bool buildFontSheet(const FontSpec& spec, FontSheet& sheet, std::string& error) {
  sheet = FontSheet{};
  sheet.spec = spec;
  cairo_scaled_font_t* sf = scaledFont(spec);
  if (cairo_scaled_font_status(sf) != CAIRO_STATUS_SUCCESS) {
    cairo_scaled_font_destroy(sf);
    error = "font '" + spec.face + "': cannot use " + spec.file;
    return false;
  }
  Style st = styleOf(spec.style, drawnSize(spec));
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(sf, &fe);
  sheet.base = static_cast<int>(std::lround(fe.ascent));
  sheet.lineHeight = static_cast<int>(std::lround(fe.height));
  // The FreeType face is borrowed from the scaled font: it is valid only until the unlock below,
  // so everything that needs it happens before that.
  FT_Face face = cairo_ft_scaled_font_lock_face(sf);
  if (!face) {
    cairo_scaled_font_destroy(sf);
    error = "font '" + spec.face + "': " + spec.file + " is not a FreeType face";
    return false;
  }
  // The outline reaches st.outline beyond the shape; the extra pixel leaves room for smoothed
  // edges.
  double pad = st.outline + 1;
  for (std::uint32_t code : spec.chars) {
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) continue;  // the face has no such letter
    cairo_glyph_t g{index, 0, 0};
    cairo_text_extents_t te;
    cairo_scaled_font_glyph_extents(sf, &g, 1, &te);
    Glyph gl;
    gl.code = code;
    gl.index = index;
    gl.xadvance = static_cast<int>(std::lround(te.x_advance));
    // A glyph without ink, such as the space, still needs its advance, so it gets a token 1 by 1
    // cell that draw skips.
    if (te.width <= 0 || te.height <= 0) {
      gl.width = gl.height = 1;
      gl.left = 0;
      gl.top = -1;
    } else {
      // Edges are rounded outwards so that no ink is cut. With bearing 1.3, width 10, pad 2 and
      // shadow 1, left is floor(-0.7) = -1, the right edge is ceil(14.3) = 15 and the cell is 16
      // wide. The shadow falls right and down, so it widens only those sides.
      gl.left = static_cast<int>(std::floor(te.x_bearing - pad));
      gl.top = static_cast<int>(std::floor(te.y_bearing - pad));
      gl.width = static_cast<int>(std::ceil(te.x_bearing + te.width + pad + st.shadow)) - gl.left;
      gl.height = static_cast<int>(std::ceil(te.y_bearing + te.height + pad + st.shadow)) - gl.top;
    }
    sheet.glyphs.push_back(gl);
  }
  if (FT_HAS_KERNING(face)) {
    for (const auto& a : sheet.glyphs)
      for (const auto& b : sheet.glyphs) {
        FT_Vector k;
        if (FT_Get_Kerning(face, a.index, b.index, FT_KERNING_UNSCALED, &k) != 0 || k.x == 0) continue;
        // Unscaled kerning is in font units, so it is converted by hand: -100 units at size 40,
        // stretch 100 and 1000 units per em give -4 pixels. Pairs that round to 0 are left out.
        int amount = static_cast<int>(
            std::lround(k.x * drawnSize(spec) * spec.stretch / 100 / face->units_per_EM));
        if (amount != 0) sheet.kernings.push_back({a.code, b.code, amount});
      }
  }
  cairo_ft_scaled_font_unlock_face(sf);
  cairo_scaled_font_destroy(sf);
  std::sort(sheet.glyphs.begin(), sheet.glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.code < b.code; });
  sheet.glyphs.erase(std::unique(sheet.glyphs.begin(), sheet.glyphs.end(),
                                 [](const Glyph& a, const Glyph& b) { return a.code == b.code; }),
                     sheet.glyphs.end());
  if (sheet.glyphs.empty()) {
    error = "font '" + spec.face + "': no glyph of its character set in " + spec.file;
    return false;
  }
  std::vector<PackItem> items;
  char key[16];
  for (const auto& g : sheet.glyphs) {
    // Eight hex digits make the name order equal to the code point order, which settles ties
    // between cells of equal size in the packer.
    std::snprintf(key, sizeof key, "%08x", g.code);
    items.push_back({key, g.width, g.height});
  }
  PackResult r = packCompact(items, 1);
  if (!r.ok) {
    error = "font '" + spec.face + "': cannot lay out the glyph sheet";
    return false;
  }
  // The packer returns its rectangles in input order, so index i means the same glyph in both
  // lists.
  for (size_t i = 0; i < sheet.glyphs.size(); ++i) {
    sheet.glyphs[i].x = r.rects[i].x;
    sheet.glyphs[i].y = r.rects[i].y;
  }
  sheet.width = r.width;
  sheet.height = r.height;
  return true;
}

// Paints each glyph in the order shadow, outline, fill, so that each layer covers the one below.
// The font matrix and hinting repeat those of scaledFont and must change together with them.
void FontSheet::draw(cairo_t* cr) const {
  Style st = styleOf(spec.style, drawnSize(spec));
  cairo_save(cr);
  cairo_set_font_face(cr, fontFace(spec.file));
  cairo_matrix_t fm;
  cairo_matrix_init_scale(&fm, drawnSize(spec) * spec.stretch / 100, drawnSize(spec));
  cairo_set_font_matrix(cr, &fm);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, fo);
  cairo_font_options_destroy(fo);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const auto& g : glyphs) {
    if (g.width <= 1 && g.height <= 1) continue;
    // Puts the pen where the measured cell expects it: a cell at x = 11 with left = -1 has its pen
    // at 12.
    double ox = g.x - g.left, oy = g.y - g.top;
    cairo_glyph_t gl{g.index, ox, oy};
    cairo_save(cr);
    // The clip keeps strokes and shadows out of neighbouring cells.
    cairo_rectangle(cr, g.x, g.y, g.width, g.height);
    cairo_clip(cr);
    if (st.shadow > 0) {
      cairo_glyph_t sh{g.index, ox + st.shadow, oy + st.shadow};
      cairo_new_path(cr);
      cairo_glyph_path(cr, &sh, 1);
      setSource(cr, st.line.alpha(0.55));
      // A stroke is centred on the path, so twice the outline width is needed to show the full
      // width outside.
      cairo_set_line_width(cr, 2 * st.outline);
      cairo_stroke_preserve(cr);
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_glyph_path(cr, &gl, 1);
    if (st.outline > 0) {
      setSource(cr, st.line);
      cairo_set_line_width(cr, 2 * st.outline);
      cairo_stroke_preserve(cr);
    }
    // The gradient is tied to the baseline and the drawn size, not to the single glyph, so colours
    // line up across a word. Parts beyond its ends, such as descenders, take the nearest end
    // colour.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, oy - drawnSize(spec) * 0.75, 0, oy + drawnSize(spec) * 0.05);
    cairo_pattern_add_color_stop_rgba(p, 0, st.top.r, st.top.g, st.top.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.5, st.middle.r, st.middle.g, st.middle.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, st.bottom.r, st.bottom.g, st.bottom.b, 1);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

// Scales the rounded 1x numbers instead of measuring again, so the 2x metrics are exactly double.
// The size written is the nominal one, even when the glyphs are drawn smaller.
std::string FontSheet::fnt(int scale, const std::string& pageFile) const {
  std::ostringstream o;
  const int s = scale;
  o << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<font>\n";
  o << "  <info face=\"" << xmlEscape(spec.face) << "\" size=\"" << std::lround(spec.size * s)
    << "\" bold=\"0\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"" << std::lround(spec.stretch)
    << "\" smooth=\"1\" aa=\"1\" "
       "padding=\"0,0,0,0\" spacing=\"1,1\"/>\n";
  o << "  <common lineHeight=\"" << lineHeight * s << "\" base=\"" << base * s << "\" scaleW=\"" << width * s
    << "\" scaleH=\"" << height * s << "\" pages=\"1\" packed=\"0\"/>\n";
  o << "  <pages>\n    <page id=\"0\" file=\"" << xmlEscape(pageFile) << "\"/>\n  </pages>\n";
  o << "  <chars count=\"" << glyphs.size() << "\">\n";
  for (const auto& g : glyphs) {
    // BMFont counts yoffset from the top of the line, while `top` counts from the baseline: base
    // 30 and top -25 give 5, or 10 at scale 2.
    o << "    <char id=\"" << g.code << "\" x=\"" << g.x * s << "\" y=\"" << g.y * s << "\" width=\"" << g.width * s
      << "\" height=\"" << g.height * s << "\" xoffset=\"" << g.left * s << "\" yoffset=\"" << (base + g.top) * s
      << "\" xadvance=\"" << g.xadvance * s << "\" page=\"0\" chnl=\"15\"/>\n";
  }
  o << "  </chars>\n";
  if (!kernings.empty()) {
    o << "  <kernings count=\"" << kernings.size() << "\">\n";
    for (const auto& k : kernings)
      o << "    <kerning first=\"" << k.first << "\" second=\"" << k.second << "\" amount=\"" << k.amount * s
        << "\"/>\n";
    o << "  </kernings>\n";
  }
  o << "</font>\n";
  return o.str();
}

}  // namespace bundler
