#include "platform/display/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/png_header.h"
#include "platform/runtime/render_thread.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace disp {

// ------------------------------------------------------------ GPU context
//
// Textures belong to the renderer of the runtime that was current when they
// were made. SDL frees a renderer's textures with the renderer, so a texture
// must not be destroyed after its runtime is gone. A context object marks
// the runtime's lifetime: a sentinel kept in one of the runtime's render
// layers flags the context dead when the runtime drops its layers (which it
// does before it destroys the renderer).

namespace {

struct GpuContext {
  SDL_Renderer* renderer = nullptr;
  rt::Runtime* runtime = nullptr;
  bool alive = true;
  bool software = false;
  // textures decoded on first use, looked over each frame for idle pixels
  std::vector<std::weak_ptr<GpuTexture>> onFirstUse;
};

void letGoIdlePixels(GpuContext& ctx);

struct ContextSentinel {
  std::shared_ptr<GpuContext> ctx;
  ~ContextSentinel() { ctx->alive = false; }
};

std::weak_ptr<GpuContext>& currentContextSlot() {
  static std::weak_ptr<GpuContext> slot;
  return slot;
}

std::shared_ptr<GpuContext> currentContext() {
  rt::Runtime* runtime = rt::Runtime::current();
  if (!runtime || !runtime->renderer()) return nullptr;
  auto ctx = currentContextSlot().lock();
  if (ctx && ctx->alive && ctx->runtime == runtime && ctx->renderer == runtime->renderer()) return ctx;
  ctx = std::make_shared<GpuContext>();
  ctx->renderer = runtime->renderer();
  ctx->runtime = runtime;
  SDL_RendererInfo info{};
  ctx->software = rt::RenderThread::info(ctx->renderer, info) && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  auto sentinel = std::make_shared<ContextSentinel>();
  sentinel->ctx = ctx;
  // draws nothing; before the stage draws, so pixels it uses this frame are
  // not let go under it
  runtime->addRenderLayer(-1000000, [sentinel](SDL_Renderer*) { letGoIdlePixels(*sentinel->ctx); },
                          /*settlesClear*/ true, rt::LayerRuns::OnMainThread);
  currentContextSlot() = ctx;
  return ctx;
}

std::vector<std::function<void()>>& pendingCallbacks() {
  static std::vector<std::function<void()>> pending;
  return pending;
}

}  // namespace

namespace {
// Root textures holding pixels (the live-texture count).
int g_liveRoots = 0;
}  // namespace

struct GpuTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  bool opaque = false;
  SDL_Surface* pixels = nullptr;  // software renderer only
  std::uint64_t id = nextId();
  static std::uint64_t nextId() {
    static std::uint64_t last = 0;
    return ++last;
  }
  std::shared_ptr<GpuContext> ctx;
  // Decoded on first use: the compressed bytes, kept until disposed.
  std::shared_ptr<const std::vector<std::uint8_t>> png;
  std::uint64_t lastUse = 0;  // the frame that last wanted the pixels

  bool live() const { return texture || png; }
  // The GPU copy, decoded first when it waits for its first use.
  SDL_Texture* get() {
    if (!ctx || !ctx->alive) return nullptr;
    if (png) {
      if (!texture) decode();
      lastUse = ctx->runtime->frameCount();
    }
    return texture;
  }
  // Takes the pixels of a texture just made (nullptr: none).
  void hold(SDL_Texture* made) {
    const bool was = live();
    texture = made;
    g_liveRoots += int{live()} - int{was};
  }
  // Lets the decoded pixels go (the compressed bytes stay).
  void letGoPixels() {
    const bool was = live();
    freePixels();
    g_liveRoots += int{live()} - int{was};
  }
  void release() {
    const bool was = live();
    png.reset();
    freePixels();
    g_liveRoots += int{live()} - int{was};
  }
  ~GpuTexture() { release(); }

 private:
  void decode();
  void freePixels() {
    // (after the draws handed over before, which may still use it)
    if (texture && ctx && ctx->alive) rt::RenderThread::later(ctx->renderer, [texture = texture] { SDL_DestroyTexture(texture); });
    texture = nullptr;
    if (pixels) SDL_FreeSurface(pixels);
    pixels = nullptr;
  }
};

