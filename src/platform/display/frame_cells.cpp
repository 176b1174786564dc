/*
 * Keeps a running hash per screen cell for the current frame and for the one before, and compares
 * them to find cells that need no drawing. A frame goes through begin, which turns the current
 * grid into the previous one, then add for its pieces in drawing order, then alike, whose marks
 * keptIn reads. What unsettled writes goes to the current grid, so alike sees it one frame later.
 */
#include "platform/display/frame_cells.h"

#include <algorithm>

#include "platform/display/occlusion_grid.h"

namespace disp {

namespace {
constexpr int CELL = OcclusionGrid::CELL;
}

std::uint64_t FrameCells::mix(std::uint64_t name, std::uint64_t value) {
  // splitmix64's finaliser over the running name and the value
  std::uint64_t z = name ^ (value + 0x9E3779B97F4A7C15ull + (name << 6) + (name >> 2));
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void FrameCells::begin(int width, int height, std::uint64_t setting) {
  // Compared before the members are overwritten below. On a mismatch last_ is emptied, so alike
  // has nothing to match against and keeps no cell.
  const bool same = width == width_ && height == height_ && setting == setting_;
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  columns_ = (width_ + CELL - 1) / CELL;
  rows_ = (height_ + CELL - 1) / CELL;
  setting_ = setting;
  last_.swap(now_);
  if (!same || last_.size() != static_cast<std::size_t>(columns_) * rows_) last_.clear();
  now_.assign(static_cast<std::size_t>(columns_) * rows_, Cell{});
}

bool FrameCells::span(const SDL_Rect& box, int& c0, int& c1, int& r0, int& r1) const {
  const int x0 = std::max(0, box.x), y0 = std::max(0, box.y);
  const int x1 = std::min(width_, box.x + box.w), y1 = std::min(height_, box.y + box.h);
  if (x1 <= x0 || y1 <= y0) return false;
  c0 = x0 / CELL;
  // The end is exclusive: a box with x 10 and w 30 ends at 40, so c0 is 0 and c1 is 39 / 16 + 1 =
  // 3, columns 0 to 2.
  c1 = (x1 - 1) / CELL + 1;
  r0 = y0 / CELL;
  r1 = (y1 - 1) / CELL + 1;
  return true;
}

void FrameCells::add(const SDL_Rect& box, std::uint64_t name, const SDL_Rect& even, std::uint64_t evenName) {
  int c0, c1, r0, r1;
  if (!span(box, c0, c1, r0, r1)) return;
  // the cells wholly inside `even`: [e0, e1) x [f0, f1)
  int e0 = 0, e1 = 0, f0 = 0, f1 = 0;
  if (even.w > 0 && even.h > 0) {
    // Rounds inwards, the start up and the end down: x from 10 to 60 gives e0 = 1 and e1 = 3, the
    // cells from 16 to 48.
    e0 = (std::max(0, even.x) + CELL - 1) / CELL;
    f0 = (std::max(0, even.y) + CELL - 1) / CELL;
    const int x1 = even.x + even.w, y1 = even.y + even.h;
    // A last column narrower than CELL is whole once the rectangle reaches the target's edge;
    // plain division would leave it out.
    e1 = x1 >= width_ ? columns_ : x1 / CELL;
    f1 = y1 >= height_ ? rows_ : y1 / CELL;
  }
  for (int r = r0; r < r1; ++r) {
    Cell* row = now_.data() + static_cast<std::size_t>(r) * columns_;
    const bool inRows = r >= f0 && r < f1;
    // (the names are mixed well already: one step keeps the order; never
    // 0, that is a cell no piece meets)
    for (int c = c0; c < c1; ++c) {
      const std::uint64_t n = inRows && c >= e0 && c < e1 ? evenName : name;
      row[c].list = ((row[c].list ^ n) * 0x9E3779B97F4A7C15ull) | 1;
    }
  }
}

bool FrameCells::alike(std::vector<SDL_Rect>& out) {
  if (last_.size() != now_.size()) return false;
  bool any = false;
  for (int r = 0; r < rows_; ++r) {
    const std::size_t at = static_cast<std::size_t>(r) * columns_;
    const int top = r * CELL, h = std::min(height_, top + CELL) - top;
    for (int c = 0; c < columns_;) {
      auto same = [&](int i) {
        const Cell& was = last_[at + i];
        // The flag comes from the previous frame, because it is that frame's pixels that would be
        // kept.
        return now_[at + i].list != 0 && now_[at + i].list == was.list && was.settled;
      };
      if (!same(c)) {
        ++c;
        continue;
      }
      int e = c;
      while (e < columns_ && same(e)) now_[at + e++].kept = true;
      out.push_back(SDL_Rect{c * CELL, top, std::min(width_, e * CELL) - c * CELL, h});
      any = true;
      c = e;
    }
  }
  return any;
}

bool FrameCells::keptIn(const SDL_Rect& box) const {
  int c0, c1, r0, r1;
  if (!span(box, c0, c1, r0, r1)) return false;
  for (int r = r0; r < r1; ++r) {
    const Cell* row = now_.data() + static_cast<std::size_t>(r) * columns_;
    for (int c = c0; c < c1; ++c)
      if (row[c].kept) return true;
  }
  return false;
}

// Both begin and restart reset these marks, so pieces given again after a restart have to be
// marked again.
void FrameCells::unsettled(const SDL_Rect& box) {
  int c0, c1, r0, r1;
  if (!span(box, c0, c1, r0, r1)) return;
  for (int r = r0; r < r1; ++r) {
    Cell* row = now_.data() + static_cast<std::size_t>(r) * columns_;
    for (int c = c0; c < c1; ++c) row[c].settled = false;
  }
}

}  // namespace disp
