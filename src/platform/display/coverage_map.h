#pragma once
// Where a picture has pixels, for SDL's software renderer. Its blended
// blit reads and tests every pixel of the rectangle, transparent or not,
// while a straight copy of opaque pixels is a memory copy: a backdrop
// strip, mostly sky above a horizon and solid ground below, costs several
// times what it shows. The map cuts a texture region into bands of rows
// and keeps, for each band, the columns that hold any visible pixel and
// the widest run of columns that are opaque in every row of the band, so
// that an unscaled copy sends only those parts (the opaque run as a
// straight copy).
//
// A region's bands are found once, from the texture's software pixels, and
// kept for as long as the map lives; regions too small to gain are not
// mapped. The picture cache measures its pictures the same way when it
// makes them.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL.h>

namespace disp {

class Texture;

class CoverageMap {
 public:
  static constexpr int BAND_ROWS = 16;

  struct Band {
    int x0 = 0, x1 = 0;          // columns with visible pixels (x1 == x0: none)
    int opaque0 = 0, opaque1 = 0;  // the opaque run inside them (may be empty)
  };

  // The bands of `src` (pixels of the texture's root), top to bottom, each
  // BAND_ROWS rows (the last one the rest); nullptr when the region has no
  // software pixels or is too small to be worth cutting.
  const std::vector<Band>* bands(const Texture& texture, const SDL_Rect& src);

  int size() const { return static_cast<int>(maps_.size()); }

  // The bands of `src` in ARGB8888 pixels, found now.
  static std::vector<Band> measure(const SDL_Surface* pixels, const SDL_Rect& src);
  // Whether a region of this size is worth cutting.
  static bool worthCutting(int width, int height);

 private:
  struct Key {
    std::uint64_t pixelsId = 0;
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  std::unordered_map<Key, std::vector<Band>, KeyHash> maps_;
};

}  // namespace disp
