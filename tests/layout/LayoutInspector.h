#pragma once
// Reads a screen's display tree the way a child sees it and lists what
// cannot be read or pressed: a text cut by its field, a button, text or
// figure under a later piece, a piece that must be seen lying partly off the
// stage. Pictures are measured by their visible pixels (a round icon's empty
// corners cover nothing) and compared as turned quadrilaterals, so a leaning
// banner covers only what its ribbon covers.
#include <string>
#include <vector>

#include "platform/display/display_object.h"

namespace vostrelka::layout {

// Two pieces allowed to overlap (names as the faults spell them; a name
// ending in "*" is a prefix; an empty `over`: anything; `over` "(off the
// stage)": `under` may reach past the stage's edge), with the reason.
struct IntendedOverlap {
  std::string under, over, reason;
};

struct Inspection {
  std::vector<std::string> faults;  // one line each: "<piece> <what>"
  int pieces = 0;                   // pieces looked at
};

// Every fault of the tree under `root` on a stage of stageW x stageH points.
// Pieces under `root` drawn later cover earlier ones; whole-stage pictures
// (backdrops, dimming) cover nothing.
Inspection inspect(disp::DisplayObject& root, double stageW, double stageH,
                   const std::vector<IntendedOverlap>& intended);

}  // namespace vostrelka::layout
