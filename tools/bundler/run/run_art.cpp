// The element and backdrop pictures of a run, one drawer per kind of the
// name table (content/run/names.json). Shapes are simple and outlined so
// that a child reads them at a glance; every empire has its own colours.
#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "art/draw.h"
#include "art/pictures.h"
#include "run/run_art.h"

namespace bundler::run {
namespace {

// Draws one picture of a run onto a cairo context, chosen by the kind string of the request.
// drawPicture is the way in: near backdrops go through drawNearBackdrop, obstacles and scenery are
// drawn into a group and then outlined or hazed, and the rest goes straight to drawKind, which
// picks the drawer. Drawers work in a box of w by h with y growing downwards. Nothing is random:
// variety comes from noise, so the same request gives the same shapes. A failure comes back as
// false with the reason in error.
constexpr double kPi = 3.14159265358979323846;
using json = nlohmann::json;

// Takes 0xRRGGBB and divides each byte by 255, so 0xff becomes 1.0; the result is opaque.
Rgba hex(unsigned v) { return Rgba{((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, 1}; }
// Reads the seven character form such as #c8102e; a string of another length gives white.
// std::stoul throws when the text after the first character does not start with a hexadecimal
// digit.
Rgba parseHex(const std::string& s) {
  unsigned v = s.size() == 7 ? static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16)) : 0xffffff;
  return hex(v);
}

// The ground and stone colours of each empire.
struct Land {
  // Packed as 0xRRGGBB. The rows of the table below fill these by position, so a new field needs a
  // value at the same place in each row.
  unsigned top, soil, stone, wall, pit, accent;
};
// The table is static, so the returned reference stays valid for callers that keep it. An empire
// that is not listed gets the first entry in key order, which is china.
const Land& land(const std::string& empire) {
  static const std::map<std::string, Land> table = {
      {"china", {0x6aa84f, 0x8d6e4a, 0x9e9e9e, 0xb0a48a, 0x2b1d14, 0xc8102e}},
      {"egypt", {0xeccb7e, 0xcfa25e, 0xd8b77a, 0xc9a66b, 0x3b2616, 0x1f5fa8}},
      {"india", {0x8bab4a, 0xb5653a, 0xd7a86e, 0xc0763a, 0x33190f, 0xd81b60}},
      {"maya", {0x4e9a3a, 0x6d4c41, 0x9e9d89, 0x8a8a72, 0x1f140e, 0xffb300}},
      {"rome", {0x9ccc65, 0x8d6e63, 0xbdbdbd, 0xc8b8a0, 0x2a1d17, 0xb71c1c}},
  };
  auto it = table.find(empire);
  return it != table.end() ? it->second : table.begin()->second;
}

void setC(cairo_t* cr, const Rgba& c) { setSource(cr, c); }
// Strokes the current path in the shared dark brown and, as cairo_stroke does, clears it, so the
// next shape starts from an empty path.
void ink(cairo_t* cr, double w = 2) {
  cairo_set_line_width(cr, w);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setSource(cr, Rgba{0.13, 0.09, 0.06, 1});
  cairo_stroke(cr);
}
// Fills, then outlines the same path. The fill has to preserve the path or ink would have nothing
// left to stroke; half the line width falls outside the shape, which is why drawers keep a point
// or two from the box edge.
void fillInk(cairo_t* cr, const Rgba& c, double w = 2) {
  setSource(cr, c);
  cairo_fill_preserve(cr);
  ink(cr, w);
}
// The scale is undone before anyone strokes, because the path survives cairo_restore while the pen
// does not stay squashed: the outline keeps an even width. cairo_arc joins an existing current
// point with a line, so start from an empty path or a new sub-path.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}
// Sets a vertical gradient from a at y0 to b at y1 as the source; beyond those heights the end
// colours continue. The context holds its own reference to the pattern, so destroying it here only
// drops ours.
void vgrad(cairo_t* cr, double y0, double y1, const Rgba& a, const Rgba& b) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, a.a);
  cairo_pattern_add_color_stop_rgba(g, 1, b.r, b.g, b.b, b.a);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
}
// A deterministic wobble for hand-drawn variety.
double noise(int i) { return std::sin(i * 12.9898 + 78.233) * 0.5 + 0.5; }

// Bridge to the shared layer drawer for shapes described as JSON operations, with the palette of
// the empire. Its result must reach the caller where a bad description should fail the picture.
bool layers(cairo_t* cr, const json& l, double w, double h, const std::string& empire, std::string& error) {
  return drawLayers(cr, l, w, h, Palette(empire), error);
}

// --- ground strip ---

void soil(cairo_t* cr, const Land& L, double x, double w, double h, double topY = 0) {
  cairo_rectangle(cr, x, topY, w, h - topY);
  vgrad(cr, topY, h, hex(L.soil), hex(L.soil).darker(0.35));
  cairo_fill(cr);
  setC(cr, hex(L.soil).darker(0.2));
  // One pebble per 30 points of width: a 361 point tile gets 12. The second noise spreads them
  // between 30 below topY and 10 above the bottom, so none touches the grass or the lower edge.
  for (int i = 0; i < static_cast<int>(w / 30); ++i) {  // pebbles
    ellipse(cr, x + 12 + i * 30 + noise(i) * 10, topY + 30 + noise(i + 7) * (h - topY - 40), 5, 3);
    cairo_fill(cr);
  }
}

// Paints the walkable top, 16 points high, with a darker 4 point band from 14 to 18 that overlaps
// it and reads as the edge over the soil.
void groundTop(cairo_t* cr, const Land& L, const std::string& empire, double x, double w) {
  cairo_rectangle(cr, x, 0, w, 16);
  setC(cr, hex(L.top));
  cairo_fill(cr);
  cairo_rectangle(cr, x, 14, w, 4);
  setC(cr, hex(L.top).darker(0.25));
  cairo_fill(cr);
  if (empire == "rome" || empire == "china") {  // paving stones on the path
    setC(cr, hex(L.stone).darker(0.15));
    // Stones are 40 wide with a gap of 5. On a 361 point tile the last one starts at 319 and ends
    // at 359, so it is not cut at the join to the next tile.
    for (double sx = x + 4; sx < x + w - 20; sx += 45) {
      roundedRect(cr, sx, 3, 40, 9, 3);
      cairo_fill(cr);
    }
  } else {  // grass tufts / sand ripples
    setC(cr, hex(L.top).lighter(0.25));
    // Each tuft is a triangle 8 wide. On a 361 point tile the last starts at 338 and ends at 346,
    // clear of the edge.
    for (double sx = x + 8; sx < x + w - 6; sx += 22) {
      cairo_move_to(cr, sx, 6);
      cairo_line_to(cr, sx + 4, 1);
      cairo_line_to(cr, sx + 8, 6);
      cairo_fill(cr);
    }
  }
}

// The soil starts at 14, two points under the lower edge of the grass, so no empty line can show
// between them. The soil must come first because the top is painted over it.
void drawGround(cairo_t* cr, const Land& L, const std::string& empire, double w, double h) {
  soil(cr, L, 0, w, h, 14);
  groundTop(cr, L, empire, 0, w);
}

// The hole darkens from a lightened pit colour at the rim to full black at the bottom, whatever
// the empire.
void drawPit(cairo_t* cr, const Land& L, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  vgrad(cr, 0, h, hex(L.pit).lighter(0.15), Rgba{0, 0, 0, 1});
  cairo_fill(cr);
}

// The lip of ground at a pitfall: ground over [gx, gx + gw), a rocky cliff
// face on the side of the hole (left: the hole is on the right).
void drawLip(cairo_t* cr, const Land& L, const std::string& empire, double gx, double gw, double h, bool holeRight) {
  // edge is the side facing the hole and dir points into it, so one list of cliff offsets serves
  // both sides. With gx 0, gw 30 and the hole on the right, the face runs through x 30, 34, 28 and
  // 22 from top to bottom.
  double edge = holeRight ? gx + gw : gx, dir = holeRight ? 1 : -1;
  // the cliff face, from the lip down into the hole (only this side is outlined,
  // so the piece joins the ground tile beside it without a seam)
  const double cliff[][2] = {{0, 0}, {4, 18}, {-2, h * 0.55}, {-8, h}};
  cairo_move_to(cr, holeRight ? gx : gx + gw, 0);
  for (const auto& c : cliff) cairo_line_to(cr, edge + dir * c[0], c[1]);
  cairo_line_to(cr, holeRight ? gx : gx + gw, h);
  cairo_close_path(cr);
  vgrad(cr, 0, h, hex(L.soil), hex(L.soil).darker(0.45));
  cairo_fill(cr);
  cairo_move_to(cr, edge, 0);
  for (const auto& c : cliff) cairo_line_to(cr, edge + dir * c[0], c[1]);
  ink(cr, 1.5);
  // The top is painted 6 points wider than the lip on both sides and clipped there. For a 30 point
  // lip the paving stone runs from -2 to 38, and the clip cuts it at 36. The restore removes the
  // clip again.
  cairo_save(cr);
  cairo_rectangle(cr, gx - 6, 0, gw + 12, 18);
  cairo_clip(cr);
  groundTop(cr, L, empire, gx - 6, gw + 12);
  cairo_restore(cr);
}

// Draws only the thing lying in the pit and leaves the rest of the box untouched. Any name other
// than skull or bones gives spikes.
void drawPitDeco(cairo_t* cr, const std::string& deco, double w, double h) {
  if (deco == "skull") {
    double cx = w * 0.5, cy = h * 0.6;
    cairo_arc(cr, cx, cy, 14, 0, 2 * kPi);
    fillInk(cr, hex(0xf3ead7), 1.5);
    cairo_rectangle(cr, cx - 8, cy + 8, 16, 9);
    fillInk(cr, hex(0xf3ead7), 1.5);
    setC(cr, Rgba{0.1, 0.08, 0.06, 1});
    for (double ex : {-6.0, 6.0}) {
      cairo_arc(cr, cx + ex, cy, 4, 0, 2 * kPi);
      cairo_fill(cr);
    }
  } else if (deco == "bones") {
    for (int i = 0; i < 3; ++i) {
      cairo_save(cr);
      // Three bones at 0.3, 0.5 and 0.7 of the width, the middle one a little lower and each
      // turned by 0.6 radians more than the last, so they look scattered.
      cairo_translate(cr, w * (0.3 + i * 0.2), h * (0.55 + 0.1 * (i % 2)));
      cairo_rotate(cr, -0.6 + i * 0.6);
      roundedRect(cr, -18, -3, 36, 6, 3);
      fillInk(cr, hex(0xf3ead7), 1.2);
      for (double ex : {-18.0, 18.0}) {
        cairo_arc(cr, ex, -3, 4, 0, 2 * kPi);
        cairo_arc(cr, ex, 3, 4, 0, 2 * kPi);
        fillInk(cr, hex(0xf3ead7), 1.2);
      }
      cairo_restore(cr);
    }
  } else {  // spikes
    for (int i = 0; i < 7; ++i) {
      // Seven spikes spread from 14 to w - 14. With a base of 10 to each side, the outer two stay
      // 4 points inside the box.
      double x = 14 + i * (w - 28) / 6;
      cairo_move_to(cr, x - 10, h);
      cairo_line_to(cr, x, h * 0.38);
      cairo_line_to(cr, x + 10, h);
      cairo_close_path(cr);
      fillInk(cr, hex(0xa0a4a8), 1.5);
    }
  }
}

// A stone or wooden wall standing on the floor line (bottom of the box).
void drawWall(cairo_t* cr, const Land& L, const std::string& empire, double w, double h, bool broken) {
  Rgba c = hex(L.wall);
  // China's wall starts lower to leave room above it for the crenellations; the other empires only
  // need a small margin over the carved band.
  double top = empire == "china" ? 22 : 6;
  // A wall is a tile, set edge to edge with the next one: its sides run on
  // past the box, so that no outline or brick joint lies at its edge. The
  // game trims a point off each side, but a filtered picture still reads the
  // column inside that, and an outline there shows as a line at every join.
  const double past = 2;
  cairo_rectangle(cr, -past, top, w + 2 * past, h - top);
  fillInk(cr, c, 1.5);
  setC(cr, c.darker(0.2));
  cairo_set_line_width(cr, 1.5);
  for (double y = top + 16; y < h; y += 16) {  // brick courses
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, w, y);
    // Every second course shifts its joints by 20, half a brick. With top 6, the course at y 22
    // starts at 20 and the one at y 38 starts at 0, where the joint on the tile edge is skipped
    // and the first drawn one is at 40.
    for (double x = (static_cast<int>(y / 16) % 2) * 20; x < w; x += 40) {
      if (x < past) continue;
      cairo_move_to(cr, x, y - 16);
      cairo_line_to(cr, x, y);
    }
  }
  cairo_stroke(cr);
  if (empire == "china") {  // crenellations
    // Merlons 24 wide every 40 points. Each is as high as top and starts at 2, so it reaches 2
    // points into the wall and leaves no gap.
    for (double x = 0; x < w - 10; x += 40) {
      cairo_rectangle(cr, x + 4, 2, 24, top);
      fillInk(cr, c, 1.5);
    }
  } else {  // carved band
    cairo_rectangle(cr, -past, top, w + 2 * past, 10);
    fillInk(cr, hex(L.accent).lighter(0.2), 1.2);
  }
  if (broken) {  // a crumbled gap
    cairo_move_to(cr, w * 0.4, top - 2);
    cairo_line_to(cr, w * 0.46, h * 0.55);
    cairo_line_to(cr, w * 0.55, h * 0.4);
    cairo_line_to(cr, w * 0.62, top - 2);
    cairo_close_path(cr);
    // CLEAR makes the gap transparent instead of painting it, so what lies behind the wall shows
    // through. The operator must go back to OVER before the fallen stones, or they would erase
    // too. Walls are drawn without a group, so anything already on the target inside this shape is
    // erased as well.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (int i = 0; i < 3; ++i) {
      roundedRect(cr, w * 0.42 + i * 14, h - 12 - (i % 2) * 8, 14, 10, 3);
      fillInk(cr, c.darker(0.1), 1.2);
    }
  }
}

