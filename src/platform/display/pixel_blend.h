#pragma once
// Blends ARGB8888 pixels over ARGB8888 pixels as SDL's software renderer
// does for a plain copy of a picture with its own alpha (blend mode
// "normal", no tint, no fade), four pixels at a time where SDL takes one:
// a clear pixel leaves the screen as it is, an opaque one replaces it,
// the others mix each channel c as (s * a >> 8) + (d * (255 - a) >> 8) and
// the alpha as (a * 255 >> 8) + (da * (255 - a) >> 8).
//
// The picture cache's turned pictures are most of what the renderer blends;
// drawn this way they cost a fraction of SDL's blit, and show the same
// pixels: `blendMatchesRenderer` checks once, against SDL's own blit, that
// the arithmetic is the one this SDL uses (another build of SDL may round
// differently), and the caller draws through SDL when it is not.
#include <SDL.h>

namespace disp {

// Blends the `src` pixels of `picture` onto `screen` with their top-left
// corner at (x, y), within `clip` (screen pixels); both ARGB8888.
void blendPicture(SDL_Surface* screen, const SDL_Rect& clip, const SDL_Surface* picture, const SDL_Rect& src, int x,
                  int y);

// Copies them instead, alpha and all: what SDL's blit gives for pixels that
// are opaque, or for blend mode "none".
void copyPicturePixels(SDL_Surface* screen, const SDL_Rect& clip, const SDL_Surface* picture, const SDL_Rect& src, int x,
                int y);

// Whether blendPicture gives what SDL's blit of an ARGB8888 surface with
// blend mode "blend" gives (found once per process).
bool blendMatchesRenderer();

}  // namespace disp