namespace {
// The software renderer keeps a texture's pixels in memory of its own, in
// the screen's format; the pictures it turns and tints are read from them.
// A streaming texture's lock hands out that memory itself (no copy) and it
// stays where it is for the texture's life, so the picture reader gets a
// surface over it rather than a second copy of every atlas. nullptr (and
// no surface) when the renderer does not give it or the source's format
// cannot be converted directly (a palette or a colour key).
SDL_Texture* sharedPixelsTexture(SDL_Renderer* renderer, SDL_Surface* source, SDL_Surface*& pixels) {
  if (source->format->palette || SDL_HasColorKey(source)) return nullptr;
  SDL_Texture* tex =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, source->w, source->h);
  if (!tex) return nullptr;
  void* mem = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(tex, nullptr, &mem, &pitch) != 0 || !mem || pitch < source->w * 4) {
    SDL_DestroyTexture(tex);
    return nullptr;
  }
  // converted straight into it: no third copy while an atlas loads
  if (SDL_MUSTLOCK(source) && SDL_LockSurface(source) != 0) {
    SDL_UnlockTexture(tex);
    SDL_DestroyTexture(tex);
    return nullptr;
  }
  const bool converted = SDL_ConvertPixels(source->w, source->h, source->format->format, source->pixels, source->pitch,
                                           SDL_PIXELFORMAT_ARGB8888, mem, pitch) == 0;
  if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
  SDL_UnlockTexture(tex);
  pixels = converted ? SDL_CreateRGBSurfaceWithFormatFrom(mem, source->w, source->h, 32, pitch, SDL_PIXELFORMAT_ARGB8888)
                     : nullptr;
  if (!pixels) {
    SDL_DestroyTexture(tex);
    return nullptr;
  }
  return tex;
}

bool allOpaque(SDL_Surface* argb, SDL_Rect r) {
  if (SDL_MUSTLOCK(argb) && SDL_LockSurface(argb) != 0) return false;
  bool opaque = true;
  for (int y = r.y; y < r.y + r.h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = r.x; x < r.x + r.w; ++x)
      if ((row[x] >> 24) != 0xFF) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
  return opaque;
}
}  // namespace

void runPendingTextureCallbacks() {
  std::vector<std::function<void()>> batch;
  batch.swap(pendingCallbacks());
  for (auto& fn : batch) fn();
}

// ------------------------------------------------------------ Texture

Texture::Texture() = default;
Texture::~Texture() = default;


namespace {
// Makes the GPU copy of `surface` (the caller keeps it) in the texture's
// context.
void upload(GpuTexture& gpu, SDL_Surface* surface, bool keepPixels) {
  GpuContext& ctx = *gpu.ctx;
  if (ctx.software && keepPixels) {
    gpu.hold(sharedPixelsTexture(ctx.renderer, surface, gpu.pixels));
    if (gpu.texture) {
      gpu.opaque = allOpaque(gpu.pixels, SDL_Rect{0, 0, surface->w, surface->h});
      SDL_SetTextureBlendMode(gpu.texture, SDL_BLENDMODE_BLEND);
      return;
    }
  }
  // In the screen's format the software renderer blits without converting
  // each pixel, and opaque pictures can be copied without blending.
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Surface* source = argb ? argb : surface;
  if (argb) gpu.opaque = allOpaque(argb, SDL_Rect{0, 0, argb->w, argb->h});
  SDL_Texture* made = nullptr;
  std::string why;
  rt::RenderThread::run(ctx.renderer, [&] {
    made = SDL_CreateTextureFromSurface(ctx.renderer, source);
    if (!made) why = SDL_GetError();
    else SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  });
  gpu.hold(made);
  if (!gpu.texture) rt::tracef("[display] texture upload failed: ", why);
  if (argb && gpu.texture && ctx.software && keepPixels)
    gpu.pixels = argb != surface ? argb : SDL_DuplicateSurface(argb);
  else if (argb && argb != surface)
    SDL_FreeSurface(argb);
}

// The PNG's pixels, or nullptr with the reason in `why`.
SDL_Surface* decodePng(std::span<const std::uint8_t> bytes, std::string& why) {
  const auto size = pngSize(bytes);
  if (!size) {
    why = "not a PNG picture";
  } else if (size->width > kMaxPictureSide || size->height > kMaxPictureSide ||
             std::uint64_t{size->width} * size->height > kMaxPicturePixels) {
    why = std::to_string(size->width) + " x " + std::to_string(size->height) + " pixels, over the limit of " +
          std::to_string(kMaxPictureSide) + " per side and " + std::to_string(kMaxPicturePixels) + " in all";
  } else if (const char* fault = pngChunkFault(bytes)) {
    why = fault;
  } else if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
    SDL_Surface* surface = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (surface) return surface;
    why = IMG_GetError();
  } else {
    why = SDL_GetError();
  }
  return nullptr;
}

