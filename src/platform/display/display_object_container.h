#pragma once
// A display object with children, drawn in index order (the last on top).
#include <memory>
#include <vector>

#include "platform/display/display_object.h"

namespace disp {

class DisplayObjectContainer : public DisplayObject {
 public:
  ~DisplayObjectContainer() override;

  // Adds (or moves to the top / to index). A child of another parent is
  // taken from it first. Out-of-range indices are refused with a trace line
  // and return nullptr.
  DisplayObjectPtr addChild(DisplayObjectPtr child);
  DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
  DisplayObjectPtr removeChild(const DisplayObjectPtr& child, bool dispose = false);
  DisplayObjectPtr removeChild(DisplayObject* child, bool dispose = false);
  DisplayObjectPtr removeChildAt(int index, bool dispose = false);
  // Removes children beginIndex..endIndex (inclusive; -1 = the last).
  void removeChildren(int beginIndex = 0, int endIndex = -1, bool dispose = false);
  DisplayObjectPtr getChildAt(int index) const;
  DisplayObjectPtr getChildByName(std::string_view name) const;
  // -1 when not a child.
  int getChildIndex(const DisplayObject* child) const;
  void setChildIndex(const DisplayObjectPtr& child, int index);
  void swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b);
  void swapChildrenAt(int i, int j);
  // True for this object itself and any descendant.
  bool contains(const DisplayObject* child) const;
  int numChildren() const { return static_cast<int>(children_.size()); }
  const std::vector<DisplayObjectPtr>& children() const { return children_; }

  Rectangle getBounds(const DisplayObject* targetSpace) const override;
  DisplayObject* hitTest(const Point& local, bool forTouch = false) override;
  void render(RenderSupport& support, double parentAlpha) override;
  void dispose() override;
  void broadcastEvent(Event& event) override;
  DisplayObjectContainer* asContainer() override { return this; }

 protected:
  // Draws the children (containers with a clip rectangle wrap this).
  void renderChildren(RenderSupport& support, double parentAlpha);

 private:
  std::vector<DisplayObjectPtr> children_;
};

using DisplayObjectContainerPtr = std::shared_ptr<DisplayObjectContainer>;

}  // namespace disp
