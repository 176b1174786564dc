// The characters of a run: one rig (hip, torso, head, two-part arms and
// legs) dressed per empire and role, and its animations. Figures face right
// (+x); the armature's origin is between the feet.
#include <cmath>
#include <map>

#include "art/draw.h"
#include "run/run_art.h"

namespace bundler::run {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Splits 0xRRGGBB into Cairo's 0 to 1 channels with full opacity: 0xff9933 gives 1, 0.6, 0.2. Bits
// above the low 24 are masked off.
Rgba hex(unsigned v) { return Rgba{((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, 1}; }

// drawHead looks at the hat in two passes: Bob, Nemes, Headband, Plumes and Feathers put something
// behind the face, then a switch adds what lies in front. A new value needs a case in that switch
// and, if part of it hangs behind the head, a block before the face is drawn.
enum class Hat { Bun, Bob, Turban, Feathers, Laurel, Helmet, Nemes, StrawHat, JaguarHood, Bandage, Headband, Plumes };
// Tunic, Kurta and Robe share the default case of drawTorso. Kurta, Robe and Toga also get a
// higher hem flare.
enum class Top { Tunic, BareCollar, Kurta, Armour, Bandage, Robe, Toga, Spotted };

// The costume table fills this struct by position, and the colours are plain unsigned values, so
// swapping two colour fields still compiles and silently recolours the characters. Keep the field
// order in step with the table rows.
struct Costume {
  // Some colours serve more than one part: skin also paints the hands and nose, and trim also
  // colours the wrappings of bandaged limbs and of the Bandage torso.
  unsigned skin, hair, top, trim, sleeve, forearm, pants, shin, shoe;
  Hat hat;
  // Besides the hat, hatTrim paints the inner ring of the BareCollar torso, so changing it for
  // such a costume changes the chest too.
  unsigned hatColour, hatTrim;
  Top body;
  bool angry = false;    // enemies frown
  bool bandaged = false;  // limbs wrapped (the mummy)
};

// Costumes by empire and role: each empire has its own colours, and hero,
// enemy and champion differ in costume and colour within it.
const Costume& costume(const std::string& empire, const std::string& role) {
  // Built on the first call and kept until the program ends. figurePictures stores pointers to
  // these entries in its drawing callbacks, so the table must stay static and unchanged.
  static const std::map<std::string, Costume> table = {
      {"china/hero", {0xf5cfa0, 0x1a1a1a, 0xd62828, 0xffd23f, 0xd62828, 0xf5cfa0, 0x1d2f6f, 0x1d2f6f, 0x2a1a10,
                      Hat::Bun, 0xd62828, 0xffd23f, Top::Tunic}},
      {"china/enemy", {0xf0c590, 0x1a1a1a, 0x22303f, 0xe8e8e8, 0x22303f, 0x22303f, 0x22303f, 0x22303f, 0x111111,
                       Hat::StrawHat, 0xd9b26f, 0x8a6a30, Top::Robe, true}},
      {"china/champion", {0xf5cfa0, 0x1a1a1a, 0xf4a000, 0xc8102e, 0xf4a000, 0xf5cfa0, 0xc8102e, 0xc8102e, 0x2a1a10,
                          Hat::Headband, 0xc8102e, 0xffffff, Top::Robe}},
      {"egypt/hero", {0xc68642, 0x111111, 0xc68642, 0x1f5fa8, 0xc68642, 0xc68642, 0xf7f3e8, 0xc68642, 0x8b5a2b,
                      Hat::Bob, 0x111111, 0xffd54f, Top::BareCollar}},
      {"egypt/enemy", {0xe8dcc0, 0xe8dcc0, 0xe8dcc0, 0xb8a888, 0xe8dcc0, 0xe8dcc0, 0xe8dcc0, 0xe8dcc0, 0xd8ccb0,
                       Hat::Bandage, 0xe8dcc0, 0xb8a888, Top::Bandage, true, true}},
      {"egypt/champion", {0xb5763a, 0x111111, 0xb5763a, 0xffc107, 0xb5763a, 0xb5763a, 0xffffff, 0xb5763a, 0xffc107,
                          Hat::Nemes, 0x1f5fa8, 0xffc107, Top::BareCollar}},
      {"india/hero", {0xa86b3c, 0x111111, 0xff9933, 0xd81b60, 0xff9933, 0xa86b3c, 0xfafafa, 0xfafafa, 0x8b4513,
                      Hat::Turban, 0xd81b60, 0xffd54f, Top::Kurta}},
      {"india/enemy", {0x9a5f34, 0x111111, 0x2e7d32, 0xffd54f, 0x2e7d32, 0x9a5f34, 0xd7c49e, 0xd7c49e, 0x4e342e,
                       Hat::Turban, 0x6d4c41, 0xffd54f, Top::Kurta, true}},
      {"india/champion", {0xa86b3c, 0x111111, 0x7b1fa2, 0xffd54f, 0x7b1fa2, 0xa86b3c, 0xffd54f, 0xffd54f, 0x4a148c,
                          Hat::Turban, 0xffd54f, 0x7b1fa2, Top::Kurta}},
      {"maya/hero", {0xb0703c, 0x111111, 0x1aa39a, 0xffd23f, 0xb0703c, 0xb0703c, 0xf5f1e6, 0xb0703c, 0x8b5a2b,
                     Hat::Feathers, 0x2ecc71, 0xffd23f, Top::Tunic}},
      {"maya/enemy", {0xa0603a, 0x111111, 0xe9b949, 0x3a2a10, 0xe9b949, 0xa0603a, 0xe9b949, 0xa0603a, 0x5d4037,
                      Hat::JaguarHood, 0xe9b949, 0x3a2a10, Top::Spotted, true}},
      {"maya/champion", {0xb0703c, 0x111111, 0xc1121f, 0x2ecc71, 0xb0703c, 0xb0703c, 0xc1121f, 0xb0703c, 0x5d4037,
                         Hat::Plumes, 0x1e88e5, 0xc1121f, Top::Tunic}},
      {"rome/hero", {0xf1c27d, 0x6b3e1f, 0xb71c1c, 0xffca28, 0xb71c1c, 0xf1c27d, 0xb71c1c, 0xf1c27d, 0x8b5a2b,
                     Hat::Bob, 0x6b3e1f, 0x6b3e1f, Top::Tunic}},
      {"rome/enemy", {0xe8b27a, 0x4e342e, 0x9aa5b1, 0x5f6b78, 0xb71c1c, 0xe8b27a, 0xb71c1c, 0xe8b27a, 0x5d4037,
                      Hat::Helmet, 0xb0bec5, 0xd32f2f, Top::Armour, true}},
      {"rome/champion", {0xf1c27d, 0xe0b040, 0xfafafa, 0x6a1b9a, 0xfafafa, 0xf1c27d, 0xfafafa, 0xf1c27d, 0x8b5a2b,
                         Hat::Laurel, 0x43a047, 0x2e7d32, Top::Toga}},
  };
  auto it = table.find(empire + "/" + role);
  // An unknown pair does not fail: it gets the first entry in key order, which is "china/champion"
  // because the map sorts its keys as strings, whatever order the rows are written in.
  return it != table.end() ? it->second : table.begin()->second;
}

// Keeps the path after filling, so that outline can stroke the same contour.
void fill(cairo_t* cr, const Rgba& c) {
  setSource(cr, c);
  cairo_fill_preserve(cr);
}
// The stroke consumes the path. The drawing code relies on this: the next figure starts from an
// empty path instead of joining the previous one.
void outline(cairo_t* cr, double w = 1.5) {
  cairo_set_line_width(cr, w);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setSource(cr, Rgba{0.12, 0.08, 0.06, 1});
  cairo_stroke(cr);
}
// Fills first and strokes second, so the inner half of the line lies over the colour. It needs a
// path built beforehand and leaves none behind; a contour needed again, for example as a clip, has
// to be built again.
void shape(cairo_t* cr, const Rgba& c, double w = 1.5) {
  fill(cr, c);
  outline(cr, w);
}
// The radius is half the shorter side, which turns the ends into half circles: the 10 x 22 upper
// arm gets radius 5.
void capsule(cairo_t* cr, double x, double y, double w, double h) { roundedRect(cr, x, y, w, h, std::min(w, h) / 2); }

// Slanted bandage lines inside a box. Call it with an empty path, that is after shape, since the
// rectangle would otherwise join the pending path and widen the clip. The save and restore pair
// drops the clip, line width and colour again.
void wraps(cairo_t* cr, double x, double y, double w, double h, const Rgba& c) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_set_line_width(cr, 1.2);
  setSource(cr, c);
  // The lines fall by half the width from left to right, so starting at the top edge would leave
  // the upper right corner bare. Starting a full width higher covers it, and the clip cuts off the
  // surplus.
  for (double t = y - w; t < y + h; t += 6) {
    cairo_move_to(cr, x, t);
    cairo_line_to(cr, x + w, t + w * 0.5);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// --- body parts (each drawn in its own picture box) ---

void drawTorso(cairo_t* cr, const Costume& c, double w, double h) {
  Rgba top = hex(c.top), trim = hex(c.trim);
  // The torso is a rounded trunk; the costume decides the cloth on it.
  double skirt = (c.body == Top::Kurta || c.body == Top::Robe || c.body == Top::Toga) ? 8 : 3;
  // The sides slope out gently to h - skirt and then flare by 2 to the full width. At a height of
  // 38 the flare starts at y 30 for the long garments and at y 35 for the others.
  cairo_move_to(cr, 5, 4);
  cairo_line_to(cr, w - 5, 4);
  cairo_line_to(cr, w - 2, h - skirt);
  cairo_line_to(cr, w, h - 1);
  cairo_line_to(cr, 0, h - 1);
  cairo_line_to(cr, 2, h - skirt);
  cairo_close_path(cr);
  // A bare chest takes the skin colour, so the top colour of such a costume is not used here.
  shape(cr, c.body == Top::BareCollar ? hex(c.skin) : top);
  switch (c.body) {
    case Top::BareCollar:  // broad collar over a bare chest, white kilt top
      // Cairo's y axis points down, so an arc from 0 to pi is the lower half of the circle and
      // hangs from the neckline at y 4. The path stays open: the fill closes it by itself, while
      // the outline leaves the neckline free.
      cairo_arc(cr, w / 2, 4, w * 0.42, 0, kPi);
      shape(cr, trim, 1.2);
      cairo_arc(cr, w / 2, 4, w * 0.26, 0, kPi);
      shape(cr, hex(c.hatTrim), 1);
      cairo_rectangle(cr, 1, h - 9, w - 2, 8);
      shape(cr, hex(c.pants), 1.2);
      break;
    case Top::Armour:  // segmented plates
      // The plates start at y 8, 14, 20 and 26 and are 4 high, leaving 2 of the base colour
      // showing between them.
      for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, 3, 8 + i * 6, w - 6, 4);
        shape(cr, trim.lighter(0.3), 1);
      }
      break;
    case Top::Bandage:
      wraps(cr, 1, 4, w - 2, h - 5, trim);
      break;
    case Top::Spotted:
      setSource(cr, trim);
      for (int i = 0; i < 6; ++i) {
        // Integer division and remainder place six spots in two rows of three, the second row
        // moved 3 to the right. For i = 4 the column is 1 and the row 1, giving x = 7 + 8 + 3 = 18
        // and y = 22.
        cairo_arc(cr, 7 + (i % 3) * 8 + (i / 3) * 3, 10 + (i / 3) * 12, 2.2, 0, 2 * kPi);
        cairo_fill(cr);
      }
      break;
    case Top::Toga:  // purple sash across the chest
      cairo_move_to(cr, 4, 4);
      cairo_line_to(cr, 11, 4);
      cairo_line_to(cr, w - 2, h - 6);
      cairo_line_to(cr, w - 9, h - 4);
      cairo_close_path(cr);
      shape(cr, trim, 1);
      break;
    default:  // tunic, kurta, robe: a collar trim and a belt
      // The V is left open so that no line is drawn across the neck. The belt comes after it and
      // sits at 0.62 of the height, about y 23.6 on the 38 high torso.
      cairo_move_to(cr, w / 2 - 6, 4);
      cairo_line_to(cr, w / 2 + 2, 14);
      cairo_line_to(cr, w / 2 + 8, 4);
      shape(cr, trim, 1.2);
      cairo_rectangle(cr, 1.5, h * 0.62, w - 3, 5);
      shape(cr, trim, 1.2);
      break;
  }
}

// The limb drawers share one scheme: the far side's copy is darkened by 0.25 so that the two arms
// and legs can be told apart when they cross, and wrappings go on after the outline, when the path
// is empty again.
void drawUpperArm(cairo_t* cr, const Costume& c, double w, double h, bool back) {
  Rgba s = hex(c.sleeve);
  if (back) s = s.darker(0.25);
  capsule(cr, 1, 1, w - 2, h - 2);
  shape(cr, s);
  if (c.bandaged) wraps(cr, 1, 1, w - 2, h - 2, hex(c.trim));
}

void drawForearm(cairo_t* cr, const Costume& c, double w, double h, bool back) {
  Rgba f = hex(c.forearm), skin = hex(c.skin);
  if (back) f = f.darker(0.25), skin = skin.darker(0.25);
  // The sleeve stops 8 short of the box to leave room for the hand. With h = 26 it ends at y 19,
  // and the hand's circle around y 20 is painted later and covers that end.
  capsule(cr, 1.5, 1, w - 3, h - 8);
  shape(cr, f);
  if (c.bandaged) wraps(cr, 1.5, 1, w - 3, h - 8, hex(c.trim));
  cairo_arc(cr, w / 2, h - 6, w / 2 - 0.5, 0, 2 * kPi);  // the hand
  shape(cr, skin);
}

void drawThigh(cairo_t* cr, const Costume& c, double w, double h, bool back) {
  Rgba p = hex(c.pants);
  if (back) p = p.darker(0.25);
  capsule(cr, 1, 1, w - 2, h - 2);
  shape(cr, p);
  if (c.bandaged) wraps(cr, 1, 1, w - 2, h - 2, hex(c.trim));
}

// The box is wider than the leg because the foot sticks out to the right. The leg itself spans x 1
// to 13, so its centre is x 7, which is also the pivot x of kShin; moving one without the other
// shifts the leg off its bone.
void drawShin(cairo_t* cr, const Costume& c, double w, double h, bool back) {
  Rgba s = hex(c.shin), shoe = hex(c.shoe);
  if (back) s = s.darker(0.25), shoe = shoe.darker(0.25);
  // shin from the knee (x 7) down, a foot pointing forward at the bottom
  capsule(cr, 1, 1, 12, h - 6);
  shape(cr, s);
  if (c.bandaged) wraps(cr, 1, 1, 12, h - 6, hex(c.trim));
  roundedRect(cr, 0.5, h - 9, w - 1, 8.5, 4);
  shape(cr, shoe);
}

// Faces: "default", "scream", "blink", "smile", "ouch", "hurt".
void drawHead(cairo_t* cr, const Costume& c, const std::string& face, double w, double h) {
  // Paints from back to front: rear hair or plumes, face, nose, front hair or hat, then eyes,
  // brows and mouth. The order matters because later shapes hide the edges of earlier ones. The
  // face name changes just the eyes, brows and mouth, so the pictures of one character line up
  // when swapped.
  Rgba skin = hex(c.skin), hair = hex(c.hair), hat = hex(c.hatColour), trim = hex(c.hatTrim);
  // The head is placed from the bottom of the box. In the 50 x 50 box its centre is (25, 26) and
  // the chin is at y 43, 3 above the pivot of kHead, so extra height in the box would become room
  // for hats.
  double cx = w / 2, cy = h - 24, r = 17;
  // hair and hats behind the face
  if (c.hat == Hat::Bob || c.hat == Hat::Nemes) {
    roundedRect(cr, cx - r - 3, cy - r - 2, 2 * r + 4, r * 2 + 4, 9);
    shape(cr, c.hat == Hat::Nemes ? hat : hair);
    if (c.hat == Hat::Nemes) {
      cairo_save(cr);
      // The same contour is built again because shape has used up the path. As a clip it keeps the
      // stripes inside the cloth; the stripe rectangles are gathered in one path and filled
      // together.
      roundedRect(cr, cx - r - 3, cy - r - 2, 2 * r + 4, r * 2 + 4, 9);
      cairo_clip(cr);
      setSource(cr, trim);
      for (double y = cy - r; y < cy + r + 4; y += 6) cairo_rectangle(cr, cx - r - 4, y, 2 * r + 8, 2.5);
      cairo_fill(cr);
      cairo_restore(cr);
    }
  }
  if (c.hat == Hat::Headband) {  // a pony tail flying back
    // Painted before the face, which then covers the root of the tail. The path is not closed, so
    // no outline is drawn across that root.
    cairo_move_to(cr, cx - r + 2, cy - 8);
    cairo_curve_to(cr, cx - r - 8, cy - 10, cx - r - 12, cy, cx - r - 10, cy + 8);
    cairo_line_to(cr, cx - r + 1, cy - 2);
    shape(cr, hair);
  }
  if (c.hat == Hat::Plumes || c.hat == Hat::Feathers) {
    // Five colours for up to five plumes; three feathers use the first three entries.
    const unsigned colours[] = {c.hatColour, 0x2ecc71, c.hatTrim, 0x1e88e5, c.hatColour};
    int n = c.hat == Hat::Plumes ? 5 : 3;
    for (int i = 0; i < n; ++i) {
      // Spreads the feathers over 1.4 radians around a direction 0.3 behind vertical, so the fan
      // leans back. With three feathers the tilts from upright are -1.0, -0.3 and 0.4. The max
      // keeps the divisor from becoming zero if n were 1.
      double a = -kPi / 2 - 0.7 + 1.4 * i / std::max(1, n - 1) - 0.3;
      double len = c.hat == Hat::Plumes ? 22 : 14;
      cairo_save(cr);
      cairo_translate(cr, cx - 2, cy - r + 4);
      cairo_rotate(cr, a + kPi / 2);
      cairo_scale(cr, 0.35, 1);
      cairo_arc(cr, 0, -len * 0.6, len * 0.6, 0, 2 * kPi);
      // Cairo fixes path points with the matrix in force when they are added, but strokes with the
      // matrix in force at the stroke. Restoring before shape therefore keeps the ellipse and
      // gives its outline an even width. The turban, laurel leaves, open mouth and dragon ovals
      // use the same order.
      cairo_restore(cr);
      shape(cr, hex(colours[i % 5]), 1);
    }
  }
  // the face
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  shape(cr, skin);
  if (c.hat == Hat::Bandage) {
    cairo_save(cr);
    // The round clip comes on top of the rectangular one inside wraps. Cairo intersects the two,
    // so the bandage lines end at the edge of the face.
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_clip(cr);
    wraps(cr, cx - r, cy - r, 2 * r, 2 * r, trim);
    cairo_restore(cr);
    cairo_rectangle(cr, cx - 4, cy - 6, r + 2, 9);  // the eye slit
    setSource(cr, Rgba{0.15, 0.1, 0.08, 1});
    cairo_fill(cr);
  }
  cairo_arc(cr, cx + r - 1, cy + 1, 3.5, 0, 2 * kPi);  // nose, pointing forward
  shape(cr, skin.darker(0.08), 1.2);
  // hair on top / hats in front
  switch (c.hat) {
    case Hat::Bun:
      // With y pointing down, angles from pi to 2 pi run over the top of the head. Closing the arc
      // draws a chord, which becomes the hairline; most hats below use this cap.
      cairo_arc(cr, cx, cy - 3, r + 0.5, kPi * 1.05, kPi * 1.95);
      cairo_close_path(cr);
      shape(cr, hair);
      cairo_arc(cr, cx - 4, cy - r - 5, 6, 0, 2 * kPi);
      shape(cr, hair);
      cairo_rectangle(cr, cx - 9, cy - r - 3, 10, 3);
      shape(cr, hat, 1);
      break;
    case Hat::Bob:
      cairo_arc(cr, cx, cy - 2, r + 1, kPi * 1.0, kPi * 2.0);
      cairo_line_to(cr, cx + r - 4, cy - 6);
      cairo_line_to(cr, cx - r, cy + 2);
      cairo_close_path(cr);
      shape(cr, hair);
      // Equal trim and hair colours mean no band. The rome hero has 0x6b3e1f for both and goes
      // without, while the egypt hero has a trim of its own and wears one.
      if (c.hatTrim != c.hair) {  // a gold band
        cairo_rectangle(cr, cx - r, cy - 9, 2 * r - 2, 3);
        shape(cr, trim, 1);
      }
      break;
    case Hat::Nemes:
      cairo_arc(cr, cx, cy - 3, r + 2, kPi * 1.0, kPi * 2.0);
      cairo_close_path(cr);
      shape(cr, trim);
      cairo_rectangle(cr, cx - r, cy - 8, 2 * r, 3);
      shape(cr, hat, 1);
      break;
    case Hat::Turban:
      cairo_save(cr);
      cairo_translate(cr, cx - 1, cy - r + 2);
      cairo_scale(cr, 1.25, 0.8);
      cairo_arc(cr, 0, 0, r * 0.85, kPi * 0.9, kPi * 2.1);
      // Only the matrix is restored; the arc stays in the path. The chord added next and the
      // stroke are then drawn without the 1.25 by 0.8 stretch.
      cairo_restore(cr);
      cairo_close_path(cr);
      shape(cr, hat);
      cairo_arc(cr, cx + 4, cy - r + 1, 3, 0, 2 * kPi);
      shape(cr, trim, 1);
      break;
    case Hat::Feathers:
    case Hat::Headband:
    case Hat::Plumes:
      cairo_arc(cr, cx, cy - 2, r + 0.5, kPi * 1.05, kPi * 1.95);
      cairo_close_path(cr);
      shape(cr, hair);
      cairo_rectangle(cr, cx - r + 1, cy - 10, 2 * r - 2, 4);
      // For feathers and plumes the hat colour already paints the fan behind the head, so their
      // band uses the trim instead.
      shape(cr, c.hat == Hat::Headband ? hat : trim, 1);
      break;
    case Hat::Laurel:
      cairo_arc(cr, cx, cy - 2, r + 0.5, kPi * 1.05, kPi * 1.95);
      cairo_close_path(cr);
      shape(cr, hair);
      for (int i = 0; i < 7; ++i) {
        // Seven leaves from 1.05 pi in steps of 0.13 pi, the last at 1.83 pi, so the wreath runs
        // from the back of the head over the top and ends above the brow.
        double a = kPi * (1.05 + i * 0.13);
        cairo_save(cr);
        cairo_translate(cr, cx + (r - 1) * std::cos(a), cy - 4 + (r - 1) * std::sin(a));
        cairo_rotate(cr, a);
        cairo_scale(cr, 1, 0.5);
        cairo_arc(cr, 0, 0, 4, 0, 2 * kPi);
        cairo_restore(cr);
        shape(cr, hat, 0.8);
      }
      break;
    case Hat::Helmet:
      cairo_arc(cr, cx, cy - 2, r + 2, kPi * 1.0, kPi * 2.0);
      cairo_close_path(cr);
      shape(cr, hat);
      cairo_rectangle(cr, cx - r - 2, cy - 3, 8, 12);  // cheek guard
      shape(cr, hat.darker(0.1), 1.2);
      cairo_move_to(cr, cx - r + 2, cy - r - 2);  // the crest
      cairo_curve_to(cr, cx - 6, cy - r - 14, cx + 8, cy - r - 14, cx + r - 2, cy - r - 2);
      cairo_close_path(cr);
      shape(cr, trim);
      break;
    case Hat::StrawHat:
      cairo_move_to(cr, cx - r - 8, cy - 6);
      cairo_line_to(cr, cx + 2, cy - r - 12);
      cairo_line_to(cr, cx + r + 8, cy - 6);
      cairo_close_path(cr);
      shape(cr, hat);
      cairo_move_to(cr, cx - 8, cy - 10);
      cairo_line_to(cr, cx + 2, cy - r - 10);
      setSource(cr, trim);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      break;
    case Hat::JaguarHood:
      cairo_arc(cr, cx, cy - 1, r + 3, kPi * 0.95, kPi * 2.05);
      cairo_close_path(cr);
      shape(cr, hat);
      setSource(cr, trim);
      // The five spots are 6 apart and alternate between two heights 4 apart. Filling does not
      // change the source colour, so it is set once before the loop.
      for (int i = 0; i < 5; ++i) {
        cairo_arc(cr, cx - 12 + i * 6, cy - r + 2 + (i % 2) * 4, 1.8, 0, 2 * kPi);
        cairo_fill(cr);
      }
      for (double ex : {-8.0, 8.0}) {  // ears
        cairo_arc(cr, cx + ex, cy - r - 1, 4.5, 0, 2 * kPi);
        shape(cr, hat, 1.2);
      }
      cairo_move_to(cr, cx + r - 2, cy - 8);  // the jaguar's jaw over the brow
      cairo_line_to(cr, cx + r + 6, cy - 4);
      cairo_line_to(cr, cx + r - 2, cy - 2);
      shape(cr, hat, 1.2);
      break;
    // Nothing to add in front: the wrappings and the eye slit were painted with the face, and the
    // eyes below go on top of the slit.
    case Hat::Bandage:
      break;
  }
  // eyes (looking forward, to the right), brows, mouth
  double ex = cx + 6, ey = cy - 2;
  Rgba ink{0.1, 0.07, 0.05, 1};
  bool mummy = c.hat == Hat::Bandage;
  // Draws one eye centred on x at the shared height ey. Blink and the two pain faces ignore the
  // radius rr and return early; other face names, including unknown ones, get an open eye.
  auto eye = [&](double x, double rr) {
    if (face == "blink") {
      cairo_move_to(cr, x - 3.5, ey);
      cairo_line_to(cr, x + 3.5, ey);
      setSource(cr, ink);
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
      return;
    }
    if (face == "ouch" || face == "hurt") {  // dizzy crosses
      setSource(cr, ink);
      cairo_set_line_width(cr, 1.6);
      cairo_move_to(cr, x - 3, ey - 3);
      cairo_line_to(cr, x + 3, ey + 3);
      cairo_move_to(cr, x + 3, ey - 3);
      cairo_line_to(cr, x - 3, ey + 3);
      cairo_stroke(cr);
      return;
    }
    cairo_arc(cr, x, ey, rr, 0, 2 * kPi);
    shape(cr, mummy ? hex(0xffe14d) : Rgba{1, 1, 1, 1}, 1);
    // The pupil is half as large and sits 1.2 to the right of the centre, which makes the
    // character look where it runs.
    cairo_arc(cr, x + 1.2, ey + 0.5, rr * 0.5, 0, 2 * kPi);
    setSource(cr, mummy ? Rgba{0.8, 0.3, 0, 1} : ink);
    cairo_fill(cr);
  };
  double er = face == "scream" ? 4.4 : 3.6;
  // The rear eye is a tenth smaller, which turns the face slightly to the side: 3.24 against 3.6,
  // or 3.96 against 4.4 when screaming.
  eye(ex - 7, er * 0.9);
  eye(ex + 3, er);
  setSource(cr, ink);
  cairo_set_line_width(cr, 1.8);
  // Anger wins over the scream brows. The frown is two lines falling towards the middle of the
  // face. With neither case the path is empty and the stroke after this block draws nothing.
  if (c.angry) {
    cairo_move_to(cr, ex - 11, ey - 7);
    cairo_line_to(cr, ex - 3, ey - 4);
    cairo_move_to(cr, ex, ey - 4);
    cairo_line_to(cr, ex + 7, ey - 8);
  } else if (face == "scream") {
    cairo_move_to(cr, ex - 11, ey - 8);
    cairo_line_to(cr, ex - 4, ey - 10);
    cairo_move_to(cr, ex, ey - 10);
    cairo_line_to(cr, ex + 7, ey - 8);
  }
  cairo_stroke(cr);
  double mx = cx + 6, my = cy + 9;
  if (face == "scream" || face == "ouch" || face == "hurt") {
    cairo_save(cr);
    cairo_translate(cr, mx, my);
    // The same circle of radius 4.5 becomes a tall mouth for a scream, half height 5.85, and a
    // flat one of 3.6 for the pain faces.
    cairo_scale(cr, 1, face == "scream" ? 1.3 : 0.8);
    cairo_arc(cr, 0, 0, 4.5, 0, 2 * kPi);
    cairo_restore(cr);
    shape(cr, hex(0x7a1f1f), 1.2);
  } else if (face == "smile") {
    cairo_arc(cr, mx, my - 2, 6, 0.1 * kPi, 0.9 * kPi);
    cairo_close_path(cr);
    shape(cr, Rgba{1, 1, 1, 1}, 1.2);
  } else if (!mummy) {
    // Reached by the default and blink faces, except for the mummy, which has no mouth while at
    // rest. The frown is the top of a circle centred below the mouth, the mild smile the bottom of
    // one centred above it.
    if (c.angry)
      cairo_arc(cr, mx, my + 3, 5, 1.2 * kPi, 1.8 * kPi);
    else
      cairo_arc(cr, mx, my - 3, 5, 0.2 * kPi, 0.8 * kPi);
    setSource(cr, ink);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
}

void drawDashTrail(cairo_t* cr, double w, double h) {
  // speed lines behind the runner, brightest at the front (right)
  const double rows[][3] = {{0.2, 0.55, 3}, {0.35, 0.9, 4}, {0.5, 1.0, 5}, {0.65, 0.85, 4}, {0.8, 0.6, 3}};
  // The columns are the line's height in the box, its length as a share of the width, and half its
  // thickness. The middle row in a 90 x 90 box is centred on y 45, runs from x 0 to 88 and is 10
  // thick. The lines end at w - 2, which is where kTrail has its pivot.
  for (const auto& r : rows) {
    double y = h * r[0], len = w * r[1];
    // The gradient spans just this line, so short lines also fade from clear to bright over their
    // whole length. The context holds its own reference to the pattern, hence the destroy at the
    // end of each turn.
    cairo_pattern_t* g = cairo_pattern_create_linear(w - len, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.5, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.95);
    cairo_set_source(cr, g);
    roundedRect(cr, w - len, y - r[2], len - 2, r[2] * 2, r[2]);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
}

// --- the dragon (China's backdrop creature), drawn facing right ---
const Rgba kDragonRed = hex(0xd62828), kDragonGold = hex(0xffc93c), kDragonGreen = hex(0x2a9d8f);

void drawDragonBody(cairo_t* cr, double w, double h) {
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  // A unit circle scaled to the box gives the oval, less 1 on each side for the outline.
  cairo_scale(cr, w / 2 - 1, h / 2 - 1);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  shape(cr, kDragonRed);
  cairo_save(cr);
  cairo_translate(cr, w / 2, h * 0.62);
  // The belly is the lower half of a flatter oval. In the 60 x 46 box it is centred on y 28.5 and
  // reaches down to about 41.4.
  cairo_scale(cr, w / 2 - 4, h * 0.28);
  cairo_arc(cr, 0, 0, 1, 0, kPi);
  cairo_restore(cr);
  shape(cr, kDragonGold, 1);
  for (int i = 0; i < 3; ++i) {  // spines
    double x = w * (0.25 + i * 0.25);
    cairo_move_to(cr, x - 6, 5);
    cairo_line_to(cr, x, -0.0);
    cairo_line_to(cr, x + 6, 5);
    shape(cr, kDragonGreen, 1);
  }
}

// Some offsets are fixed and others are fractions of the box, so the parts fit together at the 110
// x 80 given in figurePictures; another size would move the jaw and eye relative to the mane and
// horns. The skull covers the inner side of the mane, and the snout covers the front of the skull.
void drawDragonHead(cairo_t* cr, double w, double h) {
  // mane behind
  for (int i = 0; i < 5; ++i) {
    cairo_arc(cr, 22 + i * 3, 16 + i * 11, 12, 0, 2 * kPi);
    shape(cr, kDragonGreen, 1);
  }
  roundedRect(cr, 14, 18, w - 34, h - 30, 18);  // skull
  shape(cr, kDragonRed);
  roundedRect(cr, w * 0.55, h * 0.42, w * 0.42, h * 0.34, 10);  // snout
  shape(cr, kDragonRed);
  cairo_move_to(cr, w * 0.58, h * 0.66);  // open jaw
  cairo_line_to(cr, w - 6, h * 0.8);
  cairo_line_to(cr, w * 0.6, h * 0.9);
  cairo_close_path(cr);
  shape(cr, kDragonGold, 1.2);
  cairo_move_to(cr, 30, 20);  // horns
  cairo_curve_to(cr, 22, 4, 10, 2, 2, 6);
  cairo_line_to(cr, 36, 24);
  shape(cr, kDragonGold, 1.2);
  cairo_arc(cr, w * 0.5, h * 0.36, 7, 0, 2 * kPi);  // eye
  shape(cr, Rgba{1, 1, 1, 1}, 1.2);
  cairo_arc(cr, w * 0.5 + 2, h * 0.36, 3.5, 0, 2 * kPi);
  setSource(cr, Rgba{0, 0, 0, 1});
  cairo_fill(cr);
  cairo_move_to(cr, w * 0.8, h * 0.5);  // whiskers
  cairo_curve_to(cr, w * 0.9, h * 0.2, w, h * 0.3, w - 2, h * 0.1);
  setSource(cr, kDragonGold);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// The wide end is at the right edge, where the skeleton puts the pivot, and the tip points left,
// away from the head. The tuft is painted last and hides the tip.
void drawDragonTail(cairo_t* cr, double w, double h) {
  cairo_move_to(cr, w, h * 0.15);
  cairo_curve_to(cr, w * 0.5, h * 0.2, w * 0.3, h * 0.4, 4, h * 0.5);
  cairo_curve_to(cr, w * 0.3, h * 0.6, w * 0.5, h * 0.8, w, h * 0.85);
  cairo_close_path(cr);
  shape(cr, kDragonRed);
  for (int i = 0; i < 3; ++i) {
    cairo_arc(cr, 8 + i * 6, h * 0.5 + (i - 1) * 7, 6, 0, 2 * kPi);
    shape(cr, kDragonGreen, 1);
  }
}

void drawDragonLeg(cairo_t* cr, double w, double h) {
  capsule(cr, 5, 1, w - 10, h - 8);
  shape(cr, kDragonRed);
  for (int i = 0; i < 3; ++i) {  // claws
    cairo_move_to(cr, 4 + i * 7, h - 9);
    cairo_line_to(cr, 6 + i * 7, h - 1);
    cairo_line_to(cr, 9 + i * 7, h - 9);
    shape(cr, kDragonGold, 1);
  }
}

// --- the rig ---

// A full pose of the figure rig; rotations in degrees (a negative thigh or
// arm rotation swings it forward, a positive shin rotation bends the knee).
struct Pose {
  // The default y repeats the value of kHipY, the hip's rest height; change both together.
  // Negative y is up, so -42 is a crouch and -50 a stretch. Poses that leave y alone keep the hip
  // at standing height.
  double x = 0, y = -48, rot = 0;
  double torso = 4, torsoScaleY = 1, head = 0;
  double armB = 8, foreB = -12, armF = -6, foreF = -12;
  double thighB = 5, shinB = 2, thighF = -6, shinF = 2;
  double alpha = 1;
  int face = -1;  // head display index to key, -1: none
};

constexpr double kHipY = -48;
// The order must match the rots array in keyPose, which pairs names and angles by index. A
// mismatch would compile and move the wrong limbs.
const char* const kLimbBones[] = {"armB", "foreB", "thighB", "shinB", "thighF", "shinF", "armF", "foreF"};

// Keys the hip, torso, head and eight limb bones at one frame, so a pose fully replaces the one
// before it and fields left at their defaults return to the standing values. The alpha goes to all
// of these bones, which fades the figure as a whole.
void keyPose(skel::AnimationData& a, double frame, const Pose& p, const std::string& ease = {}) {
  a.key("hip", frame, {.x = p.x, .y = p.y, .rotation = p.rot, .alpha = p.alpha}, ease);
  a.key("torso", frame, {.rotation = p.torso, .scaleY = p.torsoScaleY, .alpha = p.alpha}, ease);
  skel::KeyValues head{.rotation = p.head, .alpha = p.alpha};
  // Set only on request: enemies have several face pictures in the head slot, while the hero's
  // head slot holds a child armature that changes faces through its own animations.
  if (p.face >= 0) head.displayIndex = p.face;
  a.key("head", frame, head, ease);
  const double rots[] = {p.armB, p.foreB, p.thighB, p.shinB, p.thighF, p.shinF, p.armF, p.foreF};
  for (int i = 0; i < 8; ++i) a.key(kLimbBones[i], frame, {.rotation = rots[i], .alpha = p.alpha}, ease);
}

// Swing sizes in degrees. The stride and arm swing are the furthest a thigh or upper arm turns to
// either side, so the full arc is twice that.
struct Style {
  double stride = 38, lean = 10, armSwing = 45;
  bool armsForward = false;  // the mummy walks with its arms stretched out
};

// One moment of the run cycle, with the phase in radians and a period of 2 pi. The thighs mirror
// each other, and each arm swings against the leg of its own side. At pi/2 with the default style
// thighF is -38, thighB 38 and both shins 10; at 0 both thighs are at 0.
Pose runPose(double phase, const Style& s) {
  Pose p;
  double sn = std::sin(phase), cs = std::cos(phase);
  p.thighF = -s.stride * sn;
  p.thighB = s.stride * sn;
  // The front thigh moves forward while the cosine is positive, so the knee bends during that
  // swing, up to 65 degrees as the legs pass, and is nearly straight at 10 on the way back. The
  // other leg does the same half a cycle later.
  p.shinF = 10 + 55 * std::max(0.0, cs);
  p.shinB = 10 + 55 * std::max(0.0, -cs);
  p.armF = s.armSwing * sn;
  p.armB = -s.armSwing * sn;
  p.foreF = p.foreB = -70;
  // Overwrites the arm angles set above, so it has to come after them.
  if (s.armsForward) p.armF = -85 + 6 * sn, p.armB = -80 - 6 * sn, p.foreF = p.foreB = -5;
  // The body bobs twice per cycle: y is -47 at the widest stride and -50 when the legs pass each
  // other.
  p.y = kHipY + 1 - 3 * std::abs(cs);
  p.torso = s.lean;
  p.head = -s.lean * 0.5;
  return p;
}

// Keys one full cycle every second frame, both ends included: 16 frames give nine keys, the last
// equal to the first, so the loop has no jump. The length must be even, or the final frame would
// get no key. Throughout these figures playTimes 0 goes with animations that end in the pose they
// start with, and 1 with single moves.
void addRun(skel::ArmatureData& arm, const Style& s, double frames) {
  auto& run = arm.addAnimation("run", frames, {.playTimes = 0, .fadeInTime = 0.1});
  for (int f = 0; f <= frames; f += 2) keyPose(run, f, runPose(2 * kPi * f / frames, s));
}

// One slow breath: the five keys hit the sine at 0, 1, 0, -1 and 0, so the torso height goes from
// 1 to 1.025, back, to 0.975 and back. A null label adds no label.
void addStand(skel::ArmatureData& arm, const Style& s, const char* label) {
  auto& stand = arm.addAnimation("stand", 24, {.playTimes = 0, .fadeInTime = 0.2});
  for (int f = 0; f <= 24; f += 6) {
    double t = std::sin(2 * kPi * f / 24);
    Pose p;
    p.torsoScaleY = 1 + 0.025 * t;
    p.armF = -6 + 3 * t;
    p.armB = 8 - 3 * t;
    if (s.armsForward) p.armF = -85 + 3 * t, p.armB = -80 - 3 * t, p.foreF = p.foreB = -5;
    p.head = 2 * t;
    keyPose(stand, f, p, "easeInOut");
  }
  if (label) stand.label(16, label);
}

// Crouch, push off, then legs drawn up and held from frame 8 to 12. The hip stays between -42 and
// -50, so the height of the leap itself is not part of the animation. The label is optional, as in
// addStand.
void addJump(skel::ArmatureData& arm, const char* label) {
  auto& jump = arm.addAnimation("jump", 12, {.playTimes = 1, .fadeInTime = 0});
  Pose crouch;
  crouch.y = -42, crouch.torso = 20, crouch.thighF = -55, crouch.shinF = 75, crouch.thighB = -35, crouch.shinB = 70;
  crouch.armF = 40, crouch.armB = 40, crouch.foreF = crouch.foreB = -30;
  Pose launch;
  launch.y = -50, launch.torso = 5, launch.thighF = -20, launch.shinF = 20, launch.thighB = 25, launch.shinB = 15;
  launch.armF = -150, launch.armB = -140, launch.foreF = launch.foreB = -20;
  Pose tuck;
  tuck.torso = 8, tuck.thighF = -75, tuck.shinF = 95, tuck.thighB = -40, tuck.shinB = 90;
  tuck.armF = -120, tuck.armB = -100, tuck.foreF = tuck.foreB = -40;
  keyPose(jump, 0, crouch);
  keyPose(jump, 3, launch, "easeOut");
  keyPose(jump, 8, tuck);
  keyPose(jump, 12, tuck);
  if (label) jump.label(2, label);
}

// Sways between two flailing poses. The third key repeats the first to close the loop.
void addFall(skel::ArmatureData& arm) {
  auto& fall = arm.addAnimation("fall", 12, {.playTimes = 0, .fadeInTime = 0.1});
  Pose a;
  a.torso = 0, a.armF = -150, a.armB = -130, a.foreF = a.foreB = -10;
  a.thighF = -25, a.shinF = 35, a.thighB = 15, a.shinB = 45;
  Pose b = a;
  b.armF = -130, b.armB = -155, b.foreF = b.foreB = -30, b.thighF = -15, b.shinF = 50, b.thighB = 5, b.shinB = 30;
  keyPose(fall, 0, a, "easeInOut");
  keyPose(fall, 6, b, "easeInOut");
  keyPose(fall, 12, a);
}

void addHeroMoves(skel::ArmatureData& arm, const Style& s) {
  // dash: leaning far forward, arms flung back
  auto& charge = arm.addAnimation("charge", 8, {.playTimes = 0, .fadeInTime = 0});
  // Two nearly equal poses, so the dash looks held with a slight tremble; the first is keyed again
  // at frame 8 to close the loop.
  Pose c;
  c.y = -46, c.torso = 28, c.head = -12, c.thighF = -70, c.shinF = 70, c.thighB = 45, c.shinB = 20;
  c.armF = 70, c.armB = 78, c.foreF = c.foreB = -8;
  Pose c2 = c;
  c2.y = -47, c2.thighF = -62, c2.armF = 64, c2.shinB = 26;
  keyPose(charge, 0, c);
  keyPose(charge, 4, c2);
  keyPose(charge, 8, c);

  // stumble: a foot caught, arms flailing, back to the running stride
  auto& trip1 = arm.addAnimation("trip1", 14, {.playTimes = 1, .fadeInTime = 0});
  Pose s1;
  s1.y = -46, s1.torso = 35, s1.armF = -100, s1.armB = -70, s1.foreF = s1.foreB = -20;
  s1.thighF = 20, s1.shinF = 60, s1.thighB = -40, s1.shinB = 30;
  Pose s2 = s1;
  s2.torso = 25, s2.armF = -60, s2.armB = -110, s2.thighF = -40, s2.shinF = 20, s2.thighB = 30, s2.shinB = 50;
  keyPose(trip1, 0, runPose(kPi / 2, s));
  keyPose(trip1, 3, s1, "easeOut");
  keyPose(trip1, 8, s2, "easeInOut");
  // Phase 0 is the first key of "run", built from the same style, so running can resume from its
  // start without a jump. The stumble begins at phase pi/2, the widest stride.
  keyPose(trip1, 14, runPose(0, s));

  // lying flat on the ground, face down, after a trip
  Pose flat;
  // A hip rotation of 90 turns the upright figure clockwise onto its front, with the head towards
  // +x. The hip lies 12 above the ground, and the head bends back by 50 so that the face is not
  // buried. The three falls below are built from this pose, so editing it changes them as well.
  flat.rot = 90, flat.y = -12, flat.x = 26, flat.torso = 0, flat.head = -50;
  flat.armF = -170, flat.armB = -160, flat.foreF = flat.foreB = 0;
  flat.thighF = 5, flat.shinF = 20, flat.thighB = -5, flat.shinB = 30;

  // trip on the ground: pitch forward and land flat
  auto& trip3 = arm.addAnimation("trip3", 22, {.playTimes = 1, .fadeInTime = 0});
  Pose t1;
  t1.rot = 25, t1.x = 6, t1.y = -46, t1.torso = 20, t1.armF = -110, t1.armB = -90, t1.foreF = t1.foreB = -20;
  t1.thighF = 30, t1.shinF = 70, t1.thighB = -20, t1.shinB = 20;
  Pose t2 = flat;
  t2.rot = 70, t2.y = -26, t2.x = 18, t2.head = -20, t2.armF = -160, t2.armB = -150, t2.thighF = 10, t2.shinF = 30;
  Pose kick = flat;
  kick.y = -15, kick.shinF = 70, kick.shinB = 55;
  keyPose(trip3, 0, runPose(kPi / 2, s));
  // The hip turns 0, 25, 70, 90 while it moves forward 0, 6, 18, 26 and drops from -47 to -12,
  // which makes the body tip over its feet. After landing only the hip height and the shins
  // change, for a short kick.
  keyPose(trip3, 4, t1, "easeIn");
  keyPose(trip3, 10, t2, "easeIn");
  keyPose(trip3, 14, flat, "easeOut");
  keyPose(trip3, 18, kick, "easeInOut");
  keyPose(trip3, 22, flat);
  trip3.label(12, "ouch1");

  // landing after tumbling in the air
  auto& trip2 = arm.addAnimation("trip2", 16, {.playTimes = 1, .fadeInTime = 0});
  Pose l0 = flat;
  l0.rot = 40, l0.y = -60, l0.x = 0, l0.armF = -120, l0.armB = -60, l0.thighF = -50, l0.shinF = 80, l0.thighB = 20,
  l0.shinB = 60;
  // A small rebound: the hip rises from -12 to -24 and the body tips up by 4 degrees before it
  // lies still. The flat pose is keyed at both 12 and 16 to hold it.
  Pose bounce = flat;
  bounce.y = -24, bounce.rot = 86, bounce.shinF = 60, bounce.shinB = 50;
  keyPose(trip2, 0, l0, "easeIn");
  keyPose(trip2, 6, flat, "easeOut");
  keyPose(trip2, 9, bounce, "easeIn");
  keyPose(trip2, 12, flat);
  keyPose(trip2, 16, flat);
  trip2.label(6, "ouch1");

  // tumbling head over heels in the air, until the landing
  auto& trip5 = arm.addAnimation("trip5", 12, {.playTimes = 0, .fadeInTime = 0});
  for (int i = 0; i <= 4; ++i) {
    Pose r = l0;
    // Keys of 0, 90, 180, 270 and 360 degrees make one forward somersault. Steps of a quarter turn
    // leave no doubt about the direction, which a single key pair of 0 and 360 would, and 360
    // looks like 0, so the loop closes.
    r.rot = 90.0 * i, r.y = -62, r.x = 0;
    keyPose(trip5, i * 3, r);
  }
  trip5.label(0, "scream1");
}

// The start pose matches the enemy's standing arms, stretched out for the mummy, so death does not
// begin with a snap of the arms.
void addEnemyDeaths(skel::ArmatureData& arm, const Style& s) {
  Pose stand;
  if (s.armsForward) stand.armF = -85, stand.armB = -80, stand.foreF = stand.foreB = -5;
  // Keys the face as well, so the head starts from "default". Index 1, set in later poses, is
  // "hurt"; the poses copied from those keep it until the end. Both numbers follow the order in
  // headFaces.
  stand.face = 0;
  // touched: squashed, knocked over backwards, fading away
  auto& die1 = arm.addAnimation("die1", 16, {.playTimes = 1, .fadeInTime = 0});
  Pose sq;
  // The torso is pressed to 0.6 of its height and the hip sinks to -36 with both knees bent. The
  // following pose restores the height, or the body would fall while still squashed.
  sq.torsoScaleY = 0.6, sq.y = -36, sq.thighF = -40, sq.shinF = 80, sq.thighB = -30, sq.shinB = 80;
  sq.armF = -90, sq.armB = 90, sq.face = 1;
  Pose back = sq;
  back.torsoScaleY = 1, back.rot = -70, back.y = -24, back.x = -10, back.thighF = -30, back.shinF = 30;
  Pose down = back;
  down.rot = -90, down.y = -12, down.x = -16;
  Pose gone = down;
  gone.alpha = 0;
  keyPose(die1, 0, stand);
  keyPose(die1, 3, sq, "easeOut");
  keyPose(die1, 8, back, "easeIn");
  keyPose(die1, 12, down);
  keyPose(die1, 16, gone);
  // exploded: flung up spinning and gone
  auto& die2 = arm.addAnimation("die2", 16, {.playTimes = 1, .fadeInTime = 0});
  Pose up = stand;
  up.face = 1, up.y = -110, up.rot = -120, up.armF = -150, up.armB = -30, up.thighF = -50, up.thighB = 40;
  Pose high = up;
  // The turn goes on from -120 to -300 and ends at -420, a little over one full backward
  // somersault, while the alpha falls from 1 through 0.8 to 0.
  high.y = -170, high.rot = -300, high.alpha = 0.8;
  Pose out = high;
  out.y = -200, out.rot = -420, out.alpha = 0;
  keyPose(die2, 0, stand);
  keyPose(die2, 4, up, "easeOut");
  keyPose(die2, 10, high);
  keyPose(die2, 16, out);
}

// Picture sizes and the point of each picture that lies on its bone.
struct Part {
  // The sizes set the box that each drawer fills, and the pivots must agree with both the drawing
  // and the bone offsets in figureSkeleton. The neck, for example, is 33 above the hip joint: 36 -
  // 33 gives picture y 3, just over the trunk's top at y 4.
  const char* name;
  int w, h;
  double px, py;
};
constexpr Part kTorso{"torso", 30, 38, 15, 36};
constexpr Part kHead{"head", 50, 50, 25, 46};
// The elbow is 18 below the shoulder, at picture y 5 + 18 = 23 of 24. The forearm starts near
// there and overlaps the sleeve, so no gap opens when the joint bends. The thigh and shin work
// alike with a knee offset of 22.
constexpr Part kUpperArm{"arm_upper", 12, 24, 6, 5};
constexpr Part kForearm{"arm_lower", 12, 26, 6, 4};
constexpr Part kThigh{"thigh", 14, 28, 7, 5};
constexpr Part kShin{"shin", 24, 30, 7, 4};
constexpr Part kTrail{"dash_trail", 90, 90, 88, 45};

// The order fixes the display indices: enemy poses use 0 and 1 directly, and the hero's head looks
// names up. The names must be ones drawHead knows. Both the pictures and the skeleton take this
// list, so they stay in agreement; roles not named here get the champion's faces.
std::vector<std::string> headFaces(const std::string& role) {
  if (role == "hero") return {"default", "scream", "blink", "smile", "ouch"};
  if (role == "enemy") return {"default", "hurt"};
  return {"default", "smile"};
}

// The name is separate from the part because several pictures share one size and pivot: the near
// and far limb, or the faces of one head.
void image(skel::SlotData& slot, const Part& part, const std::string& name) {
  slot.image(name, {.pivotX = part.px, .pivotY = part.py});
}

skel::SkeletonData dragonSkeleton(const std::string& name) {
  skel::SkeletonData data(name);
  auto& d = data.addArmature(name);
  // Legs hang on seg1 and seg5 by name, so fewer than 6 segments would leave a leg without its
  // parent bone.
  constexpr int kSegments = 8;
  d.addBone("root", "", {});
  // A child of the root and not of seg0, so the head keeps its own nod and does not swing with the
  // body's wave.
  d.addBone("head", "root", {.x = 30});
  std::string parent = "root";
  for (int i = 0; i < kSegments; ++i) {
    std::string b = "seg" + std::to_string(i);
    // Each link sits 44 behind the one before it. The body picture is 60 wide, so neighbours
    // overlap by 16 and the joints stay covered while the body bends.
    d.addBone(b, parent, {.x = i == 0 ? 0.0 : -44.0, .scaleX = 1, .scaleY = i == 0 ? 1.0 : 0.96});
    parent = b;
  }
  d.addBone("tail", parent, {.x = -36});
  d.addBone("legF1", "seg1", {.x = 6, .y = 12});
  d.addBone("legB1", "seg1", {.x = -6, .y = 12});
  d.addBone("legF2", "seg5", {.x = 6, .y = 12});
  d.addBone("legB2", "seg5", {.x = -6, .y = 12});
  for (const char* leg : {"legB1", "legB2"}) d.addSlot(leg, leg).image("leg", {.pivotX = 12, .pivotY = 4});
  d.addSlot("tail", "tail").image("tail", {.pivotX = 68, .pivotY = 25});
  // Added from the tail end forward, so that each segment is painted over the one behind it. The
  // far legs and the tail come before this loop, the near legs and the head after it.
  for (int i = kSegments - 1; i >= 0; --i) {
    std::string b = "seg" + std::to_string(i);
    d.addSlot(b, b).image("body", {.pivotX = 30, .pivotY = 23});
  }
  for (const char* leg : {"legF1", "legF2"}) d.addSlot(leg, leg).image("leg", {.pivotX = 12, .pivotY = 4});
  d.addSlot("head", "head").image("head", {.pivotX = 20, .pivotY = 44});
  // swimming: a wave runs down the body from the head to the tail
  auto& swim = d.addAnimation("swim", 24, {.playTimes = 0, .fadeInTime = 0});
  // One sine period over 24 frames, so frame 24 equals frame 0. Each segment lags the one ahead by
  // 0.8 radians; the tail lags by 8 x 0.8 = 6.4, about one whole wave along the body. The near and
  // far legs paddle in opposite directions.
  for (int f = 0; f <= 24; f += 3) {
    double t = 2 * kPi * f / 24;
    swim.key("root", f, {.y = 10 * std::sin(t)});
    swim.key("head", f, {.rotation = -8 * std::sin(t + 0.6)});
    for (int i = 0; i < kSegments; ++i)
      swim.key("seg" + std::to_string(i), f, {.rotation = (i == 0 ? 6.0 : 14.0) * std::sin(t - i * 0.8)});
    swim.key("tail", f, {.rotation = 18 * std::sin(t - kSegments * 0.8)});
    for (const char* leg : {"legF1", "legF2"}) swim.key(leg, f, {.rotation = 30 * std::sin(t)});
    for (const char* leg : {"legB1", "legB2"}) swim.key(leg, f, {.rotation = -30 * std::sin(t)});
  }
  return data;
}

}  // namespace

// Only lists pictures; nothing is painted until a draw callback runs. The names must match those
// figureSkeleton uses in its slots. A hero yields 15 pictures, an enemy or champion 11.
std::vector<FigurePicture> figurePictures(const std::string& empire, const std::string& role) {
  std::vector<FigurePicture> out;
  if (role == "dragon") {
    out.push_back({"head", 110, 80, [](cairo_t* cr) { drawDragonHead(cr, 110, 80); }});
    out.push_back({"body", 60, 46, [](cairo_t* cr) { drawDragonBody(cr, 60, 46); }});
    out.push_back({"tail", 70, 50, [](cairo_t* cr) { drawDragonTail(cr, 70, 50); }});
    out.push_back({"leg", 26, 34, [](cairo_t* cr) { drawDragonLeg(cr, 26, 34); }});
    return out;
  }
  // The callbacks run after this function has returned, so they hold a pointer into the static
  // table, and copies of the loop values.
  const Costume* c = &costume(empire, role);
  out.push_back({kTorso.name, kTorso.w, kTorso.h, [c](cairo_t* cr) { drawTorso(cr, *c, kTorso.w, kTorso.h); }});
  // Near and far limbs are separate pictures because the far ones are painted darker; the suffix
  // "_back" marks them.
  for (bool back : {false, true}) {
    std::string sfx = back ? "_back" : "";
    out.push_back({kUpperArm.name + sfx, kUpperArm.w, kUpperArm.h,
                   [c, back](cairo_t* cr) { drawUpperArm(cr, *c, kUpperArm.w, kUpperArm.h, back); }});
    out.push_back({kForearm.name + sfx, kForearm.w, kForearm.h,
                   [c, back](cairo_t* cr) { drawForearm(cr, *c, kForearm.w, kForearm.h, back); }});
    out.push_back({kThigh.name + sfx, kThigh.w, kThigh.h,
                   [c, back](cairo_t* cr) { drawThigh(cr, *c, kThigh.w, kThigh.h, back); }});
    out.push_back({kShin.name + sfx, kShin.w, kShin.h,
                   [c, back](cairo_t* cr) { drawShin(cr, *c, kShin.w, kShin.h, back); }});
  }
  for (const auto& face : headFaces(role))
    out.push_back({"head_" + face, kHead.w, kHead.h, [c, face](cairo_t* cr) { drawHead(cr, *c, face, kHead.w, kHead.h); }});
  if (role == "hero") out.push_back({kTrail.name, kTrail.w, kTrail.h, [](cairo_t* cr) { drawDashTrail(cr, kTrail.w, kTrail.h); }});
  return out;
}

// Builds the bones first, then the slots, the animations for the role and, for a hero, two child
// armatures. The empire matters here just for the egypt enemy's outstretched arms; other
// differences of dress are in the pictures.
skel::SkeletonData figureSkeleton(const std::string& name, const std::string& empire, const std::string& role) {
  if (role == "dragon") return dragonSkeleton(name);
  skel::SkeletonData data(name);
  auto& arm = data.addArmature(name);
  Style style;
  if (role == "champion") style.stride = 44, style.lean = 14, style.armSwing = 55;
  if (role == "enemy") style.stride = 28, style.lean = 6, style.armSwing = 35;
  if (role == "enemy" && empire == "egypt") style.armsForward = true;

  // bones: parents first; the rest pose stands upright with the limbs down
  arm.addBone("hip", "", {.y = kHipY});
  arm.addBone("torso", "hip", {});
  arm.addBone("head", "torso", {.x = 1, .y = -33});
  arm.addBone("armB", "torso", {.x = -1, .y = -29});
  arm.addBone("foreB", "armB", {.y = 18});
  arm.addBone("armF", "torso", {.x = 1, .y = -29});
  arm.addBone("foreF", "armF", {.y = 18});
  arm.addBone("thighB", "hip", {.x = -2});
  arm.addBone("shinB", "thighB", {.y = 22});
  arm.addBone("thighF", "hip", {.x = 2});
  arm.addBone("shinF", "thighF", {.y = 22});
  if (role == "hero") arm.addBone("dashFX", "hip", {.x = -22, .y = -8});

  // slots, back to front
  if (role == "hero") arm.addSlot("dashFX", "dashFX").armature(name + "-dash", "");
  // The far arm and leg go under the torso, the near leg over it, then the head, and the near arm
  // last so that it passes in front of everything.
  image(arm.addSlot("armB", "armB"), kUpperArm, "arm_upper_back");
  image(arm.addSlot("foreB", "foreB"), kForearm, "arm_lower_back");
  image(arm.addSlot("thighB", "thighB"), kThigh, "thigh_back");
  image(arm.addSlot("shinB", "shinB"), kShin, "shin_back");
  image(arm.addSlot("torso", "torso"), kTorso, "torso");
  image(arm.addSlot("thighF", "thighF"), kThigh, "thigh");
  image(arm.addSlot("shinF", "shinF"), kShin, "shin");
  auto& head = arm.addSlot("head", "head");
  // The hero's head is an armature of its own, so an expression can play while the body runs or
  // jumps. The others get their faces as pictures in one slot, switched by index.
  if (role == "hero") {
    head.armature(name + "-head", "default");
  } else {
    for (const auto& face : headFaces(role)) image(head, kHead, "head_" + face);
  }
  image(arm.addSlot("armF", "armF"), kUpperArm, "arm_upper");
  image(arm.addSlot("foreF", "foreF"), kForearm, "arm_lower");

  // animations
  addStand(arm, style, role == "hero" ? "blink1" : nullptr);
  // The enemy's cycle takes 20 frames instead of 16, which gives a slower step. Both lengths are
  // even, as addRun requires.
  addRun(arm, style, role == "enemy" ? 20 : 16);
  addFall(arm);
  if (role != "enemy") addJump(arm, role == "hero" ? "smile1" : nullptr);
  if (role == "hero") addHeroMoves(arm, style);
  if (role == "enemy") addEnemyDeaths(arm, style);

  if (role == "hero") {
    // the head: one face picture per expression
    auto& h = data.addArmature(name + "-head");
    h.addBone("face", "", {});
    auto& slot = h.addSlot("face", "face");
    auto faces = headFaces(role);
    for (const auto& face : faces) image(slot, kHead, "head_" + face);
    // Finds the display index by name, so "smile" gives 3 and "ouch" 4. An unknown name gives 0,
    // the default face.
    auto faceIndex = [&](const std::string& f) {
      for (size_t i = 0; i < faces.size(); ++i)
        if (faces[i] == f) return static_cast<int>(i);
      return 0;
    };
    auto& def = h.addAnimation("default", 48, {.playTimes = 0});
    def.key("face", 0, {.rotation = 0, .displayIndex = 0}, "easeInOut")
        .key("face", 24, {.rotation = 3}, "easeInOut")
        .key("face", 48, {.rotation = 0});
    auto& scream = h.addAnimation("scream", 8, {.playTimes = 0});
    scream.key("face", 0, {.rotation = -5, .displayIndex = faceIndex("scream")})
        .key("face", 4, {.rotation = 5})
        .key("face", 8, {.rotation = -5});
    auto& blink = h.addAnimation("blink", 6, {.playTimes = 1});
    // Eyes closed for four frames, then display 0, the open default face. The empty key at 6
    // changes no value and marks the end.
    blink.key("face", 0, {.displayIndex = faceIndex("blink")}).key("face", 4, {.displayIndex = 0}).key("face", 6, {});
    auto& smile = h.addAnimation("smile", 24, {.playTimes = 0});
    smile.key("face", 0, {.rotation = -4, .displayIndex = faceIndex("smile")})
        .key("face", 12, {.rotation = 2})
        .key("face", 24, {.rotation = -4});
    auto& ouch = h.addAnimation("ouch", 16, {.playTimes = 0});
    ouch.key("face", 0, {.rotation = -8, .displayIndex = faceIndex("ouch")})
        .key("face", 8, {.rotation = 8})
        .key("face", 16, {.rotation = -8});

    // the dash trail: hidden at rest, streaks while dashing, fades at the end
    auto& d = data.addArmature(name + "-dash");
    d.addBone("trail", "", {}, 0);
    d.addSlot("trail", "trail").image(kTrail.name, {.pivotX = kTrail.px, .pivotY = kTrail.py});
    auto& show = d.addAnimation("show", 6, {.playTimes = 0});
    // The pivot lies at the front end of the streaks, so scaling x between 0.8 and 1.15 moves
    // their tails while the front stays at the runner.
    show.key("trail", 0, {.scaleX = 0.8, .alpha = 1}).key("trail", 3, {.scaleX = 1.15, .alpha = 0.85}).key("trail", 6, {.scaleX = 0.8, .alpha = 1});
    auto& end = d.addAnimation("end", 6, {.playTimes = 1});
    // Shrinks towards the same front point while fading, so the trail seems to catch up with the
    // runner.
    end.key("trail", 0, {.scaleX = 1, .alpha = 1}).key("trail", 6, {.scaleX = 0.3, .alpha = 0});
  }
  return data;
}

}  // namespace bundler::run
