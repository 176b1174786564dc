/*
 * Walks a display tree once in drawing order and flattens what is visible into a list of pieces,
 * each with a name and four corners in stage coordinates. Cut texts are noted during that walk;
 * the two later passes compare the pieces with the stage's edges and with one another, then probe
 * the touch areas through the tree's own hit test. Both passes depend on the order of the list,
 * where a later piece is drawn over an earlier one. The pieces keep bare pointers into the tree,
 * so it must not change until the inspection returns.
 */
#include "LayoutInspector.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include "assets/Assets.h"
#include "platform/display/button.h"
#include "platform/display/display_object_container.h"
#include "platform/display/event.h"
#include "platform/display/image.h"
#include "platform/display/quad.h"
#include "platform/display/text_field.h"
#include "platform/display/texture.h"
#include "platform/display/texture_atlas.h"
#include "platform/scroll/scroll_container.h"
#include "states/menu/MenuBase.h"
#include "ui/buttons/SimpleTextureButton.h"
#include "ui/TextFit.h"
#include "ui/buttons/SimpleTweeningButton.h"

namespace vostrelka::layout {

namespace {

using Quad4 = std::array<disp::Point, 4>;

// How far two pieces may run into each other (anti-aliased edges, a
// shadow's rim) before one is said to cover the other, in points.
constexpr double kTolerance = 3;
// Pixels this transparent show nothing.
constexpr int kAlphaSeen = 48;

// Pictures that are read or looked for as a whole, though no button: the
// hero's face, the game's name.
const std::string kFigures[] = {"character_hero", "logo"};

// The atlases a screen may draw from; their regions name the pictures.
const char* const kAtlases[] = {"ui",           "ui_home",       "ui_empires",   "empire_summary", "china_summary",
                                "egypt_summary", "india_summary", "maya_summary", "rome_summary",   "end_screen",
                                "story",        "china_elements", "egypt_elements", "india_elements", "maya_elements",
                                "rome_elements"};

using RegionKey = std::tuple<const disp::Texture*, long, long, long, long>;

// A picture is identified by its root texture and its region there, so any texture object cut from
// the same place finds the same name. Rounding the region makes it an exact map key.
RegionKey keyOf(const disp::Texture& t) {
  const disp::Texture* root = t.parent() ? t.parent().get() : &t;
  const auto& r = t.region();
  return {root, std::lround(r.x), std::lround(r.y), std::lround(r.width), std::lround(r.height)};
}

class Names {
 public:
  Names() {
    for (const char* atlas : kAtlases) {
      auto a = Assets::getAtlas(atlas);
      // An atlas that cannot be had now is passed over; its pictures then go by their object's
      // name, or plain "picture".
      if (!a) continue;
      for (const auto& n : a->getNames())
        if (auto t = a->getTexture(n)) names_[keyOf(*t)] = n;
    }
  }
  std::string of(const disp::Texture& t) const {
    auto it = names_.find(keyOf(t));
    return it == names_.end() ? std::string() : it->second;
  }