// The pillar is inset by 2 to leave room for its outline, and the cap is painted after it across
// the full width, covering the pillar's upper edge.
void drawWallEnd(cairo_t* cr, const Land& L, double w, double h) {
  Rgba c = hex(L.wall).darker(0.1);
  cairo_rectangle(cr, 2, 0, w - 4, h);
  fillInk(cr, c, 1.5);
  cairo_rectangle(cr, 0, 0, w, 10);
  fillInk(cr, c.lighter(0.15), 1.5);
}

void drawPlatform(cairo_t* cr, const Land& L, const std::string& empire, double w, double h, int end) {
  // end: -1 left cap, 0 middle, 1 right cap
  Rgba c = empire == "china" || empire == "rome" ? hex(0xa0703c) : hex(L.stone);
  // A cap is drawn 10 points longer than its box on the inner side. Its inner round corners
  // therefore fall outside the picture, and only the outer end looks round; the middle piece
  // passes both edges by 1 so that no outline shows at a join.
  double r = 10;
  cairo_new_path(cr);
  if (end < 0) {
    roundedRect(cr, 1, 1, w + r, h - 2, r);
  } else if (end > 0) {
    roundedRect(cr, -r - 1, 1, w + r, h - 2, r);
  } else {
    cairo_rectangle(cr, -1, 1, w + 2, h - 2);
  }
  vgrad(cr, 0, h, c.lighter(0.15), c.darker(0.25));
  cairo_fill_preserve(cr);
  ink(cr, 2);
  // The green strip keeps 6 points off the rounded outer end of a cap, but runs up to the edge
  // where the next piece continues it.
  cairo_rectangle(cr, end < 0 ? 6 : 0, 4, end == 0 ? w : w - 6, 7);
  setC(cr, hex(L.top));
  cairo_fill(cr);
  if (end == 0) {
    setC(cr, c.darker(0.3));
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, w / 2, 12);
    cairo_line_to(cr, w / 2, h - 4);
    cairo_stroke(cr);
  }
}

// --- obstacles ---

void drawCrate(cairo_t* cr, double w, double h) {
  // A pile is split into crates of about 62 points, then stretched to fill the box exactly: h 150
  // rounds to 2 rows of 75. The lower limit of 1 keeps a very low box from dividing by zero.
  int rows = std::max(1, static_cast<int>(std::lround(h / 62)));
  double rh = h / rows;
  for (int i = 0; i < rows; ++i) {
    double y = i * rh;
    cairo_rectangle(cr, 2, y + 2, w - 4, rh - 4);
    fillInk(cr, hex(0xb07a3c), 2);
    cairo_rectangle(cr, 8, y + 8, w - 16, rh - 16);
    setC(cr, hex(0x8a5a2b));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, 8, y + 8);
    cairo_line_to(cr, w - 8, y + rh - 8);
    cairo_stroke(cr);
  }
}

void drawStoneBlock(cairo_t* cr, const Land& L, double w, double h) {
  // Same split as in drawCrate, with blocks of about 66 points: h 132 gives two rows of 66, and h
  // 90 gives one block of 90.
  int rows = std::max(1, static_cast<int>(std::lround(h / 66)));
  double rh = h / rows;
  for (int i = 0; i < rows; ++i) {
    roundedRect(cr, 2, i * rh + 2, w - 4, rh - 4, 5);
    vgrad(cr, i * rh, (i + 1) * rh, hex(L.stone).lighter(0.15), hex(L.stone).darker(0.2));
    cairo_fill_preserve(cr);
    ink(cr, 2);
    cairo_move_to(cr, w * 0.25, i * rh + rh * 0.3);  // a crack
    cairo_line_to(cr, w * 0.4, i * rh + rh * 0.5);
    cairo_line_to(cr, w * 0.35, i * rh + rh * 0.7);
    ink(cr, 1.2);
  }
}

// The outline is a set of fractions of the box, so the rock stretches with it, while the base
// stays flat at h - 1 to sit on the floor line. The moss goes on last, over the outline.
void drawRock(cairo_t* cr, const Land& L, double w, double h) {
  cairo_move_to(cr, 3, h - 1);
  cairo_line_to(cr, 1, h * 0.45);
  cairo_line_to(cr, w * 0.25, h * 0.08);
  cairo_line_to(cr, w * 0.7, 2);
  cairo_line_to(cr, w - 2, h * 0.35);
  cairo_line_to(cr, w - 1, h - 1);
  cairo_close_path(cr);
  vgrad(cr, 0, h, hex(L.stone).lighter(0.1), hex(L.stone).darker(0.35));
  cairo_fill_preserve(cr);
  ink(cr, 2);
  setC(cr, hex(0x6a994e));  // moss
  ellipse(cr, w * 0.45, h * 0.12, w * 0.2, 4);
  cairo_fill(cr);
}

void drawRubble(cairo_t* cr, const Land& L, double w, double h) {
  // Each row is x, y, width and height as fractions of the box. The first three end at 1.0 and
  // stand on the floor; the last two end near the middle and are painted later, so they lie on top
  // of the others.
  const double stones[][4] = {{0.05, 0.5, 0.4, 0.5}, {0.4, 0.45, 0.35, 0.55}, {0.68, 0.55, 0.3, 0.45},
                              {0.22, 0.1, 0.35, 0.45}, {0.52, 0.05, 0.3, 0.45}};
  for (const auto& s : stones) {
    roundedRect(cr, w * s[0], h * s[1], w * s[2], h * s[3] - 1, 5);
    fillInk(cr, hex(L.wall).lighter(0.1), 1.8);
  }
  cairo_rectangle(cr, w * 0.3, h * 0.3, w * 0.12, h * 0.7 - 1);  // a broken column drum
  fillInk(cr, hex(0xeeeeee), 1.5);
}

void drawRoller(cairo_t* cr, const std::string& kind, double w, double h) {
  // The circle fits the shorter side of the box. The 1.5 margin holds the outer half of the 2.5
  // point outline, which is 1.25.
  double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1.5;
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  Rgba c = kind == "barrel" ? hex(0xa0622d) : kind == "wheel" ? hex(0x8a5a2b) : kind == "column_drum" ? hex(0xd7a86e)
                                                                                : hex(0x9e9d89);
  // The bright centre of the gradient sits up and to the left of the middle, which makes the flat
  // disc look round.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
  Rgba l = c.lighter(0.3), d = c.darker(0.3);
  cairo_pattern_add_color_stop_rgba(g, 0, l.r, l.g, l.b, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, d.r, d.g, d.b, 1);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
  cairo_fill_preserve(cr);
  ink(cr, 2.5);
  setC(cr, c.darker(0.45));
  cairo_set_line_width(cr, 3);
  if (kind == "wheel") {  // rim and spokes
    cairo_arc(cr, cx, cy, r * 0.75, 0, 2 * kPi);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
      cairo_move_to(cr, cx, cy);
      cairo_line_to(cr, cx + r * 0.75 * std::cos(i * kPi / 3), cy + r * 0.75 * std::sin(i * kPi / 3));
    }
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.18, 0, 2 * kPi);
    cairo_fill(cr);
  } else if (kind == "barrel") {  // a rolling barrel seen from its end
    cairo_arc(cr, cx, cy, r * 0.7, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - r * 0.7, cy);
    cairo_line_to(cr, cx + r * 0.7, cy);
    cairo_move_to(cr, cx, cy - r * 0.7);
    cairo_line_to(cr, cx, cy + r * 0.7);
    cairo_stroke(cr);
  } else if (kind == "column_drum") {  // fluted column end
    // Ten small discs, 36 degrees apart, near the rim. Each one is filled at once, which empties
    // the path and keeps the next arc from being joined to it by a line.
    for (int i = 0; i < 10; ++i) {
      double a = i * kPi / 5;
      cairo_arc(cr, cx + r * 0.85 * std::cos(a), cy + r * 0.85 * std::sin(a), r * 0.12, 0, 2 * kPi);
      cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, r * 0.35, 0, 2 * kPi);
    cairo_stroke(cr);
  } else {  // boulder / carved disc: a spiral
    for (int i = 0; i < 40; ++i) {
      // The spiral turns 0.35 radians per step while its radius grows from 0.1 to about 0.69 of r.
      // Over 39 steps that makes 13.65 radians, a little over two turns.
      double a = i * 0.35, rr = r * 0.1 + r * 0.6 * i / 40;
      if (i == 0) cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
      else cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_stroke(cr);
  }
}

// The body comes first so that the head overlaps it, and the ears cover the top of the head. Ears
// and eyes are mirrored by running ex over -1 and 1.
void drawCatVase(cairo_t* cr, const Rgba& c, double w, double h) {
  ellipse(cr, w / 2, h * 0.62, w * 0.42, h * 0.36);  // body
  fillInk(cr, c, 2);
  cairo_arc(cr, w / 2, h * 0.24, w * 0.24, 0, 2 * kPi);  // cat head
  fillInk(cr, c, 2);
  for (double ex : {-1.0, 1.0}) {  // ears
    cairo_move_to(cr, w / 2 + ex * w * 0.2, h * 0.16);
    cairo_line_to(cr, w / 2 + ex * w * 0.24, h * 0.02);
    cairo_line_to(cr, w / 2 + ex * w * 0.06, h * 0.1);
    cairo_close_path(cr);
    fillInk(cr, c, 1.5);
  }
  setC(cr, hex(0x1f5fa8));
  for (double ex : {-1.0, 1.0}) {
    ellipse(cr, w / 2 + ex * w * 0.1, h * 0.23, 3, 2);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, w * 0.12, h * 0.6, w * 0.76, 5);
  setC(cr, hex(0xffd54f));
  cairo_fill(cr);
}

// --- decorations ---

void trunk(cairo_t* cr, double x, double y0, double y1, double wd, const Rgba& c) {
  // y0 is the top and y1 the foot. The width shrinks from wd at the foot to 0.4 of wd at the top:
  // a trunk of 36 ends 14.4 wide.
  cairo_move_to(cr, x - wd / 2, y1);
  cairo_curve_to(cr, x - wd * 0.4, (y0 + y1) / 2, x - wd * 0.3, y0, x - wd * 0.2, y0);
  cairo_line_to(cr, x + wd * 0.2, y0);
  cairo_curve_to(cr, x + wd * 0.3, y0, x + wd * 0.4, (y0 + y1) / 2, x + wd / 2, y1);
  cairo_close_path(cr);
  fillInk(cr, c, 2);
}

// Six overlapping circles on a flattened ring make one leafy shape. seed turns the ring and
// changes the circle sizes, so crowns with different seeds differ. The edge can reach about 1.17 r
// to the side, which matters when placing a crown near the edge of a box.
void blob(cairo_t* cr, double cx, double cy, double r, const Rgba& c, int seed) {
  for (int i = 0; i < 6; ++i) {
    double a = i * kPi / 3 + seed;
    // Without a new sub-path cairo would draw a line from the end of one circle to the start of
    // the next, and the outline would show it.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + r * 0.55 * std::cos(a), cy + r * 0.45 * std::sin(a), r * (0.5 + 0.12 * noise(seed + i)), 0,
              2 * kPi);
    cairo_close_path(cr);
  }
  setC(cr, c);
  cairo_fill_preserve(cr);
  ink(cr, 1.5);
  // The outline above also runs through the inside, where the circles cross. This plain disc hides
  // those lines and leaves only the outer rim.
  cairo_arc(cr, cx, cy, r * 0.75, 0, 2 * kPi);
  setC(cr, c);
  cairo_fill(cr);
}

