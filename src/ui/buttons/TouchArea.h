#pragma once
// A button's enlarged touch area: a transparent quad `factor` times the
// size of its face, centred on the face, and cut back wherever it would lie
// over another control or a figure that answers a finger (`keepClear`), on
// the side that keeps the most of it and never into the face itself. Face
// and rectangles are in the space the quad is added to (the button's).
#include <vector>

#include "platform/display/geom.h"
#include "platform/display/quad.h"

namespace vostrelka {

disp::QuadPtr enlargedTouchArea(const disp::Rectangle& face, double factor,
                                const std::vector<disp::Rectangle>& keepClear = {});

}  // namespace vostrelka
