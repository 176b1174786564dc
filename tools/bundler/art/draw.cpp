/*
 * Draws the layers of a JSON recipe onto a cairo context, one after another, so a later layer
 * covers an earlier one. drawLayers wraps a layer in a Pen (context, box, palette, JSON, error
 * slot) and hands it to the op function that the layer's "op" names; a group calls drawLayers
 * again for its inner list. An op resolves its colours through the Palette, builds a path in its
 * box and fills or strokes it. A failing op leaves a message in the shared error string and
 * returns false, which ends the list. Font faces and their aliases sit in static maps that last
 * for the whole process.
 */
#include "art/draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "art/emoji.h"
#include "art/pictures.h"

namespace bundler {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Splits 0xRRGGBB into channels of 0..1 with full alpha: 0xff8000 becomes 1.0, 0.502, 0.0. Bits
// above the lowest 24 are ignored.
Rgba hex(unsigned v) {
  return Rgba{((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0, 1.0};
}

// Names that resolve under any palette, even an unknown one. "transparent" has alpha 0, which ops
// test to leave out a border or an outline.
const std::vector<std::pair<std::string, Rgba>>& commonColours() {
  static const std::vector<std::pair<std::string, Rgba>> c = {
      {"white", hex(0xffffff)},  {"black", hex(0x111111)},  {"red", hex(0xe53935)},
      {"blue", hex(0x1e88e5)},   {"green", hex(0x43a047)},  {"orange", hex(0xfb8c00)},
      {"yellow", hex(0xfdd835)}, {"gold", hex(0xffc107)},   {"silver", hex(0xb0bec5)},
      {"grey", hex(0x9e9e9e)},   {"brown", hex(0x795548)},  {"purple", hex(0x8e24aa)},
      {"pink", hex(0xf06292)},   {"navy", hex(0x1d3557)},   {"cream", hex(0xfff3d6)},
      {"transparent", Rgba{0, 0, 0, 0}}};
  return c;
}

// Colours by role. Ops use these role names as their defaults, so a recipe is recoloured by
// changing its palette alone. A new role needs a field here, a value in each row of kPalettes and
// an entry in the Palette constructor.
struct PaletteDef {
  const char* name;
  unsigned primary, secondary, accent, dark, light, stone, sky, ground;
};

// Rows are filled by position, so the values must keep the field order of PaletteDef: primary,
// secondary, accent, dark, light, stone, sky, ground.
const PaletteDef kPalettes[] = {
    {"ui", 0x2f8fe0, 0xf59a23, 0xffcc33, 0x1d3557, 0xf1faee, 0x8d99ae, 0x8ecae6, 0x6a994e},
    {"china", 0xc8102e, 0xffd200, 0x2e7d32, 0x5b0e14, 0xfff1d0, 0x8d6e63, 0xf7c59f, 0x7a9e48},
    {"egypt", 0xe0b25c, 0x1f5fa8, 0xffd54f, 0x5d4037, 0xfff3d6, 0xc9a66b, 0x9ad0ec, 0xe3c27a},
    {"india", 0xff9933, 0x138d75, 0xd81b60, 0x4a148c, 0xfff8e1, 0xd7a86e, 0xffd59e, 0x8bab4a},
    {"maya", 0x2e8b57, 0x8d6e63, 0xffb300, 0x1b3a2b, 0xe8f5e9, 0x9e9d89, 0xa5d6a7, 0x4e7d3a},
    {"rome", 0xb71c1c, 0x6a1b9a, 0xffca28, 0x3e2723, 0xfafafa, 0xbdbdbd, 0xbbdefb, 0x9ccc65},
};

// Returned by mutable reference because setFontFaceFile writes into the same map that fontFace
// reads.
std::map<std::string, std::string>& faceFiles() {
  static std::map<std::string, std::string> m = {
      {"display", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"},
      {"body", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"},
      {"heavy", "/usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf"},
  };
  return m;
}

// Starts FreeType on the first call. A failure is kept as null and not tried again; fontFace then
// falls back to a default face.
FT_Library ftLibrary() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

// Cairo tells user data apart by the address of the key, so its content does not matter but it
// must stay a single static object.
const cairo_user_data_key_t kFtKey{};

// Has the signature of a cairo destroy callback, so fontFace can tie the life of a FreeType face
// to the cairo face that uses it.
void doneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// A missing key and a value of the wrong type both give the default, without an error: "width":
// "3" is a string, so it reads as dflt. str and boolean follow the same rule.
double num(const nlohmann::json& j, const char* key, double dflt) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : dflt;
}

std::string str(const nlohmann::json& j, const char* key, const std::string& dflt = "") {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : dflt;
}

bool boolean(const nlohmann::json& j, const char* key, bool dflt) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : dflt;
}

// Everything one op needs: the context, its box and the palette.
struct Pen {
  // The references below point at drawLayers' arguments and at its current list item, so a Pen
  // must not outlive the layer being drawn.
  cairo_t* cr;
  double x, y, w, h;
  const Palette& pal;
  const nlohmann::json& layer;
  // A reference, so ops that take a const Pen can still set the message.
  std::string& error;

  // Falls back to dflt, itself a colour name or "#" code, when the layer lacks the key. The error
  // text is written here, so an op only has to return false.
  bool colour(const char* key, const std::string& dflt, Rgba& out) const {
    std::string name = str(layer, key, dflt);
    if (pal.resolve(name, out)) return true;
    error = "unknown colour '" + name + "'";
    return false;
  }
  double cx() const { return x + w / 2; }
  double cy() const { return y + h / 2; }
  // The shorter side. Round shapes and line widths scale from it, so a long thin box does not blow
  // them up.
  double m() const { return std::min(w, h); }
};

// Uses up the current path. The fill keeps the path for the stroke, and the line goes on top, half
// of its width lying inside the shape. A width of 0 or less fills only.
void fillStroke(cairo_t* cr, const Rgba& fill, const Rgba& line, double width) {
  setSource(cr, fill);
  if (width > 0) {
    cairo_fill_preserve(cr);
    setSource(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
}

// Sets a source whose colour depends on y alone; y0 and y1 are in user space, so they must match
// the shape filled next. Cairo holds its own reference to the pattern once it is the source, so
// destroying it here only drops ours.
void verticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

// Text centred (or aligned) in a box, shrunk to fit its width.
void drawText(cairo_t* cr, const std::string& text, double x, double y, double w, double h, double size,
              const std::string& face, const Rgba& colour, const Rgba* outline, const std::string& align) {
  if (text.empty()) return;
  cairo_save(cr);
  cairo_set_font_face(cr, fontFace(face));
  cairo_font_options_t* fo = cairo_font_options_create();
  // With hinting off, glyph shapes and advances scale evenly, so text keeps the same layout at 1x
  // and at 2x.
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, fo);
  cairo_font_options_destroy(fo);
  // The part of the outline that shows outside the glyphs: 8% of the size, at least 1. It counts
  // towards the width on both sides.
  double ow = outline ? std::max(1.0, size * 0.08) : 0.0;
  cairo_set_font_size(cr, size);
  cairo_text_extents_t te;
  cairo_text_extents(cr, text.c_str(), &te);
  // With w 100, size 40 and a text 120 wide, ow is 3.2 and 126.4 does not fit. The size is
  // multiplied by 93.6 / 120 = 0.78 to 31.2, ow drops to about 2.5 and the total is about 98.6.
  // Only the width is checked, not the height. The test for a positive width keeps text without
  // ink, such as spaces, from dividing by zero.
  if (te.width + 2 * ow > w && te.width > 0) {
    size *= (w - 2 * ow) / te.width;
    ow = outline ? std::max(1.0, size * 0.08) : 0.0;
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text.c_str(), &te);
  }
  // Extents are measured from the text origin, so taking off the bearing places the visible ink
  // and not the origin.
  double tx = x + (w - te.width) / 2 - te.x_bearing;
  if (align == "left") tx = x + ow - te.x_bearing;
  if (align == "right") tx = x + w - ow - te.width - te.x_bearing;
  // y_bearing is negative for ink above the baseline. With h 40, ink 20 high and y_bearing -20, ty
  // is y + 30: the baseline sits at 30 and the ink fills 10 to 30.
  double ty = y + (h - te.height) / 2 - te.y_bearing;
  cairo_move_to(cr, tx, ty);
  cairo_text_path(cr, text.c_str());
  // The stroke goes first at double width; the fill then covers its inner half and leaves ow
  // showing around the glyphs. Round joins avoid spikes at sharp corners.
  if (outline) {
    setSource(cr, *outline);
    cairo_set_line_width(cr, 2 * ow);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  setSource(cr, colour);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Ten points 36 degrees apart, outer and inner in turn, starting straight up because y grows
// downwards. `inner` is a share of r: with r 10 and inner 0.45 the notches lie 4.5 from the
// centre. Only builds the path.
void starPath(cairo_t* cr, double cx, double cy, double r, double inner) {
  for (int i = 0; i < 10; ++i) {
    double a = -kPi / 2 + i * kPi / 5;
    double rr = (i % 2 == 0) ? r : r * inner;
    if (i == 0)
      cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    else
      cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

// The arrow is built pointing right around the origin and then turned. For "up" and "down" the
// length comes from h and the thickness from w, since the turn swaps the axes: a 20 x 60 box gives
// L = 60 and T = 20. Any other direction points right.
void arrowPath(cairo_t* cr, double x, double y, double w, double h, const std::string& dir) {
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  double angle = 0;
  if (dir == "left") angle = kPi;
  if (dir == "up") angle = -kPi / 2;
  if (dir == "down") angle = kPi / 2;
  cairo_rotate(cr, angle);
  double L = (dir == "up" || dir == "down") ? h : w;
  double T = (dir == "up" || dir == "down") ? w : h;
  double hx = L / 2, sh = T * 0.18, hh = T / 2, neck = L * 0.05;
  cairo_move_to(cr, -hx, -sh);
  cairo_line_to(cr, neck, -sh);
  cairo_line_to(cr, neck, -hh);
  cairo_line_to(cr, hx, 0);
  cairo_line_to(cr, neck, hh);
  cairo_line_to(cr, neck, sh);
  cairo_line_to(cr, -hx, sh);
  cairo_close_path(cr);
  // The path is not part of the state that cairo_restore puts back. Its points were transformed as
  // they were added, so the caller can fill the turned arrow afterwards.
  cairo_restore(cr);
}

// Stacks a dark base, a gradient face, a gloss and a label. The base sits `sh` lower than the face
// and shows as an edge underneath: with h 50, sh is 4 and bh 46, so the base covers 4 to 50 and
// the face stays above it.
bool opButton(const Pen& p) {
  Rgba c, label, dark;
  if (!p.colour("color", "primary", c) || !p.colour("labelColor", "white", label)) return false;
  dark = c.darker(0.45);
  double r = num(p.layer, "radius", p.h * 0.3);
  double sh = num(p.layer, "shadow", std::round(p.h * 0.08));
  cairo_t* cr = p.cr;
  double bh = p.h - sh;
  roundedRect(cr, p.x, p.y + sh, p.w, bh, r);
  setSource(cr, dark);
  cairo_fill(cr);
  // Inset by 1, so a border up to 2 wide keeps its outer half inside the box.
  roundedRect(cr, p.x + 1, p.y + 1, p.w - 2, bh - 2, r);
  verticalGradient(cr, p.y, p.y + bh, c.lighter(0.25), c.darker(0.15));
  cairo_fill_preserve(cr);
  setSource(cr, c.darker(0.35));
  cairo_set_line_width(cr, std::max(1.5, p.h * 0.03));
  cairo_stroke(cr);
  // A see-through white gloss over the upper part of the face, laid down before the label so that
  // it does not pale the text.
  roundedRect(cr, p.x + p.w * 0.08, p.y + bh * 0.08, p.w * 0.84, bh * 0.38, r * 0.6);
  setSource(cr, Rgba{1, 1, 1, 0.28});
  cairo_fill(cr);
  std::string text = str(p.layer, "label");
  if (!text.empty()) {
    Rgba outline = c.darker(0.55);
    // Centred in bh, not p.h, so the label sits in the middle of the raised face and not over the
    // shadow edge.
    drawText(cr, text, p.x + p.w * 0.08, p.y, p.w * 0.84, bh, num(p.layer, "size", bh * 0.45),
             str(p.layer, "face", "display"), label, &outline, "center");
  }
  return true;
}

bool opPanel(const Pen& p) {
  Rgba c, border;
  if (!p.colour("color", "light", c) || !p.colour("border", "dark", border)) return false;
  double r = num(p.layer, "radius", p.m() * 0.12);
  double lw = num(p.layer, "width", std::max(2.0, p.m() * 0.03));
  // Inset by half the line, because a stroke straddles its path: with lw 4 the path lies 2 inside
  // and the ink covers 0 to 4, flush with the box.
  roundedRect(p.cr, p.x + lw / 2, p.y + lw / 2, p.w - lw, p.h - lw, r);
  verticalGradient(p.cr, p.y, p.y + p.h, c.lighter(0.15), c.darker(0.08));
  cairo_fill_preserve(p.cr);
  setSource(p.cr, border);
  cairo_set_line_width(p.cr, lw);
  cairo_stroke(p.cr);
  // A thin light line inside the border. It lies 1.5 lw further in than the border's path, so its
  // radius is 1.5 lw smaller to keep the corners parallel; the floor of 0 covers small radii.
  roundedRect(p.cr, p.x + lw * 2, p.y + lw * 2, p.w - lw * 4, p.h - lw * 4, std::max(0.0, r - lw * 1.5));
  setSource(p.cr, Rgba{1, 1, 1, 0.35});
  cairo_set_line_width(p.cr, lw / 2);
  cairo_stroke(p.cr);
  return true;
}

// Draws both "rect" and "ellipse". The outline defaults to 2 when the border is visible and to 0
// when it is transparent; an explicit "width" insets the shape even under a transparent border.
bool opShape(const Pen& p, bool ellipse) {
  Rgba c, border;
  if (!p.colour("color", "primary", c) || !p.colour("border", "transparent", border)) return false;
  double lw = num(p.layer, "width", border.a > 0 ? 2.0 : 0.0);
  if (ellipse) {
    cairo_save(p.cr);
    cairo_translate(p.cr, p.cx(), p.cy());
    // The floor of 0.01 matters for tiny boxes: a scale of 0 cannot be inverted and would put the
    // whole context into an error state.
    cairo_scale(p.cr, std::max(0.01, p.w / 2 - lw / 2), std::max(0.01, p.h / 2 - lw / 2));
    cairo_arc(p.cr, 0, 0, 1, 0, 2 * kPi);
    // Undone before the stroke, so the outline has an even width and is not stretched along with
    // the circle.
    cairo_restore(p.cr);
  } else {
    roundedRect(p.cr, p.x + lw / 2, p.y + lw / 2, p.w - lw, p.h - lw, num(p.layer, "radius", 0));
  }
  fillStroke(p.cr, c, border, lw);
  return true;
}

// A polygon or polyline: "points" [[u, v], ...] in the box's 0..1 space;
// filled with "color" (unless "transparent") and stroked with "border" at
// "width"; "closed" false leaves the line open (round caps), for strokes
// such as a smiling mouth or a brow.
bool opPoly(const Pen& p) {
  // Both colours default to transparent, so a layer that names neither is accepted and leaves no
  // mark.
  Rgba c, border;
  if (!p.colour("color", "transparent", c) || !p.colour("border", "transparent", border)) return false;
  auto pts = p.layer.find("points");
  if (pts == p.layer.end() || !pts->is_array() || pts->size() < 2) {
    p.error = "\"points\" must list at least two [u, v] pairs";
    return false;
  }
  bool first = true;
  for (const auto& pt : *pts) {
    if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number() || !pt[1].is_number()) {
      p.error = "a point must be [u, v]";
      return false;
    }
    // Maps 0..1 to the box: with x 10 and w 40, u 0.25 lands on 20. Values are not clamped, so a
    // point may lie outside the box.
    double x = p.x + pt[0].get<double>() * p.w, y = p.y + pt[1].get<double>() * p.h;
    if (first) cairo_move_to(p.cr, x, y);
    else cairo_line_to(p.cr, x, y);
    first = false;
  }
  // This affects only the stroke. Cairo closes an open path by itself when filling, so an open
  // line with a visible "color" is still filled across its ends.
  if (boolean(p.layer, "closed", true)) cairo_close_path(p.cr);
  cairo_set_line_cap(p.cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(p.cr, CAIRO_LINE_JOIN_ROUND);
  fillStroke(p.cr, c, border, num(p.layer, "width", border.a > 0 ? 2.0 : 0.0));
  return true;
}

// The gradient spans the full height of the box. opSky starts with this op, so a sky layer takes
// "top", "bottom" and "radius" too.
bool opGradient(const Pen& p) {
  Rgba top, bottom;
  if (!p.colour("top", "sky", top) || !p.colour("bottom", "light", bottom)) return false;
  roundedRect(p.cr, p.x, p.y, p.w, p.h, num(p.layer, "radius", 0));
  verticalGradient(p.cr, p.y, p.y + p.h, top, bottom);
  cairo_fill(p.cr);
  return true;
}

bool opSky(const Pen& p) {
  if (!opGradient(p)) return false;
  Rgba sun;
  // Resolved even when the sun is hidden, so a bad name fails in either case.
  if (!p.colour("sun", "#fff6b0", sun)) return false;
  if (boolean(p.layer, "sunShown", true)) {
    double r = p.m() * 0.12;
    // The faint halo, 1.6 times as wide, goes first, with the solid disc over it.
    cairo_arc(p.cr, p.x + p.w * 0.8, p.y + p.h * 0.22, r * 1.6, 0, 2 * kPi);
    setSource(p.cr, sun.alpha(0.3));
    cairo_fill(p.cr);
    cairo_arc(p.cr, p.x + p.w * 0.8, p.y + p.h * 0.22, r, 0, 2 * kPi);
    setSource(p.cr, sun);
    cairo_fill(p.cr);
  }
  // A few soft clouds at fixed places, each one outline of puffs over a flat
  // foot (filled once, so the puffs do not show through one another), with
  // a bluish shade along the foot.
  const double clouds[][3] = {{0.18, 0.2, 1.0}, {0.45, 0.12, 0.7}, {0.62, 0.32, 0.85}};
  for (const auto& cl : clouds) {
    // The columns are the centre's share of the width, its share of the height, and a size factor.
    // In a 200 x 100 box the first cloud has its centre at 36, 20 and puffs of radius 7.
    double cx = p.x + p.w * cl[0], cy = p.y + p.h * cl[1], s = p.m() * 0.07 * cl[2];
    // Adds the whole cloud to one path. The four puffs lie at -1.65, -0.55, 0.55 and 1.65 times s,
    // the middle two raised by half a radius, and the foot is 3.3 s wide so that it ends under the
    // outer centres.
    auto outline = [&](double dy) {
      for (int i = 0; i < 4; ++i) {
        // Without a new sub-path, cairo would draw a line from the end of the previous puff to the
        // start of this one.
        cairo_new_sub_path(p.cr);
        cairo_arc(p.cr, cx + (i - 1.5) * s * 1.1, cy + dy - ((i == 1 || i == 2) ? s * 0.5 : 0), s, 0, 2 * kPi);
      }
      cairo_rectangle(p.cr, cx - 1.65 * s, cy + dy, 3.3 * s, s);
    };
    outline(0);
    setSource(p.cr, Rgba{0.82, 0.88, 0.96, 0.9});
    cairo_fill(p.cr);
    // The white copy sits slightly higher than the bluish one, which leaves a strip of shade along
    // the foot.
    outline(-s * 0.18);
    setSource(p.cr, Rgba{1, 1, 1, 0.95});
    cairo_fill(p.cr);
  }
  return true;
}

// Paints ridges from back to front, each a closed shape down to the bottom of the box, so a nearer
// ridge covers the lower part of those behind it. With "layers" at 0 or less nothing is drawn and
// the op still succeeds.
bool opHills(const Pen& p) {
  Rgba c;
  if (!p.colour("color", "ground", c)) return false;
  int layers = static_cast<int>(num(p.layer, "layers", 3));
  for (int l = 0; l < layers; ++l) {
    // Three layers put their base lines at 0.35, 0.57 and 0.78 of the height.
    double base = p.y + p.h * (0.35 + 0.65 * l / std::max(1, layers));
    double amp = p.h * 0.12;
    double phase = l * 1.7;
    cairo_move_to(p.cr, p.x, p.y + p.h);
    for (int i = 0; i <= 64; ++i) {
      double t = i / 64.0;
      // The factor runs from 0.2 to 1.0, so a ridge stays between 0.2 and 1 amp above its base.
      // Phase and wave count change with the layer, which keeps the crests from lining up.
      double yy = base - amp * (0.6 + 0.4 * std::sin(t * 2 * kPi * (1.5 + l * 0.5) + phase));
      cairo_line_to(p.cr, p.x + t * p.w, yy);
    }
    cairo_line_to(p.cr, p.x + p.w, p.y + p.h);
    cairo_close_path(p.cr);
    // Distance is shown by paleness: of three layers the back one is lightened by 0.23, the middle
    // one by 0.12 and the front one not at all, while the darkening grows 0, 0.12, 0.24.
    setSource(p.cr, c.lighter(0.35 * (layers - 1 - l) / std::max(1, layers)).darker(0.12 * l));
    cairo_fill(p.cr);
  }
  return true;
}

// A standing cartoon character in its box, facing right: "hero" (the runner
// in a red tunic and headband), "priest" (a robed priest with a staff),
// "mummy" (wrapped in bandages), "dragon" (a green winged dragon) or
// "statue" (a stone dragon on a plinth). Big heads and eyes so that a child
// tells them apart at a glance.
bool opFigure(const Pen& p) {
  // Figures use fixed colours and not the palette, so a character looks the same in any atlas;
  // "kind" is the only setting read here.
  std::string kind = str(p.layer, "kind", "hero");
  cairo_t* cr = p.cr;
  double x = p.x, y = p.y, w = p.w, h = p.h;
  const Rgba ink = hex(0x1d3557), white = hex(0xffffff);
  // An outlined ellipse. The scale is undone before fillStroke, so the outline keeps an even
  // width.
  auto blob = [&](double cx, double cy, double rx, double ry, const Rgba& c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    fillStroke(cr, c, ink, std::max(2.0, p.m() * 0.02));
  };
  auto box = [&](double bx, double by, double bw, double bh, double r, const Rgba& c) {
    roundedRect(cr, bx, by, bw, bh, r);
    fillStroke(cr, c, ink, std::max(2.0, p.m() * 0.02));
  };
  // Both pupils sit 0.3 r to the right of the centre of their white (-0.8 against -1.1, and 1.4
  // against 1.1), which makes the figure look right.
  auto eyes = [&](double cx, double cy, double r) {
    blob(cx - r * 1.1, cy, r, r * 1.2, white);
    blob(cx + r * 1.1, cy, r, r * 1.2, white);
    setSource(cr, ink);
    cairo_arc(cr, cx - r * 0.8, cy, r * 0.5, 0, 2 * kPi);
    cairo_arc(cr, cx + r * 1.4, cy, r * 0.5, 0, 2 * kPi);
    cairo_fill(cr);
  };
  auto smile = [&](double cx, double cy, double r) {
    setSource(cr, ink);
    cairo_set_line_width(cr, std::max(2.0, r * 0.25));
    // Angles grow clockwise on screen because y points down, so 0.15 to 0.85 of pi passes through
    // the bottom and curves the mouth upwards.
    cairo_arc(cr, cx, cy, r, 0.15 * kPi, 0.85 * kPi);
    cairo_stroke(cr);
  };
  if (kind == "hero" || kind == "priest" || kind == "mummy") {
    // The three people share one body plan and differ only in colours and extras. Parts are
    // painted back to front, so a later one hides the joints of an earlier one.
    const bool mummy = kind == "mummy", priest = kind == "priest";
    Rgba skin = mummy ? hex(0xeee0c0) : hex(0xf2c28b);
    Rgba body = mummy ? hex(0xe6d3a8) : priest ? hex(0x6a1b9a) : hex(0xe63946);
    double head = w * 0.3, cx = x + w / 2;
    // legs, body, arms, head
    box(cx - w * 0.2, y + h * 0.72, w * 0.15, h * 0.26, w * 0.05, mummy ? skin : hex(0x5d4037));
    box(cx + w * 0.05, y + h * 0.72, w * 0.15, h * 0.26, w * 0.05, mummy ? skin : hex(0x5d4037));
    // The priest's robe reaches 0.96 h and leaves just the ends of the legs showing (they stop at
    // 0.98 h); the other bodies end at 0.78 h, a little below the top of the legs.
    box(cx - w * 0.28, y + h * 0.4, w * 0.56, priest ? h * 0.56 : h * 0.38, w * 0.12, body);
    box(cx - w * 0.42, y + h * 0.43, w * 0.14, h * 0.26, w * 0.06, mummy ? skin : body);
    box(cx + w * 0.28, y + h * 0.43, w * 0.14, h * 0.26, w * 0.06, mummy ? skin : body);
    if (priest) {  // staff with a golden sun
      box(x + w * 0.86, y + h * 0.18, w * 0.06, h * 0.8, w * 0.03, hex(0x8d6e63));
      blob(x + w * 0.89, y + h * 0.16, w * 0.09, w * 0.09, hex(0xffc107));
    }
    // Both radii come from the width, so the head stays round in a tall box.
    blob(cx, y + h * 0.22, head, head, skin);
    if (mummy) {  // bandage lines across the head and body
      setSource(cr, hex(0xb8a47a));
      cairo_set_line_width(cr, std::max(2.0, w * 0.025));
      // Six slanting lines, starting at 0.08 to 0.68 of the height, collected in one path and
      // stroked together.
      for (int i = 0; i < 6; ++i) {
        double ly = y + h * (0.08 + i * 0.12);
        cairo_move_to(cr, cx - w * 0.26, ly);
        cairo_line_to(cr, cx + w * 0.26, ly + h * 0.04);
      }
      cairo_stroke(cr);
    } else if (priest) {  // tall hat
      box(cx - head * 0.8, y, head * 1.6, h * 0.1, head * 0.3, hex(0xffc107));
    } else {  // headband and spiky hair
      box(cx - head, y + h * 0.1, head * 2, h * 0.06, h * 0.03, hex(0xffc107));
    }
    // Eyes and mouth are set right of the middle of the head, to match the way the figure faces.
    eyes(cx + head * 0.15, y + h * 0.22, head * 0.22);
    smile(cx + head * 0.2, y + h * 0.27, head * 0.3);
    return true;
  }
  // The statue is the same dragon in stone colours, with a plinth below and carving on top.
  if (kind == "dragon" || kind == "statue") {
    const bool statue = kind == "statue";
    Rgba skin = statue ? hex(0x9e9e9e) : hex(0x2a9d8f), belly = statue ? hex(0xbdbdbd) : hex(0xffd166);
    Rgba wing = statue ? hex(0x757575) : hex(0xe76f51);
    // The animal is laid out in shares of bh, so 0.82 lifts the statue off the ground to make room
    // for the plinth: its body ends at 0.94 x 0.82 = 0.77 h, just where the cornice begins (0.765
    // h).
    double top = statue ? y : y, bh = statue ? h * 0.82 : h;
    if (statue) {
      // A carved plinth: a wide foot, a panel with a key fret between two
      // blocks, a cornice that catches the light.
      const double lw = std::max(1.0, p.m() * 0.006);
      // The foot, the block and the cornice overlap slightly (0.93 against 0.935, 0.8 against
      // 0.81), so no gap opens between them.
      box(x + w * 0.05, y + h * 0.93, w * 0.9, h * 0.07 - 1, w * 0.015, hex(0x6f7d8c));
      box(x + w * 0.11, y + h * 0.8, w * 0.78, h * 0.135, w * 0.01, hex(0x8d99ae));
      roundedRect(cr, x + w * 0.3, y + h * 0.825, w * 0.4, h * 0.09, w * 0.01);
      setSource(cr, hex(0x7b8797));
      cairo_fill(cr);
      setSource(cr, hex(0x4f5b69));
      cairo_set_line_width(cr, lw * 1.5);
      const double fy0 = y + h * 0.845, fy1 = y + h * 0.895, step = w * 0.05;
      cairo_move_to(cr, x + w * 0.32, fy1);
      // Seven repeats, with fx from 0.32 to 0.62 of the width. The limit of 0.69 lies between the
      // ends 0.67 and 0.72, so rounding in the running sum cannot change the count.
      for (double fx = x + w * 0.32; fx + step <= x + w * 0.69; fx += step) {  // the key fret
        cairo_line_to(cr, fx, fy0);
        cairo_line_to(cr, fx + step * 0.6, fy0);
        cairo_line_to(cr, fx + step * 0.6, fy0 + (fy1 - fy0) * 0.55);
        cairo_line_to(cr, fx + step * 0.3, fy0 + (fy1 - fy0) * 0.55);
        // The curl ends inside the key, so the pen is lifted here and put back on the base line.
        // The line to the next key's foot leaves the current point where that key starts to rise.
        cairo_move_to(cr, fx + step * 0.6, fy1);
        cairo_line_to(cr, fx + step, fy1);
      }
      cairo_stroke(cr);
      cairo_set_line_width(cr, lw);  // joints between the blocks
      for (double u : {0.2, 0.8}) {
        cairo_move_to(cr, x + w * u, y + h * 0.8);
        cairo_line_to(cr, x + w * u, y + h * 0.935);
      }
      // The joints of the foot lie at other places than those of the block above, as in real
      // masonry.
      for (double u : {0.3, 0.55, 0.78}) {
        cairo_move_to(cr, x + w * u, y + h * 0.93);
        cairo_line_to(cr, x + w * u, y + h - 1);
      }
      cairo_stroke(cr);
      box(x + w * 0.07, y + h * 0.765, w * 0.86, h * 0.045, w * 0.015, hex(0xaab5c3));
      setSource(cr, hex(0xd5dce4));
      cairo_set_line_width(cr, lw * 2);
      cairo_move_to(cr, x + w * 0.1, y + h * 0.775);
      cairo_line_to(cr, x + w * 0.9, y + h * 0.775);
      cairo_stroke(cr);
    }
    // wing, tail, body, belly, neck and head
    cairo_move_to(cr, x + w * 0.45, top + bh * 0.45);
    cairo_line_to(cr, x + w * 0.2, top + bh * 0.05);
    cairo_line_to(cr, x + w * 0.05, top + bh * 0.35);
    cairo_line_to(cr, x + w * 0.3, top + bh * 0.55);
    cairo_close_path(cr);
    fillStroke(cr, wing, ink, std::max(2.0, p.m() * 0.02));
    // The tail runs out along one curve and back along another, which makes it taper. Like the
    // wing it comes before the body, which hides its root.
    cairo_move_to(cr, x + w * 0.3, top + bh * 0.75);
    cairo_curve_to(cr, x + w * 0.1, top + bh * 0.8, x, top + bh * 0.6, x + w * 0.05, top + bh * 0.5);
    cairo_curve_to(cr, x + w * 0.1, top + bh * 0.7, x + w * 0.2, top + bh * 0.7, x + w * 0.35, top + bh * 0.65);
    cairo_close_path(cr);
    fillStroke(cr, skin, ink, std::max(2.0, p.m() * 0.02));
    blob(x + w * 0.48, top + bh * 0.68, w * 0.24, bh * 0.26, skin);
    blob(x + w * 0.52, top + bh * 0.72, w * 0.13, bh * 0.18, belly);
    // Carved after the belly and before the neck and head, so those cover any mark that reaches
    // them.
    if (statue) {  // carved scales along the back, rings on the belly
      setSource(cr, hex(0x757575));
      cairo_set_line_width(cr, std::max(1.0, p.m() * 0.008));
      for (int i = 0; i < 5; ++i) {
        const double sx = x + w * (0.32 + i * 0.05), sy = top + bh * (0.56 - std::sin(i * 0.7) * 0.03);
        // Keeps the scales apart; otherwise a line would join one arc to the next.
        cairo_new_sub_path(cr);
        cairo_arc(cr, sx, sy, w * 0.025, 0, kPi);
      }
      for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, x + w * 0.43, top + bh * (0.64 + i * 0.08));
        cairo_line_to(cr, x + w * 0.61, top + bh * (0.64 + i * 0.08));
      }
      cairo_stroke(cr);
    }
    // The neck overlaps the body, and the head drawn next overlaps the neck, so neither joint
    // shows.
    box(x + w * 0.58, top + bh * 0.3, w * 0.12, bh * 0.35, w * 0.06, skin);
    blob(x + w * 0.74, top + bh * 0.25, w * 0.18, bh * 0.15, skin);
    // horns, eye and nostril
    cairo_move_to(cr, x + w * 0.66, top + bh * 0.14);
    cairo_line_to(cr, x + w * 0.62, top + bh * 0.02);
    cairo_line_to(cr, x + w * 0.72, top + bh * 0.12);
    cairo_close_path(cr);
    fillStroke(cr, belly, ink, 2);
    blob(x + w * 0.76, top + bh * 0.21, w * 0.05, w * 0.06, white);
    setSource(cr, ink);
    cairo_arc(cr, x + w * 0.775, top + bh * 0.21, w * 0.025, 0, 2 * kPi);
    cairo_arc(cr, x + w * 0.89, top + bh * 0.25, w * 0.015, 0, 2 * kPi);
    cairo_fill(cr);
    return true;
  }
  p.error = "unknown figure '" + kind + "'";
  return false;
}

// The branches mostly just add shapes to one path, which is filled once in a single colour at the
// end. The colosseum needs a second colour, so it fills for itself and returns early.
bool opSilhouette(const Pen& p) {
  Rgba c;
  if (!p.colour("color", "dark", c)) return false;
  std::string kind = str(p.layer, "kind", "tree");
  cairo_t* cr = p.cr;
  double x = p.x, y = p.y, w = p.w, h = p.h;
  if (kind == "pagoda") {
    int tiers = 4;
    for (int i = 0; i < tiers; ++i) {
      // Tiers are 1, 0.82, 0.64 and 0.46 of the width, counted from the ground. A tier is h / 4.6
      // high, so the four leave 0.6 of a tier free at the top for the spire.
      double tw = w * (1.0 - i * 0.18), ty = y + h - (i + 1) * h / (tiers + 0.6);
      double th = h / (tiers + 0.6);
      // The wall is 60% as wide as its roof, so the roof juts out on both sides.
      cairo_rectangle(cr, x + (w - tw * 0.6) / 2, ty + th * 0.35, tw * 0.6, th * 0.65);
      cairo_move_to(cr, x + (w - tw) / 2, ty + th * 0.45);
      cairo_curve_to(cr, x + w * 0.35, ty + th * 0.3, x + w * 0.45, ty, x + w / 2, ty);
      cairo_curve_to(cr, x + w * 0.55, ty, x + w * 0.65, ty + th * 0.3, x + (w + tw) / 2, ty + th * 0.45);
      cairo_close_path(cr);
    }
    cairo_rectangle(cr, x + w * 0.48, y, w * 0.04, h * 0.2);
  } else if (kind == "pyramid") {
    cairo_move_to(cr, x, y + h);
    cairo_line_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
  } else if (kind == "stepped_pyramid") {
    int steps = 5;
    for (int i = 0; i < steps; ++i) {
      double sw = w * (1.0 - i * 0.16), sh = h * 0.85 / steps;
      // The steps fill the lower 85% of the height. The extra 0.5 makes neighbours overlap, so no
      // pale seam shows between them; the block on top reaches 0.16 h and so overlaps the highest
      // step, which starts at 0.15 h.
      cairo_rectangle(cr, x + (w - sw) / 2, y + h - (i + 1) * sh, sw, sh + 0.5);
    }
    cairo_rectangle(cr, x + w * 0.38, y, w * 0.24, h * 0.16);
  } else if (kind == "temple") {
    cairo_move_to(cr, x, y + h * 0.3);
    cairo_line_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w, y + h * 0.3);
    cairo_close_path(cr);
    // Five columns at 0.06, 0.26, 0.46, 0.66 and 0.86 of the width. The last ends at 0.94, so the
    // margins match.
    for (int i = 0; i < 5; ++i) cairo_rectangle(cr, x + w * (0.06 + i * 0.2), y + h * 0.34, w * 0.08, h * 0.58);
    cairo_rectangle(cr, x, y + h * 0.92, w, h * 0.08);
  } else if (kind == "colosseum") {
    cairo_move_to(cr, x, y + h);
    cairo_line_to(cr, x, y + h * 0.16);
    cairo_curve_to(cr, x + w * 0.3, y, x + w * 0.7, y, x + w, y + h * 0.16);
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
    setSource(cr, c);
    cairo_fill(cr);
    // Arches: the lit inner wall behind the facade.
    setSource(cr, c.lighter(0.3));
    for (int row = 0; row < 3; ++row)
      for (int i = 0; i < 7; ++i) {
        double ax = x + w * (0.04 + i * 0.137), ay = y + h * (0.22 + row * 0.26);
        cairo_rectangle(cr, ax, ay + w * 0.04, w * 0.08, h * 0.16);
        // The half circle starts at the rectangle's top left corner and has half its width as
        // radius, so the two join without a stray line.
        cairo_arc(cr, ax + w * 0.04, ay + w * 0.04, w * 0.04, kPi, 2 * kPi);
        cairo_fill(cr);
      }
    return true;
  } else if (kind == "palace") {
    cairo_rectangle(cr, x + w * 0.1, y + h * 0.45, w * 0.8, h * 0.55);
    cairo_arc(cr, x + w / 2, y + h * 0.45, w * 0.22, kPi, 2 * kPi);
    cairo_rectangle(cr, x + w * 0.48, y + h * 0.05, w * 0.04, h * 0.2);
    // The same tower twice, at the left and at the right edge, each with a half-round dome of its
    // own width.
    for (int s = 0; s < 2; ++s) {
      double tx = x + (s == 0 ? 0.0 : w * 0.88);
      cairo_rectangle(cr, tx, y + h * 0.25, w * 0.12, h * 0.75);
      cairo_arc(cr, tx + w * 0.06, y + h * 0.25, w * 0.06, kPi, 2 * kPi);
    }
  } else if (kind == "palm") {
    cairo_move_to(cr, x + w * 0.48, y + h);
    cairo_curve_to(cr, x + w * 0.45, y + h * 0.6, x + w * 0.55, y + h * 0.4, x + w * 0.52, y + h * 0.25);
    cairo_line_to(cr, x + w * 0.58, y + h * 0.25);
    cairo_curve_to(cr, x + w * 0.62, y + h * 0.45, x + w * 0.52, y + h * 0.65, x + w * 0.56, y + h);
    cairo_close_path(cr);
    for (int i = 0; i < 6; ++i) {
      // Six fronds fan out 36 degrees apart, from straight left over the top to straight right.
      // Each runs to its tip along one curve and back along a lower one, which gives the leaf its
      // thickness.
      double a = kPi + i * kPi / 5;
      double fx = x + w * 0.55 + std::cos(a) * w * 0.45, fy = y + h * 0.28 + std::sin(a) * h * 0.2 + h * 0.08;
      cairo_move_to(cr, x + w * 0.55, y + h * 0.26);
      cairo_curve_to(cr, (x + w * 0.55 + fx) / 2, y + h * 0.05, fx, fy - h * 0.05, fx, fy);
      cairo_curve_to(cr, fx, fy, (x + w * 0.55 + fx) / 2, y + h * 0.18, x + w * 0.55, y + h * 0.3);
      cairo_close_path(cr);
    }
  } else if (kind == "tree") {
    cairo_rectangle(cr, x + w * 0.44, y + h * 0.55, w * 0.12, h * 0.45);
    cairo_arc(cr, x + w * 0.5, y + h * 0.35, std::min(w, h) * 0.33, 0, 2 * kPi);
    cairo_arc(cr, x + w * 0.3, y + h * 0.48, std::min(w, h) * 0.22, 0, 2 * kPi);
    cairo_arc(cr, x + w * 0.7, y + h * 0.48, std::min(w, h) * 0.22, 0, 2 * kPi);
  } else {
    p.error = "unknown silhouette '" + kind + "'";
    return false;
  }
  setSource(cr, c);
  cairo_fill(cr);
  return true;
}

bool opPlatform(const Pen& p) {
  Rgba c;
  if (!p.colour("color", "stone", c)) return false;
  std::string style = str(p.layer, "style", "stone");
  cairo_t* cr = p.cr;
  // The cap of 8 keeps tall platforms from getting very round corners.
  double r = std::min(p.h * 0.2, 8.0);
  roundedRect(cr, p.x, p.y, p.w, p.h, r);
  verticalGradient(cr, p.y, p.y + p.h, c.lighter(0.15), c.darker(0.25));
  cairo_fill_preserve(cr);
  setSource(cr, c.darker(0.5));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.5);
  setSource(cr, c.darker(0.4));
  if (style == "wood") {
    // Plank lines at one and two thirds of the height. The margin of 2 drops a third line on the
    // bottom edge: with h 30 there are lines at 10 and 20, but none at 30.
    for (double yy = p.y + p.h / 3; yy < p.y + p.h - 2; yy += p.h / 3) {
      cairo_move_to(cr, p.x + 3, yy);
      cairo_line_to(cr, p.x + p.w - 3, yy);
    }
    cairo_stroke(cr);
    for (double xx = p.x + 8; xx < p.x + p.w; xx += 40) {
      cairo_arc(cr, xx, p.y + p.h / 2, 1.8, 0, 2 * kPi);
      cairo_fill(cr);
    }
  } else if (style == "stone" || style == "grass") {
    // For grass the masonry starts at 30% of the height, leaving the band above for the turf.
    double top = style == "grass" ? p.h * 0.3 : 0;
    // Two rows, or rows of 8 when the platform is thin, so the lines do not crowd. A stone
    // platform 40 high has its rows at 0 and 20.
    double rowH = std::max(8.0, (p.h - top) / 2);
    int row = 0;
    for (double yy = p.y + top; yy < p.y + p.h - 1; yy += rowH, ++row) {
      cairo_move_to(cr, p.x + 2, yy);
      cairo_line_to(cr, p.x + p.w - 2, yy);
      // Joints lie 28 apart and start at 28 in even rows and at 14 in odd ones, so each row is
      // shifted by half a brick.
      for (double xx = p.x + (row % 2 ? 14 : 28); xx < p.x + p.w - 4; xx += 28) {
        cairo_move_to(cr, xx, yy);
        cairo_line_to(cr, xx, std::min(yy + rowH, p.y + p.h - 1));
      }
    }
    cairo_stroke(cr);
    if (style == "grass") {
      Rgba g = hex(0x5aa83a);
      // The turf goes down to 0.34 h and so covers the first row line at 0.3 h. The tufts hang
      // from its lower edge, 6 wide and 9 apart.
      roundedRect(cr, p.x, p.y, p.w, p.h * 0.34, r);
      setSource(cr, g);
      cairo_fill(cr);
      setSource(cr, g.darker(0.25));
      for (double xx = p.x + 4; xx < p.x + p.w - 4; xx += 9) {
        cairo_move_to(cr, xx, p.y + p.h * 0.34);
        cairo_line_to(cr, xx + 3, p.y + p.h * 0.46);
        cairo_line_to(cr, xx + 6, p.y + p.h * 0.34);
      }
      cairo_fill(cr);
    }
  } else {
    p.error = "unknown platform style '" + style + "'";
    return false;
  }
  // The top highlight comes last, for every style, and is shortened by r at both ends to keep
  // clear of the rounded corners.
  cairo_rectangle(cr, p.x + r, p.y + 2, p.w - 2 * r, std::max(2.0, p.h * 0.1));
  setSource(cr, Rgba{1, 1, 1, 0.3});
  cairo_fill(cr);
  return true;
}

bool opVase(const Pen& p) {
  Rgba c, band;
  if (!p.colour("color", "primary", c) || !p.colour("pattern", "accent", band)) return false;
  cairo_t* cr = p.cr;
  double x = p.x, y = p.y, w = p.w, h = p.h;
  // Kept as a function because the outline is needed twice: the stroke uses up the path, and the
  // clip for the pattern needs it again.
  auto body = [&] {
    cairo_move_to(cr, x + w * 0.36, y + h * 0.04);
    cairo_line_to(cr, x + w * 0.64, y + h * 0.04);
    cairo_line_to(cr, x + w * 0.6, y + h * 0.12);
    cairo_curve_to(cr, x + w * 0.58, y + h * 0.22, x + w * 1.02, y + h * 0.3, x + w * 0.96, y + h * 0.6);
    cairo_curve_to(cr, x + w * 0.92, y + h * 0.82, x + w * 0.7, y + h * 0.9, x + w * 0.66, y + h * 0.96);
    cairo_line_to(cr, x + w * 0.34, y + h * 0.96);
    cairo_curve_to(cr, x + w * 0.3, y + h * 0.9, x + w * 0.08, y + h * 0.82, x + w * 0.04, y + h * 0.6);
    cairo_curve_to(cr, x - w * 0.02, y + h * 0.3, x + w * 0.42, y + h * 0.22, x + w * 0.4, y + h * 0.12);
    cairo_close_path(cr);
  };
  // handles
  cairo_set_line_width(cr, w * 0.06);
  setSource(cr, c.darker(0.3));
  // The handles come before the body, which covers their inner ends.
  cairo_arc(cr, x + w * 0.26, y + h * 0.22, w * 0.12, kPi * 0.5, kPi * 1.6);
  cairo_stroke(cr);
  // The mirror image of the left handle: an angle t becomes pi - t, so 0.5 pi and 1.6 pi turn into
  // 0.5 pi and -0.6 pi, drawn the other way round.
  cairo_arc_negative(cr, x + w * 0.74, y + h * 0.22, w * 0.12, kPi * 0.5, -kPi * 0.6);
  cairo_stroke(cr);
  body();
  cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x + w, 0);
  Rgba l = c.lighter(0.3), d = c.darker(0.3);
  cairo_pattern_add_color_stop_rgba(g, 0, d.r, d.g, d.b, 1);
  // The lightest stop is at 0.4, left of the middle, with dark sides; this makes the flat shape
  // look round and lit from the left.
  cairo_pattern_add_color_stop_rgba(g, 0.4, l.r, l.g, l.b, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, d.r, d.g, d.b, 1);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
  cairo_fill_preserve(cr);
  setSource(cr, c.darker(0.55));
  cairo_set_line_width(cr, std::max(1.0, w * 0.03));
  cairo_stroke(cr);
  cairo_save(cr);
  body();
  // With the clip in place the bands can be plain rectangles across the full box, cut to the
  // curved sides. The cairo_restore below lifts it again.
  cairo_clip(cr);
  setSource(cr, band);
  cairo_rectangle(cr, x, y + h * 0.5, w, h * 0.08);
  cairo_rectangle(cr, x, y + h * 0.66, w, h * 0.03);
  cairo_fill(cr);
  // Each V is 0.18 w wide, equal to the spacing, so the five join into one zigzag from 0.12 w to
  // 1.02 w; the clip cuts off the ends.
  for (int i = 0; i < 5; ++i) {
    cairo_move_to(cr, x + w * (0.12 + i * 0.18), y + h * 0.36);
    cairo_line_to(cr, x + w * (0.21 + i * 0.18), y + h * 0.44);
    cairo_line_to(cr, x + w * (0.3 + i * 0.18), y + h * 0.36);
  }
  cairo_set_line_width(cr, std::max(1.0, w * 0.03));
  cairo_stroke(cr);
  cairo_restore(cr);
  return true;
}

bool opCoin(const Pen& p) {
  Rgba c;
  if (!p.colour("color", "gold", c)) return false;
  cairo_t* cr = p.cr;
  double r = p.m() / 2 - 1;
  cairo_arc(cr, p.cx(), p.cy(), r, 0, 2 * kPi);
  // The light centre is moved up and to the left, on the same side as the small glint added at the
  // end.
  cairo_pattern_t* g = cairo_pattern_create_radial(p.cx() - r * 0.3, p.cy() - r * 0.3, r * 0.1, p.cx(), p.cy(), r);
  Rgba l = c.lighter(0.45), d = c.darker(0.3);
  cairo_pattern_add_color_stop_rgba(g, 0, l.r, l.g, l.b, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, d.r, d.g, d.b, 1);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
  cairo_fill_preserve(cr);
  setSource(cr, c.darker(0.5));
  cairo_set_line_width(cr, std::max(1.0, r * 0.1));
  cairo_stroke(cr);
  cairo_arc(cr, p.cx(), p.cy(), r * 0.72, 0, 2 * kPi);
  setSource(cr, c.darker(0.35));
  cairo_set_line_width(cr, std::max(1.0, r * 0.07));
  cairo_stroke(cr);
  // "star", "hole" and "none" have a meaning of their own; any other value is drawn as text, so
  // "5" puts a 5 on the coin.
  std::string symbol = str(p.layer, "symbol", "star");
  setSource(cr, c.darker(0.4));
  if (symbol == "star") {
    starPath(cr, p.cx(), p.cy(), r * 0.45, 0.45);
    cairo_fill(cr);
  } else if (symbol == "hole") {
    cairo_rectangle(cr, p.cx() - r * 0.2, p.cy() - r * 0.2, r * 0.4, r * 0.4);
    cairo_fill(cr);
  } else if (symbol != "none") {
    Rgba d2 = c.darker(0.45);
    drawText(cr, symbol, p.cx() - r * 0.6, p.cy() - r * 0.6, r * 1.2, r * 1.2, r * 0.9, "heavy", d2, nullptr,
             "center");
  }
  cairo_arc(cr, p.cx() - r * 0.35, p.cy() - r * 0.4, r * 0.18, 0, 2 * kPi);
  setSource(cr, Rgba{1, 1, 1, 0.55});
  cairo_fill(cr);
  return true;
}

bool opStar(const Pen& p) {
  Rgba c;
  if (!p.colour("color", "gold", c)) return false;
  bool filled = boolean(p.layer, "filled", true);
  double r = p.m() / 2 - 2;
  // The lower points reach only about 0.81 r below the centre while the top reaches a full r, so
  // the star is moved down a little to look centred.
  starPath(p.cr, p.cx(), p.cy() + r * 0.05, r, 0.48);
  if (filled) {
    verticalGradient(p.cr, p.cy() - r, p.cy() + r, c.lighter(0.4), c.darker(0.15));
    cairo_fill_preserve(p.cr);
    setSource(p.cr, c.darker(0.5));
  } else {
    // An unfilled star still gets a faint dark body, under an outline in its own colour.
    setSource(p.cr, Rgba{0, 0, 0, 0.25});
    cairo_fill_preserve(p.cr);
    setSource(p.cr, c);
  }
  cairo_set_line_width(p.cr, std::max(1.5, r * 0.1));
  cairo_set_line_join(p.cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(p.cr);
  return true;
}

bool opArrow(const Pen& p) {
  Rgba c;
  if (!p.colour("color", "white", c)) return false;
  // The inset of 2 leaves room for the outline, which straddles the edge of the arrow.
  arrowPath(p.cr, p.x + 2, p.y + 2, p.w - 4, p.h - 4, str(p.layer, "dir", "right"));
  cairo_set_line_join(p.cr, CAIRO_LINE_JOIN_ROUND);
  fillStroke(p.cr, c, c.darker(0.5), std::max(1.5, p.m() * 0.05));
  return true;
}

// Icons are laid out in shares of the shorter side around the centre, so they keep their shape in
// any box. There is no default icon: a missing "icon" reads as an empty string and ends in the
// error at the bottom.
bool opIcon(const Pen& p) {
  Rgba c;
  if (!p.colour("color", "white", c)) return false;
  std::string icon = str(p.layer, "icon");
  cairo_t* cr = p.cr;
  double s = p.m(), cx = p.cx(), cy = p.cy(), lw = s * 0.16;
  Rgba edge = c.darker(0.6).alpha(0.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Strokes the path twice, first wider by 0.06 s in the half-clear edge colour, then in the
  // icon's colour; 0.03 s of edge remains visible on each side. Uses up the path.
  auto strokeBold = [&](double width) {
    setSource(cr, edge);
    cairo_set_line_width(cr, width + s * 0.06);
    cairo_stroke_preserve(cr);
    setSource(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  };
  auto fillBold = [&] { fillStroke(cr, c, edge, s * 0.04); };
  if (icon == "x") {
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.3, cy + s * 0.3);
    cairo_move_to(cr, cx + s * 0.3, cy - s * 0.3);
    cairo_line_to(cr, cx - s * 0.3, cy + s * 0.3);
    strokeBold(lw);
  } else if (icon == "home") {
    cairo_move_to(cr, cx, cy - s * 0.38);
    cairo_line_to(cr, cx + s * 0.4, cy);
    cairo_line_to(cr, cx + s * 0.28, cy);
    cairo_line_to(cr, cx + s * 0.28, cy + s * 0.36);
    cairo_line_to(cr, cx + s * 0.08, cy + s * 0.36);
    cairo_line_to(cr, cx + s * 0.08, cy + s * 0.14);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.14);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.36);
    cairo_line_to(cr, cx - s * 0.28, cy + s * 0.36);
    cairo_line_to(cr, cx - s * 0.28, cy);
    cairo_line_to(cr, cx - s * 0.4, cy);
    cairo_close_path(cr);
    fillBold();
  } else if (icon == "next" || icon == "prev" || icon == "play" || icon == "resume") {
    // The factor -1 mirrors the triangle for "prev"; "next", "play" and "resume" share one
    // picture.
    double d = icon == "prev" ? -1 : 1;
    cairo_move_to(cr, cx - d * s * 0.22, cy - s * 0.32);
    cairo_line_to(cr, cx + d * s * 0.32, cy);
    cairo_line_to(cr, cx - d * s * 0.22, cy + s * 0.32);
    cairo_close_path(cr);
    fillBold();
  } else if (icon == "pause") {
    roundedRect(cr, cx - s * 0.26, cy - s * 0.3, s * 0.18, s * 0.6, s * 0.04);
    roundedRect(cr, cx + s * 0.08, cy - s * 0.3, s * 0.18, s * 0.6, s * 0.04);
    fillBold();
  } else if (icon == "replay") {
    // The ring covers 315 degrees and leaves a gap of 45.
    cairo_arc(cr, cx, cy, s * 0.28, -kPi * 0.3, kPi * 1.45);
    strokeBold(lw * 0.8);
    // The point where the ring starts, worked out from the same radius and angle as the arc above.
    // Change them together, or the arrow head comes loose from the ring.
    double ax = cx + s * 0.28 * std::cos(-kPi * 0.3), ay = cy + s * 0.28 * std::sin(-kPi * 0.3);
    cairo_move_to(cr, ax + s * 0.16, ay - s * 0.1);
    cairo_line_to(cr, ax - s * 0.02, ay + s * 0.16);
    cairo_line_to(cr, ax - s * 0.16, ay - s * 0.12);
    cairo_close_path(cr);
    fillBold();
  } else if (icon == "quit") {
    roundedRect(cr, cx - s * 0.3, cy - s * 0.34, s * 0.36, s * 0.68, s * 0.04);
    strokeBold(lw * 0.5);
    arrowPath(cr, cx - s * 0.08, cy - s * 0.16, s * 0.46, s * 0.32, "right");
    fillBold();
  } else if (icon == "question") {
    // drawText strokes and fills the glyph itself, so no fillBold follows; the edge colour serves
    // as its outline.
    drawText(cr, "?", p.x, p.y, p.w, p.h, s * 0.8, "heavy", c, &edge, "center");
  } else if (icon == "lock" || icon == "unlocked") {
    roundedRect(cr, cx - s * 0.28, cy - s * 0.04, s * 0.56, s * 0.4, s * 0.06);
    fillBold();
    // The closed shackle stands centred on the body; the open one is moved 0.22 s to the right and
    // 0.12 s up.
    if (icon == "lock")
      cairo_arc(cr, cx, cy - s * 0.04, s * 0.18, kPi, 2 * kPi);
    else
      cairo_arc(cr, cx + s * 0.22, cy - s * 0.16, s * 0.18, kPi, 2 * kPi);
    strokeBold(lw * 0.6);
    cairo_arc(cr, cx, cy + s * 0.14, s * 0.06, 0, 2 * kPi);
    setSource(cr, c.darker(0.6));
    cairo_fill(cr);
  } else if (icon == "debug") {
    cairo_arc(cr, cx, cy + s * 0.04, s * 0.22, 0, 2 * kPi);
    fillBold();
    // Three pairs of legs, spread wider at the tips (0.2 s apart) than at the body (0.14 s).
    for (int i = -1; i <= 1; ++i) {
      cairo_move_to(cr, cx - s * 0.2, cy + i * s * 0.14);
      cairo_line_to(cr, cx - s * 0.38, cy + i * s * 0.2);
      cairo_move_to(cr, cx + s * 0.2, cy + i * s * 0.14);
      cairo_line_to(cr, cx + s * 0.38, cy + i * s * 0.2);
    }
    strokeBold(lw * 0.4);
    cairo_arc(cr, cx, cy - s * 0.22, s * 0.1, 0, 2 * kPi);
    fillBold();
  } else if (icon == "check") {
    cairo_move_to(cr, cx - s * 0.3, cy);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.24);
    cairo_line_to(cr, cx + s * 0.32, cy - s * 0.26);
    strokeBold(lw);
  } else if (icon == "skull") {
    cairo_arc(cr, cx, cy - s * 0.06, s * 0.3, 0, 2 * kPi);
    cairo_rectangle(cr, cx - s * 0.16, cy + s * 0.12, s * 0.32, s * 0.2);
    fillBold();
    setSource(cr, c.darker(0.7));
    cairo_arc(cr, cx - s * 0.12, cy - s * 0.06, s * 0.08, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_arc(cr, cx + s * 0.12, cy - s * 0.06, s * 0.08, 0, 2 * kPi);
    cairo_fill(cr);
  } else if (icon == "clock") {
    cairo_arc(cr, cx, cy, s * 0.36, 0, 2 * kPi);
    fillBold();
    cairo_move_to(cr, cx, cy - s * 0.24);
    cairo_line_to(cr, cx, cy);
    cairo_line_to(cr, cx + s * 0.16, cy + s * 0.08);
    setSource(cr, c.darker(0.7));
    cairo_set_line_width(cr, lw * 0.5);
    cairo_stroke(cr);
  } else if (icon == "trophy") {
    cairo_move_to(cr, cx - s * 0.26, cy - s * 0.34);
    cairo_line_to(cr, cx + s * 0.26, cy - s * 0.34);
    cairo_curve_to(cr, cx + s * 0.26, cy + s * 0.06, cx + s * 0.1, cy + s * 0.08, cx + s * 0.05, cy + s * 0.12);
    cairo_line_to(cr, cx + s * 0.05, cy + s * 0.24);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.36);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.36);
    cairo_line_to(cr, cx - s * 0.05, cy + s * 0.24);
    cairo_line_to(cr, cx - s * 0.05, cy + s * 0.12);
    cairo_curve_to(cr, cx - s * 0.1, cy + s * 0.08, cx - s * 0.26, cy + s * 0.06, cx - s * 0.26, cy - s * 0.34);
    cairo_close_path(cr);
    fillBold();
    cairo_arc(cr, cx - s * 0.28, cy - s * 0.16, s * 0.1, kPi * 0.5, kPi * 1.5);
    cairo_arc_negative(cr, cx + s * 0.28, cy - s * 0.16, s * 0.1, kPi * 0.5, -kPi * 0.5);
    strokeBold(lw * 0.35);
  } else if (icon == "runner") {
    // The head is a filled disc; the limbs are three open lines, stroked together so that the edge
    // colour does not cut across where they meet.
    cairo_arc(cr, cx + s * 0.08, cy - s * 0.3, s * 0.09, 0, 2 * kPi);
    fillBold();
    cairo_move_to(cr, cx + s * 0.02, cy - s * 0.16);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.08);
    cairo_line_to(cr, cx + s * 0.16, cy + s * 0.34);
    cairo_move_to(cr, cx - s * 0.06, cy + s * 0.08);
    cairo_line_to(cr, cx - s * 0.28, cy + s * 0.3);
    cairo_move_to(cr, cx - s * 0.24, cy - s * 0.06);
    cairo_line_to(cr, cx + s * 0.02, cy - s * 0.14);
    cairo_line_to(cr, cx + s * 0.24, cy - s * 0.02);
    strokeBold(lw * 0.55);
  } else if (icon == "star") {
    starPath(cr, cx, cy, s * 0.4, 0.48);
    fillBold();
  } else if (icon == "book") {
    // Both pages form one closed outline, mirrored about cx; the spine is drawn over it
    // afterwards.
    cairo_move_to(cr, cx, cy - s * 0.22);
    cairo_curve_to(cr, cx - s * 0.16, cy - s * 0.32, cx - s * 0.3, cy - s * 0.3, cx - s * 0.4, cy - s * 0.24);
    cairo_line_to(cr, cx - s * 0.4, cy + s * 0.3);
    cairo_curve_to(cr, cx - s * 0.3, cy + s * 0.24, cx - s * 0.16, cy + s * 0.24, cx, cy + s * 0.32);
    cairo_curve_to(cr, cx + s * 0.16, cy + s * 0.24, cx + s * 0.3, cy + s * 0.24, cx + s * 0.4, cy + s * 0.3);
    cairo_line_to(cr, cx + s * 0.4, cy - s * 0.24);
    cairo_curve_to(cr, cx + s * 0.3, cy - s * 0.3, cx + s * 0.16, cy - s * 0.32, cx, cy - s * 0.22);
    cairo_close_path(cr);
    fillBold();
    cairo_move_to(cr, cx, cy - s * 0.22);
    cairo_line_to(cr, cx, cy + s * 0.32);
    setSource(cr, c.darker(0.5));
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
  } else if (icon == "finger") {
    // A hand pointing up, the tip of its index finger at the top.
    roundedRect(cr, cx - s * 0.3, cy - s * 0.02, s * 0.6, s * 0.46, s * 0.16);
    roundedRect(cr, cx - s * 0.3, cy - s * 0.46, s * 0.2, s * 0.62, s * 0.1);
    fillBold();
    // Each folded finger is filled and outlined by itself, so the overlapping knuckles stay apart
    // to the eye.
    for (int i = 0; i < 3; ++i) {
      cairo_arc(cr, cx - s * 0.02 + i * s * 0.14, cy + s * 0.02, s * 0.08, 0, 2 * kPi);
      fillBold();
    }
    cairo_move_to(cr, cx + s * 0.3, cy + s * 0.14);
    cairo_line_to(cr, cx + s * 0.42, cy - s * 0.02);
    strokeBold(lw * 0.7);
  } else if (icon == "pin") {
    cairo_move_to(cr, cx, cy + s * 0.4);
    cairo_curve_to(cr, cx - s * 0.1, cy + s * 0.1, cx - s * 0.3, cy - s * 0.02, cx - s * 0.3, cy - s * 0.16);
    // The arc starts at the very point where the curve before it ends, and the next curve leaves
    // from its other end, so the outline has no break.
    cairo_arc(cr, cx, cy - s * 0.16, s * 0.3, kPi, 2 * kPi);
    cairo_curve_to(cr, cx + s * 0.3, cy - s * 0.02, cx + s * 0.1, cy + s * 0.1, cx, cy + s * 0.4);
    cairo_close_path(cr);
    fillBold();
    cairo_arc(cr, cx, cy - s * 0.16, s * 0.11, 0, 2 * kPi);
    setSource(cr, c.darker(0.6));
    cairo_fill(cr);
  } else {
    p.error = "unknown icon '" + icon + "'";
    return false;
  }
  return true;
}

