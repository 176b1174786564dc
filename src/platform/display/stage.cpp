/*
 * Runs the root of a display tree: it sends the frame event to listening objects and turns raw
 * touch calls into touch events. The began, moved, ended and cancel calls all end in processTouch,
 * which updates the list of touches down, finds a target through hitTest and dispatches one event
 * there. The list lasts between calls, so a move or an end finds its earlier touch by id. Callers
 * supply the time, which must come from one clock for taps to count up.
 */
#include "platform/display/stage.h"

#include <algorithm>
#include <cmath>

#include "platform/display/render_support.h"

namespace disp {

namespace {
// Seconds and stage units; a repeated tap has to be within both limits, measured from the last tap
// of the same id.
constexpr double kMultiTapTime = 0.3;
constexpr double kMultiTapDistance = 25;
}  // namespace

Stage::Stage(double width, double height, std::uint32_t color)
    : stageWidth_(width), stageHeight_(height), color_(color) {}

DisplayObject* Stage::hitTest(const Point& local, bool forTouch) {
  if (forTouch && (!visible() || !touchable())) return nullptr;
  // The right and bottom edges lie outside: on a stage 100 wide, x = 99.9 can hit and x = 100
  // misses.
  if (local.x < 0 || local.y < 0 || local.x >= stageWidth_ || local.y >= stageHeight_) return nullptr;
  if (DisplayObject* hit = DisplayObjectContainer::hitTest(local, forTouch)) return hit;
  return this;
}

void Stage::render(RenderSupport& support, double parentAlpha) {
  if (drawsBackground_) {
    Point corners[4] = {{0, 0}, {stageWidth_, 0}, {0, stageHeight_}, {stageWidth_, stageHeight_}};
    std::uint32_t colors[4] = {color_, color_, color_, color_};
    double alphas[4] = {1, 1, 1, 1};
    support.drawQuad(corners, colors, alphas, nullptr, true);
  }
  renderChildren(support, parentAlpha);
}

void Stage::advanceTime(double seconds) {
  // Only objects that listen get the event; the set is taken before any
  // listener runs.
  std::vector<DisplayObjectPtr> listeners;
  // Children are pushed last to first so that the first is popped first: a parent comes before its
  // children, and siblings keep their order.
  std::vector<DisplayObject*> stack{this};
  while (!stack.empty()) {
    DisplayObject* o = stack.back();
    stack.pop_back();
    if (o->hasEventListener(events::ENTER_FRAME)) {
      // The strong reference keeps the object alive until its turn, so one that an earlier
      // listener removes still gets this frame's event.
      if (auto s = o->weak_from_this().lock()) listeners.push_back(s);
    }
    if (auto* c = o->asContainer())
      for (int i = c->numChildren() - 1; i >= 0; --i) stack.push_back(c->children()[i].get());
  }
  for (auto& o : listeners) {
    Event e(events::ENTER_FRAME, false, val::Value(seconds));
    o->dispatchEvent(e);
  }
}

void Stage::touchBegan(int id, double x, double y, double time) { processTouch(id, touch_phase::BEGAN, x, y, time); }
void Stage::touchMoved(int id, double x, double y, double time) { processTouch(id, touch_phase::MOVED, x, y, time); }
void Stage::touchEnded(int id, double x, double y, double time) { processTouch(id, touch_phase::ENDED, x, y, time); }

void Stage::cancelTouches(double time) {
  // A copy, because processTouch erases from touches_ while this loop runs.
  auto down = touches_;
  for (auto& t : down) processTouch(t->id, touch_phase::ENDED, t->globalX, t->globalY, time);
}

void Stage::processTouch(int id, const char* phase, double x, double y, double time) {
  std::string_view ph = phase;
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const TouchPtr& t) { return t->id == id; });
  TouchPtr changed;
  TouchPtr hover;
  auto hit = [&](double px, double py) -> std::shared_ptr<DisplayObject> {
    DisplayObject* h = hitTest(globalToLocal(Point(px, py)), true);
    return h ? h->weak_from_this().lock() : nullptr;
  };
  // All touches down are first set to stationary with no movement; the one this call is about then
  // gets its own phase and position below.
  for (auto& t : touches_) {
    t->phase = touch_phase::STATIONARY;
    t->previousGlobalX = t->globalX;
    t->previousGlobalY = t->globalY;
  }
  if (ph == touch_phase::BEGAN) {
    if (it != touches_.end()) {
      // a second "began" for a finger already down moves it
      changed = *it;
      changed->phase = touch_phase::MOVED;
    } else {
      changed = std::make_shared<Touch>();
      changed->id = id;
      changed->phase = touch_phase::BEGAN;
      changed->globalX = changed->previousGlobalX = x;
      changed->globalY = changed->previousGlobalY = y;
      // The target is picked here once, and later moves and the end go to it even when the finger
      // has left it.
      changed->setTarget(hit(x, y));
      // taps close in time and place count up
      int count = 1;
      // Compared with the previous tap, not the first: taps at 0, 0.2 and 0.4 s in one place count
      // 1, 2, 3, and one at 0.8 s starts again at 1.
      for (auto& [tid, last] : lastTaps_)
        if (tid == id && time - last.time <= kMultiTapTime &&
            std::hypot(x - last.x, y - last.y) <= kMultiTapDistance)
          count = last.count + 1;
      changed->tapCount = count;
      std::erase_if(lastTaps_, [&](const auto& p) { return p.first == id; });
      lastTaps_.push_back({id, LastTap{x, y, time, count}});
      touches_.push_back(changed);
    }
  } else if (ph == touch_phase::MOVED) {
    if (it != touches_.end()) {
      changed = *it;
      changed->phase = touch_phase::MOVED;
    } else {
      // A move with no touch down becomes a hover, which goes into this one event and is never
      // stored in touches_.
      hover = std::make_shared<Touch>();
      hover->id = id;
      hover->phase = touch_phase::HOVER;
      hover->globalX = hover->previousGlobalX = x;
      hover->globalY = hover->previousGlobalY = y;
      hover->setTarget(hit(x, y));
      hover->timestamp = time;
    }
  } else {  // ended
    if (it == touches_.end()) return;
    changed = *it;
    changed->phase = touch_phase::ENDED;
  }
  if (changed) {
    changed->globalX = x;
    changed->globalY = y;
    changed->timestamp = time;
  }
  // Copied before the erase below, so the event still lists the ended touch while touches_ no
  // longer holds it when listeners run.
  std::vector<TouchPtr> all = touches_;
  if (hover) all.push_back(hover);
  TouchPtr moving = changed ? changed : hover;
  if (ph == touch_phase::ENDED) {
    std::erase_if(touches_, [&](const TouchPtr& t) { return t == changed; });
  }
  auto target = moving ? moving->targetShared() : nullptr;
  if (!target) return;
  TouchEvent event(all, true);
  target->dispatchEvent(event);
}

}  // namespace disp
