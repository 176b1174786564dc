/*
 * Cuts a container's bounds, hits and drawing to an optional clip rectangle held in local
 * coordinates; without one, the plain container behaviour applies.
 */
#include "platform/display/sprite.h"

#include "platform/display/render_support.h"

namespace disp {

std::shared_ptr<Rectangle> Sprite::getClipRect(const DisplayObject* targetSpace) const {
  if (!clipRect_) return nullptr;
  return std::make_shared<Rectangle>(getTransformationMatrix(targetSpace).transformRect(*clipRect_));
}

Rectangle Sprite::getBounds(const DisplayObject* targetSpace) const {
  Rectangle b = DisplayObjectContainer::getBounds(targetSpace);
  if (clipRect_) {
    Rectangle clip = getTransformationMatrix(targetSpace).transformRect(*clipRect_);
    Rectangle in = b.intersection(clip);
    // With no overlap the result has no size but still sits at the clip's corner.
    if (in.isEmpty()) return Rectangle(clip.x, clip.y, 0, 0);
    return in;
  }
  return b;
}

DisplayObject* Sprite::hitTest(const Point& local, bool forTouch) {
  if (clipRect_ && !clipRect_->contains(local)) return nullptr;
  return DisplayObjectContainer::hitTest(local, forTouch);
}

void Sprite::render(RenderSupport& support, double parentAlpha) {
  if (clipRect_) {
    bool anything = support.pushClipRect(*clipRect_);
    if (anything) renderChildren(support, parentAlpha);
    // The push is undone even when it reported nothing to draw, so pushes and pops stay paired.
    support.popClipRect();
  } else {
    renderChildren(support, parentAlpha);
  }
}

}  // namespace disp