bool opText(const Pen& p) {
  Rgba c, outline;
  if (!p.colour("color", "white", c) || !p.colour("outline", "transparent", outline)) return false;
  // A missing "text" draws nothing and still counts as success. A transparent outline is passed as
  // null, so drawText keeps no room for it when fitting the width.
  drawText(p.cr, str(p.layer, "text"), p.x, p.y, p.w, p.h, num(p.layer, "size", p.h * 0.7),
           str(p.layer, "face", "display"), c, outline.a > 0 ? &outline : nullptr, str(p.layer, "align", "center"));
  return true;
}

bool opDots(const Pen& p) {
  Rgba c;
  if (!p.colour("color", "white", c)) return false;
  // At least one dot, which also keeps the division below from meeting 0.
  int n = std::max(1, static_cast<int>(num(p.layer, "count", 3)));
  // A 90 x 20 box with three dots gives a step of 30, a radius of 7 and centres at 15, 45 and 75.
  double step = p.w / n, r = std::min(step, p.h) * 0.35;
  for (int i = 0; i < n; ++i) {
    cairo_arc(p.cr, p.x + step * (i + 0.5), p.cy(), r, 0, 2 * kPi);
    fillStroke(p.cr, c, c.darker(0.5), std::max(1.0, r * 0.2));
  }
  return true;
}

