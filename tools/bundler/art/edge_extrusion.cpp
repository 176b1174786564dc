#include "art/edge_extrusion.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace bundler {
namespace {

// What lies past an edge pixel: itself where the art runs on (it is at least
// as opaque as the pixel inside it), else nothing.
std::uint32_t past(std::uint32_t edge, std::uint32_t inside) { return (edge >> 24) >= (inside >> 24) ? edge : 0; }

}  // namespace

void extrudeEdges(cairo_surface_t* sheet, const PackedRect& region, int depth) {
  const int sheetW = cairo_image_surface_get_width(sheet), sheetH = cairo_image_surface_get_height(sheet);
  const int left = region.x, top = region.y, right = region.x + region.width, bottom = region.y + region.height;
  if (depth <= 0 || region.width <= 0 || region.height <= 0 || left < 0 || top < 0 || right > sheetW ||
      bottom > sheetH)
    return;
  cairo_surface_flush(sheet);
  unsigned char* data = cairo_image_surface_get_data(sheet);
  const int stride = cairo_image_surface_get_stride(sheet);
  auto row = [&](int y) { return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride); };
  const int x0 = std::max(0, left - depth), x1 = std::min(sheetW, right + depth);
  // One pixel across, a region's edge pixel is also its inside.
  const int inLeft = std::min(left + 1, right - 1), inRight = std::max(right - 2, left);
  for (int y = top; y < bottom; ++y) {
    std::uint32_t* r = row(y);
    std::fill(r + x0, r + left, past(r[left], r[inLeft]));
    std::fill(r + right, r + x1, past(r[right - 1], r[inRight]));
  }
  // The rows above and below come from the edge rows as widened above, which
  // fills the corners.
  auto outward = [&](int edgeY, int insideY, int from, int to) {
    const std::uint32_t* edge = row(edgeY);
    const std::uint32_t* inside = row(insideY);
    for (int y = from; y < to; ++y) {
      std::uint32_t* r = row(y);
      for (int x = x0; x < x1; ++x) r[x] = past(edge[x], inside[x]);
    }
  };
  outward(top, std::min(top + 1, bottom - 1), std::max(0, top - depth), top);
  outward(bottom - 1, std::max(bottom - 2, top), bottom, std::min(sheetH, bottom + depth));
  cairo_surface_mark_dirty(sheet);
}

}  // namespace bundler
