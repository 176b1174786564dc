/*
 * Gives a touch's position in a chosen object's space and picks the touches of an event that
 * belong to an object or its descendants. A touch holds its target weakly, so once the target is
 * destroyed it matches no object and the event's filters pass it over.
 */
#include "platform/display/touch.h"

#include "platform/display/display_object.h"
#include "platform/display/display_object_container.h"

namespace disp {

// The lock ends on return, so the pointer keeps nothing alive; targetShared does.
DisplayObject* Touch::target() const { return target_.lock().get(); }

Point Touch::getLocation(const DisplayObject* space) const {
  if (!space) return Point(globalX, globalY);
  return space->globalToLocal(Point(globalX, globalY));
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
  if (!space) return Point(previousGlobalX, previousGlobalY);
  return space->globalToLocal(Point(previousGlobalX, previousGlobalY));
}

Point Touch::getMovement(const DisplayObject* space) const {
  // Both points are converted with the space as it stands now, so a move of the space itself
  // between them is not counted.
  Point a = getLocation(space), b = getPreviousLocation(space);
  return Point(a.x - b.x, a.y - b.y);
}

bool Touch::isTouching(const DisplayObject* target) const {
  auto t = target_.lock();
  if (!t || !target) return false;
  for (const DisplayObject* o = t.get(); o; o = o->parent())
    if (o == target) return true;
  return false;
}

std::vector<TouchPtr> TouchEvent::getTouches(const DisplayObject* target, std::string_view phase) const {
  std::vector<TouchPtr> out;
  for (auto& t : touches_)
    if (t->isTouching(target) && (phase.empty() || t->phase == phase)) out.push_back(t);
  return out;
}

TouchPtr TouchEvent::getTouch(const DisplayObject* target, std::string_view phase) const {
  for (auto& t : touches_)
    if (t->isTouching(target) && (phase.empty() || t->phase == phase)) return t;
  return nullptr;
}

bool TouchEvent::interactsWith(const DisplayObject* target) const {
  for (auto& t : touches_)
    if (t->isTouching(target)) return true;
  return false;
}

}  // namespace disp
