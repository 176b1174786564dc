#pragma once
// Which parts of a drawing target are already painted opaque by what a
// frame draws later. The renderer walks a frame's pieces from the last to
// the first: a piece whose box lies wholly in covered cells cannot show and
// is not sent, one whose edges do is cut to the rest, and once every cell
// is covered the screen need not be cleared first. The target is cut into CELL x CELL cells (the last row and
// column may be smaller); a cell counts as covered only when one opaque
// rectangle holds all of it, so the answers err on the side of drawing.
#include <cstdint>
#include <vector>

#include <SDL.h>

namespace disp {

class OcclusionGrid {
 public:
  static constexpr int CELL = 16;

  OcclusionGrid(int width, int height);

  // Marks the cells wholly inside `opaque` (target pixels).
  void cover(const SDL_Rect& opaque);
  // `box` (within the target) less the covered rows and columns of cells
  // along its edges: the part of it that can still show, as a rectangle.
  // Empty when all of it is covered (or it lies outside the target).
  SDL_Rect uncovered(const SDL_Rect& box) const;
  // Whether the whole target is covered.
  bool full() const { return left_ == 0; }

 private:
  int width_, height_, columns_, rows_;
  std::vector<std::uint8_t> cells_;
  std::int64_t left_;  // cells not covered yet
};

}  // namespace disp
