#pragma once
// Fills rectangles of an ARGB8888 screen with one colour as SDL's software
// renderer fills them, four pixels at a time where SDL takes one channel of
// one pixel: "none" writes the colour, "blend" keeps (255 - a) / 255 of
// each channel and adds the colour premultiplied by its alpha (the alpha
// channel adds a), "add" adds the premultiplied colour to red, green and
// blue, saturating.
//
// A translucent fill of the whole screen (a dialog's dimming backdrop) costs
// SDL several milliseconds at 2048x1536; this costs a fraction of that.
// `fillMatchesRenderer` checks once, against SDL's own renderer, that the
// arithmetic is the one this SDL uses (another build of SDL may round
// differently); the caller fills through SDL when it is not.
#include <SDL.h>

namespace disp {

// Fills `rect` within `clip` (screen pixels) with (r, g, b, a) drawn in
// `mode`; false (nothing drawn) for a mode it does not fill.
bool fillRect(SDL_Surface* screen, const SDL_Rect& clip, const SDL_Rect& rect, SDL_BlendMode mode, Uint8 r, Uint8 g,
              Uint8 b, Uint8 a);

// Whether fillRect gives what SDL's software renderer's rectangle fill gives,
// for every mode it fills (found once per process).
bool fillMatchesRenderer();

}  // namespace disp