bool opParticle(const Pen& p) {
  Rgba c;
  if (!p.colour("color", "white", c)) return false;
  double r = p.m() / 2;
  cairo_pattern_t* g = cairo_pattern_create_radial(p.cx(), p.cy(), 0, p.cx(), p.cy(), r);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, c.a);
  // A soft particle drops to 80% of its alpha within a quarter of the radius and then fades
  // slowly; a hard one holds until 0.8 and fades near the rim. Both reach 0 at the edge, so no
  // outline shows.
  cairo_pattern_add_color_stop_rgba(g, boolean(p.layer, "soft", true) ? 0.25 : 0.8, c.r, c.g, c.b, c.a * 0.8);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(p.cr, g);
  cairo_pattern_destroy(g);
  cairo_arc(p.cr, p.cx(), p.cy(), r, 0, 2 * kPi);
  cairo_fill(p.cr);
  return true;
}

// Layers drawn together and then put down as one: "alpha" fades the whole
// (overlapping see-through shapes do not add up, so a tile of puffs keeps
// one even haze), "grey" (0..1) takes that share of their colour away and
// "dim" (0..1) darkens them, for a locked picture that still shows what it
// is. The inner layers' boxes are in the region's own space; the group's
// own "box" (with "radius") cuts them to it.
bool opGroup(const Pen& p, double regionW, double regionH) {
  auto inner = p.layer.find("draw");
  if (inner == p.layer.end()) {
    p.error = "a group needs its own \"draw\" list";
    return false;
  }
  // Out-of-range values are clamped and not reported: an alpha of 1.5 counts as 1.
  const double alpha = std::clamp(num(p.layer, "alpha", 1), 0.0, 1.0);
  const double grey = std::clamp(num(p.layer, "grey", 0), 0.0, 1.0), dim = std::clamp(num(p.layer, "dim", 0), 0.0, 1.0);
  // From here drawing goes to a temporary surface. Each way out below must pop the group, or the
  // context stays redirected; the missing-list check above comes before the push for that reason.
  cairo_push_group(p.cr);
  if (p.layer.contains("box")) {  // a box cuts the group to it, its corners rounded by "radius"
    roundedRect(p.cr, p.x, p.y, p.w, p.h, num(p.layer, "radius", 0));
    // Pushing a group also saves the state, so popping it lifts this clip and the group is put
    // down without it.
    cairo_clip(p.cr);
  }
  if (!drawLayers(p.cr, *inner, regionW, regionH, p.pal, p.error)) {
    // Pops to balance the push and throws the half-drawn group away; p.error already holds the
    // inner layer's message.
    cairo_pattern_destroy(cairo_pop_group(p.cr));
    return false;
  }
  cairo_pattern_t* group = cairo_pop_group(p.cr);
  cairo_surface_t* surface = nullptr;
  // The pixels are touched only when grey or dim asks for it. The surface still belongs to the
  // group pattern, so it must not be destroyed here.
  if ((grey > 0 || dim > 0) && cairo_pattern_get_surface(group, &surface) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_t* image = cairo_surface_map_to_image(surface, nullptr);
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; data && y < height; ++y) {
      // Pixels are 32 bits with alpha in the top byte. Rows are stepped by the stride, which may
      // be larger than four times the width.
      auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
      for (int x = 0; x < width; ++x) {
        const std::uint32_t px = row[x];
        const double r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
        const double lum = 0.3 * r + 0.59 * g + 0.11 * b;  // premultiplied, so it stays within alpha
        auto channel = [&](double c) {
          // Moves a channel towards the pixel's brightness, then darkens it. For 200, 100, 50 lum
          // is 124.5; with grey 0.5 and dim 0.2 the red goes to 162.25 and then to 130.
          return static_cast<std::uint32_t>(std::lround((c + (lum - c) * grey) * (1 - dim)));
        };
        row[x] = (px & 0xff000000u) | channel(r) << 16 | channel(g) << 8 | channel(b);
      }
    }
    // Tells cairo that the pixels were changed behind its back; this must come before the unmap
    // that hands them back to the group.
    cairo_surface_mark_dirty(image);
    cairo_surface_unmap_image(surface, image);
  }
  cairo_set_source(p.cr, group);
  cairo_paint_with_alpha(p.cr, alpha);
  cairo_pattern_destroy(group);
  return true;
}

