#include "platform/scroll/layout.h"

#include <algorithm>
#include <utility>

#include "platform/display/display_object_container.h"

namespace scroll {

namespace {

disp::Rectangle boundsInParent(const disp::DisplayObject& item) {
  return item.getBounds(item.parent());
}

// Offset that puts a span of `size` at the `align` place of `room`.
double alignOffset(const std::string& align, const char* centre, const char* far, double room, double size) {
  if (align == centre) return (room - size) / 2;
  if (align == far) return room - size;
  return 0;
}

// The row or column both layouts share, in axis terms: items follow one
// another along `main` (from padding.start, `gap` apart), and each is aligned
// across it within `crossView` less its padding (or within the largest item
// when there is no view size). Returns the content's {main, cross} extent.
struct Line {
  bool vertical;
  double gap, mainStart, mainEnd, crossStart, crossEnd;
  const std::string& align;
  const char* centre;
  const char* far;
};

std::pair<double, double> arrangeLine(const std::vector<disp::DisplayObjectPtr>& items, const Line& l,
                                      double crossView) {
  auto mainPos = [&](const disp::Rectangle& b) { return l.vertical ? b.y : b.x; };
  auto crossPos = [&](const disp::Rectangle& b) { return l.vertical ? b.x : b.y; };
  auto mainSize = [&](const disp::Rectangle& b) { return l.vertical ? b.height : b.width; };
  auto crossSize = [&](const disp::Rectangle& b) { return l.vertical ? b.width : b.height; };
  auto moveMain = [&](disp::DisplayObject& o, double by) {
    l.vertical ? o.setY(o.y() + by) : o.setX(o.x() + by);
  };
  auto moveCross = [&](disp::DisplayObject& o, double by) {
    l.vertical ? o.setX(o.x() + by) : o.setY(o.y() + by);
  };

  double largest = 0;
  for (const auto& item : items) largest = std::max(largest, crossSize(boundsInParent(*item)));
  double room = crossView >= 0 ? std::max(0.0, crossView - l.crossStart - l.crossEnd) : largest;
  double cursor = l.mainStart;
  for (size_t i = 0; i < items.size(); ++i) {
    auto& item = *items[i];
    disp::Rectangle b = boundsInParent(item);
    moveMain(item, cursor - mainPos(b));
    double across = l.crossStart + alignOffset(l.align, l.centre, l.far, room, crossSize(b));
    moveCross(item, across - crossPos(b));
    cursor += mainSize(b);
    if (i + 1 < items.size()) cursor += l.gap;
  }
  return {cursor + l.mainEnd, l.crossStart + largest + l.crossEnd};
}

}  // namespace

ContentSize VerticalLayout::arrange(const std::vector<disp::DisplayObjectPtr>& items, double viewWidth, double) {
  auto [height, width] = arrangeLine(
      items, {true, gap, paddingTop, paddingBottom, paddingLeft, paddingRight, horizontalAlign, "center", "right"},
      viewWidth);
  return {width, height};
}

ContentSize HorizontalLayout::arrange(const std::vector<disp::DisplayObjectPtr>& items, double, double viewHeight) {
  auto [width, height] = arrangeLine(
      items, {false, gap, paddingLeft, paddingRight, paddingTop, paddingBottom, verticalAlign, "middle", "bottom"},
      viewHeight);
  return {width, height};
}

}  // namespace scroll
