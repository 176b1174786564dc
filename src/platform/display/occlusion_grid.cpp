/*
 * Records, cell by cell, which piece covers the target, and answers what is left to draw. cover
 * fills cells_ and counts left_ down; a cell that a rectangle only partly holds goes through
 * fillPart, which gathers pixel bits until the cell is full. uncovered and showing only read
 * cells_, so a partly filled cell still counts as open. Because the first cover of a cell stands,
 * covers have to come from the last piece to the first, and a query sees just the covers given
 * before it.
 */
#include "platform/display/occlusion_grid.h"

#include <algorithm>

namespace disp {

// The divisions round up, so a width of 40 gives 3 columns, the last 8 pixels wide. Negative sizes
// become an empty grid, which is full from the start.
OcclusionGrid::OcclusionGrid(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      columns_((width_ + CELL - 1) / CELL),
      rows_((height_ + CELL - 1) / CELL),
      cells_(static_cast<std::size_t>(columns_) * rows_, 0),
      parts_(cells_.size(), 0),
      left_(static_cast<std::int64_t>(columns_) * rows_) {}

void OcclusionGrid::cover(const SDL_Rect& opaque, int owner) {
  // Stored one higher so that 0 can mean not covered; LAST stays as it is because adding 1 would
  // overflow an int.
  const int mark = owner == LAST ? LAST : owner + 1;
  const int x0 = std::max(0, opaque.x), y0 = std::max(0, opaque.y);
  const int x1 = std::min(width_, opaque.x + opaque.w), y1 = std::min(height_, opaque.y + opaque.h);
  if (x1 <= x0 || y1 <= y0) return;
  // every cell the rectangle meets: those it holds are covered at once, the
  // ones along its edges once their parts add up
  const int c0 = x0 / CELL, c1 = (x1 - 1) / CELL + 1, r0 = y0 / CELL, r1 = (y1 - 1) / CELL + 1;
  for (int r = r0; r < r1; ++r) {
    const int top = r * CELL, bottom = std::min(height_, top + CELL);
    const bool rowHeld = y0 <= top && y1 >= bottom;
    int* row = cells_.data() + static_cast<std::size_t>(r) * columns_;
    for (int c = c0; c < c1; ++c) {
      if (row[c] != 0) continue;
      const int left = c * CELL, right = std::min(width_, left + CELL);
      // fillPart runs only for cells the rectangle does not hold alone, so bit rows are set up
      // just for cells on its edges.
      if (!(rowHeld && x0 <= left && x1 >= right) && !fillPart(c, r, x0, y0, x1, y1)) continue;
      --left_;
      row[c] = mark;
    }
  }
}

bool OcclusionGrid::fillPart(int c, int r, int x0, int y0, int x1, int y1) {
  const int left = c * CELL, top = r * CELL;
  const int w = std::min(width_, left + CELL) - left, h = std::min(height_, top + CELL) - top;
  int& part = parts_[static_cast<std::size_t>(r) * columns_ + c];
  // Bit rows are added on first use. The reference to them is taken after the push_back, which may
  // move the vector's contents.
  if (part == 0) {
    held_.push_back(Rows{});
    part = static_cast<int>(held_.size());
  }
  Rows& held = held_[static_cast<std::size_t>(part - 1)];
  const int a = std::max(x0, left) - left, b = std::min(x1, left + w) - left;
  // Sets bits a to b - 1: for a = 4 and b = 10 that is 1023 with the low 15 removed, 0x3F0. The
  // shift is done in unsigned int, so b = 16 works too.
  const auto bits = static_cast<std::uint16_t>(((1u << b) - 1) & ~((1u << a) - 1));
  for (int y = std::max(y0, top) - top, end = std::min(y1, top + h) - top; y < end; ++y) held[y] |= bits;
  // A narrower cell at the target's right edge needs fewer bits: 8 pixels wide gives 255.
  const auto full = static_cast<std::uint16_t>((1u << w) - 1);
  for (int y = 0; y < h; ++y)
    if (held[y] != full) return false;
  return true;
}

SDL_Rect OcclusionGrid::uncovered(const SDL_Rect& box) const {
  int x0 = std::max(0, box.x), y0 = std::max(0, box.y);
  int x1 = std::min(width_, box.x + box.w), y1 = std::min(height_, box.y + box.h);
  if (x1 <= x0 || y1 <= y0) return SDL_Rect{x0, y0, 0, 0};
  // Nothing is covered yet, so the clipped box is returned without a scan.
  if (left_ == static_cast<std::int64_t>(cells_.size())) return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
  int c0 = x0 / CELL, c1 = (x1 - 1) / CELL + 1, r0 = y0 / CELL, r1 = (y1 - 1) / CELL + 1;
  auto at = [&](int c, int r) { return cells_[static_cast<std::size_t>(r) * columns_ + c] != 0; };
  auto rowCovered = [&](int r) {
    for (int c = c0; c < c1; ++c)
      if (!at(c, r)) return false;
    return true;
  };
  // r0 and r1 are captured by reference and have been trimmed by the time this runs, so a column
  // is tested only over the rows that remain.
  auto columnCovered = [&](int c) {
    for (int r = r0; r < r1; ++r)
      if (!at(c, r)) return false;
    return true;
  };
  while (r0 < r1 && rowCovered(r0)) ++r0;
  while (r1 > r0 && rowCovered(r1 - 1)) --r1;
  if (r0 == r1) return SDL_Rect{x0, y0, 0, 0};
  while (c0 < c1 && columnCovered(c0)) ++c0;
  while (c1 > c0 && columnCovered(c1 - 1)) --c1;
  // The max and min keep the box's own edge where no cell was trimmed: with x0 = 10 it stays 10
  // while c0 is 0, and becomes 16 once column 0 is dropped.
  x0 = std::max(x0, c0 * CELL);
  y0 = std::max(y0, r0 * CELL);
  x1 = std::min(x1, c1 * CELL);
  y1 = std::min(y1, r1 * CELL);
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

void OcclusionGrid::showing(const SDL_Rect& box, int owner, std::vector<SDL_Rect>& out) const {
  const int x0 = std::max(0, box.x), y0 = std::max(0, box.y);
  const int x1 = std::min(width_, box.x + box.w), y1 = std::min(height_, box.y + box.h);
  if (x1 <= x0 || y1 <= y0) return;
  const int mark = owner == LAST ? LAST : owner + 1;
  const int c0 = x0 / CELL, c1 = (x1 - 1) / CELL + 1, r0 = y0 / CELL, r1 = (y1 - 1) / CELL + 1;
  // the rectangles reaching down to the row being walked, which a run of
  // the same columns in it extends
  std::vector<std::size_t> open, next;
  for (int r = r0; r < r1; ++r) {
    const int* row = cells_.data() + static_cast<std::size_t>(r) * columns_;
    const int top = std::max(y0, r * CELL), bottom = std::min(y1, (r + 1) * CELL);
    next.clear();
    for (int c = c0; c < c1;) {
      // Later pieces have higher marks, so uncovered cells and the piece's own pass, as do those
      // of earlier pieces.
      if (row[c] > mark) {
        ++c;
        continue;
      }
      int e = c + 1;
      while (e < c1 && row[e] <= mark) ++e;
      const int left = std::max(x0, c * CELL), right = std::min(x1, e * CELL);
      // open holds indexes into out, which stay valid as out grows. It lists only rectangles that
      // reach the row above, so adding to the height never bridges a gap.
      auto same = std::find_if(open.begin(), open.end(),
                               [&](std::size_t i) { return out[i].x == left && out[i].w == right - left; });
      if (same != open.end()) {
        out[*same].h += bottom - top;
        next.push_back(*same);
      } else {
        next.push_back(out.size());
        out.push_back(SDL_Rect{left, top, right - left, bottom - top});
      }
      c = e;
    }
    open.swap(next);
  }
}

void OcclusionGrid::bare(std::vector<SDL_Rect>& out) const {
  // a piece drawn before every covering one sees only the cells none covers
  showing(SDL_Rect{0, 0, width_, height_}, -1, out);
}

}  // namespace disp
