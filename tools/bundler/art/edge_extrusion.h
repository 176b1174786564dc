#pragma once
// A region's edge copied out into the clear padding round it, where its art
// runs on past the edge.
//
// A picture drawn scaled, or at a position between pixels, is filtered: the
// pixels at its edge mix its edge texels with the texels just past the
// region. Were those clear padding, two tiles set side by side would show a
// pale or dark line where they meet (the padding's clear lets what is behind
// show through), and a strip's first row would fade. With the edge copied
// out, the filter reads the tile's own colour there, on either renderer.
//
// Only art cut off by the region's edge is copied: a pixel at the edge at
// least as opaque as the one inside it. Art that ends at the edge (a disc
// touching its box, its rim fading out) keeps clear past it, or a scaled
// disc would show a flat top.
#include <cairo.h>

#include "art/packer.h"

namespace bundler {

// Copies the edge of `region` (sheet pixels) `depth` pixels out on every
// side, corners included, within the sheet's bounds, where the art runs on
// past the edge; elsewhere the padding stays as it is. The region's own
// pixels are left alone; `depth` must leave the neighbours' share of the
// padding alone (at most half of it).
void extrudeEdges(cairo_surface_t* sheet, const PackedRect& region, int depth);

}  // namespace bundler
