#include "art/pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "art/draw.h"

namespace bundler {
namespace {

constexpr double kPi = 3.14159265358979323846;

Rgba hex(unsigned v) { return Rgba{((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, 1}; }

// Every picture is drawn in a unit square (y down) with a dark outline, so
// it reads at tile size: `fill` closes the current path, paints it and
// outlines it.
struct Ink {
  cairo_t* cr;
  double outlineWidth = 0.035;

  void fill(unsigned colour, bool outlined = true) const {
    setSource(cr, hex(colour));
    if (!outlined) {
      cairo_fill(cr);
      return;
    }
    cairo_fill_preserve(cr);
    setSource(cr, hex(0x3b2a1e));
    cairo_set_line_width(cr, outlineWidth);
    cairo_stroke(cr);
  }
  void stroke(unsigned colour, double width) const {
    setSource(cr, hex(colour));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  }
  void poly(std::initializer_list<std::pair<double, double>> pts) const {
    bool first = true;
    for (auto [u, v] : pts) {
      if (first) cairo_move_to(cr, u, v);
      else cairo_line_to(cr, u, v);
      first = false;
    }
    cairo_close_path(cr);
  }
  void rect(double x, double y, double w, double h) const { cairo_rectangle(cr, x, y, w, h); }
  void round(double x, double y, double w, double h, double r) const { roundedRect(cr, x, y, w, h, r); }
  void oval(double cx, double cy, double rx, double ry) const {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
  }
  void circle(double cx, double cy, double r) const { oval(cx, cy, r, r); }
  void line(double x0, double y0, double x1, double y1) const {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
  }
  // A round-topped opening (an arch), as a sub-path.
  void arch(double x, double w, double top, double bottom) const {
    double r = w / 2;
    cairo_move_to(cr, x, bottom);
    cairo_line_to(cr, x, top + r);
    cairo_arc(cr, x + r, top + r, r, kPi, 2 * kPi);
    cairo_line_to(cr, x + w, bottom);
    cairo_close_path(cr);
  }
};

// --- Egypt ---

void pyramid(const Ink& k) {
  k.oval(0.8, 0.2, 0.09, 0.09);  // sun
  k.fill(0xffd54f, false);
  k.poly({{0.62, 0.82}, {0.78, 0.5}, {0.98, 0.82}});  // a smaller one behind
  k.fill(0xd8b46a);
  k.poly({{0.04, 0.84}, {0.44, 0.16}, {0.84, 0.84}});
  k.fill(0xf0cd80);
  k.poly({{0.44, 0.16}, {0.84, 0.84}, {0.56, 0.84}});  // the shaded face
  k.fill(0xc99a4e);
  for (double v : {0.36, 0.52, 0.68}) {  // courses of stone
    double half = (v - 0.16) / 0.68 * 0.4;
    k.line(0.44 - half, v, 0.44 + half * 0.3, v);
  }
  k.stroke(0xa8793a, 0.02);
  k.rect(0.0, 0.84, 1.0, 0.1);
  k.fill(0xe3c27a);
}

void sphinx(const Ink& k) {
  k.rect(0.0, 0.78, 1.0, 0.22);  // sand
  k.fill(0xe3c27a);
  k.oval(0.28, 0.6, 0.16, 0.15);  // the lion's haunch and lying body
  k.fill(0xd9b26f);
  k.round(0.14, 0.56, 0.6, 0.22, 0.1);
  k.fill(0xd9b26f);
  k.round(0.5, 0.7, 0.4, 0.09, 0.045);  // front paws
  k.fill(0xd9b26f);
  k.poly({{0.44, 0.6}, {0.5, 0.18}, {0.82, 0.18}, {0.88, 0.6}});  // striped head-cloth
  k.fill(0x3f6fb5);
  for (double u : {0.56, 0.66, 0.76}) k.line(u, 0.22, u + (u - 0.66) * 0.25, 0.58);
  k.stroke(0xffd54f, 0.035);
  k.round(0.54, 0.22, 0.24, 0.32, 0.08);  // face
  k.fill(0xe6c07d);
  k.circle(0.61, 0.33, 0.025);
  k.circle(0.71, 0.33, 0.025);
  k.fill(0x3b2a1e, false);
  k.line(0.61, 0.45, 0.71, 0.45);
  k.stroke(0x3b2a1e, 0.025);
}

void hieroglyph(const Ink& k) {
  k.round(0.24, 0.04, 0.52, 0.92, 0.26);  // a cartouche of stone
  k.fill(0xf3deb0);
  k.oval(0.5, 0.22, 0.14, 0.07);  // an eye
  k.fill(0xffffff);
  k.circle(0.5, 0.22, 0.045);
  k.fill(0x1f3f7a, false);
  k.line(0.38, 0.32, 0.46, 0.36);
  k.stroke(0x1f3f7a, 0.03);
  cairo_move_to(k.cr, 0.34, 0.5);  // water
  for (int i = 0; i < 4; ++i) cairo_line_to(k.cr, 0.38 + i * 0.08, i % 2 ? 0.5 : 0.45);
  cairo_line_to(k.cr, 0.66, 0.5);
  k.stroke(0x1f5fa8, 0.04);
  k.circle(0.5, 0.64, 0.05);  // an ankh
  k.stroke(0xc0392b, 0.035);
  k.line(0.5, 0.69, 0.5, 0.86);
  k.line(0.41, 0.73, 0.59, 0.73);
  k.stroke(0xc0392b, 0.04);
}

void nile(const Ink& k) {
  k.rect(0.0, 0.1, 1.0, 0.8);  // sand on both sides
  k.fill(0xe3c27a, false);
  k.poly({{0.0, 0.1}, {0.26, 0.1}, {0.4, 0.9}, {0.0, 0.9}});  // green banks
  k.fill(0x6a994e, false);
  k.poly({{1.0, 0.1}, {0.62, 0.1}, {0.86, 0.9}, {1.0, 0.9}});
  k.fill(0x6a994e, false);
  cairo_move_to(k.cr, 0.3, 0.1);  // the river, winding towards us
  cairo_curve_to(k.cr, 0.2, 0.4, 0.7, 0.5, 0.42, 0.9);
  cairo_line_to(k.cr, 0.8, 0.9);
  cairo_curve_to(k.cr, 0.95, 0.5, 0.4, 0.4, 0.56, 0.1);
  cairo_close_path(k.cr);
  k.fill(0x3a8fd6);
  k.poly({{0.46, 0.66}, {0.78, 0.66}, {0.72, 0.74}, {0.52, 0.74}});  // a sailing boat
  k.fill(0x8d5a1b);
  k.poly({{0.6, 0.64}, {0.6, 0.3}, {0.78, 0.6}});
  k.fill(0xffffff);
}

void mummy(const Ink& k) {
  k.round(0.3, 0.06, 0.4, 0.9, 0.2);  // wrapped body
  k.fill(0xeee0c0);
  for (int i = 0; i < 7; ++i) {  // bandages
    double v = 0.2 + i * 0.1;
    k.line(0.32, v, 0.68, v + (i % 2 ? -0.05 : 0.05));
  }
  k.stroke(0xb8a47a, 0.03);
  k.round(0.36, 0.16, 0.28, 0.08, 0.04);  // the slit the eyes peek from
  k.fill(0x3b2a1e, false);
  k.circle(0.44, 0.2, 0.028);
  k.circle(0.56, 0.2, 0.028);
  k.fill(0xffffff, false);
}

void senet(const Ink& k) {
  k.round(0.04, 0.3, 0.92, 0.46, 0.04);  // the board, 3 rows of squares
  k.fill(0xa0652a);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 6; ++c) {
      k.rect(0.08 + c * 0.145, 0.34 + r * 0.135, 0.13, 0.12);
      k.fill((r + c) % 2 ? 0xf0d9a8 : 0xe0bf82, false);
    }
  for (double u : {0.145, 0.435}) {  // cone pieces
    k.poly({{u - 0.05, 0.26}, {u, 0.08}, {u + 0.05, 0.26}});
    k.fill(0x1f5fa8);
  }
  for (double u : {0.655, 0.87}) {  // spool pieces
    k.round(u - 0.05, 0.1, 0.1, 0.16, 0.03);
    k.fill(0xffffff);
  }
  k.rect(0.12, 0.8, 0.76, 0.06);  // the drawer for the pieces
  k.fill(0x7a4a1e);
}

// --- Rome ---

void road(const Ink& k) {
  k.rect(0.0, 0.0, 1.0, 0.34);
  k.fill(0xbbdefb, false);
  k.rect(0.0, 0.34, 1.0, 0.66);
  k.fill(0x9ccc65, false);
  k.poly({{0.44, 0.34}, {0.56, 0.34}, {0.96, 1.0}, {0.04, 1.0}});  // paved road to the horizon
  k.fill(0xa8a8a8);
  for (double v : {0.42, 0.54, 0.7, 0.9}) {  // joints between the paving stones
    double half = 0.06 + (v - 0.34) / 0.66 * 0.46;
    k.line(0.5 - half, v, 0.5 + half, v);
  }
  k.line(0.5, 0.34, 0.5, 1.0);
  k.line(0.47, 0.48, 0.36, 1.0);
  k.line(0.53, 0.48, 0.64, 1.0);
  k.stroke(0x6d6d6d, 0.02);
  k.round(0.78, 0.46, 0.1, 0.26, 0.05);  // a milestone
  k.fill(0xe0e0e0);
}

void aqueduct(const Ink& k) {
  k.rect(0.0, 0.0, 1.0, 1.0);
  k.fill(0xbbdefb, false);
  cairo_set_fill_rule(k.cr, CAIRO_FILL_RULE_EVEN_ODD);
  k.rect(0.0, 0.2, 1.0, 0.76);  // the bridge with two rows of arches
  for (int i = 0; i < 4; ++i) k.arch(0.04 + i * 0.25, 0.17, 0.62, 0.96);
  for (int i = 0; i < 6; ++i) k.arch(0.03 + i * 0.167, 0.11, 0.36, 0.55);
  k.fill(0xe0c9a0);
  cairo_set_fill_rule(k.cr, CAIRO_FILL_RULE_WINDING);
  k.rect(0.0, 0.12, 1.0, 0.08);  // the water channel on top
  k.fill(0x3a8fd6);
  k.line(0.0, 0.56, 1.0, 0.56);
  k.stroke(0xb89a6a, 0.03);
}

void colosseum(const Ink& k) {
  cairo_set_fill_rule(k.cr, CAIRO_FILL_RULE_EVEN_ODD);
  // The round wall, its top broken away on the right, three rows of arches.
  cairo_move_to(k.cr, 0.02, 0.9);
  cairo_line_to(k.cr, 0.02, 0.24);
  cairo_curve_to(k.cr, 0.3, 0.12, 0.5, 0.12, 0.62, 0.14);
  cairo_line_to(k.cr, 0.7, 0.3);
  cairo_line_to(k.cr, 0.84, 0.36);
  cairo_line_to(k.cr, 0.98, 0.52);
  cairo_line_to(k.cr, 0.98, 0.9);
  cairo_close_path(k.cr);
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 6; ++i) {
      double u = 0.06 + i * 0.155, top = 0.28 + row * 0.22;
      if (row == 0 && u > 0.6) continue;
      if (row == 1 && u > 0.85) continue;
      k.arch(u, 0.09, top, top + 0.15);
    }
  k.fill(0xe0c9a0);
  cairo_set_fill_rule(k.cr, CAIRO_FILL_RULE_WINDING);
  for (double v : {0.47, 0.69}) k.line(0.02, v, 0.98, v);
  k.stroke(0xb89a6a, 0.025);
  k.rect(0.0, 0.9, 1.0, 0.06);
  k.fill(0xc9a66b);
}

void romanClock(const Ink& k) {
  k.circle(0.5, 0.5, 0.44);
  k.fill(0xfaf3e0);
  k.circle(0.5, 0.5, 0.44);
  k.stroke(0xb8860b, 0.06);
  // The numerals in strokes: XII at the top, III right, VI below, IX left.
  auto one = [&](double u, double v) { k.line(u, v - 0.06, u, v + 0.06); };
  auto five = [&](double u, double v) {
    cairo_move_to(k.cr, u - 0.04, v - 0.06);
    cairo_line_to(k.cr, u, v + 0.06);
    cairo_line_to(k.cr, u + 0.04, v - 0.06);
  };
  auto ten = [&](double u, double v) {
    k.line(u - 0.04, v - 0.06, u + 0.04, v + 0.06);
    k.line(u + 0.04, v - 0.06, u - 0.04, v + 0.06);
  };
  ten(0.44, 0.17), one(0.52, 0.17), one(0.57, 0.17);
  one(0.74, 0.5), one(0.79, 0.5), one(0.84, 0.5);
  five(0.47, 0.83), one(0.55, 0.83);
  one(0.14, 0.5), ten(0.22, 0.5);
  k.stroke(0x3b2a1e, 0.03);
  k.line(0.5, 0.5, 0.5, 0.3);  // the hands
  k.line(0.5, 0.5, 0.64, 0.58);
  k.stroke(0x3b2a1e, 0.045);
  k.circle(0.5, 0.5, 0.035);
  k.fill(0xb71c1c, false);
}

void legionary(const Ink& k) {
  k.oval(0.5, 0.38, 0.15, 0.16);  // his face
  k.fill(0xf1c27d);
  k.circle(0.44, 0.38, 0.025);
  k.fill(0x3b2a1e, false);
  k.circle(0.56, 0.38, 0.025);
  k.fill(0x3b2a1e, false);
  k.oval(0.5, 0.1, 0.22, 0.08);  // the red crest across the helmet
  k.fill(0xd32f2f);
  for (double u : {0.36, 0.43, 0.5, 0.57, 0.64}) k.line(u, 0.05, u, 0.15);
  k.stroke(0x8e1b1b, 0.02);
  cairo_move_to(k.cr, 0.31, 0.34);  // the iron helmet and its brim
  cairo_arc(k.cr, 0.5, 0.32, 0.19, kPi, 2 * kPi);
  cairo_line_to(k.cr, 0.69, 0.34);
  cairo_close_path(k.cr);
  k.fill(0xc0a060);
  k.round(0.28, 0.3, 0.09, 0.2, 0.03);  // the cheek guards
  k.fill(0xc0a060);
  k.round(0.63, 0.3, 0.09, 0.2, 0.03);
  k.fill(0xc0a060);
  k.round(0.14, 0.52, 0.72, 0.44, 0.08);  // the big red shield before him
  k.fill(0xb71c1c);
  k.round(0.2, 0.57, 0.6, 0.34, 0.05);
  k.stroke(0xffca28, 0.03);
  k.line(0.5, 0.57, 0.5, 0.91);
  k.stroke(0xffca28, 0.03);
  k.circle(0.5, 0.74, 0.07);
  k.fill(0xffca28);
}

void pantheon(const Ink& k) {
  cairo_arc(k.cr, 0.5, 0.5, 0.4, kPi, 2 * kPi);  // the dome behind
  cairo_close_path(k.cr);
  k.fill(0xc8c8c8);
  k.circle(0.5, 0.13, 0.04);  // the open eye at its top
  k.fill(0x6d6d6d);
  k.poly({{0.14, 0.5}, {0.5, 0.32}, {0.86, 0.5}});  // the porch's roof
  k.fill(0xeeeeee);
  k.rect(0.16, 0.5, 0.68, 0.06);
  k.fill(0xe0e0e0);
  for (int i = 0; i < 4; ++i) {  // columns
    k.rect(0.2 + i * 0.17, 0.56, 0.08, 0.3);
    k.fill(0xfafafa);
  }
  k.rect(0.1, 0.86, 0.8, 0.08);  // steps
  k.fill(0xbdbdbd);
}

// --- Maya ---

void dotsAndBars(const Ink& k) {
  k.round(0.12, 0.04, 0.76, 0.92, 0.08);  // a stone tablet
  k.fill(0xb7b59a);
  for (int i = 0; i < 3; ++i) {  // three dots over two bars: thirteen
    k.circle(0.3 + i * 0.2, 0.24, 0.07);
    k.fill(0x2e8b57);
  }
  for (double v : {0.42, 0.64}) {
    k.round(0.22, v, 0.56, 0.13, 0.05);
    k.fill(0x2e8b57);
  }
}

void sunStone(const Ink& k) {
  k.circle(0.5, 0.5, 0.46);
  k.fill(0xb7b59a);
  for (int i = 0; i < 8; ++i) {  // the rays between the day signs
    double a = i * kPi / 4;
    k.poly({{0.5 + 0.42 * std::cos(a), 0.5 + 0.42 * std::sin(a)},
            {0.5 + 0.28 * std::cos(a - 0.22), 0.5 + 0.28 * std::sin(a - 0.22)},
            {0.5 + 0.28 * std::cos(a + 0.22), 0.5 + 0.28 * std::sin(a + 0.22)}});
    k.fill(0xffb300);
  }
  for (int i = 0; i < 20; ++i) {  // the ring of twenty day signs
    double a = i * kPi / 10;
    k.line(0.5 + 0.38 * std::cos(a), 0.5 + 0.38 * std::sin(a), 0.5 + 0.46 * std::cos(a),
           0.5 + 0.46 * std::sin(a));
  }
  k.stroke(0x5d5b48, 0.02);
  k.circle(0.5, 0.5, 0.2);  // the sun's face
  k.fill(0xffd54f);
  k.circle(0.44, 0.46, 0.03);
  k.circle(0.56, 0.46, 0.03);
  k.fill(0x3b2a1e, false);
  cairo_arc(k.cr, 0.5, 0.53, 0.08, 0.2 * kPi, 0.8 * kPi);
  k.stroke(0x3b2a1e, 0.03);
}

void steppedPyramid(const Ink& k) {
  k.oval(0.08, 0.7, 0.12, 0.2);  // jungle on both sides
  k.oval(0.92, 0.7, 0.12, 0.2);
  k.fill(0x4e7d3a);
  for (int i = 0; i < 4; ++i) {  // four terraces
    double half = 0.44 - i * 0.09, top = 0.76 - i * 0.14;
    k.rect(0.5 - half, top, half * 2, 0.14);
    k.fill(i % 2 ? 0xa9a78f : 0x9e9d89);
  }
  k.rect(0.38, 0.12, 0.24, 0.22);  // the temple on top
  k.fill(0xc0bda0);
  k.rect(0.46, 0.2, 0.08, 0.14);
  k.fill(0x3b2a1e, false);
  k.rect(0.44, 0.34, 0.12, 0.56);  // the stairs
  k.fill(0xd8d5b8);
  for (int i = 0; i < 7; ++i) k.line(0.44, 0.4 + i * 0.075, 0.56, 0.4 + i * 0.075);
  k.stroke(0x7a785f, 0.015);
}

void ballCourt(const Ink& k) {
  k.poly({{0.0, 0.1}, {0.3, 0.1}, {0.42, 0.9}, {0.0, 0.9}});  // the court's sloping walls
  k.fill(0xb7b59a);
  k.poly({{1.0, 0.1}, {0.7, 0.1}, {0.58, 0.9}, {1.0, 0.9}});
  k.fill(0xb7b59a);
  cairo_set_fill_rule(k.cr, CAIRO_FILL_RULE_EVEN_ODD);
  k.circle(0.22, 0.32, 0.16);  // the stone ring high on the wall
  k.circle(0.22, 0.32, 0.08);
  k.fill(0x8a8870);
  cairo_set_fill_rule(k.cr, CAIRO_FILL_RULE_WINDING);
  k.circle(0.56, 0.54, 0.13);  // the heavy rubber ball
  k.fill(0x3b3b3b);
  cairo_arc(k.cr, 0.52, 0.5, 0.06, kPi, 1.5 * kPi);
  k.stroke(0x9e9e9e, 0.03);
  k.rect(0.0, 0.9, 1.0, 0.08);
  k.fill(0xd7b98a);
}

void barkBook(const Ink& k) {
  // A book of bark paper folded like a fan, painted with glyph squares.
  const unsigned colours[] = {0xc0392b, 0x2e8b57, 0x1f5fa8, 0xffb300};
  for (int i = 0; i < 4; ++i) {
    double u = 0.04 + i * 0.23;
    bool up = i % 2 == 0;
    k.poly({{u, up ? 0.2 : 0.26}, {u + 0.23, up ? 0.26 : 0.2}, {u + 0.23, up ? 0.86 : 0.8}, {u, up ? 0.8 : 0.86}});
    k.fill(up ? 0xfff3d6 : 0xeedfb8);
    for (int r = 0; r < 2; ++r) {
      k.round(u + 0.05, 0.3 + r * 0.26, 0.13, 0.18, 0.04);
      k.fill(colours[(i + r) % 4]);
    }
  }
}

void cenote(const Ink& k) {
  k.rect(0.0, 0.0, 1.0, 1.0);
  k.fill(0x4e7d3a, false);  // forest floor all round
  k.oval(0.5, 0.5, 0.42, 0.36);  // the hole in the rock
  k.fill(0x8a8870);
  k.oval(0.5, 0.62, 0.32, 0.22);  // and the water deep inside it
  k.fill(0x1fa3c4);
  k.oval(0.44, 0.58, 0.1, 0.04);
  k.fill(0x8fe3f0, false);
  for (double u : {0.26, 0.46, 0.7}) {  // hanging vines
    cairo_move_to(k.cr, u, 0.16);
    cairo_curve_to(k.cr, u + 0.04, 0.3, u - 0.04, 0.4, u + 0.02, 0.5);
  }
  k.stroke(0x2e7d32, 0.035);
}

// --- China ---

void greatWall(const Ink& k) {
  k.rect(0.0, 0.0, 1.0, 1.0);
  k.fill(0xcfe8f5, false);
  cairo_move_to(k.cr, 0.0, 0.7);  // hills
  cairo_curve_to(k.cr, 0.3, 0.3, 0.6, 0.5, 1.0, 0.35);
  cairo_line_to(k.cr, 1.0, 1.0);
  cairo_line_to(k.cr, 0.0, 1.0);
  cairo_close_path(k.cr);
  k.fill(0x7a9e48, false);
  // The wall along the ridge: a thick band with battlements on its top.
  cairo_move_to(k.cr, 0.0, 0.82);
  cairo_curve_to(k.cr, 0.3, 0.42, 0.6, 0.62, 1.0, 0.46);
  k.stroke(0x3b2a1e, 0.16);
  cairo_move_to(k.cr, 0.0, 0.82);
  cairo_curve_to(k.cr, 0.3, 0.42, 0.6, 0.62, 1.0, 0.46);
  k.stroke(0xc9a98a, 0.12);
  for (int i = 0; i < 8; ++i) {
    double t = i / 7.0, s = 1 - t;
    double u = 3 * s * s * t * 0.3 + 3 * s * t * t * 0.6 + t * t * t;
    double v = s * s * s * 0.82 + 3 * s * s * t * 0.42 + 3 * s * t * t * 0.62 + t * t * t * 0.46;
    k.rect(u - 0.03, v - 0.12, 0.06, 0.07);
    k.fill(0xc9a98a);
  }
  k.rect(0.5, 0.3, 0.18, 0.26);  // a watchtower
  k.fill(0xb89878);
  k.rect(0.56, 0.4, 0.06, 0.08);
  k.fill(0x3b2a1e, false);
}

void clayArmy(const Ink& k) {
  for (int i = 0; i < 2; ++i) {  // one soldier behind the other
    double u = i == 0 ? 0.62 : 0.38, top = i == 0 ? 0.04 : 0.12;
    unsigned clay = i == 0 ? 0xa9826a : 0xc49a7a;
    k.round(u - 0.17, top + 0.34, 0.34, 0.5, 0.08);  // robe
    k.fill(clay);
    k.round(u - 0.14, top + 0.46, 0.28, 0.1, 0.04);  // folded arms
    k.fill(i == 0 ? 0x96735d : 0xb08868);
    k.circle(u, top + 0.2, 0.12);  // head and topknot
    k.fill(clay);
    k.circle(u + 0.06, top + 0.06, 0.05);
    k.fill(clay);
    k.circle(u - 0.04, top + 0.2, 0.018);
    k.circle(u + 0.04, top + 0.2, 0.018);
    k.fill(0x3b2a1e, false);
  }
  k.rect(0.0, 0.9, 1.0, 0.08);
  k.fill(0x8d6e63);
}

// --- India ---

void slateZero(const Ink& k) {
  k.round(0.08, 0.1, 0.84, 0.8, 0.06);  // a wooden frame round a slate
  k.fill(0xa0652a);
  k.rect(0.16, 0.18, 0.68, 0.64);
  k.fill(0x2f3b36);
  k.oval(0.5, 0.5, 0.15, 0.22);  // the chalk zero
  k.stroke(0xffffff, 0.07);
  for (int i = 0; i < 3; ++i) k.line(0.24, 0.28 + i * 0.2, 0.3, 0.28 + i * 0.2);  // and counting marks
  k.stroke(0xffe082, 0.03);
}

void brickCity(const Ink& k) {
  k.rect(0.0, 0.82, 1.0, 0.16);  // the straight street
  k.fill(0xd7b98a);
  struct House {
    double x, w, top;
  };
  for (House h : {House{0.02, 0.3, 0.36}, House{0.34, 0.32, 0.22}, House{0.68, 0.3, 0.42}}) {
    k.rect(h.x, h.top, h.w, 0.82 - h.top);
    k.fill(0xc0704a);
    for (double v = h.top + 0.08; v < 0.8; v += 0.08) k.line(h.x, v, h.x + h.w, v);
    k.stroke(0x8a4a2e, 0.015);
    k.rect(h.x + h.w * 0.36, 0.62, h.w * 0.28, 0.2);  // door
    k.fill(0x5d4037);
  }
  k.rect(0.0, 0.9, 1.0, 0.03);  // the covered drain along it
  k.fill(0x8a4a2e, false);
}

void cottonBoll(const Ink& k) {
  k.line(0.5, 0.98, 0.5, 0.5);  // stem and twigs
  k.line(0.5, 0.7, 0.24, 0.5);
  k.line(0.5, 0.64, 0.78, 0.44);
  k.stroke(0x6d4c2f, 0.05);
  struct Boll {
    double u, v, r;
  };
  for (Boll b : {Boll{0.5, 0.3, 0.2}, Boll{0.2, 0.44, 0.14}, Boll{0.8, 0.38, 0.14}}) {
    k.poly({{b.u - b.r, b.v + b.r * 0.4}, {b.u, b.v + b.r * 1.4}, {b.u + b.r, b.v + b.r * 0.4}});  // bract
    k.fill(0x8d6e43);
    for (int i = 0; i < 4; ++i) {  // the fluffy fibre
      double a = i * kPi / 2 + kPi / 4;
      k.circle(b.u + std::cos(a) * b.r * 0.45, b.v + std::sin(a) * b.r * 0.45, b.r * 0.6);
      k.fill(0xffffff);
    }
  }
}

void ashokaPillar(const Ink& k) {
  k.rect(0.0, 0.92, 1.0, 0.06);
  k.fill(0xd7a86e);
  k.round(0.42, 0.34, 0.16, 0.6, 0.04);  // the tall polished shaft
  k.fill(0xe8dcc0);
  k.poly({{0.34, 0.34}, {0.4, 0.24}, {0.6, 0.24}, {0.66, 0.34}});  // the bell capital
  k.fill(0xd9c9a0);
  k.rect(0.36, 0.2, 0.28, 0.05);
  k.fill(0xcbb98e);
  k.oval(0.5, 0.12, 0.11, 0.08);  // the lion on top
  k.fill(0xe0a030);
  k.circle(0.56, 0.08, 0.06);
  k.fill(0xf0b848);
  k.line(0.46, 0.36, 0.46, 0.9);  // its carved message
  k.stroke(0xb8a880, 0.015);
}

void snakesAndLadders(const Ink& k) {
  for (int r = 0; r < 4; ++r)  // the board
    for (int c = 0; c < 4; ++c) {
      k.rect(0.04 + c * 0.23, 0.04 + r * 0.23, 0.23, 0.23);
      k.fill((r + c) % 2 ? 0xfff3d6 : 0xff9933, false);
    }
  k.line(0.2, 0.9, 0.48, 0.12);  // a ladder
  k.line(0.34, 0.94, 0.62, 0.16);
  for (int i = 1; i < 6; ++i) {
    double t = i / 6.0;
    k.line(0.2 + 0.28 * t, 0.9 - 0.78 * t, 0.34 + 0.28 * t, 0.94 - 0.78 * t);
  }
  k.stroke(0x6d4c2f, 0.04);
  cairo_move_to(k.cr, 0.84, 0.9);  // a snake winding down
  cairo_curve_to(k.cr, 0.5, 0.8, 1.0, 0.5, 0.72, 0.26);
  k.stroke(0x2e7d32, 0.1);
  k.circle(0.72, 0.22, 0.07);
  k.fill(0x2e7d32);
  k.circle(0.7, 0.2, 0.018);
  k.fill(0xffffff, false);
}

// --- landmarks of the summary backdrops (not cut to a circle) ---

void onionDome(const Ink& k, double cx, double base, double r, unsigned colour) {
  cairo_move_to(k.cr, cx - r, base);
  cairo_curve_to(k.cr, cx - r * 1.25, base - r * 1.1, cx - r * 0.2, base - r * 1.5, cx, base - r * 2.1);
  cairo_curve_to(k.cr, cx + r * 0.2, base - r * 1.5, cx + r * 1.25, base - r * 1.1, cx + r, base);
  cairo_close_path(k.cr);
  k.fill(colour);
  k.line(cx, base - r * 2.1, cx, base - r * 2.45);  // finial
  k.stroke(0xd4a017, r * 0.12);
}

void tajMahal(const Ink& k, double wide) {
  cairo_translate(k.cr, (wide - 1) / 2, 0);
  const unsigned marble = 0xfbf7ef, shade = 0xe9e1d0;
  k.rect(0.02, 0.9, 0.96, 0.08);  // the plinth
  k.fill(shade);
  for (double u : {0.06, 0.94}) {  // four minarets, the far two smaller
    k.rect(u - 0.025, 0.3, 0.05, 0.6);
    k.fill(marble);
    for (double v : {0.45, 0.62, 0.78}) k.line(u - 0.025, v, u + 0.025, v);
    k.stroke(0xc9bfa8, 0.008);
    k.rect(u - 0.04, 0.27, 0.08, 0.03);
    k.fill(shade);
    onionDome(k, u, 0.27, 0.035, marble);
  }
  for (double u : {0.3, 0.7}) onionDome(k, u, 0.5, 0.06, marble);  // corner domes
  k.rect(0.2, 0.5, 0.6, 0.4);  // the hall
  k.fill(marble);
  cairo_set_fill_rule(k.cr, CAIRO_FILL_RULE_EVEN_ODD);
  k.rect(0.38, 0.44, 0.24, 0.46);  // the tall gate with its pointed arch
  cairo_move_to(k.cr, 0.43, 0.88);
  cairo_line_to(k.cr, 0.43, 0.62);
  cairo_curve_to(k.cr, 0.43, 0.55, 0.5, 0.52, 0.5, 0.5);
  cairo_curve_to(k.cr, 0.5, 0.52, 0.57, 0.55, 0.57, 0.62);
  cairo_line_to(k.cr, 0.57, 0.88);
  cairo_close_path(k.cr);
  k.fill(marble);
  cairo_set_fill_rule(k.cr, CAIRO_FILL_RULE_WINDING);
  for (double u : {0.25, 0.67}) {  // side arches, two storeys
    for (double v : {0.56, 0.74}) {
      k.arch(u, 0.08, v, v + 0.13);
      k.fill(0xcfc4ae);
    }
  }
  k.rect(0.4, 0.4, 0.2, 0.05);  // the drum and the great dome
  k.fill(shade);
  onionDome(k, 0.5, 0.4, 0.15, marble);
}

void indianCity(const Ink& k, double wide) {
  // A row of sandstone houses with domes, one unit wide, repeated along the box.
  const unsigned sand = 0xe0a96d, dark = 0xc4864a;
  struct Block {
    double x, w, top;
    bool dome;
  };
  const Block row[] = {{0.0, 0.14, 0.55, false}, {0.14, 0.16, 0.4, true}, {0.3, 0.12, 0.6, false},
                       {0.42, 0.18, 0.3, true},  {0.6, 0.12, 0.5, false}, {0.72, 0.14, 0.42, true},
                       {0.86, 0.14, 0.58, false}};
  for (double start = 0; start < wide; start += 1)
    for (Block b : row) {
      b.x += start;
      k.rect(b.x, b.top, b.w, 1.0 - b.top);
      k.fill(sand);
      k.rect(b.x, b.top, b.w, 0.04);  // a cornice with battlements
      k.fill(dark);
      for (double u = b.x + 0.01; u < b.x + b.w - 0.02; u += 0.03) {
        k.rect(u, b.top - 0.04, 0.015, 0.04);
        k.fill(dark, false);
      }
      if (b.dome) onionDome(k, b.x + b.w / 2, b.top - 0.02, b.w * 0.32, 0xf2c48a);
      for (double u = b.x + 0.025; u < b.x + b.w - 0.03; u += 0.05) {  // arched windows
        k.arch(u, 0.025, b.top + 0.12, b.top + 0.24);
        k.fill(0x8a5a2b, false);
      }
    }
}

// --- landmarks of the home screen's empire cards and the summary backdrops ---

void pagodaAt(const Ink& k, double cx);
void pyramidsAt(const Ink& k, double cx);
void mayaPyramidAt(const Ink& k, double cx);
void colosseumAt(const Ink& k, double x0, double x1);

void cypress(const Ink& k, double u, double foot, double height) {
  k.rect(u - 0.008, foot - height * 0.12, 0.016, height * 0.12);
  k.fill(0x6d4c2f);
  k.oval(u, foot - height * 0.55, height * 0.14, height * 0.48);
  k.fill(0x2e6b3a);
}

// A coconut palm: a tapering ringed trunk leaning to the right, a full
// crown of broad fronds (the far ones darker) and coconuts under it. The
// crown's middle is at (u + 0.06, foot - height); the fronds reach about
// 0.42 x height to either side.
void palm(const Ink& k, double u, double foot, double height) {
  const double cx = u + 0.06, cy = foot - height;
  const double footHalf = height * 0.045, topHalf = height * 0.025;
  // The trunk's middle line, a cubic from the foot to the crown.
  const double px[] = {u, u, cx - 0.01, cx}, py[] = {foot, foot - height * 0.5, foot - height * 0.75, cy};
  auto along = [&](double t, const double* p) {
    const double s = 1 - t;
    return s * s * s * p[0] + 3 * s * s * t * p[1] + 3 * s * t * t * p[2] + t * t * t * p[3];
  };
  auto frond = [&](double turn, double len, unsigned colour) {
    const double a = kPi * turn, c = std::cos(a);
    const double ex = cx + c * len, ey = cy + std::sin(a) * len * 0.5 + len * (0.1 + 0.4 * std::abs(c));
    cairo_move_to(k.cr, cx, cy);  // the upper edge, arching
    cairo_curve_to(k.cr, cx + c * len * 0.4, cy - len * 0.3, ex - c * len * 0.1, ey - len * 0.28, ex, ey);
    cairo_curve_to(k.cr, ex - c * len * 0.35, ey - len * 0.02, cx + c * len * 0.3, cy + len * 0.06, cx,
                   cy + len * 0.07);  // the lower edge, back to the crown
    cairo_close_path(k.cr);
    k.fill(colour);
    cairo_move_to(k.cr, cx, cy + len * 0.02);  // the midrib
    cairo_curve_to(k.cr, cx + c * len * 0.4, cy - len * 0.18, ex - c * len * 0.15, ey - len * 0.16, ex, ey);
    k.stroke(0x2b5e27, k.outlineWidth * 0.45);
  };
  for (double turn : {1.12, 1.36, 1.64, 1.88}) frond(turn, height * 0.36, 0x2e6b3a);
  cairo_move_to(k.cr, px[0] - footHalf, foot);
  cairo_curve_to(k.cr, px[1] - footHalf, py[1], px[2] - topHalf, py[2], px[3] - topHalf, py[3]);
  cairo_line_to(k.cr, px[3] + topHalf, py[3]);
  cairo_curve_to(k.cr, px[2] + topHalf, py[2], px[1] + footHalf, py[1], px[0] + footHalf, foot);
  cairo_close_path(k.cr);
  k.fill(0x9c6b3c);
  for (int i = 1; i < 9; ++i) {  // the rings of old leaf bases
    const double t = i / 9.0, x = along(t, px), y = along(t, py), half = footHalf + (topHalf - footHalf) * t;
    cairo_move_to(k.cr, x - half, y);
    cairo_curve_to(k.cr, x - half * 0.4, y + half * 0.5, x + half * 0.4, y + half * 0.5, x + half, y);
    k.stroke(0x6d4424, k.outlineWidth * 0.5);
  }
  for (auto [dx, dy] : {std::pair{-0.035, 0.05}, {0.03, 0.055}, {0.0, 0.085}}) {
    k.circle(cx + dx * height, cy + dy * height, height * 0.032);
    k.fill(0x6d4424);
  }
  for (double turn : {1.0, 1.2, 1.38, 1.62, 1.8, 2.0}) frond(turn, height * 0.42, 0x3f8f3a);
}

// A red pagoda of four tiers with sweeping green roofs, on a hill with pines.
void pagodaHill(const Ink& k, double wide) {
  const double cx = wide / 2;
  cairo_move_to(k.cr, 0, 0.72);  // far hills
  cairo_curve_to(k.cr, wide * 0.25, 0.5, wide * 0.45, 0.62, wide * 0.6, 0.58);
  cairo_curve_to(k.cr, wide * 0.8, 0.52, wide * 0.9, 0.6, wide, 0.56);
  cairo_line_to(k.cr, wide, 1);
  cairo_line_to(k.cr, 0, 1);
  cairo_close_path(k.cr);
  k.fill(0x9cc58a, false);
  k.rect(0, 0.88, wide, 0.12);
  k.fill(0x7a9e48);
  pagodaAt(k, cx);
  for (double u : {0.07, wide - 0.09}) {  // pines either side
    k.rect(u - 0.01, 0.78, 0.02, 0.1);
    k.fill(0x6d4c2f);
    for (int t = 0; t < 3; ++t) {
      const double half = 0.07 - t * 0.015, base = 0.8 - t * 0.06;
      k.poly({{u - half, base}, {u, base - 0.1}, {u + half, base}});
      k.fill(0x2e6b3a);
    }
  }
}

// A red pagoda of four tiers with sweeping green roofs and lanterns on its
// terrace: x from cx - 0.27 to cx + 0.27, y from 0.04 to 0.885.
void pagodaAt(const Ink& k, double cx) {
  k.rect(cx - 0.27, 0.84, 0.54, 0.045);  // the stone terrace
  k.fill(0xd7ccc8);
  double y = 0.84;
  for (int i = 0; i < 4; ++i) {
    const double bw = 0.32 - i * 0.055, bh = 0.1 - i * 0.008, rw = bw + 0.16;
    k.rect(cx - bw / 2, y - bh, bw, bh);  // the storey's red walls
    k.fill(0xc8102e);
    for (double f : {-0.38, 0.38}) k.line(cx + bw * f, y - bh, cx + bw * f, y);  // gold pillars
    k.stroke(0xffc107, 0.012);
    k.arch(cx - bw * 0.12, bw * 0.24, y - bh * 0.8, y);  // a door or window
    k.fill(0x5a0a14, false);
    y -= bh;
    cairo_move_to(k.cr, cx - rw / 2, y - 0.04);  // the roof, its eaves turned up
    cairo_curve_to(k.cr, cx - rw * 0.36, y - 0.02, cx - bw * 0.4, y - 0.05, cx - bw * 0.3, y - 0.085);
    cairo_line_to(k.cr, cx + bw * 0.3, y - 0.085);
    cairo_curve_to(k.cr, cx + bw * 0.4, y - 0.05, cx + rw * 0.36, y - 0.02, cx + rw / 2, y - 0.04);
    cairo_line_to(k.cr, cx + bw / 2 + 0.02, y + 0.006);
    cairo_line_to(k.cr, cx - bw / 2 - 0.02, y + 0.006);
    cairo_close_path(k.cr);
    k.fill(0x1f7a64);
    for (double f = -0.3; f <= 0.31; f += 0.15) k.line(cx + bw * f, y - 0.08, cx + bw * f * 1.3, y);  // tiles
    k.stroke(0x145c4a, 0.008);
    if (i == 0)
      for (double s : {-1.0, 1.0}) {  // lanterns at the lowest eaves
        k.line(cx + s * rw * 0.47, y - 0.035, cx + s * rw * 0.47, y + 0.0);
        k.stroke(0x3b2a1e, 0.006);
        k.oval(cx + s * rw * 0.47, y + 0.025, 0.018, 0.026);
        k.fill(0xff5252);
      }
    y -= 0.085;
  }
  k.line(cx, y + 0.01, cx, y - 0.08);  // the spire with its rings
  k.stroke(0xd4a017, 0.018);
  for (double v : {y - 0.02, y - 0.045}) k.oval(cx, v, 0.022, 0.008);
  k.fill(0xffc107);
  k.circle(cx, y - 0.085, 0.016);
  k.fill(0xffc107);
}

// Two pyramids of Giza, the nearer one's face in shadow, courses of stone on
// the lit ones: x from cx - 0.52 to cx + 0.62, y from 0.14 to 0.84.
void pyramidsAt(const Ink& k, double cx) {
  struct Pyramid {
    double apexX, apexY, left, right;
  };
  const double base = 0.84;
  for (Pyramid p : {Pyramid{cx + 0.36, 0.42, cx + 0.12, cx + 0.62}, Pyramid{cx - 0.08, 0.14, cx - 0.52, cx + 0.36}}) {
    k.poly({{p.left, base}, {p.apexX, p.apexY}, {p.right, base}});
    k.fill(0xf0cd80);
    const double split = p.apexX + (p.right - p.apexX) * 0.35;  // the face in shadow
    k.poly({{p.apexX, p.apexY}, {p.right, base}, {split, base}});
    k.fill(0xc99a4e);
    for (double t = 0.2; t < 0.95; t += 0.16) {  // courses of stone on the lit face
      const double v = p.apexY + (base - p.apexY) * t;
      k.line(p.apexX + (p.left - p.apexX) * t, v, p.apexX + (split - p.apexX) * t, v);
    }
    k.stroke(0xa8793a, 0.008);
  }
}

// The pyramids of Giza, a palm by the river.
void giza(const Ink& k, double wide) {
  const double cx = wide / 2;
  cairo_move_to(k.cr, 0, 0.76);  // far dunes
  cairo_curve_to(k.cr, wide * 0.3, 0.66, wide * 0.6, 0.74, wide, 0.68);
  cairo_line_to(k.cr, wide, 1);
  cairo_line_to(k.cr, 0, 1);
  cairo_close_path(k.cr);
  k.fill(0xeed39a, false);
  const double base = 0.84;
  pyramidsAt(k, cx);
  k.rect(0, base, wide, 1 - base);  // sand, and the river's edge
  k.fill(0xe3c27a);
  cairo_move_to(k.cr, 0, 0.93);
  cairo_curve_to(k.cr, wide * 0.3, 0.9, wide * 0.6, 0.96, wide, 0.92);
  cairo_line_to(k.cr, wide, 1);
  cairo_line_to(k.cr, 0, 1);
  cairo_close_path(k.cr);
  k.fill(0x3a8fd6);
  palm(k, 0.08, 0.92, 0.4);
}

// A Maya temple pyramid: five terraces, the stair, the shrine with its
// pierced roof comb: x from cx - 0.42 to cx + 0.42, y from 0.14 to 0.88.
void mayaPyramidAt(const Ink& k, double cx) {
  const int terraces = 5;
  for (int i = 0; i < terraces; ++i) {
    const double half = 0.42 - i * 0.065, top = 0.88 - (i + 1) * 0.11;
    k.rect(cx - half, top, half * 2, 0.11);
    k.fill(0xb7b59a);
    k.rect(cx - half, top + 0.075, half * 2, 0.035);  // the terrace's shaded foot
    k.fill(0x8f8d76, false);
    k.rect(cx - half, top, half * 2, 0.11);
    k.stroke(0x3b2a1e, k.outlineWidth);
  }
  const double top = 0.88 - terraces * 0.11;
  k.rect(cx - 0.07, top, 0.14, 0.88 - top);  // the stair, step by step
  k.fill(0xd8d5b8);
  for (double v = top + 0.035; v < 0.87; v += 0.035) k.line(cx - 0.07, v, cx + 0.07, v);
  k.stroke(0x8f8d76, 0.006);
  k.rect(cx - 0.12, top - 0.12, 0.24, 0.12);  // the shrine on top
  k.fill(0xc0bda0);
  k.rect(cx - 0.035, top - 0.09, 0.07, 0.09);
  k.fill(0x3b2a1e, false);
  k.rect(cx - 0.08, top - 0.19, 0.16, 0.07);  // its roof comb, pierced
  k.fill(0xc0bda0);
  for (double u : {-0.05, 0.0, 0.05}) {
    k.rect(cx + u - 0.012, top - 0.17, 0.024, 0.035);
    k.fill(0x8f8d76, false);
  }
  k.rect(cx - 0.12, top - 0.125, 0.24, 0.02);  // a red painted band
  k.fill(0xc0392b);
}

// The temple pyramid in the jungle.
void mayaTemple(const Ink& k, double wide) {
  const double cx = wide / 2;
  for (int i = 0; i < 7; ++i) {  // the canopy behind
    k.circle(wide * (i + 0.5) / 7, 0.7 - (i % 2) * 0.05, 0.13);
    k.fill(i % 2 ? 0x4e7d3a : 0x5d8f45, false);
  }
  k.rect(0, 0.88, wide, 0.12);
  k.fill(0x6a994e);
  mayaPyramidAt(k, cx);
  for (double u : {0.06, wide - 0.06}) {  // jungle trees in front
    k.rect(u - 0.012, 0.72, 0.024, 0.17);
    k.fill(0x6d4c2f);
    k.circle(u - 0.04, 0.68, 0.07);
    k.circle(u + 0.04, 0.66, 0.07);
    k.circle(u, 0.6, 0.08);
    k.fill(0x3f7f35);
  }
}

// The Colosseum's curved wall from x0 to x1, y from 0.14 to 0.88: three rows
// of arches and the attic, its top broken away on the right.
void colosseumAt(const Ink& k, double x0, double x1) {
  auto topAt = [&](double u) {  // the wall's top: a shallow curve, stepping down on the right
    const double t = (u - x0) / (x1 - x0);
    const double curve = 0.2 - 0.06 * std::sin(t * kPi);
    return t < 0.68 ? curve : curve + (t - 0.68) * 1.1;
  };
  cairo_set_fill_rule(k.cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_move_to(k.cr, x0, 0.88);
  for (double u = x0; u <= x1 + 1e-9; u += (x1 - x0) / 40) cairo_line_to(k.cr, u, topAt(u));
  cairo_line_to(k.cr, x1, 0.88);
  cairo_close_path(k.cr);
  const int columns = 7;
  const double bay = (x1 - x0) / columns;
  for (int row = 0; row < 3; ++row) {
    const double rowTop = 0.34 + row * 0.18;
    for (int i = 0; i < columns; ++i) {
      const double u = x0 + i * bay + bay * 0.2;
      if (topAt(u + bay * 0.6) > rowTop - 0.02) continue;  // broken away above this row
      k.arch(u, bay * 0.6, rowTop, rowTop + 0.13);
    }
  }
  k.fill(0xe0c9a0);
  cairo_set_fill_rule(k.cr, CAIRO_FILL_RULE_WINDING);
  for (int row = 0; row < 3; ++row) {  // the lit inner wall seen through the arches
    const double rowTop = 0.34 + row * 0.18;
    for (int i = 0; i < columns; ++i) {
      const double u = x0 + i * bay + bay * 0.2;
      if (topAt(u + bay * 0.6) > rowTop - 0.02) continue;
      k.rect(u + bay * 0.1, rowTop + 0.07, bay * 0.4, 0.06);
      k.fill(0xc9a66b, false);
    }
  }
  for (double v : {0.32, 0.5, 0.68}) {  // cornices between the storeys
    double from = x0;
    while (from < x1 && topAt(from) > v) from += 0.01;
    double to = x1;
    while (to > x0 && topAt(to) > v) to -= 0.01;
    if (to > from) k.line(from, v, to, v);
  }
  k.stroke(0x9a7b4f, 0.012);
  for (int i = 0; i <= columns; ++i) {  // half-columns between the bays
    const double u = x0 + i * bay;
    const double from = std::max(topAt(std::min(u, x1)) + 0.02, 0.3);
    if (from < 0.86) k.line(u, from, u, 0.86);
  }
  k.stroke(0xc9ad80, 0.01);
}

// The Colosseum over its paved square, cypresses beside it.
void arena(const Ink& k, double wide) {
  colosseumAt(k, 0.1, wide - 0.1);
  k.rect(0, 0.88, wide, 0.12);  // the paved square
  k.fill(0xcfc2a8);
  for (double u = 0.04; u < wide; u += 0.12) k.line(u, 0.88, u - 0.04, 1);
  k.stroke(0xa89a80, 0.006);
  cypress(k, 0.05, 0.9, 0.5);
  cypress(k, wide - 0.05, 0.9, 0.44);
}

// The Taj Mahal over its long pool, cypresses along the water.
void tajGarden(const Ink& k, double wide) {
  k.rect(0, 0.8, wide, 0.2);
  k.fill(0x7cb342);
  cairo_save(k.cr);
  cairo_translate(k.cr, wide * 0.5 - 0.42, 0.0);
  cairo_scale(k.cr, 0.84, 0.84);
  tajMahal(k, 1.0);
  cairo_restore(k.cr);
  k.poly({{wide * 0.5 - 0.05, 0.82}, {wide * 0.5 + 0.05, 0.82}, {wide * 0.5 + 0.16, 1.0}, {wide * 0.5 - 0.16, 1.0}});
  k.fill(0x4fa3d9);  // the pool running towards us
  k.poly({{wide * 0.5 - 0.02, 0.85}, {wide * 0.5 + 0.02, 0.85}, {wide * 0.5 + 0.05, 0.98}, {wide * 0.5 - 0.05, 0.98}});
  k.fill(0xf3f0e6, false);  // the dome's reflection
  for (double s : {-1.0, 1.0})
    for (int i = 0; i < 3; ++i) cypress(k, wide * 0.5 + s * (0.12 + i * 0.1), 0.86 + i * 0.05, 0.16 + i * 0.05);
}

// A building drawn in its own units (x0..x1, y0..y1) scaled to fill a box
// `wide` x 1, standing on its bottom edge, centred; its outlines keep their
// width.
void fitBuilding(const Ink& k, double wide, double x0, double y0, double x1, double y1,
                 const std::function<void(const Ink&)>& draw) {
  const double s = std::min(wide / (x1 - x0), 1 / (y1 - y0));
  cairo_save(k.cr);
  cairo_translate(k.cr, (wide - s * (x1 - x0)) / 2 - s * x0, 1 - s * y1);
  cairo_scale(k.cr, s, s);
  draw(Ink{k.cr, k.outlineWidth / s});
  cairo_restore(k.cr);
}

void pagoda(const Ink& k, double wide) {
  fitBuilding(k, wide, -0.27, 0.04, 0.27, 0.885, [](const Ink& i) { pagodaAt(i, 0); });
}
void pyramids(const Ink& k, double wide) {
  fitBuilding(k, wide, -0.52, 0.14, 0.62, 0.84, [](const Ink& i) { pyramidsAt(i, 0); });
}
void mayaPyramid(const Ink& k, double wide) {
  fitBuilding(k, wide, -0.42, 0.14, 0.42, 0.88, [](const Ink& i) { mayaPyramidAt(i, 0); });
}
void colosseumRuin(const Ink& k, double wide) {
  fitBuilding(k, wide, 0, 0.13, 1.1, 0.88, [](const Ink& i) { colosseumAt(i, 0, 1.1); });
}

// A marble temple filling its box: three steps, a row of fluted columns with
// their capitals, the beam and the pediment with a garland on it.
void romanTemple(const Ink& k, double wide) {
  const unsigned marble = 0xf1ece2, shade = 0xd9d1c3;
  for (int i = 0; i < 3; ++i) {  // the steps
    const double inset = wide * 0.02 * (2 - i);
    k.rect(inset, 0.88 + i * 0.04, wide - 2 * inset, 0.04);
    k.fill(i % 2 ? marble : shade);
  }
  const int columns = 6;
  const double span = wide * 0.9, left = wide * 0.05, cw = span / (columns * 1.8);
  for (int c = 0; c < columns; ++c) {
    const double u = left + span * (c + 0.5) / columns;
    k.rect(u - cw / 2, 0.4, cw, 0.48);
    k.fill(marble);
    for (double f : {-0.2, 0.2}) k.line(u + cw * f, 0.42, u + cw * f, 0.86);  // flutes
    k.stroke(shade, 0.01);
    k.rect(u - cw * 0.7, 0.36, cw * 1.4, 0.04);  // capital
    k.fill(shade);
  }
  k.rect(wide * 0.03, 0.28, wide * 0.94, 0.08);  // the beam
  k.fill(marble);
  k.line(wide * 0.03, 0.32, wide * 0.97, 0.32);
  k.stroke(shade, 0.012);
  k.poly({{wide * 0.02, 0.28}, {wide * 0.5, 0.06}, {wide * 0.98, 0.28}});  // the pediment
  k.fill(marble);
  k.poly({{wide * 0.14, 0.255}, {wide * 0.5, 0.1}, {wide * 0.86, 0.255}});
  k.fill(shade, false);
  cairo_move_to(k.cr, wide * 0.32, 0.22);  // a garland in the gable
  cairo_curve_to(k.cr, wide * 0.4, 0.26, wide * 0.45, 0.16, wide * 0.5, 0.19);
  cairo_curve_to(k.cr, wide * 0.55, 0.16, wide * 0.6, 0.26, wide * 0.68, 0.22);
  k.stroke(0x8aa36a, 0.014);
}

// A broad jungle tree filling its box: a trunk with a fork, a crown of
// outlined leaf clumps, lit on their tops.
void jungleTree(const Ink& k, double wide) {
  const double cx = wide / 2;
  k.poly({{cx - 0.05, 1.0}, {cx - 0.03, 0.5}, {cx - 0.12, 0.36}, {cx - 0.09, 0.34}, {cx, 0.46}, {cx + 0.1, 0.32},
          {cx + 0.12, 0.35}, {cx + 0.03, 0.5}, {cx + 0.05, 1.0}});
  k.fill(0x6d4c2f);
  k.line(cx - 0.01, 0.95, cx - 0.005, 0.6);  // bark
  k.stroke(0x4e342e, 0.01);
  struct Clump {
    double u, v, r;
  };
  const Clump clumps[] = {{-0.28, 0.36, 0.16}, {0.28, 0.36, 0.16}, {-0.14, 0.22, 0.18}, {0.14, 0.2, 0.18},
                          {0.0, 0.32, 0.2}};
  const double scale = std::min(1.0, wide * 1.4);
  for (const Clump& c : clumps) {
    k.circle(cx + c.u * scale, c.v, c.r * scale);
    k.fill(0x2e6b3a);
  }
  for (const Clump& c : clumps) {  // the light on each clump's top
    k.oval(cx + (c.u - 0.03) * scale, c.v - c.r * 0.45 * scale, c.r * 0.5 * scale, c.r * 0.25 * scale);
    k.fill(0x4f8f4a, false);
  }
}

// A palm standing in its box, its fronds within the box's width.
void palmTree(const Ink& k, double wide) { palm(k, wide / 2 - 0.06, 1.0, std::min(0.82, wide * 1.1)); }

const std::map<std::string, std::function<void(const Ink&, double)>>& landmarks() {
  static const std::map<std::string, std::function<void(const Ink&, double)>> d = {
      {"taj_mahal", tajMahal},
      {"indian_city", indianCity},
      {"pagoda_hill", pagodaHill},
      {"giza", giza},
      {"maya_temple", mayaTemple},
      {"arena", arena},
      {"taj_garden", tajGarden},
      {"pagoda", pagoda},
      {"pyramids", pyramids},
      {"maya_pyramid", mayaPyramid},
      {"colosseum_ruin", colosseumRuin},
      {"roman_temple", romanTemple},
      {"jungle_tree", jungleTree},
      {"palm_tree", palmTree},
  };
  return d;
}

const std::map<std::string, std::function<void(const Ink&)>>& drawers() {
  static const std::map<std::string, std::function<void(const Ink&)>> d = {
      {"pyramid", pyramid},
      {"sphinx", sphinx},
      {"hieroglyph", hieroglyph},
      {"nile", nile},
      {"mummy", mummy},
      {"senet", senet},
      {"road", road},
      {"aqueduct", aqueduct},
      {"colosseum", colosseum},
      {"roman_clock", romanClock},
      {"legionary", legionary},
      {"pantheon", pantheon},
      {"dots_and_bars", dotsAndBars},
      {"sun_stone", sunStone},
      {"stepped_pyramid", steppedPyramid},
      {"ball_court", ballCourt},
      {"bark_book", barkBook},
      {"cenote", cenote},
      {"great_wall", greatWall},
      {"clay_army", clayArmy},
      {"slate_zero", slateZero},
      {"brick_city", brickCity},
      {"cotton_boll", cottonBoll},
      {"ashoka_pillar", ashokaPillar},
      {"snakes_and_ladders", snakesAndLadders},
  };
  return d;
}

}  // namespace

bool drawPicture(cairo_t* cr, const std::string& kind, double x, double y, double w, double h, std::string& error) {
  if (auto l = landmarks().find(kind); l != landmarks().end()) {
    // Landmarks fill their box: drawn in units of its height, `w / h` wide.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, h, h);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Ink ink{cr, 1.5 / h};
    l->second(ink, w / h);
    cairo_restore(cr);
    return true;
  }
  auto it = drawers().find(kind);
  if (it == drawers().end()) {
    error = "unknown picture '" + kind + "'";
    return false;
  }
  double side = std::min(w, h);
  cairo_save(cr);
  cairo_translate(cr, x + (w - side) / 2, y + (h - side) / 2);
  cairo_scale(cr, side, side);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Each picture is a medallion: what reaches past its circle is cut off.
  cairo_arc(cr, 0.5, 0.5, 0.5, 0, 2 * kPi);
  cairo_clip(cr);
  Ink ink{cr};
  it->second(ink);
  cairo_restore(cr);
  return true;
}

}  // namespace bundler