// Pictures decoded ahead, by the size and hash of their PNG bytes.
struct DecodedAhead {
  std::size_t size, hash;
  SDL_Surface* surface;
};
struct DecodedAheadStore {
  std::mutex mutex;
  std::vector<DecodedAhead> pictures;
  std::size_t bytes = 0;
};
DecodedAheadStore& decodedAheadStore() {
  static DecodedAheadStore store;
  return store;
}
std::size_t pixelBytes(const SDL_Surface* s) { return static_cast<std::size_t>(s->pitch) * s->h; }
std::size_t hashOf(std::span<const std::uint8_t> bytes) {
  return std::hash<std::string_view>{}({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// The picture decoded ahead from these bytes (the caller's now), or null.
SDL_Surface* takeDecodedAhead(std::span<const std::uint8_t> bytes) {
  DecodedAheadStore& store = decodedAheadStore();
  std::lock_guard lock(store.mutex);
  if (store.pictures.empty()) return nullptr;
  const std::size_t hash = hashOf(bytes);
  for (auto it = store.pictures.begin(); it != store.pictures.end(); ++it) {
    if (it->size != bytes.size() || it->hash != hash) continue;
    SDL_Surface* surface = it->surface;
    store.bytes -= pixelBytes(surface);
    store.pictures.erase(it);
    return surface;
  }
  return nullptr;
}

void letGoIdlePixels(GpuContext& ctx) {
  const std::uint64_t now = ctx.runtime->frameCount();
  std::erase_if(ctx.onFirstUse, [now](const std::weak_ptr<GpuTexture>& weak) {
    const auto gpu = weak.lock();
    if (!gpu || !gpu->png) return true;  // gone or disposed
    if (gpu->texture && now > gpu->lastUse + Texture::kIdleFrames) gpu->letGoPixels();
    return false;
  });
}
}  // namespace

void GpuTexture::decode() {
  std::string why;
  SDL_Surface* surface = decodePng(*png, why);
  if (surface && (surface->w != width || surface->h != height)) {
    why = "decoded to " + std::to_string(surface->w) + " x " + std::to_string(surface->h) + " pixels, not the " +
          std::to_string(width) + " x " + std::to_string(height) + " of its header";
    SDL_FreeSurface(surface);
    surface = nullptr;
  }
  if (!surface) {
    // draws nothing from now on, and is not tried again
    rt::tracef("[display] texture: cannot decode image data (", png->size(), " bytes): ", why);
    release();
    return;
  }
  upload(*this, surface, /*keepPixels*/ true);
  SDL_FreeSurface(surface);
}

TexturePtr Texture::fromSurface(SDL_Surface* surface, double scale, bool keepPixels) {
  if (!(scale > 0)) scale = 1;
  auto t = std::make_shared<Texture>();
  t->scale_ = scale;
  t->gpu_ = std::make_shared<GpuTexture>();
  if (!surface) {
    t->rootWidth_ = t->rootHeight_ = 0;
    t->computeUVs();
    return t;
  }
  t->gpu_->width = surface->w;
  t->gpu_->height = surface->h;
  t->rootWidth_ = surface->w / scale;
  t->rootHeight_ = surface->h / scale;
  if (auto ctx = currentContext()) {
    t->gpu_->ctx = ctx;
    upload(*t->gpu_, surface, keepPixels);
  }
  t->computeUVs();
  return t;
}

TexturePtr Texture::fromPngBytes(std::span<const std::uint8_t> bytes, double scale, bool mipmaps,
                                 TextureCallback onComplete, Decode decode) {
  TexturePtr t;
  const auto size = pngSize(bytes);
  std::shared_ptr<GpuContext> ctx = decode == Decode::onFirstUse && size ? currentContext() : nullptr;
  if (ctx && size->width <= kMaxPictureSide && size->height <= kMaxPictureSide &&
      std::uint64_t{size->width} * size->height <= kMaxPicturePixels) {
    if (!(scale > 0)) scale = 1;
    t = std::make_shared<Texture>();
    t->scale_ = scale;
    t->gpu_ = std::make_shared<GpuTexture>();
    t->gpu_->width = static_cast<int>(size->width);
    t->gpu_->height = static_cast<int>(size->height);
    t->rootWidth_ = size->width / scale;
    t->rootHeight_ = size->height / scale;
    t->gpu_->ctx = ctx;
    t->gpu_->png = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    ++g_liveRoots;
    ctx->onFirstUse.push_back(t->gpu_);
    t->computeUVs();
  } else {
    // Only PNG, only of a size that fits and only whole: the header and the
    // chunks' lengths are looked at first.
    std::string why;
    SDL_Surface* surface = takeDecodedAhead(bytes);
    if (!surface) surface = decodePng(bytes, why);
    if (!surface) {
      rt::tracef("[display] texture: cannot decode image data (", bytes.size(), " bytes): ", why);
      SDL_Surface* blank = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
      if (blank) SDL_FillRect(blank, nullptr, 0);
      t = fromSurface(blank, scale);
      if (blank) SDL_FreeSurface(blank);
    } else {
      t = fromSurface(surface, scale);
      SDL_FreeSurface(surface);
    }
  }
  t->mipmaps_ = mipmaps;
  if (onComplete) {
    auto fn = [t, onComplete] { onComplete(t); };
    if (rt::Runtime* runtime = rt::Runtime::current()) runtime->post(fn);
    else pendingCallbacks().push_back(fn);
  }
  return t;
}

namespace {
// An RGBA picture decoded ahead is put in the screen's format there, on the
// worker: its texture then copies the pixels instead of converting each one
// on the main thread (the interface atlas, 2.4 Mpx: about 5 ms of the frame
// that registers it). The same conversion as the texture's own, so the same
// pixels. Other formats (a palette, a colour key, no alpha) are left to the
// texture.
SDL_Surface* inScreenFormat(SDL_Surface* surface) {
  if (surface->format->format != SDL_PIXELFORMAT_ABGR8888 || SDL_HasColorKey(surface)) return surface;
  SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!argb) return surface;
  if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                        SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch) != 0) {
    SDL_FreeSurface(argb);
    return surface;
  }
  SDL_FreeSurface(surface);
  return argb;
}
}  // namespace