 private:
  std::map<RegionKey, std::string> names_;
};

// The part of a texture that shows, as fractions of its size; nullopt when
// nothing shows.
std::optional<disp::Rectangle> shownPart(const disp::Texture& t) {
  // The pixels belong to the root texture; a sub-texture is only a region of it, measured in
  // points and multiplied by the root's scale to reach pixels.
  const disp::Texture* root = t.parent() ? t.parent().get() : &t;
  SDL_Surface* px = root->softwarePixels();
  // Without readable four-byte pixels the whole texture counts as shown, so the piece is measured
  // too large rather than dropped.
  if (!px || px->format->BytesPerPixel != 4) return disp::Rectangle(0, 0, 1, 1);
  const double s = root->scale();
  const auto& r = t.parent() ? t.region() : disp::Rectangle(0, 0, t.width(), t.height());
  const int x0 = std::max(0, static_cast<int>(std::floor(r.x * s))), y0 = std::max(0, static_cast<int>(std::floor(r.y * s)));
  const int x1 = std::min(px->w, static_cast<int>(std::ceil((r.x + r.width) * s)));
  const int y1 = std::min(px->h, static_cast<int>(std::ceil((r.y + r.height) * s)));
  // An empty region ends here, which also keeps the divisions by w and h below from dividing by
  // zero.
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  // The limits start inside out, so maxX is still below minX after the scan if no pixel was opaque
  // enough.
  int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
  SDL_LockSurface(px);
  for (int y = y0; y < y1; ++y) {
    // The pitch counts bytes, so the row is found on a byte pointer before it is read as 32-bit
    // pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(px->pixels) + y * px->pitch);
    for (int x = x0; x < x1; ++x)
      if (static_cast<int>(row[x] >> 24) >= kAlphaSeen) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  }
  SDL_UnlockSurface(px);
  if (maxX < minX) return std::nullopt;
  const double w = x1 - x0, h = y1 - y0;
  // maxX and maxY are inclusive, hence the + 1. With x0 = 20, x1 = 220 and seen pixels 40 to 199,
  // the part starts at 20 / 200 = 0.1 and is 160 / 200 = 0.8 wide.
  return disp::Rectangle((minX - x0) / w, (minY - y0) / h, (maxX + 1 - minX) / w, (maxY + 1 - minY) / h);
}

// Pictures inside these classes must be seen. A control of another class is still found by
// controlOf through its touch listener, but its pictures gain no such duty from it.
bool isButton(const disp::DisplayObject* o) {
  return dynamic_cast<const SimpleTweeningButton*>(o) || dynamic_cast<const SimpleTextureButton*>(o) ||
         dynamic_cast<const disp::Button*>(o);
}

// One visible leaf of the tree. The flags are settled in walk, except that hideEarlier may later
// clear mustBeSeen and set hidden.
struct Piece {
  std::string name;
  enum Kind { Text, Picture, Fill } kind = Picture;
  const disp::DisplayObject* obj = nullptr;
  const disp::DisplayObject* button = nullptr;  // the button it is part of
  Quad4 quad{};
  bool wholeStage = false;
  bool mustBeSeen = false;  // a text, a button's face or icon, a figure
  bool figure = false;      // one of kFigures
  bool hidden = false;      // under a dialog
  bool scrolled = false;    // on a scrolling page: what is off the stage is scrolled away
};

// Whether two convex quadrilaterals run into each other by more than the
// tolerance along every axis that could part them.
bool overlap(const Quad4& a, const Quad4& b) {
  // Separating axes: both shapes are projected on the normal of each side, and one axis with a
  // gap, or an overlap within the tolerance, proves them apart. Upright boxes spanning x 0..100
  // and 98..200 share 2 points and pass; 90..200 shares 10, so the other axes decide.
  for (const Quad4* q : {&a, &b})
    for (int i = 0; i < 4; ++i) {
      const disp::Point& p = (*q)[i];
      const disp::Point& n = (*q)[(i + 1) % 4];
      double ax = -(n.y - p.y), ay = n.x - p.x;
      const double len = std::hypot(ax, ay);
      // A side of no length has no direction, and dividing by it would spoil the projection.
      if (len < 1e-9) continue;
      // At unit length the projections are in points, the unit of kTolerance.
      ax /= len;
      ay /= len;
      double minA = 1e18, maxA = -1e18, minB = 1e18, maxB = -1e18;
      for (const auto& v : a) minA = std::min(minA, v.x * ax + v.y * ay), maxA = std::max(maxA, v.x * ax + v.y * ay);
      for (const auto& v : b) minB = std::min(minB, v.x * ax + v.y * ay), maxB = std::max(maxB, v.x * ax + v.y * ay);
      if (std::min(maxA, maxB) - std::max(minA, minB) <= kTolerance) return false;
    }
  return true;
}

// The upright box around a turned piece, larger than the piece itself: a square of side 10 turned
// by 45 degrees gives about 14.1 each way.
disp::Rectangle boundsOf(const Quad4& q) {
  double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
  for (const auto& p : q) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

// "rubble_*" accepts "rubble_1" but not "old_rubble_1", since the prefix must stand at position 0.
// Without the star the whole name must be equal.
bool matches(const std::string& pattern, const std::string& name) {
  if (!pattern.empty() && pattern.back() == '*') return name.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0;
  return pattern == name;
}

// `over` is a piece's name, a control's name from nameOf, or the literal "(off the stage)". An
// entry with an empty `over` therefore excuses all three for its `under`.
bool meant(const std::vector<IntendedOverlap>& intended, const std::string& under, const std::string& over) {
  return std::any_of(intended.begin(), intended.end(), [&](const IntendedOverlap& io) {
    return matches(io.under, under) && (io.over.empty() || matches(io.over, over));
  });
}

// walk must run first, since the checks read the list it fills.
class Walker {
 public:
  Walker(disp::DisplayObject& root, double w, double h) : root_(root), stageW_(w), stageH_(h) {}

  void walk(const disp::DisplayObject& o, const disp::DisplayObject* button, double alpha, bool scrolled = false) {
    if (!o.visible()) return;
    // Opacity multiplies down the tree: 0.2 within 0.2 gives 0.04, below the limit, and the whole
    // branch is left out.
    alpha *= o.alpha();
    if (alpha < 0.05) return;
    // The outermost button is kept for everything beneath it, so its pieces count as one control
    // and do not cover each other.
    if (!button && isButton(&o)) button = &o;
    // A dialog or menu is up: the screen beneath is not for reading or
    // pressing now.
    if (dynamic_cast<const MenuBase*>(&o)) hideEarlier();
    scrolled = scrolled || dynamic_cast<const scroll::ScrollContainer*>(&o);
    if (auto* c = dynamic_cast<const disp::DisplayObjectContainer*>(&o)) {
      for (const auto& child : c->children()) walk(*child, button, alpha, scrolled);
      return;
    }
    Piece p;
    p.obj = &o;
    p.button = button;
    const disp::Matrix m = o.getTransformationMatrix(nullptr);
    disp::Rectangle box;
    if (auto* tf = dynamic_cast<const disp::TextField*>(&o)) {
      if (tf->text().empty()) return;
      // The text's own bounds are used, not the field's, so the empty room in a large field
      // neither covers anything nor counts as covered.
      box = const_cast<disp::TextField*>(tf)->textBounds();
      if (box.width <= 0 || box.height <= 0) return;
      p.kind = Piece::Text;
      p.name = "text \"" + tf->text() + "\"";
      // The fault is recorded at once, so a cut text is reported even if a dialog found later in
      // the walk hides it.
      checkText(*const_cast<disp::TextField*>(tf), p.name);
    } else if (auto* img = dynamic_cast<const disp::Image*>(&o)) {
      if (!img->texture()) return;
      const auto part = shownPart(*img->texture());
      if (!part) return;
      const disp::Rectangle local = img->getBounds(img);
      // The visible fractions are applied to the image's local box: 200 wide with a part from 0.1
      // of width 0.8 leaves 20..180.
      box = {local.x + part->x * local.width, local.y + part->y * local.height, part->width * local.width,
             part->height * local.height};
      p.name = names_.of(*img->texture());
      if (p.name.empty()) p.name = o.name().empty() ? "picture" : o.name();
    } else if (dynamic_cast<const disp::Quad*>(&o)) {
      box = o.getBounds(&o);
      p.kind = Piece::Fill;
      p.name = o.name().empty() ? "fill" : o.name();
    } else {
      return;
    }
    // The corners go round the piece in order, because overlap takes neighbouring entries as its
    // sides.
    p.quad = {m.transform(box.x, box.y), m.transform(box.x + box.width, box.y),
              m.transform(box.x + box.width, box.y + box.height), m.transform(box.x, box.y + box.height)};
    const auto b = boundsOf(p.quad);
    // Nine tenths each way is enough: on a 1024 x 768 stage, about 922 x 692.
    p.wholeStage = b.width >= stageW_ * 0.9 && b.height >= stageH_ * 0.9;
    if (b.width < 1 || b.height < 1) return;
    // So does a dialog's dimming.
    if (p.wholeStage && alpha >= 0.5) hideEarlier();
    // Compared before the button's name is put in front below; "logo" in a button named "bt"
    // becomes "bt/logo" and would no longer match.
    p.figure = std::find(std::begin(kFigures), std::end(kFigures), p.name) != std::end(kFigures);
    p.mustBeSeen = p.kind == Piece::Text || (button && p.kind == Piece::Picture) || p.figure;
    p.scrolled = scrolled;
    if (button) {
      const std::string& owner = button->name();
      if (!owner.empty()) p.name = owner + "/" + p.name;
    }
    pieces_.push_back(std::move(p));
  }

  // Called before the current piece is added, so a dimming layer does not hide itself. Earlier
  // pieces stay in the list but are no longer reported as covered, off the stage or under a touch
  // area.
  void hideEarlier() {
    for (auto& earlier : pieces_) {
      earlier.mustBeSeen = false;
      earlier.hidden = true;
    }
  }

  void checkText(disp::TextField& tf, const std::string& name) {
    if (const auto cut = textCut(tf); !cut.empty()) faults_.push_back(name + " is cut by its field: " + cut);
  }

  void checkPieces(const std::vector<IntendedOverlap>& intended) {
    for (const auto& p : pieces_) {
      // On a scrolling page, lying past the edge is normal; such pieces are still checked for
      // being covered below.
      if (!p.mustBeSeen || p.scrolled || (p.kind == Piece::Picture && !p.button && !p.figure)) continue;
      const auto b = boundsOf(p.quad);
      const bool partlyOff = b.x < -kTolerance || b.y < -kTolerance || b.x + b.width > stageW_ + kTolerance ||
                             b.y + b.height > stageH_ + kTolerance;
      // A piece wholly outside is not reported, only one that straddles the edge by more than the
      // tolerance. On a stage 1024 wide, a right edge at 1026 passes and one at 1028 is a fault.
      const bool onStage = b.x < stageW_ && b.y < stageH_ && b.x + b.width > 0 && b.y + b.height > 0;
      if (partlyOff && onStage && !meant(intended, p.name, "(off the stage)"))
        faults_.push_back(p.name + " lies partly off the stage (" + describe(b) + ")");
    }
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      const Piece& under = pieces_[i];
      if (!under.mustBeSeen) continue;
      for (std::size_t j = i + 1; j < pieces_.size(); ++j) {
        const Piece& over = pieces_[j];
        // The null test matters: two loose pieces both have no button and would otherwise pass as
        // parts of the same one.
        if (over.wholeStage || (under.button && under.button == over.button)) continue;
        // A text's shadow is the same text drawn beneath it.
        if (under.kind == Piece::Text && over.kind == Piece::Text && under.name == over.name) continue;
        if (!overlap(under.quad, over.quad)) continue;
        if (!meant(intended, under.name, over.name)) faults_.push_back(under.name + " is under " + over.name);
      }
    }
  }

  // Every control answers a finger on what it shows: no other control's
  // touch area lies over it.
  void checkTouches(const std::vector<IntendedOverlap>& intended) {
    // Keyed by address, so the order of faults between controls may differ from run to run. The
    // piece pointers hold because pieces_ does not grow here.
    std::map<const disp::DisplayObject*, std::vector<const Piece*>> controls;
    for (const auto& p : pieces_)
      if (const auto* c = controlOf(p.obj); c && p.kind != Piece::Fill) controls[c].push_back(&p);
    for (const auto& [control, shown] : controls)
      for (const Piece* p : shown) {
        if (p->hidden) continue;
        const auto b = boundsOf(p->quad);
        // Nine points well inside the piece, so a neighbour's touch area may graze its rim. A
        // piece at x 100, 200 wide, is probed at 160, 200 and 240.
        for (double fy : {0.3, 0.5, 0.7})
          for (double fx : {0.3, 0.5, 0.7}) {
            const disp::Point at(b.x + fx * b.width, b.y + fy * b.height);
            disp::DisplayObject* hit = root_.hitTest(root_.globalToLocal(at), true);
            const disp::DisplayObject* taker = hit ? controlOf(hit) : nullptr;
            // No fault if no control takes the touch, if it is this control, or if one of the two
            // lies inside the other.
            if (!taker || taker == control || related(taker, control) || meant(intended, p->name, nameOf(taker)))
              continue;
            faults_.push_back(p->name + " is under the touch area of " + nameOf(taker) + " at " + describe(at));
            // Leaves both loops, so a piece yields at most one touch fault however many of its
            // points are taken.
            goto nextPiece;
          }
      nextPiece:;
      }
  }

  std::vector<std::string> faults_;
  std::vector<Piece> pieces_;

 private:
  // The object that answers a finger on `o`: its button, or the nearest
  // ancestor listening for touches that is not a whole-stage layer.
  const disp::DisplayObject* controlOf(const disp::DisplayObject* o) const {
    // A button anywhere up the chain wins over a nearer object that merely listens for touches,
    // hence two separate climbs.
    for (const disp::DisplayObject* a = o; a && a != &root_; a = a->parent())
      if (isButton(a)) return a;
    for (const disp::DisplayObject* a = o; a && a != &root_; a = a->parent())
      if (a->hasEventListener(disp::events::TOUCH)) {
        const auto b = a->getBounds(nullptr);
        // A whole-stage listener ends the search instead of being skipped, so a hit on it counts
        // as no control.
        if (b.width >= stageW_ * 0.9 && b.height >= stageH_ * 0.9) return nullptr;
        return a;
      }
    return nullptr;
  }
  static bool related(const disp::DisplayObject* a, const disp::DisplayObject* b) {
    for (auto* x = a->parent(); x; x = x->parent())
      if (x == b) return true;
    for (auto* x = b->parent(); x; x = x->parent())
      if (x == a) return true;
    return false;
  }
  // The fallback is the control's first picture in drawing order. The last resort, "a touch area",
  // is also spelled out in the list of intended overlaps, so the two must stay the same.
  std::string nameOf(const disp::DisplayObject* control) const {
    if (!control->name().empty()) return control->name();
    for (const auto& p : pieces_)
      if (controlOf(p.obj) == control && p.kind == Piece::Picture) return p.name;
    return "a touch area";
  }
  static std::string describe(const disp::Rectangle& b) {
    std::ostringstream s;
    s << "x " << std::lround(b.x) << ".." << std::lround(b.x + b.width) << ", y " << std::lround(b.y) << ".."
      << std::lround(b.y + b.height);
    return s.str();
  }
  static std::string describe(const disp::Point& p) {
    std::ostringstream s;
    s << "(" << std::lround(p.x) << ", " << std::lround(p.y) << ")";
    return s.str();
  }

  disp::DisplayObject& root_;
  double stageW_, stageH_;
  // Built anew with each Walker, so the names reflect the atlases available at that inspection.
  Names names_;
};

}  // namespace

Inspection inspect(disp::DisplayObject& root, double stageW, double stageH,
                   const std::vector<IntendedOverlap>& intended) {
  Walker w(root, stageW, stageH);
  w.walk(root, nullptr, 1);
  w.checkPieces(intended);
  w.checkTouches(intended);
  Inspection result;
  result.faults = std::move(w.faults_);
  // Hidden pieces are counted too; zero means that nothing visible was found, which the caller
  // reports as a fault of its own.
  result.pieces = static_cast<int>(w.pieces_.size());
  return result;
}

}  // namespace vostrelka::layout
