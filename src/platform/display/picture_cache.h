#pragma once
// Pictures turned, mirrored, skewed or tinted, made once for SDL's software
// renderer. That renderer draws triangles and tinted or faded copies pixel
// by pixel through its generic paths (10 to 25 ns a pixel, several times a
// plain blended blit); an armature's parts or a faded cloud look the same
// from frame to frame, so each is resampled once into a picture of its own
// (bilinear or nearest, premultiplied while filtering, the tint and alpha
// applied) and then drawn as a plain blit.
//
// A picture is found again by its texture region, its screen edges (to a
// stage point), colour, alpha (to 8/255) and smoothing; pictures left
// unused for ten seconds of frames, or beyond the pixel budget (oldest
// first), are dropped. Making pictures is limited to a number of pixels a
// frame (a picture scaled or faded anew every frame, such as a zooming
// title, would cost more than drawing it directly): past the limit `get`
// answers nullptr and the caller draws the quad its own way. The first
// picture of a frame is always made; what a frame leaves of its allowance
// is saved for later ones (up to eight frames' worth), so that a picture
// larger than one frame's allowance, such as a backdrop scaled up for a
// large screen, is made once a few frames have saved for it, even while
// every frame also makes small ones.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <SDL.h>

#include "platform/display/coverage_map.h"
#include "platform/display/geom.h"
#include "platform/display/texture.h"

namespace disp {

class PictureCache {
 public:
  struct Picture {
    TexturePtr texture;  // root texture of the picture's pixels
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;  // its top-left relative to the quad's first corner
    std::uint64_t lastUsed = 0;
    // where it has pixels (empty: too small to be worth cutting)
    std::vector<CoverageMap::Band> bands;
  };

  explicit PictureCache(std::int64_t pixelBudget = 16 << 20, std::int64_t framePixels = 1 << 19)
      : budget_(pixelBudget), frameBudget_(framePixels), allowance_(framePixels) {}

  // Screen pixels per key step of the edges (the stage's point; at least 1).
  void setQuantum(double pixels) { quantum_ = pixels >= 1 ? pixels : 1; }

  // The picture of `src` (pixels of the texture's root, which must have
  // software pixels) with its top-left corner at the origin, its top edge
  // along `edgeX` and its left edge along `edgeY` (screen pixels), tinted
  // by `color` and faded by `alpha`. nullptr when it cannot be made.
  const Picture* get(const Texture& texture, const SDL_Rect& src, const Point& edgeX, const Point& edgeY,
                     std::uint32_t color, Uint8 alpha, bool smooth);
  // Called once a frame: forgets what was not used for a while.
  void endFrame();

  int size() const { return static_cast<int>(pictures_.size()); }
  std::int64_t pixels() const { return pixels_; }
  // Pictures made (not found) since the cache began.
  std::uint64_t made() const { return made_; }

 private:
  using Key = std::tuple<std::uint64_t, int, int, int, int, int, int, int, int, std::uint32_t, Uint8, bool>;
  void trim(std::int64_t room);
  std::map<Key, Picture> pictures_;
  std::int64_t budget_;
  std::int64_t frameBudget_;
  std::int64_t allowance_;  // pixels that may be made now
  bool madeThisFrame_ = false;
  double quantum_ = 1;
  std::int64_t pixels_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t made_ = 0;
};

}  // namespace disp