void Texture::decodeAhead(std::span<const std::uint8_t> bytes) {
  const auto size = pngSize(bytes);
  DecodedAheadStore& store = decodedAheadStore();
  if (!size) return;
  {
    std::lock_guard lock(store.mutex);
    if (store.bytes + std::uint64_t{size->width} * size->height * 4 > kDecodedAheadBudget) return;
  }
  std::string why;
  SDL_Surface* surface = decodePng(bytes, why);
  if (!surface) return;
  surface = inScreenFormat(surface);
  const std::size_t hash = hashOf(bytes);
  std::lock_guard lock(store.mutex);
  if (store.bytes + pixelBytes(surface) > kDecodedAheadBudget) {
    SDL_FreeSurface(surface);
    return;
  }
  store.bytes += pixelBytes(surface);
  store.pictures.push_back({bytes.size(), hash, surface});
}

void Texture::forgetDecodedAhead() {
  DecodedAheadStore& store = decodedAheadStore();
  std::lock_guard lock(store.mutex);
  for (const DecodedAhead& p : store.pictures) SDL_FreeSurface(p.surface);
  store.pictures.clear();
  store.bytes = 0;
}

std::size_t Texture::decodedAheadBytes() {
  DecodedAheadStore& store = decodedAheadStore();
  std::lock_guard lock(store.mutex);
  return store.bytes;
}