void drawPalm(cairo_t* cr, double w, double h) {
  cairo_move_to(cr, w * 0.5, h);
  trunk(cr, w * 0.5, h * 0.2, h, w * 0.16, hex(0x9c6b3a));
  for (int i = 0; i < 6; ++i) {
    // With the half turn added below, the fronds point from 9 degrees above the right-hand
    // horizontal in steps of 36 degrees, turning clockwise past straight down to the left.
    double a = kPi * (1.0 + i * 0.2) - kPi * 0.05;
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, h * 0.2);
    cairo_rotate(cr, a + kPi);
    cairo_scale(cr, 1, 0.28);
    // The circle's edge touches the crown, so each frond grows out of it. The path is inked after
    // the restore, which keeps the pen from being flattened with the frond.
    cairo_arc(cr, w * 0.26, 0, w * 0.26, 0, 2 * kPi);
    cairo_restore(cr);
    fillInk(cr, hex(0x3f9b3a), 1.5);
  }
  for (double dx : {-6.0, 6.0}) {
    cairo_arc(cr, w * 0.5 + dx, h * 0.24, 7, 0, 2 * kPi);
    fillInk(cr, hex(0x6d4c2f), 1.2);
  }
}

void drawBamboo(cairo_t* cr, double w, double h) {
  for (int i = 0; i < 3; ++i) {
    // Stems stand at 0.2, 0.5 and 0.8 of the width, each 0.12 of the height shorter than the one
    // before.
    double x = w * (0.2 + i * 0.3), top = h * (0.05 + 0.12 * i);
    cairo_rectangle(cr, x - 5, top, 10, h - top);
    fillInk(cr, hex(0x7cb342), 1.5);
    setC(cr, hex(0x33691e));
    for (double y = top + 30; y < h; y += 38) {
      cairo_rectangle(cr, x - 6, y, 12, 3);
      cairo_fill(cr);
    }
    // The leaf is placed in turned coordinates beside the stem. The restore keeps its path but
    // drops the rotation, so the next stem is upright again.
    cairo_save(cr);
    cairo_translate(cr, x + 4, top + 40);
    cairo_rotate(cr, -0.5);
    ellipse(cr, 12, 0, 14, 4);
    cairo_restore(cr);
    fillInk(cr, hex(0x8bc34a), 1);
  }
}

// Parts are painted from back to front: plinth, body, mane, face and then the ball, each hiding
// the outline of what it overlaps. The order carries the look, so a new part belongs at its depth
// and not at the end.
void drawLion(cairo_t* cr, double w, double h) {
  Rgba stone = hex(0xb0b0a8);
  cairo_rectangle(cr, w * 0.1, h * 0.8, w * 0.8, h * 0.2 - 1);  // plinth
  fillInk(cr, stone.darker(0.15), 2);
  roundedRect(cr, w * 0.2, h * 0.4, w * 0.55, h * 0.42, 10);  // body
  fillInk(cr, stone, 2);
  blob(cr, w * 0.62, h * 0.3, w * 0.25, stone.darker(0.1), 3);  // mane
  cairo_arc(cr, w * 0.66, h * 0.3, w * 0.14, 0, 2 * kPi);
  fillInk(cr, stone.lighter(0.1), 1.5);
  setC(cr, Rgba{0.1, 0.1, 0.1, 1});
  cairo_arc(cr, w * 0.7, h * 0.27, 2.5, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_arc(cr, w * 0.3, h * 0.75, w * 0.1, 0, 2 * kPi);  // the ball under its paw
  fillInk(cr, stone.lighter(0.15), 1.5);
}

void drawBonsai(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, w * 0.25, h * 0.78, w * 0.5, h * 0.22 - 1);
  fillInk(cr, hex(0x5d4037), 1.5);
  // The trunk ends at 0.8 of the height and is painted after the pot, which starts at 0.78, so the
  // two overlap and no gap shows.
  trunk(cr, w * 0.5, h * 0.35, h * 0.8, w * 0.14, hex(0x6d4c41));
  blob(cr, w * 0.3, h * 0.32, w * 0.2, hex(0x2e7d32), 1);
  blob(cr, w * 0.68, h * 0.25, w * 0.22, hex(0x388e3c), 2);
}

