#pragma once
// Pictures turned, mirrored, scaled, skewed or tinted, made once for SDL's
// software renderer. That renderer draws triangles and scaled, tinted or
// faded copies pixel by pixel through its generic paths (10 to 25 ns a
// pixel, several times a plain blended blit); an armature's parts, a
// backdrop scaled up for a large screen or a faded cloud look the same from
// frame to frame, so each is resampled once into a picture of its own
// (bilinear or nearest, premultiplied while filtering, the tint and alpha
// applied) and then drawn as plain blits.
//
// A picture is made in tiles of TILE x TILE pixels, each when it first
// shows on the screen: a backdrop piece larger than the screen that scrolls
// in from an edge costs a column of tiles at a time, not its whole size in
// the frame it appears. A turned picture's tiles that lie wholly in the
// clear corners of its bounds are not made at all. A large picture whose alpha changes is made once
// more without it and then faded by the renderer, so that a fading
// backdrop or flash is not made again for every step of its fade.
//
// A picture is found again by its texture region, its screen edges (to a
// stage point), colour, alpha (to 8/255) and smoothing, in a hash table;
// the pictures are kept in the order they were last used, so that those
// left unused for ten seconds of frames, or beyond the pixel budget (least
// recently used first, never one used in the frame being drawn), are
// dropped from the end of that order without searching or sorting. A large
// picture drawn in one frame only (a step of a zoom) goes two frames later
// unless drawn again, and many pictures let go at once for a large one (a
// scene covered by a dialog and its first zoomed picture) hand their
// scattered memory back to the system. A frame that draws more pictures than the budget holds keeps them all, up
// to twice the budget (SDL's own ways of drawing them cost ten to twenty
// times a blit, so a frame past the budget would take far longer for each
// picture past it); what such a frame leaves unused goes when it ends. Making
// pictures is limited to a number of pixels a frame (a picture scaled or
// faded anew every frame, such as a zooming title, would cost more than
// drawing it directly): past the limit `get` answers nullptr and the caller
// draws the quad its own way. The first picture of a frame is always made;
// what a frame leaves of its allowance is saved for later ones (up to eight
// frames' worth), so that a picture larger than one frame's allowance is
// made once a few frames have saved for it, even while every frame also
// makes small ones.
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/display/coverage_map.h"
#include "platform/display/geom.h"
#include "platform/display/texture.h"

namespace disp {

class PictureCache {
 public:
  static constexpr int TILE = 256;
  // From this many pixels on, a picture's changing alpha is left to the
  // renderer.
  static constexpr std::int64_t FADED_BY_RENDERER = 1 << 16;

  struct Tile {
    TexturePtr texture;  // nullptr until the tile is made
    // where it has pixels (empty: too small to be worth cutting)
    std::vector<CoverageMap::Band> bands;
    // Wholly outside the turned picture (a corner of its bounds): never made
    // or drawn.
    bool clear = false;
    // Every row of it one colour (a sky's gradient stretched across the
    // screen): where its pixels are copied, each row is filled with its
    // colour instead, without reading the tile.
    bool plainRows = false;
  };

  struct Picture {
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;  // its top-left relative to the quad's first corner
    // The alpha the renderer applies as it draws the picture, for the call
    // of `get` that answered it (255 when the alpha asked for is in its
    // pixels).
    Uint8 drawAlpha = 255;
    std::uint64_t lastUsed = 0;
    int columns = 0, rows = 0;
    std::vector<Tile> tiles;  // row by row

    // The tile at (column, row) covers this rectangle of the picture.
    SDL_Rect tileRect(int column, int row) const;
    const Tile& tile(int column, int row) const { return tiles[row * columns + column]; }
    // The tiles that meet `area` (picture pixels), as column and row
    // ranges [c0, c1) x [r0, r1); empty when it misses the picture.
    void tilesIn(const SDL_Rect& area, int& c0, int& c1, int& r0, int& r1) const;
  };

  explicit PictureCache(std::int64_t pixelBudget = 16 << 20, std::int64_t framePixels = 1 << 19)
      : budget_(pixelBudget),
        frameBudget_(framePixels),
        allowance_(framePixels),
        outOfSightLeft_(OUT_OF_SIGHT_SHARE * framePixels) {}

  // Screen pixels per key step of the edges (the stage's point; at least 1).
  void setQuantum(double pixels) { quantum_ = pixels >= 1 ? pixels : 1; }
  double quantum() const { return quantum_; }