TexturePtr Texture::fromColor(double width, double height, std::uint32_t argb, double scale) {
  if (!(scale > 0)) scale = 1;
  int w = std::max(1, static_cast<int>(std::ceil(width * scale)));
  int h = std::max(1, static_cast<int>(std::ceil(height * scale)));
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return empty(width, height, scale);
  SDL_FillRect(s, nullptr, argb);
  TexturePtr t = fromSurface(s, scale);
  SDL_FreeSurface(s);
  return t;
}

TexturePtr Texture::empty(double width, double height, double scale) {
  if (!(scale > 0)) scale = 1;
  auto t = std::make_shared<Texture>();
  t->scale_ = scale;
  t->rootWidth_ = width;
  t->rootHeight_ = height;
  t->computeUVs();
  return t;
}

TexturePtr Texture::fromTexture(TexturePtr parent, const Rectangle* region, const Rectangle* frame,
                                bool rotated) {
  if (!parent) {
    rt::trace("[display] sub-texture of no texture");
    return empty(0, 0);
  }
  auto t = std::make_shared<Texture>();
  t->parent_ = parent;
  t->scale_ = parent->scale();
  t->region_ = region ? *region : Rectangle(0, 0, parent->contentWidth(), parent->contentHeight());
  if (frame) t->frame_ = *frame;
  t->rotated_ = rotated;
  t->mipmaps_ = parent->mipmaps_;
  t->computeUVs();
  return t;
}

void Texture::computeUVs() {
  if (!parent_) {
    uv_[0] = {0, 0};
    uv_[1] = {1, 0};
    uv_[2] = {0, 1};
    uv_[3] = {1, 1};
    return;
  }
  const Point* p = parent_->rootUVs();
  double pw = parent_->contentWidth(), ph = parent_->contentHeight();
  auto toRoot = [&](double px, double py) {
    double u = pw > 0 ? px / pw : 0, v = ph > 0 ? py / ph : 0;
    return Point(p[0].x + u * (p[1].x - p[0].x) + v * (p[2].x - p[0].x),
                 p[0].y + u * (p[1].y - p[0].y) + v * (p[2].y - p[0].y));
  };
  const Rectangle& r = region_;
  // logical corner (u, v) -> point in the parent
  auto corner = [&](double u, double v) {
    if (!rotated_) return toRoot(r.x + u * r.width, r.y + v * r.height);
    // stored turned clockwise: the logical top-left is the region's top-right
    return toRoot(r.x + (1 - v) * r.width, r.y + u * r.height);
  };
  uv_[0] = corner(0, 0);
  uv_[1] = corner(1, 0);
  uv_[2] = corner(0, 1);
  uv_[3] = corner(1, 1);
}

double Texture::contentWidth() const {
  if (!parent_) return rootWidth_;
  return rotated_ ? region_.height : region_.width;
}

double Texture::contentHeight() const {
  if (!parent_) return rootHeight_;
  return rotated_ ? region_.width : region_.height;
}

double Texture::width() const { return frame_ ? frame_->width : contentWidth(); }
double Texture::height() const { return frame_ ? frame_->height : contentHeight(); }
double Texture::scale() const { return scale_; }

SDL_Texture* Texture::sdlTexture() const {
  if (parent_) return parent_->sdlTexture();
  return gpu_ ? gpu_->get() : nullptr;
}

int Texture::rootPixelWidth() const {
  if (parent_) return parent_->rootPixelWidth();
  return gpu_ ? gpu_->width : static_cast<int>(rootWidth_ * scale_);
}

