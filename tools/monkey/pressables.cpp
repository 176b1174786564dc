/*
 * Gathers the touch listeners of the stage's tree, then keeps those where a hit test at a sampled
 * point leads back up to them. Each result carries the point that worked, so a press can be aimed
 * there directly. Results hold plain pointers into the live tree and are good only while those
 * objects exist.
 */
#include "pressables.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/display/display_object_container.h"
#include "platform/display/event.h"

namespace monkey {

namespace {

constexpr int kTries = 6;      // points tried on each candidate
constexpr double kPlace = 32;  // a key's place is rounded to this many points

// Hit tests for touch skip invisible and untouchable objects with their
// subtrees; so does the search.
void collect(disp::DisplayObject& o, std::vector<disp::DisplayObject*>& out) {
  if (!o.visible() || !o.touchable()) return;
  if (o.hasEventListener(disp::events::TOUCH)) out.push_back(&o);
  if (auto* c = dynamic_cast<disp::DisplayObjectContainer*>(&o))
    for (const auto& child : c->children()) collect(*child, out);
}

bool reaches(disp::Stage& stage, const disp::DisplayObject& target, const disp::Point& p) {
  // Climbs from the topmost hit, so touching a button's label counts for the button and for a
  // listening container around it.
  for (const disp::DisplayObject* hit = stage.hitTest(p, true); hit; hit = hit->parent())
    if (hit == &target) return true;
  return false;
}

std::string keyOf(const disp::DisplayObject& o, const disp::Rectangle& b) {
  // Rounding lets small shifts keep the key: a centre at x 100 or 110 gives 3, while 112 gives 4.
  return std::string(typeid(o).name()) + "/" + o.name() + "@" +
         std::to_string(std::lround((b.x + b.width / 2) / kPlace)) + "," +
         std::to_string(std::lround((b.y + b.height / 2) / kPlace));
}

}  // namespace

std::vector<Pressable> findPressables(disp::Stage& stage, std::mt19937& random) {
  std::vector<disp::DisplayObject*> candidates;
  for (const auto& child : stage.children()) collect(*child, candidates);
  std::vector<Pressable> found;
  for (disp::DisplayObject* o : candidates) {
    const disp::Rectangle b = o->getBounds(&stage);
    const double x0 = std::max(b.x, 0.0), y0 = std::max(b.y, 0.0);
    const double x1 = std::min(b.x + b.width, stage.stageWidth()), y1 = std::min(b.y + b.height, stage.stageHeight());
    // Bounds wholly off the stage give a negative size here; skipping them keeps the
    // distributions' ranges in order.
    if (!(x1 - x0 >= 1 && y1 - y0 >= 1)) continue;
    std::uniform_real_distribution<double> x(x0, x1), y(y0, y1);
    for (int k = 0; k < kTries; ++k) {
      const disp::Point p = k == 0 ? disp::Point((x0 + x1) / 2, (y0 + y1) / 2) : disp::Point(x(random), y(random));
      if (!reaches(stage, *o, p)) continue;
      const disp::Rectangle cut(x0, y0, x1 - x0, y1 - y0);
      found.push_back({o, p, cut, keyOf(*o, cut)});
      break;
    }
  }
  return found;
}

}  // namespace monkey
