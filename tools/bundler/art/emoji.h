#pragma once
// Colour pictures of the Noto Color Emoji font (fonts-noto-color-emoji, OFL),
// for things the font shows well (a cat, a kite, a teacup): the glyph's
// colour bitmap, scaled to fit a box.
#include <cairo.h>

#include <string>

namespace bundler {

// Draws the first picture of `text` (UTF-8; a variation selector after it is
// ignored) centred in the box, keeping its proportions. False with `error`
// when the font is missing or has no colour picture for it.
bool drawEmoji(cairo_t* cr, const std::string& text, double x, double y, double w, double h, std::string& error);

}  // namespace bundler
