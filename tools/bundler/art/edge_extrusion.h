#pragma once
// A region's edge copied out into the clear padding round it, on the sides
// where its art is cut off.
//
// A picture drawn scaled, or at a position between pixels, is filtered: the
// pixels at its edge mix its edge texels with the texels just past the
// region. Were those clear padding, two tiles set side by side would show a
// pale or dark line where they meet (the padding's clear lets what is behind
// show through), and a strip's first row would fade. With the edge copied
// out, the filter reads the tile's own colour there, on either renderer.
//
// Only a side along which the art is cut off is copied: every pixel of it at
// least as opaque as the one inside it, as in a tile or a strip. Where the
// art ends inside the side anywhere (a disc touching its box, a card's
// rounded corner), that side keeps clear past it: the picture's rim fades
// as before, and a turned card keeps its smooth edge.
#include <cairo.h>

#include "art/packer.h"

namespace bundler {

// Copies each cut-off side of `region` (sheet pixels) `depth` pixels out,
// with the corners between two such sides, within the sheet's bounds; past
// any other side the padding stays as it is. The region's own pixels are
// left alone; `depth` must leave the neighbours' share of the padding alone
// (at most half of it).
void extrudeEdges(cairo_surface_t* sheet, const PackedRect& region, int depth);

}  // namespace bundler
