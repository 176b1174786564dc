#pragma once
// Placeholder art: a small vocabulary of shapes drawn with Cairo from the
// JSON recipes under content/art/.
#include <cairo.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bundler {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
  Rgba lighter(double f) const;  // towards white by f (0..1)
  Rgba darker(double f) const;   // towards black by f (0..1)
  Rgba alpha(double a2) const { return Rgba{r, g, b, a2}; }
};

// Named colours of one empire (or of the interface): "primary", "secondary",
// "accent", "dark", "light", "stone", "sky", "ground".
class Palette {
 public:
  explicit Palette(const std::string& name = "ui");
  bool known() const { return known_; }
  // A palette name, a common colour name or "#rrggbb[aa]"; false when unknown.
  bool resolve(const std::string& text, Rgba& out) const;

 private:
  std::vector<std::pair<std::string, Rgba>> colours_;
  bool known_ = false;
};

// Type faces by alias ("display", "body", "heavy") or by file path. Faces are
// loaded once through FreeType, unhinted so that 2x drawings are exact
// doubles of 1x ones.
cairo_font_face_t* fontFace(const std::string& aliasOrPath);
void setFontFaceFile(const std::string& alias, const std::string& path);

// Draws the layers of one region in a w x h box of user space. Returns false
// and sets `error` for an unknown op, colour or a malformed layer.
bool drawLayers(cairo_t* cr, const nlohmann::json& layers, double w, double h, const Palette& palette,
                std::string& error);

// A cairo surface's PNG bytes (cairo writes no time chunk, so the bytes
// depend only on the pixels).
std::vector<std::uint8_t> pngBytes(cairo_surface_t* surface);

void setSource(cairo_t* cr, const Rgba& c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

}  // namespace bundler
