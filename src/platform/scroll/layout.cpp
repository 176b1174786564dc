#include "platform/scroll/layout.h"

#include <algorithm>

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

}  // namespace

ContentSize VerticalLayout::arrange(const std::vector<disp::DisplayObjectPtr>& items, double viewWidth, double) {
  double widest = 0;
  for (const auto& item : items) widest = std::max(widest, boundsInParent(*item).width);
  double room = viewWidth >= 0 ? std::max(0.0, viewWidth - paddingLeft - paddingRight) : widest;
  double cursor = paddingTop;
  for (size_t i = 0; i < items.size(); ++i) {
    auto& item = *items[i];
    disp::Rectangle b = boundsInParent(item);
    item.setY(item.y() + cursor - b.y);
    double left = paddingLeft + alignOffset(horizontalAlign, "center", "right", room, b.width);
    item.setX(item.x() + left - b.x);
    cursor += b.height;
    if (i + 1 < items.size()) cursor += gap;
  }
  return {paddingLeft + widest + paddingRight, cursor + paddingBottom};
}

ContentSize HorizontalLayout::arrange(const std::vector<disp::DisplayObjectPtr>& items, double, double viewHeight) {
  double tallest = 0;
  for (const auto& item : items) tallest = std::max(tallest, boundsInParent(*item).height);
  double room = viewHeight >= 0 ? std::max(0.0, viewHeight - paddingTop - paddingBottom) : tallest;
  double cursor = paddingLeft;
  for (size_t i = 0; i < items.size(); ++i) {
    auto& item = *items[i];
    disp::Rectangle b = boundsInParent(item);
    item.setX(item.x() + cursor - b.x);
    double top = paddingTop + alignOffset(verticalAlign, "middle", "bottom", room, b.height);
    item.setY(item.y() + top - b.y);
    cursor += b.width;
    if (i + 1 < items.size()) cursor += gap;
  }
  return {cursor + paddingRight, paddingTop + tallest + paddingBottom};
}

}  // namespace scroll
