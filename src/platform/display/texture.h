#pragma once
// Textures: a root texture holds the pixels (a GPU copy in the runtime's
// renderer); sub-textures show a region of a parent, optionally rotated
// and with a frame (the untrimmed rectangle around a trimmed region).
//
// Sizes are in points: pixels divided by the texture's scale factor.
// A rotated region is stored turned by 90 degrees clockwise in its parent:
// region.width is the texture's height and region.height its width.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/display/geom.h"

struct SDL_Texture;
struct SDL_Surface;

namespace disp {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;
using TextureCallback = std::function<void(TexturePtr)>;

// The pixels of a root texture on the GPU. Released by dispose(), on
// destruction, or when the runtime that owns the renderer goes away.
struct GpuTexture;

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  virtual ~Texture();

  // ---- creation
  // A texture from PNG bytes (the pixels are decoded at once). With a
  // callback, the callback runs on a later frame (never inside this call);
  // the texture is usable (sizes, regions) at once. Undecodable bytes give
  // a trace line and a 1 x 1 transparent texture, so callers keep running.
  //
  // Decode::onFirstUse keeps only a copy of the compressed bytes (the size
  // is read from the header) and decodes when the pixels are first wanted:
  // drawn, or asked for by prepare(). Pixels that nothing has drawn for
  // kIdleFrames frames are let go again and decoded anew when next wanted,
  // for atlases loaded long before (or without) the screen that shows them.
  enum class Decode { now, onFirstUse };
  static constexpr std::uint64_t kIdleFrames = 3600;  // a minute
  static TexturePtr fromPngBytes(std::span<const std::uint8_t> bytes, double scale = 1,
                                 bool mipmaps = false, TextureCallback onComplete = {},
                                 Decode decode = Decode::now);
  // Decodes PNG bytes now, on any thread, for the texture made from the
  // same bytes later (fromPngBytes, Decode::now), which then only uploads
  // the pixels: a loader decodes its pictures while nothing waits for them.
  // Kept until taken or forgotten, at most kDecodedAheadBudget bytes of
  // pixels; bytes that cannot be decoded are left to the texture's own
  // decode (and its trace line).
  static constexpr std::size_t kDecodedAheadBudget = 96u << 20;
  static void decodeAhead(std::span<const std::uint8_t> bytes);
  static void forgetDecodedAhead();
  // The bytes of pixels decoded ahead and not taken yet.
  static std::size_t decodedAheadBytes();
  // The same for the bundle's texture files (PNG content whatever the name).
  static TexturePtr fromData(std::span<const std::uint8_t> bytes, double scale = 1, bool mipmaps = false,
                             TextureCallback onComplete = {}) {
    return fromPngBytes(bytes, scale, mipmaps, std::move(onComplete));
  }
  // A texture of the surface's pixels (the surface stays the caller's).
  // keepPixels false: no in-memory copy for the software renderer (for
  // pictures that are only ever blitted as they are).
  static TexturePtr fromSurface(SDL_Surface* surface, double scale = 1, bool keepPixels = true);
  // A texture of one colour (0xAARRGGBB), width x height points.
  static TexturePtr fromColor(double width, double height, std::uint32_t argb = 0xFFFFFFFF,
                              double scale = 1);
  // A texture of the given size with no pixels (draws nothing; for layout).
  static TexturePtr empty(double width, double height, double scale = 1);
  // A sub-texture: region in the parent's points (nullptr: all of it),
  // frame (nullptr: none), rotated as stored in the parent.
  static TexturePtr fromTexture(TexturePtr parent, const Rectangle* region = nullptr,
                                const Rectangle* frame = nullptr, bool rotated = false);

  // Replaces a root texture's pixels in place with those of `argb` (an
  // ARGB8888 surface of the same pixel size): no new allocation, for
  // pictures redrawn every frame. The pixels get a new pixelsId(), so that
  // pictures made from the old ones are not shown again. False (nothing
  // changed) for a sub-texture, another size or format, or no GPU copy.
  bool updatePixels(const SDL_Surface* argb);

  // ---- properties
  // The size in points (the frame's when there is one).
  double width() const;
  double height() const;
  // The size in pixels.
  double nativeWidth() const { return width() * scale(); }
  double nativeHeight() const { return height() * scale(); }
  double scale() const;
  // The size of the pixels shown (the trimmed region), in points.
  double contentWidth() const;
  double contentHeight() const;
  // The frame rectangle (untrimmed size and the trimmed region's offset:
  // the region is drawn at (-frame.x, -frame.y)), if any.
  const std::optional<Rectangle>& frame() const { return frame_; }
  // Sub-textures: the parent and the region within it.
  const TexturePtr& parent() const { return parent_; }
  const Rectangle& region() const { return region_; }
  bool rotated() const { return rotated_; }
  bool isRoot() const { return !parent_; }
  // The root texture's GPU copy (nullptr when disposed or without pixels).
  SDL_Texture* sdlTexture() const;
  // The root texture's pixel size.
  int rootPixelWidth() const;
  int rootPixelHeight() const;
  bool mipMapping() const { return mipmaps_; }
  // Every pixel shown is fully opaque: a root texture's, or a sub-texture
  // region's when its root is opaque or (software renderer) its pixels are.
  bool opaque() const;
  // The root's pixels (ARGB8888) kept in memory when it was made for SDL's
  // software renderer, else nullptr: the software drawing path turns and
  // tints pictures itself from them.
  SDL_Surface* softwarePixels() const;
  // Names the root's pixels: no two root textures of the process share it.
  std::uint64_t pixelsId() const;

  // Normalised coordinates in the root texture of this texture's corners,
  // in the order top-left, top-right, bottom-left, bottom-right.
  const Point* rootUVs() const { return uv_; }

  // Decodes the root's pixels now if they are not held, so that the first
  // frame drawing them does not pay for it (call it while a screen is
  // built). It also counts as a use: the pixels are kept kIdleFrames more.
  void prepare() const;
  // Whether the root's pixels are held (false for one decoded on first use
  // and not used yet, or let go since).
  bool decoded() const;

  // Lets the pixels of every texture decoded on first use go now; they are
  // decoded again when next wanted. For a screen just left: what it drew
  // need not stay while the next one decodes its own.
  static void letGoPixelsDecodedOnFirstUse();

  // Releases the GPU copy of a root texture (a sub-texture releases
  // nothing: its parent may serve others). Safe to call twice.
  virtual void dispose();
  bool disposed() const;

  // Root textures of the process whose pixels are still held, decoded or
  // waiting to be (made and neither disposed nor destroyed): what a left
  // scene leaves behind.
  static int liveRootCount();

  Texture();  // use the factory functions

 private:
  void computeUVs();
  std::shared_ptr<GpuTexture> gpu_;  // root only
  double rootWidth_ = 0, rootHeight_ = 0;  // root only, points
  double scale_ = 1;
  bool mipmaps_ = false;
  TexturePtr parent_;
  Rectangle region_;
  std::optional<Rectangle> frame_;
  bool rotated_ = false;
  Point uv_[4];
  mutable signed char opaqueRegion_ = -1;  // sub-textures: -1 not known yet
};

// Runs texture callbacks that are due when no runtime is present (tests
// without a runtime call it in place of a frame). With a runtime the
// callbacks run through its post queue at the start of the next frame.
void runPendingTextureCallbacks();

}  // namespace disp
