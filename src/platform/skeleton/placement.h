#pragma once
// How a slot's display takes the transformation its bone and placement give
// it: the display kit's objects hold a position, scales, and either a turn
// or two skews, not a matrix.
#include "platform/display/display_object.h"
#include "platform/display/geom.h"

namespace skel {

// Sets o's position, pivot (0), scales and turn or skews so that its
// transformation is m. A matrix with a non-finite entry leaves o as it was.
void applyMatrix(disp::DisplayObject& o, const disp::Matrix& m);

}  // namespace skel