int Texture::rootPixelHeight() const {
  if (parent_) return parent_->rootPixelHeight();
  return gpu_ ? gpu_->height : static_cast<int>(rootHeight_ * scale_);
}

bool Texture::updatePixels(const SDL_Surface* argb) {
  if (parent_ || !gpu_ || !argb || gpu_->png || !gpu_->get()) return false;
  if (argb->format->format != SDL_PIXELFORMAT_ARGB8888 || argb->w != gpu_->width || argb->h != gpu_->height)
    return false;
  bool updated = false;
  std::string why;
  rt::RenderThread::run(gpu_->ctx->renderer, [&] {
    updated = SDL_UpdateTexture(gpu_->texture, nullptr, argb->pixels, argb->pitch) == 0;
    if (!updated) why = SDL_GetError();
  });
  if (!updated) {
    rt::tracef("[display] texture update failed: ", why);
    return false;
  }
  if (SDL_Surface* kept = gpu_->pixels) {
    for (int y = 0; y < argb->h; ++y)
      std::memcpy(static_cast<Uint8*>(kept->pixels) + y * kept->pitch,
                  static_cast<const Uint8*>(argb->pixels) + y * argb->pitch, static_cast<std::size_t>(argb->w) * 4);
  }
  gpu_->opaque = allOpaque(const_cast<SDL_Surface*>(argb), SDL_Rect{0, 0, argb->w, argb->h});
  gpu_->id = GpuTexture::nextId();
  return true;
}

void Texture::dispose() {
  if (gpu_) gpu_->release();
}

void Texture::prepare() const {
  if (parent_) parent_->prepare();
  else if (gpu_) gpu_->get();
}

void Texture::letGoPixelsDecodedOnFirstUse() {
  const auto ctx = currentContextSlot().lock();
  if (!ctx || !ctx->alive) return;
  for (const auto& weak : ctx->onFirstUse)
    if (const auto gpu = weak.lock()) gpu->letGoPixels();
}

bool Texture::decoded() const {
  if (parent_) return parent_->decoded();
  return gpu_ && gpu_->texture;
}

bool Texture::opaque() const {
  if (!parent_) return gpu_ && gpu_->get() && gpu_->opaque;
  if (opaqueRegion_ < 0) {
    opaqueRegion_ = 0;
    if (parent_->opaque()) {
      opaqueRegion_ = 1;
    } else if (SDL_Surface* pixels = softwarePixels()) {
      // the region's pixels in the root
      const double w = rootPixelWidth(), h = rootPixelHeight();
      double u0 = uv_[0].x, u1 = uv_[0].x, v0 = uv_[0].y, v1 = uv_[0].y;
      for (const Point& p : uv_) {
        u0 = std::min(u0, p.x); u1 = std::max(u1, p.x);
        v0 = std::min(v0, p.y); v1 = std::max(v1, p.y);
      }
      int x0 = static_cast<int>(std::floor(u0 * w + 1e-6)), y0 = static_cast<int>(std::floor(v0 * h + 1e-6));
      int x1 = static_cast<int>(std::ceil(u1 * w - 1e-6)), y1 = static_cast<int>(std::ceil(v1 * h - 1e-6));
      x0 = std::max(x0, 0);
      y0 = std::max(y0, 0);
      x1 = std::min(x1, pixels->w);
      y1 = std::min(y1, pixels->h);
      if (x1 > x0 && y1 > y0) opaqueRegion_ = allOpaque(pixels, SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    }
  }
  return opaqueRegion_ == 1;
}

SDL_Surface* Texture::softwarePixels() const {
  if (parent_) return parent_->softwarePixels();
  return gpu_ && gpu_->get() ? gpu_->pixels : nullptr;
}

std::uint64_t Texture::pixelsId() const {
  if (parent_) return parent_->pixelsId();
  return gpu_ ? gpu_->id : 0;
}

int Texture::liveRootCount() { return g_liveRoots; }

bool Texture::disposed() const {
  if (parent_) return parent_->disposed();
  return gpu_ && !gpu_->live() && gpu_->width > 0;
}

}  // namespace disp