// Cairo calls this once per piece of the PNG, so it appends; the closure is the vector from
// pngBytes.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Moves each channel the share f of the way to 1: 0.4 lightened by 0.25 becomes 0.55. Alpha stays.
Rgba Rgba::lighter(double f) const { return Rgba{r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a}; }
// Moves each channel the share f of the way to 0: 0.4 darkened by 0.25 becomes 0.3. Alpha stays.
Rgba Rgba::darker(double f) const { return Rgba{r * (1 - f), g * (1 - f), b * (1 - f), a}; }

// Only a matching name fills colours_ and sets known_. Under an unknown name the role colours fail
// to resolve, while "#" codes and the common names still work.
Palette::Palette(const std::string& name) {
  for (const auto& d : kPalettes) {
    if (name != d.name) continue;
    colours_ = {{"primary", hex(d.primary)}, {"secondary", hex(d.secondary)}, {"accent", hex(d.accent)},
                {"dark", hex(d.dark)},       {"light", hex(d.light)},         {"stone", hex(d.stone)},
                {"sky", hex(d.sky)},         {"ground", hex(d.ground)}};
    known_ = true;
  }
}

// Takes "#rrggbb", "#rrggbbaa", a role of this palette or a common name, with names matched
// exactly. On failure `out` is left as it was.
bool Palette::resolve(const std::string& text, Rgba& out) const {
  if (!text.empty() && text[0] == '#') {
    if (text.size() != 7 && text.size() != 9) return false;
    unsigned v = 0;
    for (size_t i = 1; i < text.size(); ++i) {
      char ch = text[i];
      int d = (ch >= '0' && ch <= '9') ? ch - '0' : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                                                  : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                                                             : -1;
      if (d < 0) return false;
      // Only the first six digits go into v, but the loop checks the alpha digits as well, so
      // std::stoul below cannot meet a bad character. "#ff000080" gives v 0xff0000 and alpha 128 /
      // 255, about 0.5.
      if (i < 7) v = v * 16 + static_cast<unsigned>(d);
    }
    out = hex(v);
    if (text.size() == 9) out.a = std::stoul(text.substr(7), nullptr, 16) / 255.0;
    return true;
  }
  // The palette's own colours are searched before the common ones, so a palette wins if both hold
  // the same name.
  for (const auto& [n, c] : colours_)
    if (n == text) return out = c, true;
  for (const auto& [n, c] : commonColours())
    if (n == text) return out = c, true;
  return false;
}

