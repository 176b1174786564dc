#pragma once
// The general container: children, a clip rectangle and a caching hint.
#include <memory>

#include "platform/display/display_object_container.h"

namespace disp {

class Sprite : public DisplayObjectContainer {
 public:
  static std::shared_ptr<Sprite> create() { return std::make_shared<Sprite>(); }

  // The clip rectangle in local coordinates, or nullptr (no clipping). The
  // rectangle is shared so a tween can change its fields in place; it is
  // axis-aligned on the screen (a rotated sprite clips to the bounds of its
  // rotated rectangle).
  const std::shared_ptr<Rectangle>& clipRect() const { return clipRect_; }
  void setClipRect(std::shared_ptr<Rectangle> rect) { clipRect_ = std::move(rect); }
  void setClipRect(const Rectangle& rect) { clipRect_ = std::make_shared<Rectangle>(rect); }
  void clearClipRect() { clipRect_.reset(); }
  // The clip rectangle in targetSpace, or nullptr without one.
  std::shared_ptr<Rectangle> getClipRect(const DisplayObject* targetSpace) const;

  // Flattening is a caching hint: the sprite still draws its children
  // every frame, so later changes stay visible.
  void flatten() { flattened_ = true; }
  void unflatten() { flattened_ = false; }
  bool isFlattened() const { return flattened_; }

  Rectangle getBounds(const DisplayObject* targetSpace) const override;
  DisplayObject* hitTest(const Point& local, bool forTouch = false) override;
  void render(RenderSupport& support, double parentAlpha) override;

 private:
  std::shared_ptr<Rectangle> clipRect_;
  bool flattened_ = false;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace disp
