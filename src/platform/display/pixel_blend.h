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

// One pixel `s` blended onto `d` as blendPicture blends it.
inline Uint32 blendPixel(Uint32 s, Uint32 d) {
  const Uint32 a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  const Uint32 na = 255 - a;
  auto channel = [&](int shift, Uint32 sm) {
    const Uint32 v = (((s >> shift) & 0xFF) * sm >> 8) + (((d >> shift) & 0xFF) * na >> 8);
    return (v < 255 ? v : 255) << shift;
  };
  return channel(24, 255) | channel(16, a) | channel(8, a) | channel(0, a);
}

// Copies them instead, alpha and all: what SDL's blit gives for pixels that
// are opaque, or for blend mode "none".
void copyPicturePixels(SDL_Surface* screen, const SDL_Rect& clip, const SDL_Surface* picture, const SDL_Rect& src, int x,
                int y);

// What copyPicturePixels gives for a picture each of whose rows is one
// colour: each row of the screen filled with its row's first pixel, the
// picture's pixels not read past it.
void fillPictureRows(SDL_Surface* screen, const SDL_Rect& clip, const SDL_Surface* picture, const SDL_Rect& src, int x,
                     int y);

// Whether blendPicture gives what SDL's blit of an ARGB8888 surface with
// blend mode "blend" gives (found once per process).
bool blendMatchesRenderer();

// One pixel `s` added onto `d` as SDL's software renderer adds a picture
// with its own alpha (blend mode "add", no tint, no fade): each colour
// channel c + d * a / 255 (rounded down), no more than 255; the screen's
// alpha stays.
inline Uint32 addPixel(Uint32 s, Uint32 d) {
  const Uint32 a = s >> 24;
  if (a == 0) return d;
  auto channel = [&](int shift) {
    const Uint32 v = (((s >> shift) & 0xFF) * a / 255) + ((d >> shift) & 0xFF);
    return (v < 255 ? v : 255) << shift;
  };
  return (d & 0xFF000000) | channel(16) | channel(8) | channel(0);
}

// The `n` pixels `s` added onto `d` as addPixel adds each.
void addRow(Uint32* d, const Uint32* s, int n);
// The `src` pixels of `picture` added onto `screen` as blendPicture blends
// them.
void addPicture(SDL_Surface* screen, const SDL_Rect& clip, const SDL_Surface* picture, const SDL_Rect& src, int x,
                int y);

// Whether addRow gives what SDL's renderer gives for a copy of an ARGB8888
// texture with blend mode "add" (found once per process).
bool addMatchesRenderer();

}  // namespace disp
