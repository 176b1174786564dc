/*
 * Decides for each side of a packed region whether its art is cut off there, then copies the edge
 * pixels outwards in the sheet's own memory. All four sides are judged before the first write. The
 * left and right columns are filled before the rows, because the row copies read what the column
 * pass wrote.
 */
#include "art/edge_extrusion.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace bundler {

void extrudeEdges(cairo_surface_t* sheet, const PackedRect& region, int depth) {
  const int sheetW = cairo_image_surface_get_width(sheet), sheetH = cairo_image_surface_get_height(sheet);
  const int left = region.x, top = region.y, right = region.x + region.width, bottom = region.y + region.height;
  // An empty region or one reaching outside the sheet is left alone, so the unchecked pixel access
  // below stays in bounds.
  if (depth <= 0 || region.width <= 0 || region.height <= 0 || left < 0 || top < 0 || right > sheetW ||
      bottom > sheetH)
    return;
  cairo_surface_flush(sheet);
  unsigned char* data = cairo_image_surface_get_data(sheet);
  const int stride = cairo_image_surface_get_stride(sheet);
  auto at = [&](int x, int y) -> std::uint32_t& {
    return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x];
  };
  auto alpha = [&](int x, int y) { return at(x, y) >> 24; };
  // One pixel across, a region's edge pixel is also its inside.
  const int inLeft = std::min(left + 1, right - 1), inRight = std::max(right - 2, left);
  const int inTop = std::min(top + 1, bottom - 1), inBottom = std::max(bottom - 2, top);
  auto cutAcross = [&](int edgeX, int insideX) {
    bool any = false;
    for (int y = top; y < bottom; ++y) {
      // One edge pixel fainter than its inner neighbour settles it: alpha 128 beside 255 returns
      // false, while equal values pass.
      if (alpha(edgeX, y) < alpha(insideX, y)) return false;
      any = any || alpha(edgeX, y) > 0;
    }
    // A wholly clear side over a clear inside passes every comparison, so `any` is what keeps it
    // from counting as cut off.
    return any;
  };
  auto cutAlong = [&](int edgeY, int insideY) {
    bool any = false;
    for (int x = left; x < right; ++x) {
      if (alpha(x, edgeY) < alpha(x, insideY)) return false;
      any = any || alpha(x, edgeY) > 0;
    }
    return any;
  };
  const bool cutLeft = cutAcross(left, inLeft), cutRight = cutAcross(right - 1, inRight);
  const bool cutTop = cutAlong(top, inTop), cutBottom = cutAlong(bottom - 1, inBottom);
  // x1 is exclusive. With left 10 and depth 2, a cut-off left side gives x0 = 8; with left 1 it is
  // clamped to 0.
  const int x0 = cutLeft ? std::max(0, left - depth) : left, x1 = cutRight ? std::min(sheetW, right + depth) : right;
  for (int y = top; y < bottom; ++y) {
    for (int x = x0; x < left; ++x) at(x, y) = at(left, y);
    for (int x = right; x < x1; ++x) at(x, y) = at(right - 1, y);
  }
  // The rows above and below copy the edge rows as widened above, which fills
  // the corners between two cut-off sides.
  auto copyRow = [&](int from, int y) {
    for (int x = x0; x < x1; ++x) at(x, y) = at(x, from);
  };
  if (cutTop)
    for (int y = std::max(0, top - depth); y < top; ++y) copyRow(top, y);
  if (cutBottom)
    for (int y = bottom; y < std::min(sheetH, bottom + depth); ++y) copyRow(bottom - 1, y);
  cairo_surface_mark_dirty(sheet);
}

}  // namespace bundler
