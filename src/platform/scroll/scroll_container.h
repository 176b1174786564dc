#pragma once
// A scroll container: a view of a given size over content that the user
// drags (with inertia, an elastic pull past the edges and a bounce back) and
// that code scrolls to a position or a page, at once or animated. See
// README.md for the events, the size rules and the tuning values.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/sprite.h"
#include "platform/display/touch.h"
#include "platform/scroll/layout.h"

namespace scroll {

namespace events {
// The user's finger has started dragging the content (past the minimum drag
// distance) / has let go after such a drag.
inline constexpr const char* BEGIN_INTERACTION = "beginInteraction";
inline constexpr const char* END_INTERACTION = "endInteraction";
// The user's own scrolling: starts with the drag, completes when the drag
// and the motion after it (throw, bounce, page snap) have come to rest.
// Scrolling done by code never sends these.
inline constexpr const char* SCROLL_START = "scrollStart";
inline constexpr const char* SCROLL_COMPLETE = "scrollComplete";
// Any change of the scroll position, whatever its cause.
inline constexpr const char* SCROLL = "scroll";
}  // namespace events

namespace policy {
inline constexpr const char* AUTO = "auto";  // the user may drag when the content is larger than the view
inline constexpr const char* ON = "on";      // the user may always drag (a small content bounces back)
inline constexpr const char* OFF = "off";    // the user never drags; code may still scroll
}  // namespace policy

class ScrollContainer : public disp::Sprite {
 public:
  ScrollContainer();
  static std::shared_ptr<ScrollContainer> create() { return std::make_shared<ScrollContainer>(); }

  // ---- items: the scrolled content, children of the view port
  disp::DisplayObjectPtr addItem(disp::DisplayObjectPtr item);
  disp::DisplayObjectPtr addItemAt(disp::DisplayObjectPtr item, int index);
  void removeItem(const disp::DisplayObjectPtr& item, bool dispose = false);
  int numItems() const { return viewPort_->numChildren(); }
  disp::DisplayObjectPtr itemAt(int index) const { return viewPort_->getChildAt(index); }
  // The sprite that holds the items and moves as the content scrolls; the
  // container's only child.
  const disp::SpritePtr& viewPort() const { return viewPort_; }

  // ---- layout (none: the items stay where their owner put them)
  void setLayout(LayoutPtr layout);
  const LayoutPtr& layout() const { return layout_; }
  // Lays the items out again and measures the content, at once. Adding or
  // removing items, a new layout or a new size do it themselves; call it
  // after changing a layout's fields or an item's size (the container does
  // not watch its items).
  void invalidate() { relayout(); }

  // ---- size
  // An explicit view size (the container is not scaled). Without one the
  // view takes the content's size, bounded by min/max.
  void setWidth(double v) override;
  void setHeight(double v) override;
  double viewWidth() const;
  double viewHeight() const;
  void setMinWidth(double v) { minWidth_ = v; dirty_ = true; }
  void setMaxWidth(double v) { maxWidth_ = v; dirty_ = true; }
  void setMinHeight(double v) { minHeight_ = v; dirty_ = true; }
  void setMaxHeight(double v) { maxHeight_ = v; dirty_ = true; }
  double minWidth() const { return minWidth_; }
  double maxWidth() const { return maxWidth_; }
  double minHeight() const { return minHeight_; }
  double maxHeight() const { return maxHeight_; }
  double contentWidth() const;
  double contentHeight() const;
  // Content outside the view is hidden and takes no touches (default true).
  void setClipContent(bool v) { clipContent_ = v; dirty_ = true; }
  bool clipContent() const { return clipContent_; }

  // ---- what the user may do
  void setHorizontalScrollPolicy(std::string p) { hPolicy_ = std::move(p); }
  void setVerticalScrollPolicy(std::string p) { vPolicy_ = std::move(p); }
  const std::string& horizontalScrollPolicy() const { return hPolicy_; }
  const std::string& verticalScrollPolicy() const { return vPolicy_; }
  // Page size (0, the default: the view's size).
  void setPageWidth(double v) { pageWidth_ = v; }
  void setPageHeight(double v) { pageHeight_ = v; }
  double pageWidth() const;
  double pageHeight() const;
  // A released drag comes to rest on a page (default false: free inertia).
  void setSnapToPages(bool v) { snapToPages_ = v; }
  bool snapToPages() const { return snapToPages_; }

