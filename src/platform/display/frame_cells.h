#pragma once
// What each cell of the screen showed in the last frame, to leave alone the
// cells that would be drawn alike again. The software renderer's screen
// keeps its pixels from frame to frame: a cell whose ordered list of pieces
// (each named by everything that decides its pixels) is the one it had in
// the last frame already shows them, so long as nothing else drew there
// since (the caller's to know) and each of those pieces was drawn the way
// it would be drawn again (a picture the cache could not make yet was drawn
// some other way: its cells are drawn anew in the next frame).
// The cells are the occlusion grid's.
#include <cstdint>
#include <vector>

#include <SDL.h>

namespace disp {

class FrameCells {
 public:
  // Starts a frame of a width x height target; `setting` names everything
  // outside the pieces that decides their pixels (the target, the way
  // pictures are made): a frame of another size or setting keeps nothing.
  void begin(int width, int height, std::uint64_t setting);
  // The next piece in drawing order: `name` (see pieceName) may change the
  // pixels in `box` (target pixels).
  // A cell wholly inside `even` (target pixels that the piece paints all
  // alike: a fill of one colour) gets `evenName` in place of `name`, which
  // names where the piece lies: a dialog's backdrop sliding in leaves the
  // cells it covered already as they are.
  void add(const SDL_Rect& box, std::uint64_t name, const SDL_Rect& even = SDL_Rect{0, 0, 0, 0},
           std::uint64_t evenName = 0);
  // After the pieces: the cells whose list is the last frame's (and not
  // empty), which may keep their pixels, to `out` as rectangles (runs of
  // cells along a row); whether there are any.
  bool alike(std::vector<SDL_Rect>& out);
  // Whether `box` meets a cell that alike gave.
  bool keptIn(const SDL_Rect& box) const;
  // A piece drawn this frame a way it would not be drawn again: the cells
  // of `box` are drawn anew next frame.
  void unsettled(const SDL_Rect& box);
  // The frame's pieces given again from the first (the last frame's stay).
  void restart() { now_.assign(now_.size(), Cell{}); }
  // Forgets what was drawn: the next frame keeps nothing.
  void forget() {
    now_.clear();
    last_.clear();
  }

  // Mixes a value into a piece's name.
  static std::uint64_t mix(std::uint64_t name, std::uint64_t value);

 private:
  struct Cell {
    std::uint64_t list = 0;  // the pieces met, in order; 0: none
    bool settled = true;     // each drawn the way it would be again
    bool kept = false;       // this frame: left as it was
  };
  // The cells [c0, c1) x [r0, r1) that `box` meets; false when none.
  bool span(const SDL_Rect& box, int& c0, int& c1, int& r0, int& r1) const;

  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  std::uint64_t setting_ = 0;
  std::vector<Cell> now_, last_;
};

}  // namespace disp
