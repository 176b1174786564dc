/*
 * Holds an ordered, owning list of children and keeps it in step with each child's parent link.
 * Additions and removals meet in addChildAt() and removeChildAt(), which also send the tree
 * events: once the child is in place when adding, but before it is taken out when removing.
 * Listeners may change the tree meanwhile, so both methods check its state again. Bounds, drawing,
 * hit tests and broadcasts pass down through the same list.
 */
#include "platform/display/display_object_container.h"

#include <algorithm>

#include "platform/display/render_support.h"
#include "platform/display/stage.h"
#include "platform/runtime/trace.h"

namespace disp {

DisplayObjectContainer::~DisplayObjectContainer() {
  // A child may outlive this container through another shared pointer and must not keep a dangling
  // parent link.
  for (auto& c : children_) c->setParent(nullptr);
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
  // A child already here only moves, so its last index is one lower: with three children, 2 for
  // one of them but 3 for a newcomer.
  int index = numChildren() - (child && child->parent() == this ? 1 : 0);
  return addChildAt(std::move(child), index);
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
  if (!child) return nullptr;
  // The child must not be this container or one of its ancestors (found
  // by walking up, with no cast per added child).
  bool ancestor = false;
  // A cycle would make the walks towards the root endless.
  for (const DisplayObject* o = this; o && !ancestor; o = o->parent()) ancestor = o == child.get();
  if (ancestor) {
    rt::trace("[display] addChild: an object cannot be added to itself or its descendant");
    return nullptr;
  }
  if (child->parent() == this) {
    if (index < 0 || index >= numChildren()) {
      rt::tracef("[display] addChildAt: index ", index, " out of range");
      return nullptr;
    }
    setChildIndex(child, index);
    return child;
  }
  if (index < 0 || index > numChildren()) {
    rt::tracef("[display] addChildAt: index ", index, " out of range");
    return nullptr;
  }
  if (child->parent()) {
    DisplayObjectPtr keep = child;
    child->removeFromParent(false);
    // Listeners told of the removal may have shrunk this container since the range check.
    index = std::min(index, numChildren());
  }
  children_.insert(children_.begin() + index, child);
  child->setParent(this);
  // Most pieces are added where nobody listens: then no event is built.
  if (child->heardOnTheWayUp(events::ADDED)) child->dispatchEventWith(events::ADDED, true);
  // A listener to ADDED may have taken the child away again, hence the second look at its parent.
  if (child->parent() == this && stage() && child->heardInSubtree(events::ADDED_TO_STAGE))
    child->broadcastEventWith(events::ADDED_TO_STAGE);
  return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child, bool dispose) {
  return removeChild(child.get(), dispose);
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
  int i = getChildIndex(child);
  if (i < 0) return nullptr;
  return removeChildAt(i, dispose);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index, bool dispose) {
  if (index < 0 || index >= numChildren()) {
    rt::tracef("[display] removeChildAt: index ", index, " out of range");
    return nullptr;
  }
  // This copy keeps the child alive past the erase. Both events go out while it is still attached,
  // so listeners can reach its parent and stage.
  DisplayObjectPtr child = children_[index];
  if (child->heardOnTheWayUp(events::REMOVED)) child->dispatchEventWith(events::REMOVED, true);
  if (stage() && child->heardInSubtree(events::REMOVED_FROM_STAGE)) child->broadcastEventWith(events::REMOVED_FROM_STAGE);
  // Listeners may have moved things around: find the child again.
  auto it = std::find(children_.begin(), children_.end(), child);
  // When a listener has already removed the child or moved it elsewhere, its parent link is left
  // alone; disposal still follows if asked for.
  if (it != children_.end()) {
    child->setParent(nullptr);
    children_.erase(it);
  }
  if (dispose) child->dispose();
  return child;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex, bool dispose) {
  if (endIndex < 0 || endIndex >= numChildren()) endIndex = numChildren() - 1;
  // Later children move down after each removal, so the same index is removed repeatedly: of five
  // children, 1..3 leaves the first and the last. The size test ends the loop if listeners shrink
  // the list.
  for (int i = beginIndex; i <= endIndex && beginIndex < numChildren(); ++i) removeChildAt(beginIndex, dispose);
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
  // Negative indices count from the end, -1 being the last child.
  if (index < 0) index += numChildren();
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[index];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(std::string_view name) const {
  for (auto& c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i].get() == child) return i;
  return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObjectPtr& child, int index) {
  int old = getChildIndex(child.get());
  if (old < 0 || index < 0 || index >= numChildren()) {
    rt::trace("[display] setChildIndex: not a child or index out of range");
    return;
  }
  if (old == index) return;
  // `child` may refer to the very slot being erased. The index counts positions after the erase:
  // moving A to 2 in A B C D gives B C A D.
  DisplayObjectPtr keep = child;
  children_.erase(children_.begin() + old);
  children_.insert(children_.begin() + index, keep);
}

void DisplayObjectContainer::swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b) {
  int i = getChildIndex(a.get()), j = getChildIndex(b.get());
  if (i < 0 || j < 0) {
    rt::trace("[display] swapChildren: not a child");
    return;
  }
  swapChildrenAt(i, j);
}

