#pragma once
// A text set on a round face (the factoid dialog's coin): broken into lines
// that each fit the face's width at their own height, the block on the
// face's middle (or as near it as a band of the face allows), as large as
// fits. A box of one width reaches the rim
// with its widest lines near the top and the bottom of the face.
#include <string>

#include "platform/display/bitmap_font.h"

namespace vostrelka {

struct RoundFace {
  double radius = 0;           // the room for letters, about the face's centre
  double top = 0, bottom = 0;  // the band the lines may take (from the centre, down positive)
};

struct FaceText {
  std::string text;     // the words, a line break after each line but the last
  double fontSize = 0;
  int lines = 0;
  double lineHeight = 0;  // in points, at fontSize
  double middle = 0;      // the block's middle, from the face's centre
  bool fits = false;      // false: no size down to the smallest fits; the text as given, at the smallest
};

// The largest size from `size` down to `smallest` (in steps of 5 %) at which
// every word finds room with no word alone on a line, in the fewest lines at
// that size.
FaceText setOnFace(const disp::BitmapFont& font, const std::string& text, double size, double smallest,
                   const RoundFace& face);

}  // namespace vostrelka
