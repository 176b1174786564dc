/*
 * Grows a face's rectangle by a factor and then cuts it back, obstacle by obstacle, to the largest
 * remainder that still holds the whole face. Each cut works on the result of the one before.
 */
#include "ui/buttons/TouchArea.h"

#include <algorithm>
#include <cmath>

namespace vostrelka {

namespace {

struct Edges {
  double left, top, right, bottom;
  double area() const { return std::max(0.0, right - left) * std::max(0.0, bottom - top); }
  // The comparisons are strict, so rectangles that only share an edge do not meet, and an area cut
  // flush with an obstacle is not cut for it again.
  bool meets(const disp::Rectangle& r) const {
    return r.x < right && r.x + r.width > left && r.y < bottom && r.y + r.height > top;
  }
};

}  // namespace

disp::QuadPtr enlargedTouchArea(const disp::Rectangle& face, double factor,
                                const std::vector<disp::Rectangle>& keepClear) {
  // For a face at x 0, 40 wide, and factor 2, w is 80 and left is -20, so the area runs from -20
  // to 60.
  const double w = face.width * factor, h = face.height * factor;
  const double left = std::floor(face.x + (face.width - w) / 2 + 0.5);
  const double top = std::floor(face.y + (face.height - h) / 2 + 0.5);
  Edges area{left, top, left + w, top + h};
  const Edges faceEdges{face.x, face.y, face.x + face.width, face.y + face.height};
  for (const auto& r : keepClear) {
    if (!area.meets(r)) continue;
    // Each side that can give way without reaching into the face.
    Edges best = area;
    best.right = best.left;  // nothing, unless a cut keeps more
    // With that area, an obstacle starting at x 50 lets the right side come in to 50. One starting
    // at x 30 does not, as the face reaches 40.
    const Edges cuts[] = {{area.left, area.top, std::min(area.right, r.x), area.bottom},
                          {area.left, area.top, area.right, std::min(area.bottom, r.y)},
                          {std::max(area.left, r.x + r.width), area.top, area.right, area.bottom},
                          {area.left, std::max(area.top, r.y + r.height), area.right, area.bottom}};
    for (const auto& c : cuts)
      if (c.left <= faceEdges.left && c.top <= faceEdges.top && c.right >= faceEdges.right &&
          c.bottom >= faceEdges.bottom && c.area() > best.area())
        best = c;
    // The obstacle over the face itself: the face alone answers.
    area = best.area() > 0 ? best : faceEdges;
  }
  auto quad = disp::Quad::create(std::max(1.0, area.right - area.left), std::max(1.0, area.bottom - area.top), 0xFFFFFF);
  quad->setAlpha(0);
  quad->setPosition(area.left, area.top);
  return quad;
}

}  // namespace vostrelka
