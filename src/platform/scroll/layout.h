#pragma once
// Layouts of a scroll container's items. A layout places the items in the
// container's content space and reports the content's size.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display_object.h"

namespace scroll {

struct ContentSize {
  double width = 0, height = 0;
};

class Layout {
 public:
  virtual ~Layout() = default;
  // Places `items` (in order) and returns the content size. viewWidth and
  // viewHeight are the container's explicit view size, or a negative number
  // when the container takes its size from its content.
  virtual ContentSize arrange(const std::vector<disp::DisplayObjectPtr>& items, double viewWidth,
                              double viewHeight) = 0;
};

using LayoutPtr = std::shared_ptr<Layout>;

// One column, top to bottom: the first item's top edge at paddingTop, `gap`
// between neighbours (a negative gap overlaps them), paddingBottom below the
// last. Each item is moved so that its bounds (not its origin) land in
// place, so items with a pivot line up like the others. horizontalAlign
// ("left", "center", "right") aligns each item within the view width, or
// within the widest item when the container has no explicit width.
class VerticalLayout : public Layout {
 public:
  double gap = 0;
  double paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
  std::string horizontalAlign = "left";

  static std::shared_ptr<VerticalLayout> create() { return std::make_shared<VerticalLayout>(); }
  ContentSize arrange(const std::vector<disp::DisplayObjectPtr>& items, double viewWidth,
                      double viewHeight) override;
};

// One row, left to right, the same rules turned a quarter: paddingLeft,
// `gap`, paddingRight; verticalAlign ("top", "middle", "bottom").
class HorizontalLayout : public Layout {
 public:
  double gap = 0;
  double paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
  std::string verticalAlign = "top";

  static std::shared_ptr<HorizontalLayout> create() { return std::make_shared<HorizontalLayout>(); }
  ContentSize arrange(const std::vector<disp::DisplayObjectPtr>& items, double viewWidth,
                      double viewHeight) override;
};

}  // namespace scroll