// Adds or replaces an alias. It takes effect on the next fontFace call, even for an alias already
// used, because the face cache is keyed by path and not by alias.
void setFontFaceFile(const std::string& alias, const std::string& path) { faceFiles()[alias] = path; }

// The cache keeps the returned face for the whole run and callers share it, so they must not
// destroy it.
cairo_font_face_t* fontFace(const std::string& aliasOrPath) {
  static std::map<std::string, cairo_font_face_t*> cache;
  auto f = faceFiles().find(aliasOrPath);
  // A name that is not an alias is taken as a font file path.
  std::string path = f != faceFiles().end() ? f->second : aliasOrPath;
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  FT_Face face = nullptr;
  cairo_font_face_t* cf = nullptr;
  if (ftLibrary() && FT_New_Face(ftLibrary(), path.c_str(), 0, &face) == 0) {
    cf = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    // Cairo does not take over the FreeType face, which has to live as long as the cairo face
    // does; as user data it is freed together with it.
    cairo_font_face_set_user_data(cf, &kFtKey, face, doneFace);
  } else {
    std::fprintf(stderr, "bundle: cannot open font %s; using the default face\n", path.c_str());
    cf = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  }
  // The fallback face is stored as well, so a font that cannot be opened is reported once per path
  // and drawing goes on.
  cache[path] = cf;
  return cf;
}

