#pragma once
// Which parts of a drawing target are already painted opaque by what a
// frame draws later. The renderer walks a frame's pieces from the last to
// the first, covering with each the rectangles it paints opaque: a piece
// whose box lies wholly in covered cells cannot show and is not sent, one
// whose edges do is cut to the rest, and once every cell is covered the
// screen need not be cleared first. Each cell remembers the last piece that
// covers it, so that a piece drawn by the renderer's own code can leave out
// the cells inside it that later pieces paint over, not only its edges.
// The target is cut into CELL x CELL cells (the last row and column may be
// smaller); a cell counts as covered once the opaque rectangles given hold
// every pixel of it between them (two backdrop pieces meeting inside a
// cell, the stacked bands of a picture's opaque part): the owner is then
// the earliest of them, whose drawing still shows there.
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include <SDL.h>

namespace disp {

class OcclusionGrid {
 public:
  static constexpr int CELL = 16;
  // The owner of a cover drawn after every piece asked about.
  static constexpr int LAST = std::numeric_limits<int>::max();

  OcclusionGrid(int width, int height);

  // Marks the cells that `opaque` (target pixels) fills, alone or with the
  // rectangles given before, as covered by the piece `owner` (its place in
  // the frame's order), unless they were covered before: covers come from
  // the last piece to the first.
  void cover(const SDL_Rect& opaque, int owner = LAST);
  // `box` (within the target) less the covered rows and columns of cells
  // along its edges: the part of it that can still show, as a rectangle.
  // Empty when all of it is covered (or it lies outside the target).
  SDL_Rect uncovered(const SDL_Rect& box) const;
  // The parts of `box` that the piece `owner` may show in: every cell no
  // later piece covers, as rectangles (runs of cells along a row, alike
  // rows one rectangle), to `out`.
  void showing(const SDL_Rect& box, int owner, std::vector<SDL_Rect>& out) const;
  // Whether the whole target is covered.
  bool full() const { return left_ == 0; }
  // The cells no piece covers, as `showing` gives them, to `out`.
  void bare(std::vector<SDL_Rect>& out) const;

 private:
  int width_, height_, columns_, rows_;
  // The pixels of a cell not covered yet that rectangles hold, a bit a
  // pixel, a word a row.
  using Rows = std::array<std::uint16_t, 16>;
  static_assert(CELL == 16);
  // Adds the part [x0, x1) x [y0, y1) of the cell (c, r); whether the cell
  // is then full.
  bool fillPart(int c, int r, int x0, int y0, int x1, int y1);

  std::vector<int> cells_;  // the covering piece's owner + 1; 0: not covered
  std::vector<int> parts_;  // per cell: 1 + its place in held_; 0: nothing held
  std::vector<Rows> held_;
  std::int64_t left_;       // cells not covered yet
};

}  // namespace disp