  // The picture of `src` (pixels of the texture's root, which must have
  // software pixels) with its top-left corner at the origin, its top edge
  // along `edgeX` and its left edge along `edgeY` (screen pixels), tinted
  // by `color` and faded by `alpha`. Every tile that meets `visible` (screen
  // pixels relative to the quad's first corner; nullptr: the whole picture)
  // is made; nullptr when they cannot be made now.
  // `wholePixels`: the edges are upright and keyed to an eighth of a pixel
  // (rounded away from nought), not to the quantum; the picture is then as
  // many whole pixels wide and high as they reach, and the caller cuts it
  // where its quad's corners snap.
  // `now`: the tiles are made even past the frame's allowance (what they
  // show was counted on as drawn from them).
  const Picture* get(const Texture& texture, const SDL_Rect& src, const Point& edgeX, const Point& edgeY,
                     std::uint32_t color, Uint8 alpha, bool smooth, const SDL_Rect* visible = nullptr,
                     bool wholePixels = false, bool now = false);
  // The picture `get` would answer for the same arguments when it is kept
  // and its pixels hold the alpha asked for (drawn as they are); nothing is
  // made, and it does not count as used.
  const Picture* find(const Texture& texture, const SDL_Rect& src, const Point& edgeX, const Point& edgeY,
                      std::uint32_t color, Uint8 alpha, bool smooth, bool wholePixels = false) const;
  // The picture `get` would answer for the same arguments, if kept, counts
  // as used in this frame without a tile made or drawn: its pixels still
  // show where the screen kept them from an earlier frame (a screen left as
  // it is under a dialog for longer than the idle span would otherwise lose
  // every picture it shows, and make them all again in the frame it moves).
  void keep(const Texture& texture, const SDL_Rect& src, const Point& edgeX, const Point& edgeY,
            std::uint32_t color, Uint8 alpha, bool smooth, bool wholePixels = false);
  // A large picture whose edges change from frame to frame (a step of a
  // zoom or a turn) shows once: made and kept, it would cost a blit more and
  // memory for nothing. When the picture `get` would answer is such a one
  // (not kept, not asked for with these edges in the last two seconds of
  // frames, and turned, or upright with its region drawn with other edges
  // in the frame before), its pixels are blended straight onto `screen`
  // (ARGB8888, as blendPicture blends a kept one's tiles; `additive`: added
  // as addRow adds them), within `clip`, the quad's first corner at (x, y),
  // and nothing is kept; false: nothing drawn (`get` it).
  bool drawPassing(SDL_Surface* screen, const SDL_Rect& clip, int x, int y, const Texture& texture,
                   const SDL_Rect& src, const Point& edgeX, const Point& edgeY, std::uint32_t color, Uint8 alpha,
                   bool smooth, bool wholePixels = false, bool additive = false);
  // Called once a frame: forgets what was not used for a while.
  void endFrame();
  // While on, pictures are made for a tree drawn out of sight (see
  // SceneGraph::prepareOutOfSight): no frame in sight waits on them, so
  // making them is not limited to the frame's allowance and takes none of
  // it. A hidden frame makes OUT_OF_SIGHT_SHARE frames' allowances of tiles
  // (and at least one tile), the rest in the hidden frames after it: a
  // scene built behind a cover is made ready over the frames it stays
  // covered, none of them held up long (a picture left half made is
  // answered as not made).
  void setOutOfSight(bool on) { outOfSight_ = on; }
  static constexpr std::int64_t OUT_OF_SIGHT_SHARE = 2;
  // Pixels of tiles a hidden frame makes (past its first tile).
  std::int64_t outOfSightPixels() const { return OUT_OF_SIGHT_SHARE * frameBudget_; }

  int size() const { return static_cast<int>(pictures_.size()); }
  // Pixels of the tiles made and kept.
  std::int64_t pixels() const { return pixels_; }
  // Pictures made (not found) since the cache began.
  std::uint64_t made() const { return made_; }
  // Tiles made since the cache began.
  std::uint64_t tilesMade() const { return tilesMade_; }
  // Pictures drawn by drawPassing since the cache began.
  std::uint64_t passed() const { return passed_; }

 private:
  struct Key {
    std::uint64_t pixelsId = 0;
    int x = 0, y = 0, w = 0, h = 0;  // the region
    int ex = 0, ey = 0, fx = 0, fy = 0;  // the edges, in quanta (or pixels)
    std::uint32_t color = 0;
    Uint8 alpha = 0;
    bool smooth = false;
    bool wholePixels = false;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  // What a call asks for: its key, the edges it stands for, the picture's
  // place and size, whether it is large, its alpha to the step.
  struct Request {
    Key key;
    double ex = 0, ey = 0, fx = 0, fy = 0;
    int ox = 0, oy = 0, w = 0, h = 0;
    bool large = false;
    Uint8 stepped = 255;
  };
  bool request(const Texture& texture, const SDL_Rect& src, const Point& edgeX, const Point& edgeY,
               std::uint32_t color, Uint8 alpha, bool smooth, bool wholePixels, Request& out) const;
  struct Entry;
  using Order = std::list<Entry>;  // most recently used first
  using Trial = std::list<Order::iterator>;  // oldest first
  struct Entry {
    Key key;
    Picture picture;
    double ex = 0, ey = 0, fx = 0, fy = 0;  // the edges the key stands for
    std::uint32_t color = 0xFFFFFF;
    Uint8 alpha = 255;  // the alpha in its pixels
    bool smooth = true;
    // A large picture drawn in one frame only so far: its place among those
    // on trial.
    std::optional<Trial::iterator> trial;
  };
  // Drops the least recently used pictures not used this frame until
  // `room` more pixels fit; whether they do.
  bool trim(std::int64_t room);
  void drop(Order::iterator it);
  Order order_;
  Trial trial_;
  std::unordered_map<Key, Order::iterator, KeyHash> pictures_;
  std::int64_t budget_;
  std::int64_t frameBudget_;
  std::int64_t allowance_;  // pixels that may be made now
  bool madeThisFrame_ = false;
  bool outOfSight_ = false;
  std::int64_t outOfSightLeft_;  // pixels a hidden frame may still make
  double quantum_ = 1;
  std::int64_t pixels_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t releasedAt_ = 0;
  std::uint64_t made_ = 0;
  std::uint64_t tilesMade_ = 0;
  std::uint64_t passed_ = 0;
  // the frame drawPassing was last asked for each large picture not kept
  std::unordered_map<Key, std::uint64_t, KeyHash> seen_;
  // each large upright picture's region (its key without edges or alpha):
  // the frame it was last drawn in, and its key then (the first asked for)
  struct LastEdges {
    std::uint64_t frame = 0;
    Key key;
  };
  std::unordered_map<Key, LastEdges, KeyHash> lastEdges_;
  std::vector<Uint32> row_;  // an added picture's row
};

}  // namespace disp