  // ---- position
  double horizontalScrollPosition() const { return pos_[0]; }
  double verticalScrollPosition() const { return pos_[1]; }
  // Sets a position at once, not limited to the bounds (as a drag past an
  // edge does); sends "scroll" when it changes.
  void setHorizontalScrollPosition(double v);
  void setVerticalScrollPosition(double v);
  double minHorizontalScrollPosition() const { return 0; }
  double minVerticalScrollPosition() const { return 0; }
  double maxHorizontalScrollPosition() const;
  double maxVerticalScrollPosition() const;
  int horizontalPageIndex() const;
  int verticalPageIndex() const;
  int horizontalPageCount() const;
  int verticalPageCount() const;

  // Scrolls to a position (NaN keeps that axis), limited to the bounds; over
  // `duration` seconds with an ease-out, or at once with 0. Ends any motion
  // under way (a user's throw or bounce so ended completes its scrolling).
  void scrollToPosition(double horizontal, double vertical, double duration = 0);
  // The same for a page: page i starts at i page sizes (limited to the
  // bounds); a negative index counts as 0.
  void scrollToPageIndex(int horizontalPage, int verticalPage, double duration = 0);
  // Ends any motion where it stands.
  void stopScrolling();

  // A drag, a throw, a bounce or an animated scroll is under way.
  bool isScrolling() const { return dragging_ || motion_ != Motion::None; }
  // The user's finger is dragging the content.
  bool isDragging() const { return dragging_; }

  // ---- tuning
  double minimumDragDistance = 8;   // points the finger moves before a drag starts
  double elasticity = 0.33;         // share of the finger's pull past an edge that moves the content
  double decelerationRate = 0.998;  // speed kept per millisecond of a throw
  double elasticSnapDuration = 0.5; // seconds of the bounce back to an edge
  double pageThrowDuration = 0.5;   // seconds of the snap to a page
  double pageFlickSpeed = 0.5;      // points per millisecond: a faster release turns the page

  // One step of the motion under way (the container runs it on each
  // "enterFrame" while it is on a stage).
  void advance(double seconds);

  disp::Rectangle getBounds(const disp::DisplayObject* targetSpace) const override;
  disp::DisplayObject* hitTest(const disp::Point& local, bool forTouch = false) override;
  void render(disp::RenderSupport& support, double parentAlpha) override;
  void dispose() override;

 private:
  enum class Motion { None, Throw, Animation };
  struct Sample {
    double time, x, y;
  };

  void validate() const;
  void relayout() {
    dirty_ = true;
    validate();
  }
  bool userScrollable(int axis) const;
  double maxPosition(int axis) const;
  double pageSize(int axis) const;
  double viewSize(int axis) const { return axis == 0 ? viewWidth() : viewHeight(); }
  void setAxis(int axis, double v);
  void applyPosition();
  void onTouch(disp::Event& e);
  void beginTouch(const disp::Touch& t);
  void moveTouch(const disp::Touch& t);
  void endTouch(const disp::Touch& t);
  void release(double vx, double vy);
  void animateTo(double h, double v, double duration);
  // The motion has ended: completes the user's scrolling when it was theirs.
  void finishMotion();
  void endMotionQuietly() { motion_ = Motion::None; }
  bool outOfBounds(int axis) const;
  double clampToBounds(int axis, double v) const;

  disp::SpritePtr viewPort_;
  LayoutPtr layout_;
  mutable bool dirty_ = true;
  mutable double content_[2] = {0, 0};
  double explicit_[2] = {NAN, NAN};
  double minWidth_ = 0, maxWidth_ = INFINITY, minHeight_ = 0, maxHeight_ = INFINITY;
  bool clipContent_ = true;
  std::string hPolicy_ = policy::AUTO, vPolicy_ = policy::AUTO;
  double pageWidth_ = 0, pageHeight_ = 0;
  bool snapToPages_ = false;
  double pos_[2] = {0, 0};

  // the finger
  int touchId_ = -1;
  bool dragging_ = false;
  double touchStart_[2] = {0, 0}, posStart_[2] = {0, 0};
  std::vector<Sample> samples_;

  // the motion after a release or of an animated scroll
  Motion motion_ = Motion::None;
  bool userScrolling_ = false;  // between "scrollStart" and "scrollComplete"
  double velocity_[2] = {0, 0};  // points per millisecond
  double from_[2] = {0, 0}, to_[2] = {0, 0};
  double animTime_ = 0, animDuration_ = 0;
};

using ScrollContainerPtr = std::shared_ptr<ScrollContainer>;

}  // namespace scroll