void drawLantern(cairo_t* cr, double w, double h) {
  // The cord starts at the very top because paintScenery leaves hanging pieces at the upper edge;
  // a margin here would leave the lantern floating.
  cairo_move_to(cr, w / 2, 0);
  cairo_line_to(cr, w / 2, h * 0.2);
  ink(cr, 2);
  ellipse(cr, w / 2, h * 0.55, w * 0.45, h * 0.32);
  fillInk(cr, hex(0xe53935), 2);
  cairo_rectangle(cr, w * 0.3, h * 0.2, w * 0.4, 6);
  fillInk(cr, hex(0xffd200), 1.2);
  cairo_rectangle(cr, w * 0.3, h * 0.84, w * 0.4, 6);
  fillInk(cr, hex(0xffd200), 1.2);
  cairo_move_to(cr, w / 2, h * 0.9);
  cairo_line_to(cr, w / 2, h - 1);
  setC(cr, hex(0xffd200));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// The cloth ends in two points, with the notch between them at 0.86 of the height. dragon picks
// the cloth colour, the sign's colour and the sign itself together.
void drawBanner(cairo_t* cr, double w, double h, bool dragon) {
  cairo_rectangle(cr, 0, 2, w, 8);  // pole
  fillInk(cr, hex(0x6d4c41), 1.5);
  cairo_move_to(cr, w * 0.1, 10);
  cairo_line_to(cr, w * 0.9, 10);
  cairo_line_to(cr, w * 0.9, h - 2);
  cairo_line_to(cr, w * 0.5, h * 0.86);
  cairo_line_to(cr, w * 0.1, h - 2);
  cairo_close_path(cr);
  fillInk(cr, dragon ? hex(0xc8102e) : hex(0xf4a000), 2);
  double cx = w / 2, cy = h * 0.45;
  cairo_arc(cr, cx, cy, w * 0.28, 0, 2 * kPi);
  fillInk(cr, hex(0xfff1d0), 1.5);
  setC(cr, dragon ? hex(0x2e7d32) : hex(0x1a1a1a));
  cairo_set_line_width(cr, 4);
  if (dragon) {  // a coiled dragon sign
    cairo_arc(cr, cx, cy, w * 0.17, 0.2, kPi * 1.7);
    cairo_stroke(cr);
    cairo_arc(cr, cx + w * 0.12, cy - w * 0.1, 4, 0, 2 * kPi);
    cairo_fill(cr);
  } else {  // tiger stripes
    for (int i = -1; i <= 1; ++i) {
      cairo_move_to(cr, cx - w * 0.18, cy + i * 10);
      cairo_line_to(cr, cx, cy + i * 10 - 5);
      cairo_line_to(cr, cx + w * 0.18, cy + i * 10);
    }
    cairo_stroke(cr);
  }
}

void drawBeam(cairo_t* cr, double w, double h) {
  roundedRect(cr, 1, 2, w - 2, h - 6, 4);
  fillInk(cr, hex(0x8d5524), 2);
  setC(cr, hex(0xc8102e));
  // Bands 30 wide every 80 points. A band starts before w - 30, so it ends inside the beam: at w
  // 200 there are two, from 30 and 110.
  for (double x = 30; x < w - 30; x += 80) {
    cairo_rectangle(cr, x, 6, 30, h - 14);
    cairo_fill(cr);
  }
}

void drawObelisk(cairo_t* cr, double w, double h) {
  cairo_move_to(cr, w * 0.25, h - 1);
  cairo_line_to(cr, w * 0.35, h * 0.1);
  cairo_line_to(cr, w * 0.5, 1);
  cairo_line_to(cr, w * 0.65, h * 0.1);
  cairo_line_to(cr, w * 0.75, h - 1);
  cairo_close_path(cr);
  fillInk(cr, hex(0xd9b779), 2);
  // The tip is painted over the upper part of the shaft from the same three points, so its edges
  // lie exactly on the shaft's outline.
  cairo_move_to(cr, w * 0.35, h * 0.1);
  cairo_line_to(cr, w * 0.5, 1);
  cairo_line_to(cr, w * 0.65, h * 0.1);
  cairo_close_path(cr);
  fillInk(cr, hex(0xffd54f), 1.5);
  setC(cr, hex(0x8d6e4a));
  for (int i = 0; i < 6; ++i) {  // hieroglyphs
    double y = h * 0.2 + i * h * 0.12;
    cairo_rectangle(cr, w * 0.45, y, w * 0.1, 6);
    cairo_arc(cr, w * 0.5, y + 14, 3, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

// broken is the fraction of the height missing at the top; 0 means a whole column with a capital.
// egyptian picks the capital and so has no effect on a broken column.
void drawColumn(cairo_t* cr, double w, double h, const Rgba& c, bool egyptian, double broken) {
  double top = h * broken;
  cairo_rectangle(cr, w * 0.08, h - 14, w * 0.84, 13);  // base
  fillInk(cr, c.darker(0.1), 2);
  // A whole shaft starts at 16, under its capital, and a broken one at top. With h 200 and broken
  // 0.12, it runs from 24 for 162 points and meets the base at 186.
  cairo_rectangle(cr, w * 0.2, top + (broken > 0 ? 0 : 16), w * 0.6, h - 14 - top - (broken > 0 ? 0 : 16));
  fillInk(cr, c, 2);
  setC(cr, c.darker(0.2));
  cairo_set_line_width(cr, 2);
  for (int i = 1; i < 4; ++i) {
    cairo_move_to(cr, w * (0.2 + 0.15 * i), top + 18);
    cairo_line_to(cr, w * (0.2 + 0.15 * i), h - 16);
  }
  cairo_stroke(cr);
  if (broken > 0) {  // a jagged break
    // The jagged piece sits on the upper end of the shaft and rises up to 14 points above top, so
    // the broken fraction must leave at least that much room.
    cairo_move_to(cr, w * 0.2, top);
    cairo_line_to(cr, w * 0.35, top - 10);
    cairo_line_to(cr, w * 0.5, top + 4);
    cairo_line_to(cr, w * 0.62, top - 14);
    cairo_line_to(cr, w * 0.8, top);
    cairo_close_path(cr);
    fillInk(cr, c, 2);
  } else if (egyptian) {  // papyrus capital
    cairo_move_to(cr, w * 0.2, 18);
    cairo_curve_to(cr, w * 0.0, 10, w * 0.05, 0, w * 0.25, 1);
    cairo_line_to(cr, w * 0.75, 1);
    cairo_curve_to(cr, w * 0.95, 0, w * 1.0, 10, w * 0.8, 18);
    cairo_close_path(cr);
    fillInk(cr, hex(0x4db6ac), 2);
  } else {  // ionic capital
    cairo_rectangle(cr, w * 0.08, 2, w * 0.84, 14);
    fillInk(cr, c, 2);
    for (double sx : {0.14, 0.86}) {
      cairo_arc(cr, w * sx, 10, 7, 0, 2 * kPi);
      fillInk(cr, c.lighter(0.1), 1.5);
    }
  }
}

void drawCatStatue(cairo_t* cr, double w, double h) {
  Rgba c = hex(0x37474f);
  cairo_rectangle(cr, w * 0.1, h * 0.85, w * 0.8, h * 0.15 - 1);
  fillInk(cr, hex(0xd8b77a), 2);
  // The body starts slightly below the top of the plinth, which is already painted, so the figure
  // stands on it without a gap. Head and ears follow and cover the neck.
  cairo_move_to(cr, w * 0.25, h * 0.86);
  cairo_curve_to(cr, w * 0.15, h * 0.5, w * 0.35, h * 0.35, w * 0.45, h * 0.3);
  cairo_line_to(cr, w * 0.62, h * 0.3);
  cairo_curve_to(cr, w * 0.8, h * 0.5, w * 0.85, h * 0.7, w * 0.78, h * 0.86);
  cairo_close_path(cr);
  fillInk(cr, c, 2);
  cairo_arc(cr, w * 0.53, h * 0.2, w * 0.17, 0, 2 * kPi);
  fillInk(cr, c, 2);
  for (double ex : {-1.0, 1.0}) {
    cairo_move_to(cr, w * 0.53 + ex * w * 0.14, h * 0.14);
    cairo_line_to(cr, w * 0.53 + ex * w * 0.16, h * 0.01);
    cairo_line_to(cr, w * 0.53 + ex * w * 0.04, h * 0.08);
    cairo_close_path(cr);
    fillInk(cr, c, 1.5);
  }
  cairo_arc(cr, w * 0.53, h * 0.33, 5, 0, 2 * kPi);  // gold collar jewel
  fillInk(cr, hex(0xffd54f), 1.2);
  setC(cr, hex(0xffd54f));
  for (double ex : {-1.0, 1.0}) {
    cairo_arc(cr, w * 0.53 + ex * 6, h * 0.19, 2.5, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

void drawReeds(cairo_t* cr, double w, double h, const Rgba& leaf, const Rgba& flower, int n, bool fan) {
  for (int i = 0; i < n; ++i) {
    // Stems spread evenly from 0.15 to 0.85 of the width; the lower limit of 1 keeps a single stem
    // from dividing by zero. Their tops vary between 0.1 and 0.35 of the height.
    double x = w * (0.15 + 0.7 * i / std::max(1, n - 1)), top = h * (0.1 + 0.25 * noise(i + 3));
    // The lean grows away from the middle: with n 5 the tips move by -15, -9, -3, 3 and 9 points,
    // so the bunch opens upwards.
    double tip = x + (i - n / 2.0) * 6;
    cairo_move_to(cr, x, h);
    cairo_curve_to(cr, x, h * 0.6, tip, top + 20, tip, top);
    setC(cr, leaf.darker(0.2));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (fan) {  // papyrus umbel
      cairo_move_to(cr, tip, top + 4);
      // With y growing downwards, angles from 1.15 to 1.85 pi face up. Starting at the stem's tip
      // and closing back to it makes a wedge that opens away from the stem.
      cairo_arc(cr, tip, top + 4, 13, kPi * 1.15, kPi * 1.85);
      cairo_close_path(cr);
      fillInk(cr, flower, 1.2);
    } else {
      cairo_arc(cr, tip, top, 7, 0, 2 * kPi);
      fillInk(cr, flower, 1.2);
    }
  }
}

void drawTorch(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, w * 0.38, h * 0.3, w * 0.24, h * 0.7 - 1);
  fillInk(cr, hex(0x6d4c41), 1.5);
  cairo_move_to(cr, w * 0.15, h * 0.3);
  cairo_line_to(cr, w * 0.85, h * 0.3);
  cairo_line_to(cr, w * 0.7, h * 0.4);
  cairo_line_to(cr, w * 0.3, h * 0.4);
  cairo_close_path(cr);
  fillInk(cr, hex(0x8d6e63), 1.5);
  // The two curves share both ends, at the tip and on the rim of the bowl, and so close the flame.
  // The bowl is painted earlier and its rim stays under the flame's foot.
  cairo_move_to(cr, w * 0.5, 1);  // the flame
  cairo_curve_to(cr, w * 0.9, h * 0.15, w * 0.8, h * 0.3, w * 0.5, h * 0.3);
  cairo_curve_to(cr, w * 0.2, h * 0.3, w * 0.1, h * 0.15, w * 0.5, 1);
  fillInk(cr, hex(0xff9800), 1.5);
  ellipse(cr, w * 0.5, h * 0.22, w * 0.15, h * 0.06);
  setC(cr, hex(0xffeb3b));
  cairo_fill(cr);
}

void drawStupa(cairo_t* cr, double w, double h) {
  Rgba c = hex(0xf5ead0);
  cairo_rectangle(cr, w * 0.05, h * 0.8, w * 0.9, h * 0.2 - 1);
  fillInk(cr, hex(0xd7a86e), 2);
  // The half circle from pi to 2 pi is the upper one. Its radius depends on the width, so the box
  // must be high enough for the dome to stay under the block above it.
  cairo_arc(cr, w / 2, h * 0.8, w * 0.36, kPi, 2 * kPi);
  cairo_close_path(cr);
  fillInk(cr, c, 2);
  cairo_rectangle(cr, w * 0.4, h * 0.3, w * 0.2, h * 0.16);
  fillInk(cr, hex(0xd7a86e), 1.5);
  for (int i = 0; i < 3; ++i) {  // the spire's parasols
    // Each parasol is 0.06 of the width narrower and starts 0.03 further in than the one below,
    // which keeps all three centred at 0.5.
    cairo_rectangle(cr, w * (0.38 + i * 0.03), h * (0.22 - i * 0.07), w * (0.24 - i * 0.06), 6);
    fillInk(cr, hex(0xffb300), 1.2);
  }
  cairo_move_to(cr, w / 2, h * 0.02);
  cairo_line_to(cr, w / 2, h * 0.08);
  ink(cr, 2);
  cairo_rectangle(cr, w * 0.44, h * 0.62, w * 0.12, h * 0.18);
  fillInk(cr, hex(0x6d4c41), 1.5);
}

void drawElephant(cairo_t* cr, double w, double h) {
  Rgba c = hex(0x9e9e9e);
  cairo_rectangle(cr, w * 0.05, h * 0.86, w * 0.9, h * 0.14 - 1);
  fillInk(cr, hex(0xd7a86e), 2);
  // The legs are painted before the body, which covers their upper ends; they reach down a little
  // into the plinth.
  for (double lx : {0.22, 0.38, 0.58, 0.72}) {
    cairo_rectangle(cr, w * lx, h * 0.55, w * 0.1, h * 0.32);
    fillInk(cr, c.darker(0.1), 1.5);
  }
  ellipse(cr, w * 0.45, h * 0.48, w * 0.33, h * 0.24);  // body
  fillInk(cr, c, 2);
  cairo_arc(cr, w * 0.78, h * 0.36, w * 0.14, 0, 2 * kPi);  // head
  fillInk(cr, c, 2);
  cairo_move_to(cr, w * 0.88, h * 0.4);  // trunk
  cairo_curve_to(cr, w * 0.98, h * 0.55, w * 0.95, h * 0.75, w * 0.9, h * 0.8);
  setC(cr, c);
  cairo_set_line_width(cr, 9);
  cairo_stroke_preserve(cr);
  ellipse(cr, w * 0.7, h * 0.38, w * 0.08, h * 0.12);  // ear
  fillInk(cr, c.lighter(0.1), 1.5);
  cairo_rectangle(cr, w * 0.3, h * 0.26, w * 0.3, h * 0.1);  // a saddle cloth
  fillInk(cr, hex(0xd81b60), 1.5);
  setC(cr, Rgba{0.1, 0.1, 0.1, 1});
  cairo_arc(cr, w * 0.82, h * 0.32, 2.5, 0, 2 * kPi);
  cairo_fill(cr);
}

void drawBanyan(cairo_t* cr, double w, double h) {
  // The roots come first, so that the trunk and the three crowns hide where they begin.
  for (int i = 0; i < 5; ++i) {  // hanging roots
    double x = w * (0.15 + i * 0.17);
    cairo_move_to(cr, x, h * 0.4);
    cairo_line_to(cr, x + 3, h);
    setC(cr, hex(0x6d4c41));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  trunk(cr, w * 0.5, h * 0.35, h, w * 0.22, hex(0x795548));
  blob(cr, w * 0.3, h * 0.3, w * 0.24, hex(0x2e7d32), 1);
  blob(cr, w * 0.7, h * 0.3, w * 0.24, hex(0x388e3c), 4);
  blob(cr, w * 0.5, h * 0.25, w * 0.26, hex(0x43a047), 2);
}

void drawLampPost(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, w * 0.4, h * 0.2, w * 0.2, h * 0.8 - 1);
  fillInk(cr, hex(0x5d4037), 1.5);
  cairo_move_to(cr, w * 0.1, h * 0.2);
  cairo_line_to(cr, w * 0.5, h * 0.02);
  cairo_line_to(cr, w * 0.9, h * 0.2);
  cairo_close_path(cr);
  fillInk(cr, hex(0xffb300), 1.5);
  // The light is filled without an outline and painted over the roof's lower edge, so it reads as
  // a glow and not as a solid ball.
  cairo_arc(cr, w / 2, h * 0.16, w * 0.18, 0, 2 * kPi);
  setC(cr, hex(0xfff59d));
  cairo_fill(cr);
}

void drawFlowerPot(cairo_t* cr, double w, double h, const Rgba& pot) {
  // The flowers are drawn in a box of 0.6 of the height, so their stems end at 0.6. The pot starts
  // at 0.5 and is painted after them, which makes the stems grow out of it.
  drawReeds(cr, w, h * 0.6, hex(0x43a047), hex(0xff7043), 4, false);
  cairo_move_to(cr, w * 0.15, h * 0.5);
  cairo_line_to(cr, w * 0.85, h * 0.5);
  cairo_line_to(cr, w * 0.72, h - 1);
  cairo_line_to(cr, w * 0.28, h - 1);
  cairo_close_path(cr);
  fillInk(cr, pot, 2);
}

void drawJungleTree(cairo_t* cr, double w, double h) {
  trunk(cr, w * 0.5, h * 0.3, h, w * 0.16, hex(0x6d4c41));
  cairo_move_to(cr, w * 0.45, h * 0.5);  // a vine
  cairo_curve_to(cr, w * 0.2, h * 0.6, w * 0.3, h * 0.8, w * 0.25, h * 0.9);
  setC(cr, hex(0x558b2f));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The two side crowns come first and the middle one last, so the middle one lies in front; the
  // crowns also cover the top of the trunk painted earlier. Each has its own seed so that the
  // three do not look copied.
  blob(cr, w * 0.28, h * 0.28, w * 0.24, hex(0x1b5e20), 5);
  blob(cr, w * 0.72, h * 0.26, w * 0.24, hex(0x2e7d32), 6);
  blob(cr, w * 0.5, h * 0.2, w * 0.28, hex(0x388e3c), 7);
}

void drawFern(cairo_t* cr, double w, double h) {
  for (int i = 0; i < 7; ++i) {
    // Seven fronds fan out from the middle of the bottom edge, from 198 to about 338 degrees, that
    // is from low left over the top to low right. Each is as long as the box is high, so a narrow
    // box would cut the outer ones.
    double a = kPi * (1.1 + i * 0.13);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h);
    cairo_rotate(cr, a);
    ellipse(cr, h * 0.5, 0, h * 0.5, 7);
    cairo_restore(cr);
    fillInk(cr, hex(0x43a047).darker(0.05 * (i % 2)), 1.2);
  }
}

void drawStela(cairo_t* cr, double w, double h) {
  roundedRect(cr, w * 0.1, 2, w * 0.8, h - 3, 10);
  fillInk(cr, hex(0xa1a189), 2);
  setC(cr, hex(0x6d6d58));
  cairo_set_line_width(cr, 2);
  for (int i = 0; i < 5; ++i) {  // carved glyph blocks
    // Five equal steps between 12 points at the top and at the bottom, with 6 left free in each.
    // At h 204 a step is 36 and a block 30, and the dot below lands at its middle, 15 under the
    // block's top.
    roundedRect(cr, w * 0.22, 12 + i * (h - 24) / 5, w * 0.56, (h - 24) / 5 - 6, 4);
    cairo_stroke(cr);
    cairo_arc(cr, w * 0.5, 12 + i * (h - 24) / 5 + (h - 24) / 10 - 3, 4, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

void drawIdol(cairo_t* cr, double w, double h) {
  Rgba c = hex(0x9e9d89);
  cairo_rectangle(cr, w * 0.1, h * 0.82, w * 0.8, h * 0.18 - 1);
  fillInk(cr, c.darker(0.15), 2);
  roundedRect(cr, w * 0.2, h * 0.3, w * 0.6, h * 0.55, 8);
  fillInk(cr, c, 2);
  roundedRect(cr, w * 0.12, h * 0.02, w * 0.76, h * 0.34, 10);  // big head
  fillInk(cr, c.lighter(0.1), 2);
  // Both eyes and the mouth are collected in one path and filled together without an outline, so
  // they look carved in.
  setC(cr, hex(0x1b3a2b));
  cairo_rectangle(cr, w * 0.28, h * 0.14, w * 0.14, h * 0.06);
  cairo_rectangle(cr, w * 0.58, h * 0.14, w * 0.14, h * 0.06);
  cairo_rectangle(cr, w * 0.35, h * 0.26, w * 0.3, h * 0.04);
  cairo_fill(cr);
  cairo_rectangle(cr, w * 0.3, h * 0.5, w * 0.4, h * 0.06);
  fillInk(cr, hex(0xffb300), 1.2);
}

void drawStatue(cairo_t* cr, double w, double h) {
  Rgba c = hex(0xf5f5f5);
  cairo_rectangle(cr, w * 0.1, h * 0.82, w * 0.8, h * 0.18 - 1);
  fillInk(cr, hex(0xbdbdbd), 2);
  cairo_move_to(cr, w * 0.3, h * 0.82);  // robed figure
  cairo_line_to(cr, w * 0.34, h * 0.3);
  cairo_line_to(cr, w * 0.66, h * 0.3);
  cairo_line_to(cr, w * 0.72, h * 0.82);
  cairo_close_path(cr);
  fillInk(cr, c, 2);
  cairo_arc(cr, w / 2, h * 0.2, w * 0.15, 0, 2 * kPi);
  fillInk(cr, c, 2);
  cairo_move_to(cr, w * 0.62, h * 0.34);  // raised arm
  cairo_line_to(cr, w * 0.85, h * 0.12);
  setC(cr, c);
  cairo_set_line_width(cr, 8);
  cairo_stroke_preserve(cr);
  setC(cr, hex(0x9e9e9e));
  cairo_set_line_width(cr, 1.5);
  // The folds start 0.08 of the width apart at the shoulder and end 0.09 apart at the hem,
  // following the robe as it widens.
  for (int i = 0; i < 4; ++i) {
    cairo_move_to(cr, w * (0.38 + i * 0.08), h * 0.36);
    cairo_line_to(cr, w * (0.36 + i * 0.09), h * 0.8);
  }
  cairo_stroke(cr);
}

void drawCypress(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, w * 0.44, h * 0.85, w * 0.12, h * 0.15 - 1);
  fillInk(cr, hex(0x6d4c41), 1.5);
  cairo_move_to(cr, w / 2, 1);
  // One curve runs down the right side and the next back up the left with mirrored points, so the
  // tree is symmetrical and the path ends where it began.
  cairo_curve_to(cr, w * 0.95, h * 0.3, w * 0.9, h * 0.75, w / 2, h * 0.88);
  cairo_curve_to(cr, w * 0.1, h * 0.75, w * 0.05, h * 0.3, w / 2, 1);
  fillInk(cr, hex(0x2e5e2e), 2);
}

// Rome's amphora spot: a small garden fountain, so that nothing behind the
// lane looks like the vases the hero breaks.
void drawFountain(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, w * 0.4, h * 0.5, w * 0.2, h * 0.42);  // pedestal
  fillInk(cr, hex(0xe8e4dc), 2);
  cairo_rectangle(cr, w * 0.22, h * 0.9, w * 0.56, h * 0.1 - 1);
  fillInk(cr, hex(0xd0cbc0), 2);
  cairo_move_to(cr, w * 0.04, h * 0.42);  // the bowl
  cairo_line_to(cr, w * 0.96, h * 0.42);
  cairo_curve_to(cr, w * 0.9, h * 0.58, w * 0.1, h * 0.58, w * 0.04, h * 0.42);
  cairo_close_path(cr);
  fillInk(cr, hex(0xe8e4dc), 2);
  setC(cr, hex(0x64b5f6));  // the jet falling back into it
  cairo_set_line_width(cr, 3);
  cairo_move_to(cr, w * 0.5, h * 0.42);
  cairo_line_to(cr, w * 0.5, h * 0.1);
  // Each move starts a separate line, so the upright jet and the two falling arcs are stroked
  // together without being joined.
  cairo_move_to(cr, w * 0.5, h * 0.12);
  cairo_curve_to(cr, w * 0.3, h * 0.02, w * 0.18, h * 0.2, w * 0.16, h * 0.4);
  cairo_move_to(cr, w * 0.5, h * 0.12);
  cairo_curve_to(cr, w * 0.7, h * 0.02, w * 0.82, h * 0.2, w * 0.84, h * 0.4);
  cairo_stroke(cr);
}

void drawArch(cairo_t* cr, double w, double h) {
  Rgba c = hex(0xd7ccc8);
  cairo_move_to(cr, 2, h - 1);
  cairo_line_to(cr, 2, 20);
  cairo_line_to(cr, w - 2, 20);
  cairo_line_to(cr, w - 2, h - 1);
  cairo_line_to(cr, w * 0.75, h - 1);
  cairo_line_to(cr, w * 0.75, h * 0.45);
  // Going backwards from 0 to pi leads over the top, since y grows downwards. It cuts the round
  // opening between the two legs, so the whole arch is one outline.
  cairo_arc_negative(cr, w / 2, h * 0.45, w * 0.25, 0, kPi);
  cairo_line_to(cr, w * 0.25, h - 1);
  cairo_close_path(cr);
  fillInk(cr, c, 2.5);
  cairo_rectangle(cr, 0, 4, w, 18);
  fillInk(cr, c.lighter(0.1), 2);
  setC(cr, c.darker(0.2));
  cairo_set_line_width(cr, 2);
  for (int i = 0; i < 9; ++i) {  // voussoirs
    // Nine joints, 22.5 degrees apart, over the upper half. They start on the opening's radius of
    // 0.25 w and end at 0.33 w, pointing away from its centre.
    double a = kPi + i * kPi / 8;
    cairo_move_to(cr, w / 2 + w * 0.25 * std::cos(a), h * 0.45 + w * 0.25 * std::sin(a));
    cairo_line_to(cr, w / 2 + w * 0.33 * std::cos(a), h * 0.45 + w * 0.33 * std::sin(a));
  }
  cairo_stroke(cr);
}

// --- effects ---

void drawCoinFrame(cairo_t* cr, const std::string& empire, bool dyk, double w, double h, int frame, int frames,
                   std::string& error) {
  // The coin seems to turn because it is narrowed by a cosine over half a turn. With 8 frames,
  // frame 0 is full width, frame 2 about 0.71 and frame 4 held at 0.12 so it does not vanish; the
  // frame after the last would equal frame 0, so the loop is even. frames must not be zero.
  double sx = std::max(0.12, std::abs(std::cos(kPi * frame / frames)));
  cairo_save(cr);
  // Moving to the middle, scaling and moving back keeps the coin centred while it narrows.
  cairo_translate(cr, w / 2, 0);
  cairo_scale(cr, sx, 1);
  cairo_translate(cr, -w / 2, 0);
  // The factoid coin is blue with a question mark in every empire; the silver or gold choice
  // applies to the ordinary coin only.
  bool silver = empire == "china" || empire == "rome";
  json l = json::array({{{"op", "coin"},
                         {"color", dyk ? "#3fa9f5" : silver ? "#d9dde3" : "#ffc928"},
                         {"symbol", dyk ? "?" : "star"}}});
  layers(cr, l, w, h, empire, error);
  cairo_restore(cr);
}

void drawShield(cairo_t* cr, double w, double h, int frame, int frames) {
  double t = std::sin(2 * kPi * frame / frames);
  // t swings from -1 to 1 over the loop. The half width then goes from w/2 - 7 to w/2 - 3 while
  // the half height goes from h/2 - 3 to h/2 - 5, so the bubble wobbles. The margin of 3 holds the
  // outer half of the rim line.
  double rx = w / 2 - 3 - 2 * (1 - t), ry = h / 2 - 3 - 2 * (1 + t) * 0.5;
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, std::min(rx, ry) * 0.5, w / 2, h / 2, std::max(rx, ry));
  cairo_pattern_add_color_stop_rgba(g, 0, 0.5, 0.85, 1, 0.05);
  cairo_pattern_add_color_stop_rgba(g, 0.85, 0.45, 0.8, 1, 0.35);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.85, 0.97, 1, 0.8);
  ellipse(cr, w / 2, h / 2, rx, ry);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_stroke(cr);
  ellipse(cr, w * 0.34, h * 0.26, 12, 6);  // a shine that travels
  // The shine keeps its place; its opacity swings between 0.1 and 0.7 with the wobble.
  cairo_set_source_rgba(cr, 1, 1, 1, 0.4 + 0.3 * t);
  cairo_fill(cr);
}

void drawBoom(cairo_t* cr, double w, double h, int frame, int frames) {
  // Starts above zero and ends at exactly 1: with 10 frames it runs from 0.1 to 1.0. The cloud's
  // radius grows with it.
  double t = (frame + 1.0) / frames;  // 0..1
  double r = std::min(w, h) / 2 * (0.35 + 0.6 * t) - 2;
  // Full strength for the first half, then fading to 0.2 at the last frame.
  double a = 1 - std::max(0.0, t - 0.5) * 1.6;
  for (int i = 0; i < 7; ++i) {
    double an = i * 2 * kPi / 7 + 0.3;
    // Puff centres lie at 0.55 r and puffs are 0.45 r wide, so the ring reaches exactly r, which
    // stays inside the box.
    cairo_arc(cr, w / 2 + r * 0.55 * std::cos(an), h / 2 + r * 0.55 * std::sin(an), r * 0.45, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0.85, 0.82, 0.78, a * 0.9);
    cairo_fill(cr);
  }
  if (t < 0.7) {  // the bright flash in the middle
    // The flash shrinks as the smoke grows and is left out from t 0.7 on. Its rays reach 2.2 times
    // this radius, with a shorter point on either side.
    double fr = r * 0.7 * (1 - t);
    for (int i = 0; i < 8; ++i) {
      double an = i * kPi / 4;
      cairo_move_to(cr, w / 2, h / 2);
      cairo_line_to(cr, w / 2 + fr * 1.6 * std::cos(an - 0.2), h / 2 + fr * 1.6 * std::sin(an - 0.2));
      cairo_line_to(cr, w / 2 + fr * 2.2 * std::cos(an), h / 2 + fr * 2.2 * std::sin(an));
      cairo_line_to(cr, w / 2 + fr * 1.6 * std::cos(an + 0.2), h / 2 + fr * 1.6 * std::sin(an + 0.2));
      cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 0.75, 0.2, 0.95);
    cairo_fill(cr);
    cairo_arc(cr, w / 2, h / 2, fr, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 0.8, 1);
    cairo_fill(cr);
  }
}

void drawKill(cairo_t* cr, double w, double h) {
  // "+1" in thick strokes
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The same strokes are drawn twice: first 14 wide in dark, then 8 wide in yellow. That leaves a
  // dark border of 3 points around the sign.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_set_line_width(cr, pass == 0 ? 14 : 8);
    if (pass == 0) cairo_set_source_rgba(cr, 0.2, 0.05, 0.05, 1);
    else cairo_set_source_rgba(cr, 1, 0.85, 0.2, 1);
    cairo_move_to(cr, w * 0.12, h / 2);
    cairo_line_to(cr, w * 0.48, h / 2);
    cairo_move_to(cr, w * 0.3, h * 0.25);
    cairo_line_to(cr, w * 0.3, h * 0.75);
    cairo_move_to(cr, w * 0.62, h * 0.3);
    cairo_line_to(cr, w * 0.76, h * 0.15);
    cairo_line_to(cr, w * 0.76, h * 0.85);
    cairo_stroke(cr);
  }
}

void drawChip(cairo_t* cr, const Rgba& c, double w, double h, int seed, bool thin) {
  // Five corners, each moved within a limited range by noise, so every seed gives another splinter
  // that still fills its box. The first corner, for example, lies between 0.3 and 0.6 of the
  // height.
  cairo_move_to(cr, w * 0.1, h * (0.3 + 0.3 * noise(seed)));
  cairo_line_to(cr, w * (0.4 + 0.2 * noise(seed + 1)), 1.5);
  cairo_line_to(cr, w - 1.5, h * (0.3 + 0.4 * noise(seed + 2)));
  cairo_line_to(cr, w * (0.5 + 0.3 * noise(seed + 3)), h - 1.5);
  cairo_line_to(cr, w * 0.2, h * (0.8 + 0.1 * noise(seed + 4)));
  cairo_close_path(cr);
  if (thin) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, 1, 0.5);
    cairo_translate(cr, -w / 2, -h / 2);
    cairo_restore(cr);
  }
  fillInk(cr, c, 1.2);
}

// --- backdrops ---

void drawCloud(cairo_t* cr, double w, double h) {
  const double puffs[][3] = {{0.25, 0.62, 0.22}, {0.45, 0.45, 0.3}, {0.68, 0.55, 0.25}, {0.82, 0.7, 0.16},
                             {0.12, 0.75, 0.12}};
  for (const auto& p : puffs) {
    // The puffs are separate circles in one path. Their radius comes from the height alone, so
    // they stay round in a wide picture: the largest is 0.3 * 1.35, about 0.4 of h.
    cairo_new_sub_path(cr);
    cairo_arc(cr, w * p[0], h * p[1], h * p[2] * 1.35, 0, 2 * kPi);
    cairo_close_path(cr);
  }
  // A flat base with round ends, filled with the puffs as one shape (two
  // fills of a see-through white showed the base as a brighter block with
  // square corners). Opaque white: the sky showed through a cloud by a
  // twentieth, which no one saw, and blending it cost the software
  // renderer the cloud's every pixel as well as the sky's behind it, where
  // an opaque inside is copied and hides the sky.
  roundedRect(cr, w * 0.12, h * 0.7, w * 0.76, h * 0.2, h * 0.1);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_fill(cr);
}

// A row of hills along the bottom, `top` the highest point (fraction of h).
void hillRow(cairo_t* cr, double w, double h, double top, double bottom, const Rgba& c, double waves, double phase,
             bool peaks) {
  // The outline starts and ends at the bottom corners, so everything below the curve is filled.
  // waves must be a whole number for the two edges to meet at the same height.
  cairo_move_to(cr, 0, h);
  for (int i = 0; i <= 140; ++i) {
    double t = i / 140.0;
    // Whole waves across the width, and the phase felt only inside the
    // picture (nothing at either edge, nor in the slope there): any two
    // pictures of a row, of whatever phase, join without a seam.
    const double inside = std::sin(kPi * t);
    double s = std::sin(2 * kPi * waves * t + phase * inside * inside);
    // The absolute value makes two humps of each wave, with sharp valleys, and the power widens
    // them: 3 waves give 6 mountains. Otherwise v runs smoothly from 0 to 1. At both edges it is 0
    // for peaks and 0.5 for hills.
    double v = peaks ? std::pow(std::abs(s), 0.6) : 0.5 + 0.5 * s;
    // v 0 lies at bottom and v 1 at top, both fractions of h; top is the smaller number as y grows
    // downwards.
    cairo_line_to(cr, t * w, h * (bottom - (bottom - top) * v));
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  setC(cr, c);
  cairo_fill(cr);
}

// Wraps one shape of the shared layer drawer. The box is in the picture's own coordinates, and the
// area handed on is just large enough to end at its lower right corner.
bool silhouette(cairo_t* cr, const char* kind, double x, double y, double w, double h, const std::string& colour,
                const std::string& empire, std::string& error) {
  json l = json::array({{{"op", "silhouette"}, {"kind", kind}, {"color", colour}, {"box", {x, y, w, h}}}});
  return layers(cr, l, x + w, y + h, empire, error);
}

// Draws a row standing on base, with pointed roofs or, when flat, plain slabs. The seed moves on
// with each house, so widths, heights and shades vary along the row but repeat from one build to
// the next.
void houses(cairo_t* cr, double w, double base, const Rgba& wall, const Rgba& roof, int seed, bool flat) {
  // The step and the width hw below use the same noise value, as seed moves on only after it is
  // read here. A noise of 0.5 gives a house of 65 and a step of 90: the gap stays between 20 and
  // 30, enough for the roofs that stick out by 6.
  for (double x = 10; x < w - 60; x += 70 + 40 * noise(seed++)) {
    double hw = 50 + 30 * noise(seed), hh = 50 + 50 * noise(seed + 9);
    if (x + hw + 8 > w) break;  // whole houses only: one cut at the edge would end at the next picture's join
    cairo_rectangle(cr, x, base - hh, hw, hh);
    fillInk(cr, wall.darker(0.1 * noise(seed + 2)), 1.5);
    if (flat) {
      cairo_rectangle(cr, x - 3, base - hh - 6, hw + 6, 6);
    } else {
      cairo_move_to(cr, x - 6, base - hh);
      cairo_line_to(cr, x + hw / 2, base - hh - 26);
      cairo_line_to(cr, x + hw + 6, base - hh);
      cairo_close_path(cr);
    }
    fillInk(cr, roof, 1.5);
    cairo_rectangle(cr, x + hw * 0.4, base - 22, hw * 0.2, 22);
    setC(cr, wall.darker(0.45));
    cairo_fill(cr);
  }
}

void greatWall(cairo_t* cr, double w, double base, const Rgba& c) {
  // The wall runs on past both edges (its outline's ends fall outside the
  // picture) with whole battlements across the width: two pictures side by
  // side make one wall.
  cairo_rectangle(cr, -10, base - 120, w + 20, 120);
  fillInk(cr, c, 2);
  // The 36 point spacing is stretched so that a whole number fits: w 1000 gives 28 battlements of
  // about 35.7. The lower limit of 1 keeps a very narrow picture from dividing by zero.
  const double step = w / std::max(1.0, std::round(w / 36));
  // The half point allows for rounding built up by the repeated additions; without it the last
  // battlement could be lost.
  for (double x = 0; x + step <= w + 0.5; x += step) {
    // A battlement is 17 high from base - 136, so it reaches one point into the wall's upper edge
    // and hides the line there.
    cairo_rectangle(cr, x + 6, base - 136, 22, 17);
    fillInk(cr, c, 2);
  }
  // Towers are painted over the wall and its battlements and stand on the same base. In a picture
  // 1500 wide they start at 260 and 960.
  for (double x = 260; x < w - 100; x += 700) {  // watch towers
    cairo_rectangle(cr, x, base - 230, 150, 230);
    fillInk(cr, c.darker(0.08), 2);
    cairo_move_to(cr, x - 20, base - 230);
    cairo_line_to(cr, x + 75, base - 290);
    cairo_line_to(cr, x + 170, base - 230);
    cairo_close_path(cr);
    fillInk(cr, hex(0xb71c1c), 2);
    roundedRect(cr, x + 55, base - 180, 40, 60, 18);
    setC(cr, c.darker(0.5));
    cairo_fill(cr);
  }
}

// The sky's colours at its top and at the horizon.
std::pair<unsigned, unsigned> skyColours(const std::string& empire) {
  static const std::map<std::string, std::pair<unsigned, unsigned>> skies = {
      {"china", {0x7ec8f0, 0xfde7c4}}, {"egypt", {0x5fb4ea, 0xfff0c0}}, {"india", {0x6fc3ee, 0xffe0b0}},
      {"maya", {0x58b8d8, 0xd8f4d0}},  {"rome", {0x6cb6f0, 0xe8f4ff}}};
  auto it = skies.find(empire);
  return it != skies.end() ? it->second : std::make_pair(0x7ec8f0u, 0xffffffu);
}

// One branch per kind, painted from the back to the front, so the order of calls inside a branch
// is the depth. Kinds that share a hill row use the same waves and heights and differ in the
// phase, which lets their pictures stand next to each other.
bool drawBackdrop(cairo_t* cr, const std::string& kind, const std::string& empire, double w, double h,
                  std::string& error) {
  Rgba skyTop, skyBottom;
  const Land& L = land(empire);
  // Far things are lightened towards the sky, so that distance shows without blending.
  auto far = [&](unsigned c) { return hex(c).lighter(0.35); };
  auto ok = true;
  if (kind == "sky") {
    auto s = skyColours(empire);
    cairo_rectangle(cr, 0, 0, w, h);
    vgrad(cr, 0, h, hex(s.first), hex(s.second));
    cairo_fill(cr);
  } else if (kind == "cloud") {
    drawCloud(cr, w, h);
  } else if (kind == "far_mountains" || kind == "far_mountains2") {
    bool two = kind == "far_mountains2";
    // Both mountain pictures share heights and wave counts and vary only the phases; hillRow
    // ignores the phase at the edges, so they join in either order.
    hillRow(cr, w, h, 0.35, 0.75, far(0x6a8caf), 3, two ? 1.0 : 0.2, true);
    hillRow(cr, w, h, 0.55, 0.85, far(0x4f7a6a), 4, two ? 0.4 : 2.0, true);
    if (!two) ok = silhouette(cr, "pagoda", w * 0.62, h * 0.42, 90, 150, "#7f8f99", empire, error);
  } else if (kind == "far_dunes" || kind == "far_dunes2") {
    bool two = kind == "far_dunes2";
    hillRow(cr, w, h, 0.55, 0.8, hex(0xf0d498), 2, two ? 1.2 : 0.3, false);
    hillRow(cr, w, h, 0.7, 0.9, hex(0xe6c27e), 3, two ? 0.2 : 2.1, false);
  } else if (kind == "far_domes") {
    // The hills of the hill picture it alternates with, behind the palaces.
    hillRow(cr, w, h, 0.5, 0.8, far(0x8bab4a), 2, 0.5, false);
    hillRow(cr, w, h, 0.68, 0.9, far(0x6b8e23), 3, 1.5, false);
    // The second shape is drawn only if the first succeeded, so error keeps the first message.
    ok = silhouette(cr, "palace", w * 0.15, h * 0.45, 360, 200, "#d8a6a0", empire, error) &&
         silhouette(cr, "temple", w * 0.65, h * 0.5, 220, 180, "#d8a6a0", empire, error);
  } else if (kind == "far_hills" || kind == "far_hills2" || kind == "far_hills3") {
    // The nearer row below uses this phase plus 1, so its hills do not line up with those behind.
    double ph = kind == "far_hills" ? 0.1 : kind == "far_hills2" ? 1.3 : 2.4;
    hillRow(cr, w, h, 0.5, 0.8, far(empire == "rome" ? 0x7cb342 : 0x8bab4a), 2, ph, false);
    hillRow(cr, w, h, 0.68, 0.9, far(empire == "rome" ? 0x689f38 : 0x6b8e23), 3, ph + 1, false);
    if (empire == "rome" && kind != "far_hills")
      ok = silhouette(cr, "tree", w * (kind == "far_hills2" ? 0.3 : 0.7), h * 0.52, 50, 120, "#6f8f5f", empire, error);
  } else if (kind == "far_aqueduct") {
    // The hills of the hill pictures beside it, and an aqueduct that ends
    // inside the picture: nothing is cut at either edge.
    hillRow(cr, w, h, 0.5, 0.8, far(0x7cb342), 2, 0.7, false);
    hillRow(cr, w, h, 0.68, 0.9, far(0x689f38), 3, 1.7, false);
    Rgba c = hex(0xd7ccc8).lighter(0.1);
    // Keeps 200 points free on the left and at least as many on the right, and rounds the length
    // down to whole spans of 100: w 1250 gives 8 spans, from 200 to 1000.
    const double x0 = 200, x1 = x0 + 100 * std::floor((w - 2 * x0) / 100);
    cairo_rectangle(cr, x0, h * 0.45, x1 - x0, 18);
    setC(cr, c);
    cairo_fill(cr);
    for (double x = x0; x + 100 <= x1; x += 100) {  // whole arches
      cairo_move_to(cr, x, h * 0.45 + 18);
      cairo_line_to(cr, x, h * 0.9);
      cairo_line_to(cr, x + 20, h * 0.9);
      cairo_arc_negative(cr, x + 60, h * 0.6, 40, kPi, 0);
      cairo_line_to(cr, x + 100, h * 0.9);
      cairo_line_to(cr, x + 100, h * 0.45 + 18);
      cairo_close_path(cr);
      setC(cr, c);
      cairo_fill(cr);
    }
  } else if (kind.rfind("far_jungle", 0) == 0) {
    // All kinds that begin with far_jungle share this hill row; the exact names tested below only
    // add a pyramid or a temple.
    hillRow(cr, w, h, 0.45, 0.8, far(0x2e7d32), 3, kind == "far_jungle2" ? 1.5 : 0.4, false);
    if (kind == "far_jungle_pyramid")
      ok = silhouette(cr, "stepped_pyramid", w * 0.55, h * 0.3, 300, 200, "#8fa38a", empire, error);
    if (kind == "far_jungle_temple") ok = silhouette(cr, "temple", w * 0.25, h * 0.4, 200, 150, "#8fa38a", empire, error);
    setC(cr, far(0x1b5e20));  // a canopy of tree tops in front, whole steps across the width
    for (int i = 0; i < 20; ++i) {
      // Crowns of 38 to 52 points, evenly spaced. The second picture reads the noise 5 places
      // further on, so its tree tops differ. The band filled below them covers their lower parts.
      double x = w * i / 20, r = 38 + 14 * noise(i + (kind == "far_jungle2" ? 5 : 0));
      cairo_new_sub_path(cr);
      cairo_arc(cr, x + 35, h * 0.86 - r * 0.4, r, 0, 2 * kPi);
    }
    cairo_rectangle(cr, 0, h * 0.86, w, h * 0.14);
    cairo_fill(cr);
  } else if (kind == "china_empty") {
    hillRow(cr, w, h, 0.82, 0.94, hex(0x7a9e48), 4, 0.3, false);
    // The position serves as the seed too, so neighbouring bushes differ while each build draws
    // the same ones.
    for (double x = 60; x < w; x += 340) blob(cr, x, h * 0.86, 40, hex(0x558b2f), static_cast<int>(x));
  } else if (kind == "china_wall") {
    hillRow(cr, w, h, 0.8, 0.94, hex(0x7a9e48), 4, 0.3, false);
    greatWall(cr, w, h - 10, hex(0xb8a88a));
  } else if (kind == "china_city") {
    // The wall lies at the back, the pagodas stand before it and the houses come last, in front of
    // both.
    greatWall(cr, w, h - 10, hex(0xb8a88a));
    for (double x = 100; x < w - 200; x += 450)
      ok = ok && silhouette(cr, "pagoda", x, h * 0.2, 200, h * 0.72, "#b71c1c", empire, error);
    houses(cr, w, h - 6, hex(0xf5e6c8), hex(0x37474f), 3, false);
  } else if (kind == "city_end_wall") {
    cairo_rectangle(cr, 20, h * 0.35, w - 40, h * 0.65 - 4);  // a gate tower
    fillInk(cr, hex(0xb8a88a), 2.5);
    cairo_move_to(cr, 0, h * 0.35);
    cairo_line_to(cr, w / 2, h * 0.2);
    cairo_line_to(cr, w, h * 0.35);
    cairo_close_path(cr);
    fillInk(cr, hex(0xb71c1c), 2.5);
    // The gateway ends on the same line as the tower, 4 points above the picture's edge.
    roundedRect(cr, w * 0.35, h * 0.7, w * 0.3, h * 0.3 - 4, 30);
    setC(cr, hex(0x3e2723));
    cairo_fill(cr);
  } else if (kind == "egypt_empty") {
    hillRow(cr, w, h, 0.86, 0.95, hex(0xe3c27a), 3, 0.2, false);
    for (double x = 150; x < w - 150; x += 450) {  // papyrus clumps and rocks
      cairo_save(cr);
      // drawReeds works from the origin, so the context is moved to each clump: a box of 110 high
      // set at h - 120 puts the roots 10 points above the bottom.
      cairo_translate(cr, x, h - 120);
      drawReeds(cr, 120, 110, hex(0x689f38), hex(0x9ccc65), 5, true);
      cairo_restore(cr);
      roundedRect(cr, x + 220, h - 40, 60, 30, 12);
      fillInk(cr, hex(0xc9a66b), 1.5);
    }
  } else if (kind == "egypt_city") {
    hillRow(cr, w, h, 0.86, 0.95, hex(0xe3c27a), 3, 0.2, false);
    ok = silhouette(cr, "temple", w * 0.3, h * 0.35, 420, h * 0.6, "#c9a66b", empire, error);
    houses(cr, w, h - 8, hex(0xe8c890), hex(0xd0a860), 5, true);
  } else if (kind == "egypt_pyramids") {
    hillRow(cr, w, h, 0.86, 0.95, hex(0xe3c27a), 3, 0.2, false);
    // The smaller pyramid is drawn second and so stands in front. Both end at 0.96 of the height
    // and share one ground line.
    ok = silhouette(cr, "pyramid", w * 0.1, h * 0.3, 520, h * 0.66, "#d9b36a", empire, error) &&
         silhouette(cr, "pyramid", w * 0.55, h * 0.48, 360, h * 0.48, "#cfa55c", empire, error);
  } else if (kind == "egypt_sphinx") {
    hillRow(cr, w, h, 0.86, 0.95, hex(0xe3c27a), 3, 0.2, false);
    Rgba c = hex(0xd2a860);
    // The figure is built in fixed points from this corner, so it keeps its proportions whatever
    // the width; only its place follows the picture. Headdress, stripes and face come after the
    // body and must stay in that order.
    double x0 = w * 0.3, base = h * 0.96;
    roundedRect(cr, x0, base - 120, 380, 120, 30);  // the lying body
    fillInk(cr, c, 2.5);
    roundedRect(cr, x0 + 300, base - 34, 200, 34, 16);  // front paws
    fillInk(cr, c.lighter(0.05), 2.5);
    double hx = x0 + 290, hy = base - 270;  // the head in its striped headdress
    cairo_move_to(cr, hx - 20, hy + 190);
    cairo_line_to(cr, hx, hy + 20);
    cairo_curve_to(cr, hx + 30, hy - 10, hx + 110, hy - 10, hx + 140, hy + 20);
    cairo_line_to(cr, hx + 160, hy + 190);
    cairo_close_path(cr);
    fillInk(cr, hex(0x6f9fd8), 2.5);
    setC(cr, hex(0xf0d080));
    for (double y = hy + 40; y < hy + 190; y += 24) {
      cairo_rectangle(cr, hx - 12, y, 166, 10);
    }
    cairo_fill(cr);
    roundedRect(cr, hx + 30, hy + 30, 80, 110, 30);  // face
    fillInk(cr, c, 2.5);
    setC(cr, hex(0x5d4037));
    cairo_rectangle(cr, hx + 45, hy + 70, 16, 6);
    cairo_rectangle(cr, hx + 80, hy + 70, 16, 6);
    cairo_rectangle(cr, hx + 58, hy + 110, 26, 5);
    cairo_fill(cr);
  } else if (kind == "india_empty") {
    hillRow(cr, w, h, 0.88, 0.96, hex(0x8bab4a), 3, 0.4, false);
    for (double x = 150; x < w; x += 450) ok = ok && silhouette(cr, "palm", x, h * 0.6, 120, h * 0.36, "#3f7f3a", empire, error);
  } else if (kind == "india_redfort") {
    hillRow(cr, w, h, 0.88, 0.96, hex(0x8bab4a), 3, 0.4, false);
    Rgba red = hex(0xc0533a);
    cairo_rectangle(cr, 40, h * 0.62, w - 80, h * 0.36);
    fillInk(cr, red, 2.5);
    for (double x = 60; x < w - 100; x += 260) {
      cairo_rectangle(cr, x, h * 0.5, 70, h * 0.48);
      fillInk(cr, red.darker(0.08), 2);
      // The dome's radius is half the tower's width of 70, so it closes the tower exactly. Tower
      // and wall both end at 0.98 of the height.
      cairo_arc(cr, x + 35, h * 0.5, 35, kPi, 2 * kPi);
      fillInk(cr, hex(0xf5ead0), 2);
    }
    roundedRect(cr, w * 0.45, h * 0.74, 100, h * 0.24, 40);
    setC(cr, red.darker(0.5));
    cairo_fill(cr);
  } else if (kind == "india_taj") {
    hillRow(cr, w, h, 0.88, 0.96, hex(0x8bab4a), 3, 0.4, false);
    // The summary's drawn Taj Mahal, so the two views of it agree.
    double side = h * 0.75;
    // The leading :: picks the picture drawer of the outer namespace; the one in this namespace
    // has the same name. The picture is a centred square whose foot stands at 0.97 of the height.
    ok = ::bundler::drawPicture(cr, "taj_mahal", (w - side) / 2, h * 0.97 - side, side, side, error);
  } else if (kind.rfind("maya_trees", 0) == 0) {
    // The number separates the three pictures: it sets the hill phase, the first tree's place and
    // the spacing, and number 2 also gets a pyramid.
    int seed = kind == "maya_trees" ? 1 : kind == "maya_trees2" ? 2 : 3;
    hillRow(cr, w, h, 0.9, 0.97, hex(0x33691e), 4, seed, false);
    for (double x = 40 + seed * 30; x < w - 100; x += 260 + 60 * noise(seed)) {
      // Trees are 0.6 to 0.9 of the picture high, varied by their position. The trunk ends 20
      // points below the crown's centre, well inside the crown.
      double th = h * (0.6 + 0.3 * noise(static_cast<int>(x)));
      trunk(cr, x + 60, h - th + 60, h, 36, hex(0x5d4037));
      blob(cr, x + 60, h - th + 40, 90, hex(0x1b5e20).lighter(0.1 * noise(static_cast<int>(x) + 1)), static_cast<int>(x));
    }
    if (seed == 2) ok = silhouette(cr, "stepped_pyramid", w * 0.45, h * 0.45, 320, h * 0.52, "#8a8a72", empire, error);
  } else if (kind == "rome_empty") {
    hillRow(cr, w, h, 0.86, 0.95, hex(0x9ccc65), 3, 0.6, false);
    for (double x = 120; x < w; x += 380) {
      cairo_save(cr);
      // drawCypress fills a box at the origin, so each tree gets its own shifted one, standing at
      // 0.96 of the height.
      cairo_translate(cr, x, h * 0.5);
      drawCypress(cr, 70, h * 0.46);
      cairo_restore(cr);
    }
  } else if (kind == "rome_city") {
    hillRow(cr, w, h, 0.86, 0.95, hex(0x9ccc65), 3, 0.6, false);
    ok = silhouette(cr, "temple", w * 0.55, h * 0.4, 380, h * 0.56, "#e0d6cc", empire, error);
    // The narrower width keeps the houses in the left 0.55 of the picture, where the temple
    // begins.
    houses(cr, w * 0.55, h - 8, hex(0xf3e5d0), hex(0xc0533a), 7, false);
  } else if (kind == "rome_coliseum") {
    hillRow(cr, w, h, 0.86, 0.95, hex(0x9ccc65), 3, 0.6, false);
    ok = silhouette(cr, "colosseum", w * 0.2, h * 0.35, 700, h * 0.62, "#d7b98e", empire, error);
  } else {
    // drawKind sends only names from backdropKinds here, so this is reached when a name is listed
    // there but has no branch above.
    error = "unknown backdrop kind '" + kind + "'";
    return false;
  }
  (void)L;
  return ok;
}

// The list decides what counts as a backdrop: drawKind sends these names to drawBackdrop. The
// value is 1 for the kinds trimmedKind accepts and 0 for the sky and the cloud. A new backdrop
// needs both an entry here and a branch above.
const std::map<std::string, int>& backdropKinds() {
  static const std::map<std::string, int> kinds = {
      {"far_mountains", 1}, {"far_mountains2", 1}, {"far_dunes", 1}, {"far_dunes2", 1}, {"far_domes", 1},
      {"far_hills", 1}, {"far_hills2", 1}, {"far_hills3", 1}, {"far_aqueduct", 1}, {"far_jungle", 1},
      {"far_jungle2", 1}, {"far_jungle_pyramid", 1}, {"far_jungle_temple", 1}, {"china_empty", 1},
      {"china_wall", 1}, {"china_city", 1}, {"city_end_wall", 1}, {"egypt_empty", 1}, {"egypt_city", 1},
      {"egypt_pyramids", 1}, {"egypt_sphinx", 1}, {"india_empty", 1}, {"india_redfort", 1}, {"india_taj", 1},
      {"maya_trees", 1}, {"maya_trees2", 1}, {"maya_trees3", 1}, {"rome_empty", 1}, {"rome_city", 1},
      {"rome_coliseum", 1}, {"sky", 0}, {"cloud", 0}};
  return kinds;
}

}  // namespace

// True for the backdrops marked 1, false for the sky, the cloud and any name not listed. It stands
// outside the unnamed namespace so that other sources can call it.
bool trimmedKind(const std::string& kind) {
  auto it = backdropKinds().find(kind);
  return it != backdropKinds().end() && it->second == 1;
}

namespace {

// Draws the bare picture of a kind, without outline or haze; drawPicture adds those. Most drawers
// cannot fail and fall through to the final true, while the layer and backdrop kinds return the
// result of their drawer.
bool drawKind(cairo_t* cr, const Picture& p, const std::string& empire, std::string& error) {
  const Land& L = land(empire);
  const std::string& k = p.kind;
  double w = p.width, h = p.height;
  // Round caps are set once for all kinds, so drawers that stroke open lines rely on this call.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (backdropKinds().count(k)) return drawBackdrop(cr, k, empire, w, h, error);
  if (k == "ground") drawGround(cr, L, empire, w, h);
  else if (k == "wall") drawWall(cr, L, empire, w, h, false);
  else if (k == "wall_broken") drawWall(cr, L, empire, w, h, true);
  else if (k == "pit") drawPit(cr, L, w, h);
  else if (k == "pit_skull") drawPitDeco(cr, "skull", w, h);
  else if (k == "pit_bones") drawPitDeco(cr, "bones", w, h);
  else if (k == "pit_spikes") drawPitDeco(cr, "spikes", w, h);
  else if (k == "pit_near") drawLip(cr, L, empire, 0, 30, h, true);
  else if (k == "pit_far") drawLip(cr, L, empire, w - 33, 33, h, false);
  else if (k == "pit_far_flush") drawLip(cr, L, empire, w - 30, 30, h, false);
  else if (k == "pit_far_wide") drawLip(cr, L, empire, w - 30, 30, h, false);
  else if (k == "wall_end_left" || k == "wall_end_right" || k == "wall_end_right_flush") drawWallEnd(cr, L, w, h);
  else if (k == "platform_left") drawPlatform(cr, L, empire, w, h, -1);
  else if (k == "platform_mid") drawPlatform(cr, L, empire, w, h, 0);
  else if (k == "platform_right") drawPlatform(cr, L, empire, w, h, 1);
  else if (k == "vase") {
    // The layer drawer takes the colour as text, so it is passed on as it is; the cat vase next to
    // it needs numbers and goes through parseHex.
    json l = json::array({{{"op", "vase"}, {"color", p.colour}, {"pattern", "#fff3c4"}}});
    return layers(cr, l, w, h, empire, error);
  } else if (k == "vase_cat") drawCatVase(cr, parseHex(p.colour), w, h);
  else if (k == "crate") drawCrate(cr, w, h);
  else if (k == "stone_block") drawStoneBlock(cr, L, w, h);
  else if (k == "rock") drawRock(cr, L, w, h);
  else if (k == "rubble") drawRubble(cr, L, w, h);
  else if (k == "barrel" || k == "boulder" || k == "column_drum" || k == "stone_disc" || k == "wheel")
    drawRoller(cr, k, w, h);
  else if (k == "palm") drawPalm(cr, w, h);
  else if (k == "bamboo") drawBamboo(cr, w, h);
  else if (k == "lion") drawLion(cr, w, h);
  else if (k == "bonsai") drawBonsai(cr, w, h);
  else if (k == "lantern") drawLantern(cr, w, h);
  else if (k == "banner_dragon") drawBanner(cr, w, h, true);
  else if (k == "banner_tiger") drawBanner(cr, w, h, false);
  else if (k == "beam") drawBeam(cr, w, h);
  else if (k == "obelisk") drawObelisk(cr, w, h);
  else if (k == "egypt_column") drawColumn(cr, w, h, hex(0xe6cf9c), true, 0);
  else if (k == "roman_column") drawColumn(cr, w, h, hex(0xf0ece4), false, 0);
  else if (k == "roman_column_broken") drawColumn(cr, w, h, hex(0xf0ece4), false, 0.12);
  else if (k == "cat_statue") drawCatStatue(cr, w, h);
  else if (k == "papyrus") drawReeds(cr, w, h, hex(0x689f38), hex(0x9ccc65), 5, true);
  else if (k == "torch") drawTorch(cr, w, h);
  else if (k == "stupa") drawStupa(cr, w, h);
  else if (k == "elephant") drawElephant(cr, w, h);
  else if (k == "banyan") drawBanyan(cr, w, h);
  else if (k == "lamp_post") drawLampPost(cr, w, h);
  else if (k == "flower_pot") drawFlowerPot(cr, w, h, hex(0xc0533a));
  else if (k == "jungle_tree") drawJungleTree(cr, w, h);
  else if (k == "fern") drawFern(cr, w, h);
  else if (k == "stela") drawStela(cr, w, h);
  else if (k == "idol") drawIdol(cr, w, h);
  else if (k == "flowers") drawReeds(cr, w, h, hex(0x43a047), hex(0xe91e63), 5, false);
  else if (k == "statue") drawStatue(cr, w, h);
  else if (k == "cypress") drawCypress(cr, w, h);
  else if (k == "fountain") drawFountain(cr, w, h);
  else if (k == "arch") drawArch(cr, w, h);
  else if (k == "coin") drawCoinFrame(cr, empire, false, w, h, p.frame, p.frames, error);
  else if (k == "dyk") drawCoinFrame(cr, empire, true, w, h, p.frame, p.frames, error);
  else if (k == "shield") drawShield(cr, w, h, p.frame, p.frames);
  else if (k == "boom") drawBoom(cr, w, h, p.frame, p.frames);
  else if (k == "smoke") {
    // Drawn by the shared layer drawer as one soft particle in a fixed colour, the same in every
    // empire.
    json l = json::array({{{"op", "particle"}, {"color", "#ddd8d0"}, {"soft", true}}});
    return layers(cr, l, w, h, empire, error);
  } else if (k == "kill") drawKill(cr, w, h);
  else if (k == "shard") drawChip(cr, hex(0xf4f4f4), w, h, static_cast<int>(w * 3 + h), false);
  else if (k == "splinter") drawChip(cr, hex(0xb07a3c), w, h, static_cast<int>(w + h), false);
  else if (k == "rock_chip") drawChip(cr, hex(L.stone), w, h, static_cast<int>(w * 7 + h), false);
  else if (k == "sandstone_chip") drawChip(cr, hex(0xd7a86e), w, h, static_cast<int>(w * 5 + h), false);
  else if (k == "wheel_piece") drawChip(cr, hex(0x8a5a2b), w, h, static_cast<int>(w * 2 + h), false);
  else if (k == "cord") {
    cairo_move_to(cr, 2, h / 2);
    // One S-shaped curve between two points at half height; the ends stay 2 points inside the box.
    cairo_curve_to(cr, w * 0.3, 0, w * 0.6, h, w - 2, h / 2);
    cairo_set_line_width(cr, 5);
    setC(cr, hex(0xc8a060));
    cairo_stroke(cr);
  } else {
    // Naming the kind in the message points straight at the entry of the name table that has no
    // drawer.
    error = "unknown picture kind '" + k + "'";
    return false;
  }
  return true;
}

// A child must tell at a glance what trips the hero from what he runs past.
// Obstacles stand in front: full size, with a bold dark outline all round.
// Scenery stands back: smaller, on the floor line (or hanging from the top),
// and washed with the haze of the empire's horizon, so it reads as
// background.
enum class Stand { Obstacle, Scenery };

// Kinds that are missing here, such as ground, walls, pits, platforms, coins and effects, get
// neither outline nor haze. A new obstacle has to be entered, or it will lack the dark rim that
// marks it as one.
const std::map<std::string, Stand>& stands() {
  static const std::map<std::string, Stand> s = {
      {"vase", Stand::Obstacle},         {"vase_cat", Stand::Obstacle},     {"crate", Stand::Obstacle},
      {"stone_block", Stand::Obstacle},  {"rock", Stand::Obstacle},         {"rubble", Stand::Obstacle},
      {"barrel", Stand::Obstacle},       {"boulder", Stand::Obstacle},      {"column_drum", Stand::Obstacle},
      {"stone_disc", Stand::Obstacle},   {"wheel", Stand::Obstacle},        {"palm", Stand::Scenery},
      {"bamboo", Stand::Scenery},        {"lion", Stand::Scenery},          {"bonsai", Stand::Scenery},
      {"lantern", Stand::Scenery},       {"banner_dragon", Stand::Scenery}, {"banner_tiger", Stand::Scenery},
      {"beam", Stand::Scenery},          {"obelisk", Stand::Scenery},       {"egypt_column", Stand::Scenery},
      {"roman_column", Stand::Scenery},  {"roman_column_broken", Stand::Scenery},
      {"cat_statue", Stand::Scenery},    {"papyrus", Stand::Scenery},       {"torch", Stand::Scenery},
      {"stupa", Stand::Scenery},         {"elephant", Stand::Scenery},      {"banyan", Stand::Scenery},
      {"lamp_post", Stand::Scenery},     {"flower_pot", Stand::Scenery},    {"jungle_tree", Stand::Scenery},
      {"fern", Stand::Scenery},          {"stela", Stand::Scenery},         {"idol", Stand::Scenery},
      {"flowers", Stand::Scenery},       {"statue", Stand::Scenery},        {"cypress", Stand::Scenery},
      {"fountain", Stand::Scenery},       {"arch", Stand::Scenery}};
  return s;
}

// China hangs these from the top of the screen.
bool hangs(const std::string& kind) {
  // paintScenery keeps these at the upper edge when it shrinks them; any other scenery is moved
  // down to the floor line.
  return kind == "lantern" || kind == "banner_dragon" || kind == "banner_tiger" || kind == "beam";
}

// Scenery is drawn at this share of its box, while the box itself keeps its size, so placement in
// the game is not affected.
constexpr double kSceneryScale = 0.78;
// Strength of the wash: at 0.5 a scenery colour ends halfway between its own and the haze.
constexpr double kHaze = 0.5;

// The air a little above the horizon: a wash of the horizon alone leaves
// white marble (Rome's statues and columns, under a near-white horizon) as
// bright as anything in front.
Rgba haze(const std::string& empire) {
  constexpr double up = 0.3;
  // Goes 0.3 of the way from the horizon to the top. For egypt the red value is 255 + (95 - 255) *
  // 0.3 = 207, so the wash is a little darker than the horizon.
  auto [top, low] = skyColours(empire);
  Rgba t = hex(top), l = hex(low);
  return Rgba{l.r + (t.r - l.r) * up, l.g + (t.g - l.g) * up, l.b + (t.b - l.b) * up, 1};
}
// Width of the rim around an obstacle, in points of the picture.
constexpr double kOutline = 2.5;

// The dark copies go down first and the picture over them, so only the part that sticks out by
// kOutline remains visible as a rim. In the other order the copies would hide the picture.
void paintObstacle(cairo_t* cr, cairo_pattern_t* picture) {
  setSource(cr, Rgba{0.1, 0.06, 0.04, 1});
  for (int i = 0; i < 8; ++i) {  // the picture's shape, spread out: its outline
    cairo_save(cr);
    cairo_translate(cr, kOutline * std::cos(i * kPi / 4), kOutline * std::sin(i * kPi / 4));
    // The mask uses only the picture's opacity, so each copy is a flat dark shape; eight
    // directions, 45 degrees apart, make the rim look even.
    cairo_mask(cr, picture);
    cairo_restore(cr);
  }
  cairo_set_source(cr, picture);
  cairo_paint(cr);
}

void paintScenery(cairo_t* cr, cairo_pattern_t* picture, const std::string& kind, const std::string& empire, double w,
                  double h) {
  cairo_save(cr);
  // Centres the smaller picture and sets it on the floor. In a box of 100 by 200 it becomes 78 by
  // 156, moved 11 to the right and 44 down; a hanging piece is moved 0 down.
  cairo_translate(cr, w * (1 - kSceneryScale) / 2, hangs(kind) ? 0 : h * (1 - kSceneryScale));
  cairo_scale(cr, kSceneryScale, kSceneryScale);
  // The source is set after the scaling, because cairo fixes a pattern to the coordinates in force
  // at that moment; set earlier, it would be painted at full size.
  cairo_set_source(cr, picture);
  cairo_paint(cr);
  setSource(cr, haze(empire).alpha(kHaze));
  // The haze goes through the picture's own opacity, so the empty parts around it stay transparent
  // instead of turning into a pale box.
  cairo_mask(cr, picture);
  cairo_restore(cr);
}

}  // namespace

// The near backdrop (houses, temples, rocks, trees just behind the lane)
// stands back from the floor line on a strip of far ground, in the haze, so
// that nothing of it sits where the obstacles stand.
constexpr double kBackdropLift = 36;
// Weaker than the wash on scenery, as the whole backdrop is already set apart by the strip of
// ground in front.
constexpr double kBackdropHaze = 0.3;

// Far backdrops are left out by their prefix, and the sky and the cloud because trimmedKind is
// false for them.
bool nearBackdrop(const std::string& kind) { return trimmedKind(kind) && kind.rfind("far_", 0) != 0; }

// Draws the backdrop into a group, lifts it, washes it and then covers the free strip below with
// ground. The strip comes last so that it stays clear of the haze and hides the lifted picture's
// lower edge.
bool drawNearBackdrop(cairo_t* cr, const Picture& p, const std::string& empire, std::string& error) {
  cairo_push_group(cr);
  // Popping the group restores the state saved when it was pushed, so this shift ends there and
  // does not move the ground strip.
  cairo_translate(cr, 0, -kBackdropLift);
  bool ok = drawKind(cr, p, empire, error);
  cairo_pattern_t* picture = cairo_pop_group(cr);
  cairo_set_source(cr, picture);
  cairo_paint(cr);
  setSource(cr, hex(skyColours(empire).second).alpha(kBackdropHaze));
  // Tints only where the backdrop has paint, so the sky drawn behind it keeps its colour between
  // the houses.
  cairo_mask(cr, picture);
  cairo_pattern_destroy(picture);
  double h = p.height;
  // The strip's upper edge runs between h - 48 and h - 38, at least 2 points above the lifted
  // picture's end at h - 36, so no gap opens. Four whole waves let neighbouring pictures join. For
  // h 400 the edge lies between 352 and 362.
  hillRow(cr, p.width, h, (h - kBackdropLift - 12) / h, (h - kBackdropLift - 2) / h,
          hex(land(empire).top).lighter(0.15), 4, 0.3, false);
  return ok;
}

// Entry point for one picture. Near backdrops are sorted out first, then kinds without a stand are
// drawn directly, and obstacles and scenery take the way through a group, since outline and haze
// need the finished shape as a mask.
bool drawPicture(cairo_t* cr, const Picture& p, const std::string& empire, std::string& error) {
  if (nearBackdrop(p.kind)) return drawNearBackdrop(cr, p, empire, error);
  auto stand = stands().find(p.kind);
  if (stand == stands().end()) return drawKind(cr, p, empire, error);
  cairo_push_group(cr);
  bool ok = drawKind(cr, p, empire, error);
  // The group is popped even when the drawing failed, or the context would stay redirected into it
  // for the caller.
  cairo_pattern_t* picture = cairo_pop_group(cr);
  // After a failure nothing of the group is painted, so no half-drawn obstacle reaches the target.
  if (ok && stand->second == Stand::Obstacle) paintObstacle(cr, picture);
  else if (ok) paintScenery(cr, picture, p.kind, empire, p.width, p.height);
  // cairo_pop_group hands over a reference, which has to be released here on both outcomes.
  cairo_pattern_destroy(picture);
  return ok;
}

}  // namespace bundler::run
