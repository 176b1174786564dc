/*
 * Scrolls items by moving the one sprite that holds them, viewPort_, to the negative of the offset
 * in pos_. A touch passes from onTouch() through beginTouch(), moveTouch() and endTouch() to
 * release(), which picks a throw, a bounce, a page snap or rest, and advance() then plays that
 * motion frame by frame. Position changes go through setAxis(), whose SCROLL event runs listeners
 * in the middle of these steps, so motion_ may have changed when it returns. Content sizes are
 * measured on demand: dirty_ marks them stale and validate() refreshes them.
 */
#include "platform/scroll/scroll_container.h"

#include <algorithm>

#include "platform/anim/transitions.h"
#include "platform/display/touch.h"

namespace scroll {

namespace {
// A throw ends below this speed (points per millisecond).
constexpr double kRestSpeed = 0.02;
// Past an edge a throw loses its speed this many times faster.
constexpr double kOverEdgeBraking = 25;
// The release speed is measured over the finger's last moments.
constexpr double kVelocityWindow = 0.1;
}  // namespace

ScrollContainer::ScrollContainer() : viewPort_(disp::Sprite::create()) {
  addChild(viewPort_);
  addEventListener(disp::events::TOUCH, [this](disp::Event& e) { onTouch(e); });
  addEventListener(disp::events::ENTER_FRAME, [this](disp::Event& e) { advance(e.data().toNumber()); });
}

// ---- items and layout

disp::DisplayObjectPtr ScrollContainer::addItem(disp::DisplayObjectPtr item) {
  auto added = viewPort_->addChild(std::move(item));
  // The layout runs at once and over all items, so sizes are right on return, but filling a
  // container one item at a time repeats the whole pass for each addition.
  relayout();
  return added;
}

disp::DisplayObjectPtr ScrollContainer::addItemAt(disp::DisplayObjectPtr item, int index) {
  auto added = viewPort_->addChildAt(std::move(item), index);
  relayout();
  return added;
}

void ScrollContainer::removeItem(const disp::DisplayObjectPtr& item, bool dispose) {
  viewPort_->removeChild(item, dispose);
  relayout();
}

void ScrollContainer::setLayout(LayoutPtr layout) {
  layout_ = std::move(layout);
  relayout();
}

// Const because the size getters call it; only the mutable cache (dirty_, content_) changes in the
// container, though a layout does move the items.
void ScrollContainer::validate() const {
  if (!dirty_) return;
  // Cleared before the work: a layout that asks the container for its content size while arranging
  // gets the previous figures instead of recursing back into here.
  dirty_ = false;
  if (layout_) {
    std::vector<disp::DisplayObjectPtr> items;
    for (int i = 0; i < viewPort_->numChildren(); ++i) items.push_back(viewPort_->getChildAt(i));
    // The layout is given the explicit size only, never viewWidth(), which may itself depend on
    // the content being measured.
    double w = std::isnan(explicit_[0]) ? -1 : explicit_[0];
    double h = std::isnan(explicit_[1]) ? -1 : explicit_[1];
    ContentSize size = layout_->arrange(items, w, h);
    // Negative gaps or paddings can add up to less than nothing, and a negative size must not
    // reach the view and scroll range sums.
    content_[0] = std::max(0.0, size.width);
    content_[1] = std::max(0.0, size.height);
  } else {
    // Without a layout the content reaches from the view port's origin to
    // the far edges of its items.
    double right = 0, bottom = 0;
    for (int i = 0; i < viewPort_->numChildren(); ++i) {
      auto item = viewPort_->getChildAt(i);
      // Measured in the view port's own space, so the current scroll offset does not enter the
      // content size.
      disp::Rectangle b = item->getBounds(viewPort_.get());
      right = std::max(right, b.x + b.width);
      bottom = std::max(bottom, b.y + b.height);
    }
    content_[0] = right;
    content_[1] = bottom;
  }
}

double ScrollContainer::contentWidth() const {
  validate();
  return content_[0];
}

double ScrollContainer::contentHeight() const {
  validate();
  return content_[1];
}

// ---- size

void ScrollContainer::setWidth(double v) {
  // NaN in explicit_ means "size from content", but it cannot be restored here: std::max(0.0, NaN)
  // yields 0, an empty view.
  explicit_[0] = std::max(0.0, v);
  relayout();
}

void ScrollContainer::setHeight(double v) {
  explicit_[1] = std::max(0.0, v);
  relayout();
}

double ScrollContainer::viewWidth() const {
  if (!std::isnan(explicit_[0])) return explicit_[0];
  // The maximum wins over the minimum: content 50 with minimum 100 and maximum 80 gives 80.
  return std::max(0.0, std::min(std::max(contentWidth(), minWidth_), maxWidth_));
}

double ScrollContainer::viewHeight() const {
  if (!std::isnan(explicit_[1])) return explicit_[1];
  return std::max(0.0, std::min(std::max(contentHeight(), minHeight_), maxHeight_));
}

double ScrollContainer::pageWidth() const { return pageWidth_ > 0 ? pageWidth_ : viewWidth(); }
double ScrollContainer::pageHeight() const { return pageHeight_ > 0 ? pageHeight_ : viewHeight(); }
double ScrollContainer::pageSize(int axis) const { return axis == 0 ? pageWidth() : pageHeight(); }

// ---- position

double ScrollContainer::maxPosition(int axis) const {
  double content = axis == 0 ? contentWidth() : contentHeight();
  // Content 500 in a view of 200 can scroll to 300. The floor of 0 for content that fits also
  // keeps the range valid for std::clamp, which needs its low end not above its high end.
  return std::max(0.0, content - viewSize(axis));
}

double ScrollContainer::maxHorizontalScrollPosition() const { return maxPosition(0); }
double ScrollContainer::maxVerticalScrollPosition() const { return maxPosition(1); }

double ScrollContainer::clampToBounds(int axis, double v) const { return std::clamp(v, 0.0, maxPosition(axis)); }

bool ScrollContainer::outOfBounds(int axis) const { return pos_[axis] < 0 || pos_[axis] > maxPosition(axis); }

void ScrollContainer::setAxis(int axis, double v) {
  // An unchanged value sends no SCROLL, so a listener that sets the same position again does not
  // loop.
  if (std::isnan(v) || v == pos_[axis]) return;
  pos_[axis] = v;
  applyPosition();
  dispatchEventWith(events::SCROLL);
}

void ScrollContainer::applyPosition() {
  viewPort_->setX(-pos_[0]);
  viewPort_->setY(-pos_[1]);
}

void ScrollContainer::setHorizontalScrollPosition(double v) { setAxis(0, v); }
void ScrollContainer::setVerticalScrollPosition(double v) { setAxis(1, v); }

namespace {
int pageIndexOf(double position, double page, double max) {
  if (page <= 0) return 0;
  double p = std::clamp(position, 0.0, max);
  // Rounds to the nearest page, halves upward: with pages of 100, position 249 is page 2 and 250
  // is page 3.
  return static_cast<int>(std::floor(p / page + 0.5));
}
int pageCountOf(double page, double max) {
  if (page <= 0 || max <= 0) return 1;
  // The small subtraction absorbs rounding noise: a range of 300 with pages of 100 gives 4 pages,
  // and a quotient a hair above 3 does not add a fifth.
  return static_cast<int>(std::ceil(max / page - 1e-9)) + 1;
}
}  // namespace

int ScrollContainer::horizontalPageIndex() const { return pageIndexOf(pos_[0], pageWidth(), maxPosition(0)); }
int ScrollContainer::verticalPageIndex() const { return pageIndexOf(pos_[1], pageHeight(), maxPosition(1)); }
int ScrollContainer::horizontalPageCount() const { return pageCountOf(pageWidth(), maxPosition(0)); }
int ScrollContainer::verticalPageCount() const { return pageCountOf(pageHeight(), maxPosition(1)); }

void ScrollContainer::scrollToPosition(double horizontal, double vertical, double duration) {
  // Must come first: it may send SCROLL_COMPLETE for a user's throw, and its listeners can still
  // move pos_ before the targets are worked out.
  stopScrolling();
  double h = std::isnan(horizontal) ? pos_[0] : clampToBounds(0, horizontal);
  double v = std::isnan(vertical) ? pos_[1] : clampToBounds(1, vertical);
  if (duration > 0 && (h != pos_[0] || v != pos_[1])) {
    animateTo(h, v, duration);
  } else {
    setAxis(0, h);
    setAxis(1, v);
  }
}

void ScrollContainer::scrollToPageIndex(int horizontalPage, int verticalPage, double duration) {
  double h = std::max(0, horizontalPage) * pageWidth();
  double v = std::max(0, verticalPage) * pageHeight();
  scrollToPosition(h, v, duration);
}

void ScrollContainer::stopScrolling() {
  // A held drag has no motion yet, so it is left alone here and its SCROLL_COMPLETE still follows
  // from the release.
  if (motion_ == Motion::None) return;
  finishMotion();
}

// ---- the finger

bool ScrollContainer::userScrollable(int axis) const {
  const std::string& p = axis == 0 ? hPolicy_ : vPolicy_;
  if (p == policy::OFF) return false;
  if (p == policy::ON) return true;
  return maxPosition(axis) > 0;
}

void ScrollContainer::onTouch(disp::Event& e) {
  auto* te = e.asTouchEvent();
  if (!te) return;
  // One finger is followed at a time; while touchId_ is set, other fingers are ignored.
  if (touchId_ < 0) {
    if (auto t = te->getTouch(this, disp::touch_phase::BEGAN)) beginTouch(*t);
    return;
  }
  for (const auto& t : te->touches()) {
    if (t->id != touchId_) continue;
    if (t->phase == disp::touch_phase::MOVED) moveTouch(*t);
    else if (t->phase == disp::touch_phase::ENDED) endTouch(*t);
  }
}

void ScrollContainer::beginTouch(const disp::Touch& t) {
  if (!userScrollable(0) && !userScrollable(1)) return;
  // A finger on moving content catches it.
  stopScrolling();
  touchId_ = t.id;
  dragging_ = false;
  // Taken in the container's space, not the view port's, which shifts under the finger as the
  // content scrolls.
  disp::Point p = t.getLocation(this);
  touchStart_[0] = p.x;
  touchStart_[1] = p.y;
  posStart_[0] = pos_[0];
  posStart_[1] = pos_[1];
  samples_.assign(1, {t.timestamp, p.x, p.y});
}

void ScrollContainer::moveTouch(const disp::Touch& t) {
  disp::Point p = t.getLocation(this);
  double d[2] = {p.x - touchStart_[0], p.y - touchStart_[1]};
  if (!dragging_) {
    bool far = (userScrollable(0) && std::abs(d[0]) >= minimumDragDistance) ||
               (userScrollable(1) && std::abs(d[1]) >= minimumDragDistance);
    if (!far) return;
    // The drag starts from here, so the content does not jump by the distance.
    dragging_ = true;
    userScrolling_ = true;
    touchStart_[0] = p.x;
    touchStart_[1] = p.y;
    d[0] = d[1] = 0;
    // Restarts the samples so that the movement before the threshold does not count in the release
    // speed.
    samples_.assign(1, {t.timestamp, p.x, p.y});
    dispatchEventWith(events::BEGIN_INTERACTION);
    dispatchEventWith(events::SCROLL_START);
    if (touchId_ < 0) return;  // a listener ended it
  }
  samples_.push_back({t.timestamp, p.x, p.y});
  for (int axis = 0; axis < 2; ++axis) {
    if (!userScrollable(axis)) continue;
    // The content follows the finger, so the position runs against it: from 100, a finger 30 to
    // the left gives 130. Past an edge only a share of the pull counts: with a maximum of 300 and
    // elasticity 0.33, a target of 330 becomes 309.9.
    double target = posStart_[axis] - d[axis];
    double max = maxPosition(axis);
    if (target < 0) target *= elasticity;
    else if (target > max) target = max + (target - max) * elasticity;
    setAxis(axis, target);
  }
}

void ScrollContainer::endTouch(const disp::Touch& t) {
  touchId_ = -1;
  if (!dragging_) return;  // a tap: the content stays where it is
  disp::Point p = t.getLocation(this);
  samples_.push_back({t.timestamp, p.x, p.y});
  // The release speed from the last moments of the finger.
  const Sample& last = samples_.back();
  size_t first = samples_.size() - 1;
  while (first > 0 && last.time - samples_[first - 1].time <= kVelocityWindow) --first;
  // In milliseconds. With samples at 0.05, 0.12 and 0.16 s the window reaches back to 0.12, so dt
  // is 40; a finger that went from x 120 to 100 meanwhile gives vx 0.5. A finger held still beyond
  // the window leaves just the last sample, dt is 0 and no throw follows.
  double dt = (last.time - samples_[first].time) * 1000;
  double vx = 0, vy = 0;
  if (dt > 0) {
    if (userScrollable(0)) vx = -(last.x - samples_[first].x) / dt;
    if (userScrollable(1)) vy = -(last.y - samples_[first].y) / dt;
  }
  // `last` refers into this vector, so the speeds have to be computed before it is emptied.
  samples_.clear();
  // Must be false before release(), since finishMotion() withholds SCROLL_COMPLETE during a drag.
  dragging_ = false;
  dispatchEventWith(events::END_INTERACTION);
  release(vx, vy);
}

void ScrollContainer::release(double vx, double vy) {
  if (snapToPages_) {
    double target[2] = {pos_[0], pos_[1]};
    double v[2] = {vx, vy};
    for (int axis = 0; axis < 2; ++axis) {
      double page = pageSize(axis);
      if (!userScrollable(axis) || page <= 0) {
        target[axis] = clampToBounds(axis, pos_[axis]);
        continue;
      }
      double at = pos_[axis] / page;
      // A flick goes to the next page boundary in its direction, a slow release to the nearest.
      // With pages of 200 at position 250 (1.25 pages), a forward flick gives page 2, a backward
      // flick or a slow release page 1.
      double index = std::abs(v[axis]) >= pageFlickSpeed ? (v[axis] > 0 ? std::ceil(at) : std::floor(at))
                                                         : std::floor(at + 0.5);
      // The last page may be a partial one: index 3 with pages of 200 asks for 600, but stops at a
      // maximum of 450.
      target[axis] = clampToBounds(axis, index * page);
    }
    animateTo(target[0], target[1], pageThrowDuration);
    return;
  }
  if (outOfBounds(0) || outOfBounds(1)) {
    // The release speed is dropped here; an axis within its bounds gets its own position as target
    // and stays put.
    animateTo(clampToBounds(0, pos_[0]), clampToBounds(1, pos_[1]), elasticSnapDuration);
    return;
  }
  if (std::abs(vx) < kRestSpeed && std::abs(vy) < kRestSpeed) {
    finishMotion();
    return;
  }
  velocity_[0] = vx;
  velocity_[1] = vy;
  motion_ = Motion::Throw;
}

// ---- motion

void ScrollContainer::animateTo(double h, double v, double duration) {
  if (h == pos_[0] && v == pos_[1]) {
    finishMotion();
    return;
  }
  from_[0] = pos_[0];
  from_[1] = pos_[1];
  to_[0] = h;
  to_[1] = v;
  animTime_ = 0;
  animDuration_ = duration;
  // Replaces a throw without finishMotion(), so a throw and the bounce after it end in a single
  // SCROLL_COMPLETE.
  motion_ = Motion::Animation;
}

void ScrollContainer::finishMotion() {
  motion_ = Motion::None;
  velocity_[0] = velocity_[1] = 0;
  // The flags are reset before the event goes out, so a listener may start a new scroll without
  // having it overwritten, and the event is not sent twice.
  if (userScrolling_ && !dragging_) {
    userScrolling_ = false;
    dispatchEventWith(events::SCROLL_COMPLETE);
  }
}

void ScrollContainer::advance(double seconds) {
  // The min/max and clip setters only mark the sizes stale; this picks their changes up at the
  // next frame.
  validate();
  if (motion_ == Motion::Animation) {
    animTime_ += seconds;
    double r = animDuration_ > 0 ? std::min(1.0, animTime_ / animDuration_) : 1.0;
    double eased = anim::penner::Cubic::easeOut(r);
    // The last step takes the target itself, as interpolation could miss it by a rounding error.
    setAxis(0, r >= 1 ? to_[0] : from_[0] + (to_[0] - from_[0]) * eased);
    setAxis(1, r >= 1 ? to_[1] : from_[1] + (to_[1] - from_[1]) * eased);
    if (r >= 1 && motion_ == Motion::Animation) finishMotion();
  } else if (motion_ == Motion::Throw) {
    double ms = seconds * 1000;
    for (int axis = 0; axis < 2; ++axis) {
      if (velocity_[axis] == 0) continue;
      setAxis(axis, pos_[axis] + velocity_[axis] * ms);
      double braking = outOfBounds(axis) ? kOverEdgeBraking : 1;
      // Raising the rate to the elapsed time makes one 32 ms step slow the throw as much as two of
      // 16 ms. At 0.998, a 16 ms step keeps about 97% of the speed, but only about 45% past an
      // edge.
      velocity_[axis] *= std::pow(decelerationRate, ms * braking);
      if (std::abs(velocity_[axis]) < kRestSpeed) velocity_[axis] = 0;
    }
    // A SCROLL listener may have stopped the throw or begun an animation during setAxis(), and
    // that newer state must not be finished here.
    if (motion_ == Motion::Throw && velocity_[0] == 0 && velocity_[1] == 0) {
      if (outOfBounds(0) || outOfBounds(1))
        animateTo(clampToBounds(0, pos_[0]), clampToBounds(1, pos_[1]), elasticSnapDuration);
      else
        finishMotion();
    }
  }
}

// ---- display

disp::Rectangle ScrollContainer::getBounds(const disp::DisplayObject* targetSpace) const {
  // The view rectangle stands for the whole container, even with clipping off, so scrolled items
  // do not alter its bounds.
  disp::Rectangle view(0, 0, viewWidth(), viewHeight());
  return getTransformationMatrix(targetSpace).transformRect(view);
}

disp::DisplayObject* ScrollContainer::hitTest(const disp::Point& local, bool forTouch) {
  if (forTouch && (!visible() || !touchable())) return nullptr;
  validate();
  bool inView = disp::Rectangle(0, 0, viewWidth(), viewHeight()).contains(local);
  // Comes before the children are asked, otherwise items scrolled out of sight would still take
  // touches.
  if (clipContent_ && !inView) return nullptr;
  if (disp::DisplayObject* hit = DisplayObjectContainer::hitTest(local, forTouch)) return hit;
  // The empty parts of a draggable view take touches too.
  if (forTouch && inView && (userScrollable(0) || userScrollable(1))) return this;
  return nullptr;
}

void ScrollContainer::render(disp::RenderSupport& support, double parentAlpha) {
  validate();
  // Set anew at each render because the view size can follow the content.
  if (clipContent_) setClipRect(disp::Rectangle(0, 0, viewWidth(), viewHeight()));
  else clearClipRect();
  Sprite::render(support, parentAlpha);
}

void ScrollContainer::dispose() {
  // Cleared directly rather than through finishMotion(), so disposal sends no SCROLL_COMPLETE; the
  // reset touchId_ is also what makes moveTouch() stop when a drag-start listener disposes the
  // container.
  motion_ = Motion::None;
  touchId_ = -1;
  dragging_ = false;
  Sprite::dispose();
}

}  // namespace scroll