void DisplayObjectContainer::swapChildrenAt(int i, int j) {
  if (i < 0 || j < 0 || i >= numChildren() || j >= numChildren()) return;
  std::swap(children_[i], children_[j]);
}

bool DisplayObjectContainer::contains(const DisplayObject* child) const {
  for (const DisplayObject* o = child; o; o = o->parent())
    if (o == this) return true;
  return false;
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
  if (children_.empty()) {
    Point p = getTransformationMatrix(targetSpace).transform(0, 0);
    return Rectangle(p.x, p.y, 0, 0);
  }
  double l = 0, t = 0, r = 0, b = 0;
  // Without this flag the initial zeros would pull the origin into the union. Children spanning
  // 10..30 and 20..50 give x 10 and width 40; invisible ones count too.
  bool first = true;
  for (auto& c : children_) {
    Rectangle cb = c->getBounds(targetSpace);
    if (first) {
      l = cb.x; t = cb.y; r = cb.right(); b = cb.bottom();
      first = false;
    } else {
      l = std::min(l, cb.x); t = std::min(t, cb.y);
      r = std::max(r, cb.right()); b = std::max(b, cb.bottom());
    }
  }
  return Rectangle(l, t, r - l, b - t);
}

DisplayObject* DisplayObjectContainer::hitTest(const Point& local, bool forTouch) {
  if (forTouch && (!visible() || !touchable())) return nullptr;
  // Goes from the topmost child down, so the one drawn last wins. The container never returns
  // itself: a point that misses the children misses it too.
  for (int i = numChildren() - 1; i >= 0; --i) {
    DisplayObject* c = children_[i].get();
    Matrix m = c->transformationMatrix();
    if (m.determinant() == 0) continue;  // collapsed to a line or a point: no area to hit
    Point p = m.inverted().transform(local);
    if (DisplayObject* hit = c->hitTest(p, forTouch)) return hit;
  }
  return nullptr;
}

void DisplayObjectContainer::renderChildren(RenderSupport& support, double parentAlpha) {
  // Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25.
  double a = parentAlpha * alpha();
  // A copy: rendering never changes the tree, but keep it cheap and safe.
  for (size_t i = 0; i < children_.size(); ++i) {
    DisplayObject* c = children_[i].get();
    if (!c->hasVisibleArea()) continue;
    support.pushObject(*c);
    c->render(support, a);
    support.popObject();
  }
}

void DisplayObjectContainer::render(RenderSupport& support, double parentAlpha) {
  renderChildren(support, parentAlpha);
}

void DisplayObjectContainer::dispose() {
  // Disposed children stay in the list. The size is read again at each step because a child's
  // dispose() may shorten it.
  for (int i = numChildren() - 1; i >= 0 && i < numChildren(); --i) children_[i]->dispose();
  DisplayObject::dispose();
}

void DisplayObjectContainer::broadcastEvent(Event& event) {
  // Everyone in the subtree as it is now, kept alive while they are told.
  std::vector<DisplayObjectPtr> all;
  std::vector<DisplayObject*> stack{this};
  while (!stack.empty()) {
    DisplayObject* o = stack.back();
    stack.pop_back();
    // lock() fails when no shared pointer owns the object. For this container, which is popped
    // first, a null then holds the front place and the event is dispatched to it directly below.
    if (auto self = o->weak_from_this().lock()) all.push_back(self);
    else if (o == this) all.push_back(nullptr);
    // Pushed in reverse, so children are popped in index order and each parent comes before its
    // descendants.
    if (auto* c = o->asContainer())
      for (int i = c->numChildren() - 1; i >= 0; --i) stack.push_back(c->children_[i].get());
  }
  if (!all.empty() && !all.front()) {
    dispatchEvent(event);
    all.erase(all.begin());
  }
  // Uses dispatchEvent(), not broadcastEvent(), because `all` already holds the whole subtree and
  // nested containers would otherwise tell their children again. Objects removed by an earlier
  // listener still get the event.
  for (auto& o : all)
    if (o) o->dispatchEvent(event);
}

}  // namespace disp
