#pragma once
// A displacement-map filter computed on the CPU, for renderers that cannot
// run it on the graphics card (SDL's renderers have no pixel shaders).
//
// The map is one grey channel (0..255, 128 = no movement). Each output pixel
// (x, y) takes the source pixel at
//   (x + (m - 128) * scaleX / 256, y + (m - 128) * scaleY / 256)
// where m is the map at (x - mapX, y - mapY); with `repeat` the map wraps
// beyond its edges, else outside the map m is 128. Source pixels outside
// the source are transparent. All coordinates are pixels of the source.
//
// fractalNoise() makes a map; copyPixels() gives a texture's pixels as an
// ARGB8888 surface so that the owner can filter them and upload the result
// as a new texture (Texture::fromSurface) once per change.
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace disp {

class Texture;

// A grey picture: width x height bytes, row by row.
struct GreyMap {
  int width = 0, height = 0;
  std::vector<std::uint8_t> values;
  std::uint8_t at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};
using GreyMapPtr = std::shared_ptr<const GreyMap>;

// Gradient noise of `octaves` layers (each at half the period and half the
// weight of the one before), periods baseX x baseY pixels for the first.
// fractal: the layers' signed sum mapped onto 0..255 around 128; else their
// absolute values ("turbulence"). stitch: the noise tiles seamlessly across
// the map's edges. The same arguments always give the same bytes.
GreyMap fractalNoise(int width, int height, double baseX, double baseY, int octaves, std::uint32_t seed,
                     bool stitch, bool fractal);

class DisplacementMapFilter {
 public:
  explicit DisplacementMapFilter(GreyMapPtr map = nullptr) : map_(std::move(map)) {}

  double mapX = 0, mapY = 0;
  double scaleX = 0, scaleY = 0;
  bool repeat = true;

  const GreyMapPtr& map() const { return map_; }
  void setMap(GreyMapPtr map) { map_ = std::move(map); }

  // Writes the filtered `source` into `target` (both ARGB8888, same size);
  // false (nothing written) when they do not fit or there is no map.
  bool apply(const SDL_Surface* source, SDL_Surface* target) const;

 private:
  GreyMapPtr map_;
};

// The pixels a texture shows (its frame size, the trimmed region placed in
// it) as a new ARGB8888 surface the caller frees with SDL_FreeSurface; read
// from the software renderer's copy, else back from the graphics card.
// nullptr (with a trace line) when there are no pixels to read.
SDL_Surface* copyPixels(const Texture& texture);

}  // namespace disp