void setSource(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Adds the outline to the path without painting it, so several can be combined before one fill, as
// the pause icon does.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is held to half the shorter side: 100 x 20 with r 30 uses 10 and gets fully round
  // ends. A negative value gives square corners.
  r = std::max(0.0, std::min({r, w / 2, h / 2}));
  cairo_new_sub_path(cr);
  // The four corners run clockwise from the top right; cairo adds the straight sides between them
  // by itself.
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

bool drawLayers(cairo_t* cr, const nlohmann::json& layers, double w, double h, const Palette& palette,
                std::string& error) {
  // Also applies to a group's inner list, so an empty group is an error and not a blank.
  if (!layers.is_array() || layers.empty()) {
    error = "\"draw\" must be a non-empty list of layers";
    return false;
  }
  for (const auto& layer : layers) {
    if (!layer.is_object()) {
      error = "a layer must be an object";
      return false;
    }
    // A layer without a "box" covers the whole region.
    double x = 0, y = 0, bw = w, bh = h;
    if (auto b = layer.find("box"); b != layer.end()) {
      if (!b->is_array() || b->size() != 4 || !std::all_of(b->begin(), b->end(), [](const auto& v) {
            return v.is_number();
          })) {
        error = "\"box\" must be [x, y, w, h]";
        return false;
      }
      x = (*b)[0].get<double>();
      y = (*b)[1].get<double>();
      bw = (*b)[2].get<double>();
      bh = (*b)[3].get<double>();
    }
    Pen pen{cr, x, y, bw, bh, palette, layer, error};
    std::string op = str(layer, "op");
    // Line caps, widths, sources and clips set by one op are undone by the restore below and do
    // not reach the next layer.
    cairo_save(cr);
    // The path is not part of the saved state, so anything an earlier op left unpainted is dropped
    // here.
    cairo_new_path(cr);
    bool ok = false;
    // `ok` stays false when no name matches, so an unknown op stops the list just as a failing one
    // does. A new op needs its own branch in this chain.
    if (op == "button") ok = opButton(pen);
    else if (op == "panel") ok = opPanel(pen);
    else if (op == "rect") ok = opShape(pen, false);
    else if (op == "ellipse") ok = opShape(pen, true);
    else if (op == "poly") ok = opPoly(pen);
    else if (op == "gradient") ok = opGradient(pen);
    else if (op == "sky") ok = opSky(pen);
    else if (op == "hills") ok = opHills(pen);
    else if (op == "silhouette") ok = opSilhouette(pen);
    else if (op == "platform") ok = opPlatform(pen);
    else if (op == "vase") ok = opVase(pen);
    else if (op == "coin") ok = opCoin(pen);
    else if (op == "star") ok = opStar(pen);
    else if (op == "arrow") ok = opArrow(pen);
    else if (op == "icon") ok = opIcon(pen);
    else if (op == "text") ok = opText(pen);
    else if (op == "dots") ok = opDots(pen);
    else if (op == "particle") ok = opParticle(pen);
    else if (op == "figure") ok = opFigure(pen);
    else if (op == "group") ok = opGroup(pen, w, h);
    else if (op == "picture") ok = drawPicture(cr, str(layer, "kind"), x, y, bw, bh, error);
    else if (op == "emoji") ok = drawEmoji(cr, str(layer, "char"), x, y, bw, bh, error);
    else error = "unknown op '" + op + "'";
    // Comes before the check, so that saves and restores stay balanced when an op fails. Layers
    // already painted stay on the surface.
    cairo_restore(cr);
    if (!ok) return false;
  }
  return true;
}

// An empty result means that writing failed; the bytes gathered up to then are dropped, so a
// caller does not get half a PNG.
std::vector<std::uint8_t> pngBytes(cairo_surface_t* surface) {
  std::vector<std::uint8_t> out;
  cairo_surface_flush(surface);
  if (cairo_surface_write_to_png_stream(surface, appendBytes, &out) != CAIRO_STATUS_SUCCESS) out.clear();
  return out;
}

}  // namespace bundler
