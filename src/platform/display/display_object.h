#pragma once
// The base of everything in the display tree.
//
// Coordinates: each object has its own local space; its transformation
// matrix maps local points into its parent's space, in this order: pivot
// subtracted, scale, skew, rotation (radians, clockwise since y points down),
// translation to (x, y). Parents own their children through shared
// pointers; the parent link is a plain pointer cleared on removal.
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/event_dispatcher.h"
#include "platform/display/geom.h"
#include "platform/display/tweenable.h"

namespace disp {

class DisplayObjectContainer;
class Stage;
class RenderSupport;

// Blend modes (the names the kit accepts for blendMode).
namespace blend {
inline constexpr const char* AUTO = "auto";  // the parent's mode
inline constexpr const char* NONE = "none";
inline constexpr const char* NORMAL = "normal";
inline constexpr const char* ADD = "add";
inline constexpr const char* MULTIPLY = "multiply";
}  // namespace blend

class DisplayObject : public EventDispatcher,
                      public Tweenable,
                      public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject();
  ~DisplayObject() override;

  // ---- properties
  double x() const { return x_; }
  void setX(double v) { x_ = v; }
  double y() const { return y_; }
  void setY(double v) { y_ = v; }
  double pivotX() const { return pivotX_; }
  void setPivotX(double v) { pivotX_ = v; }
  double pivotY() const { return pivotY_; }
  void setPivotY(double v) { pivotY_ = v; }
  double scaleX() const { return scaleX_; }
  void setScaleX(double v) { scaleX_ = v; }
  double scaleY() const { return scaleY_; }
  void setScaleY(double v) { scaleY_ = v; }
  void setScale(double v) { scaleX_ = scaleY_ = v; }
  double skewX() const { return skewX_; }
  void setSkewX(double v);
  double skewY() const { return skewY_; }
  void setSkewY(double v);
  // Radians, normalised into [-pi, pi].
  double rotation() const { return rotation_; }
  void setRotation(double v);
  // Clamped into [0, 1].
  double alpha() const { return alpha_; }
  void setAlpha(double v);
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  bool touchable() const { return touchable_; }
  void setTouchable(bool v) { touchable_ = v; }
  const std::string& blendMode() const { return blendMode_; }
  void setBlendMode(std::string mode) { blendMode_ = std::move(mode); }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  bool useHandCursor() const { return useHandCursor_; }
  void setUseHandCursor(bool v) { useHandCursor_ = v; }
  void setPosition(double px, double py) { x_ = px; y_ = py; }

  // The width and height of the bounds in the parent's space. Setting them
  // changes the scale (nothing when the unscaled size is 0).
  double width() const;
  virtual void setWidth(double v);
  double height() const;
  virtual void setHeight(double v);

  // ---- tree
  DisplayObjectContainer* parent() const { return parent_; }
  // The topmost ancestor (this object when it has no parent).
  DisplayObject* root();
  // The stage this object is on, or nullptr.
  Stage* stage();
  // This object as a container / as a stage, or nullptr: the tree's walks
  // ask these instead of casting (a cast per piece added or removed, and
  // per piece a frame, added up).
  virtual DisplayObjectContainer* asContainer() { return nullptr; }
  virtual Stage* asStage() { return nullptr; }
  // Whether this object or one of its descendants listens to `type`: a
  // broadcast that nobody hears is not built.
  bool heardInSubtree(std::string_view type);
  // Removes the object from its parent (and disposes it when asked).
  void removeFromParent(bool dispose = false);
  // Removes all listeners; containers dispose their children too.
  virtual void dispose();
  std::shared_ptr<DisplayObject> sharedSelf() { return shared_from_this(); }

  // ---- geometry
  // The local transformation (local -> parent).
  Matrix transformationMatrix() const;
  // Local -> targetSpace (nullptr: the root's space, e.g. the stage).
  Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
  // The axis-aligned bounds in targetSpace (nullptr: the root's space).
  virtual Rectangle getBounds(const DisplayObject* targetSpace) const = 0;
  Point localToGlobal(const Point& p) const;
  Point globalToLocal(const Point& p) const;
  // The object under a local point, or nullptr. For touch, invisible and
  // untouchable objects are skipped (transparent ones are not).
  virtual DisplayObject* hitTest(const Point& local, bool forTouch = false);
  // Sets the pivot to a corner, edge or the centre of the local bounds:
  // h "left" | "center" | "right", v "top" | "center" | "bottom".
  void alignPivot(std::string_view hAlign = "center", std::string_view vAlign = "center");

  // Visible, not transparent and not collapsed to zero scale.
  bool hasVisibleArea() const {
    return alpha_ != 0 && visible_ && scaleX_ != 0 && scaleY_ != 0;
  }

  // ---- rendering
  virtual void render(RenderSupport& support, double parentAlpha) = 0;

  // ---- tweening: "x", "y", "scaleX", "scaleY", "rotation", "alpha",
  // "pivotX", "pivotY", "skewX", "skewY", "width", "height".
  bool getTweenProperty(std::string_view name, double& out) override;
  bool setTweenProperty(std::string_view name, double v) override;

  EventDispatcher* bubbleParent() const override;

  // Sends an event to this object and (containers) every descendant.
  virtual void broadcastEvent(Event& event);
  void broadcastEventWith(std::string type, val::Value data = val::Value());

 protected:
  std::shared_ptr<void> keepAlive() override;

 private:
  friend class DisplayObjectContainer;
  void setParent(DisplayObjectContainer* p) { parent_ = p; }

  double x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0;
  double scaleX_ = 1, scaleY_ = 1, skewX_ = 0, skewY_ = 0, rotation_ = 0;
  double alpha_ = 1;
  bool visible_ = true, touchable_ = true, useHandCursor_ = false;
  std::string blendMode_ = blend::AUTO;
  std::string name_;
  DisplayObjectContainer* parent_ = nullptr;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace disp
