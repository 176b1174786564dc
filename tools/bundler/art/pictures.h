#pragma once
// Pictures of particular things (a pyramid, an aqueduct, a Maya sun stone)
// drawn in vector strokes, for the factoid tiles and pages where no emoji
// shows the thing.
#include <cairo.h>

#include <string>

namespace bundler {

// Draws the picture `kind` in the largest circle centred in the box. False
// with `error` for an unknown kind.
bool drawPicture(cairo_t* cr, const std::string& kind, double x, double y, double w, double h, std::string& error);

}  // namespace bundler
