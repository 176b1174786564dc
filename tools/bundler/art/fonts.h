#pragma once
// Bitmap fonts: glyphs rasterised from a font file into a glyph sheet (a
// region of an atlas) and described in BMFont XML.
#include <cairo.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bundler {

struct FontSpec {
  std::string face;            // registered font name, also the .fnt file name
  std::string file;            // font file (or a face alias of draw.h)
  double size = 0;             // nominal size in 1x pixels (the .fnt's size)
  double glyphSize = 0;        // size the glyphs are drawn at (0: `size`)
  double stretch = 100;        // horizontal width of the glyphs, percent
  std::string style = "plain";  // "plain", "white", "gold", "silver"
  std::vector<std::uint32_t> chars;  // code points, sorted, unique
  std::string atlas;           // atlas that receives the glyph sheet
  std::string item;            // region name of the glyph sheet
};

// The size the glyphs of `spec` are drawn at.
inline double drawnSize(const FontSpec& spec) { return spec.glyphSize > 0 ? spec.glyphSize : spec.size; }

struct Glyph {
  std::uint32_t code = 0;
  unsigned long index = 0;  // glyph index in the face
  int x = 0, y = 0;         // cell in the sheet (1x)
  int width = 0, height = 0;
  int left = 0, top = 0;  // cell corner relative to the pen on the baseline
  int xadvance = 0;
};

struct FontSheet {
  FontSpec spec;
  std::vector<Glyph> glyphs;  // by code point
  struct Kerning {
    std::uint32_t first, second;
    int amount;
  };
  std::vector<Kerning> kernings;
  int width = 0, height = 0;  // sheet size (1x)
  int lineHeight = 0, base = 0;

  // Draws the glyphs in 1x units with the sheet's corner at the origin.
  void draw(cairo_t* cr) const;
  // BMFont XML; every number multiplied by `scale` (1 or 2).
  std::string fnt(int scale, const std::string& pageFile) const;
};

// Reads content/fonts/fonts.json: {"faces": {alias: file}, "fonts": [...]}.
bool parseFontSpecs(const nlohmann::json& doc, std::vector<FontSpec>& out, std::string& error);

// Sets the face aliases ("faces") of a fonts file, so that captions drawn
// outside the art step use the same faces. A missing file changes nothing.
bool loadFaceAliases(const std::string& fontsJsonPath, std::string& error);

// Code points of a UTF-8 string; invalid bytes are skipped.
std::vector<std::uint32_t> decodeUtf8(const std::string& s);

bool buildFontSheet(const FontSpec& spec, FontSheet& sheet, std::string& error);

}  // namespace bundler
