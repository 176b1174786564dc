#include "platform/display/render_support.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <bit>
#include <numbers>

#include "platform/display/coverage_map.h"
#include "platform/display/display_object.h"
#include "platform/display/occlusion_grid.h"
#include "platform/display/picture_cache.h"
#include "platform/display/pixel_blend.h"
#include "platform/display/pixel_fill.h"
#include "platform/display/texture.h"
#include "platform/runtime/render_thread.h"

namespace disp {

SDL_BlendMode toSdlBlendMode(const std::string& mode) {
  if (mode == blend::ADD) return SDL_BLENDMODE_ADD;
  if (mode == blend::MULTIPLY) return SDL_BLENDMODE_MUL;
  if (mode == blend::NONE) return SDL_BLENDMODE_NONE;
  return SDL_BLENDMODE_BLEND;
}

namespace {

int snap(double v) { return static_cast<int>(std::floor(v + 0.5)); }

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

Uint8 toByte(double alpha) { return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)); }

// The texture's region as whole pixels of its root, when it is stored
// upright (not turned) and lies on pixel edges.
bool sourceRect(const Texture& texture, SDL_Rect& out) {
  const Point* uv = texture.rootUVs();
  if (uv[0].y != uv[1].y || uv[0].x != uv[2].x || uv[1].x <= uv[0].x || uv[2].y <= uv[0].y) return false;
  const double w = texture.rootPixelWidth(), h = texture.rootPixelHeight();
  const double x0 = uv[0].x * w, y0 = uv[0].y * h, x1 = uv[1].x * w, y1 = uv[2].y * h;
  const int ix0 = snap(x0), iy0 = snap(y0), ix1 = snap(x1), iy1 = snap(y1);
  constexpr double eps = 1e-3;
  if (std::abs(x0 - ix0) > eps || std::abs(y0 - iy0) > eps || std::abs(x1 - ix1) > eps || std::abs(y1 - iy1) > eps)
    return false;
  out = SDL_Rect{ix0, iy0, ix1 - ix0, iy1 - iy0};
  return out.w > 0 && out.h > 0;
}

// How a quad asks the picture cache for its picture. An upright picture
// ends where its far corner snaps, as a plain copy does: pictures laid side
// by side (a tiled strip, scaled) then meet on one pixel edge, with no gap
// or overlap between them. It is made at the quad's own size (to an eighth
// of a pixel, as far as it reaches) and cut there, so that a copy in a
// moving strip, whose snapped width changes by a pixel with its place,
// finds the same picture wherever it is.
struct PictureQuad {
  int x0 = 0, y0 = 0;  // the first corner, snapped: the picture's origin
  Point edgeX, edgeY;
  bool upright = false;  // edges keyed finely, the picture cut where the quad ends
  SDL_Rect cut{0, 0, -1, -1};  // upright: the pixels it may cover (w < 0: any)
};

PictureQuad pictureQuad(const Point s[4]) {
  PictureQuad q;
  q.x0 = snap(s[0].x);
  q.y0 = snap(s[0].y);
  const double tol = 1e-4 * (std::hypot(s[1].x - s[0].x, s[1].y - s[0].y) + std::hypot(s[2].x - s[0].x, s[2].y - s[0].y));
  q.upright = std::abs(s[1].y - s[0].y) <= tol && std::abs(s[2].x - s[0].x) <= tol;
  if (!q.upright) {
    q.edgeX = Point(s[1].x - s[0].x, s[1].y - s[0].y);
    q.edgeY = Point(s[2].x - s[0].x, s[2].y - s[0].y);
    return q;
  }
  q.edgeX = Point(s[1].x - s[0].x, 0);
  q.edgeY = Point(0, s[2].y - s[0].y);
  const int cx = snap(s[1].x), cy = snap(s[2].y);
  q.cut = SDL_Rect{std::min(q.x0, cx), std::min(q.y0, cy), std::abs(cx - q.x0), std::abs(cy - q.y0)};
  return q;
}

}  // namespace

RenderSupport::RenderSupport(SDL_Renderer* renderer, const Matrix& base, std::optional<Rectangle> area,
                             PictureCache* pictures, CoverageMap* coverage)
    : renderer_(renderer), pictures_(pictures), coverage_(coverage), matrix_(base) {
  blendModes_.push_back(SDL_BLENDMODE_BLEND);
  clips_.push_back(SDL_Rect{0, 0, -1, -1});
  if (!renderer_) return;
  if (rt::RenderThread::owned(renderer_)) {
    // The renderer is its thread's: what it draws into was handed over with
    // the frame (the screen, or the window at the screen's size).
    rt::RenderThread::later(renderer_, [renderer = renderer_] { SDL_RenderSetClipRect(renderer, nullptr); });
    rt::RenderThread::targetSize(renderer_, targetWidth_, targetHeight_);
  } else if (SDL_RenderSetClipRect(renderer_, nullptr); SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
    SDL_QueryTexture(target, nullptr, nullptr, &targetWidth_, &targetHeight_);
  } else {
    // The window's view: the device's screen, also where the window shows
    // it scaled (its own pixels are then not the screen's).
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer_, &view);
    targetWidth_ = view.w;
    targetHeight_ = view.h;
  }
  SDL_RendererInfo info{};
  // The software renderer turns a surface by making a rotated copy of its
  // pixels on every call: slower still than its triangles.
  if (rt::RenderThread::info(renderer_, info)) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  rotatedCopies_ = !software_;
  out_.begin(renderer_, /*record*/ !software_);
  if (area) {
    int x0 = snap(area->x), y0 = snap(area->y), x1 = snap(area->right()), y1 = snap(area->bottom());
    bool whole = x0 <= 0 && y0 <= 0 && (targetWidth_ <= 0 || (x1 >= targetWidth_ && y1 >= targetHeight_));
    if (!whole) clips_.back() = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
}

RenderSupport::~RenderSupport() { finish(); }

void RenderSupport::blendInto(SDL_Surface* screen) {
  const bool drawsThere = screen && software_ && renderer_ && !SDL_GetRenderTarget(renderer_) &&
                          screen->format->format == SDL_PIXELFORMAT_ARGB8888 && screen->w == targetWidth_ &&
                          screen->h == targetHeight_;
  screen_ = drawsThere && blendMatchesRenderer() ? screen : nullptr;
  fillScreen_ = drawsThere && fillMatchesRenderer() ? screen : nullptr;
}

void RenderSupport::pushObject(const DisplayObject& object) {
  matrices_.push_back(matrix_);
  Matrix m = object.transformationMatrix();
  m.concat(matrix_);
  matrix_ = m;
  const std::string& mode = object.blendMode();
  blendModes_.push_back(mode == blend::AUTO ? blendModes_.back() : toSdlBlendMode(mode));
}

void RenderSupport::popObject() {
  if (!matrices_.empty()) {
    matrix_ = matrices_.back();
    matrices_.pop_back();
  }
  if (blendModes_.size() > 1) blendModes_.pop_back();
}

bool RenderSupport::pushClipRect(const Rectangle& local) {
  Rectangle r = matrix_.transformRect(local);
  int x0 = snap(r.x), y0 = snap(r.y), x1 = snap(r.right()), y1 = snap(r.bottom());
  const SDL_Rect& cur = clips_.back();
  if (cur.w >= 0) {
    x0 = std::max(x0, cur.x);
    y0 = std::max(y0, cur.y);
    x1 = std::min(x1, cur.x + cur.w);
    y1 = std::min(y1, cur.y + cur.h);
  }
  SDL_Rect next{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  clips_.push_back(next);
  return next.w > 0 && next.h > 0;
}

void RenderSupport::popClipRect() {
  if (clips_.size() > 1) clips_.pop_back();
}

void RenderSupport::prepareTexture(SDL_Texture* tex, SDL_BlendMode mode, bool smooth) {
  out_.textureState(tex, mode, smooth);
}

void RenderSupport::fillQuad(const Point s[4], std::uint32_t color, Uint8 alpha) {
  double l = std::min(s[0].x, s[3].x), r = std::max(s[0].x, s[3].x);
  double t = std::min(s[0].y, s[3].y), b = std::max(s[0].y, s[3].y);
  int x0 = snap(l), y0 = snap(t), x1 = snap(r), y1 = snap(b);
  if (x1 <= x0 || y1 <= y0) return;
  // an opaque colour drawn normally replaces what is below: a plain fill
  SDL_BlendMode mode = drawMode_;
  if (mode == SDL_BLENDMODE_BLEND && alpha == 255) mode = SDL_BLENDMODE_NONE;
  if (fillScreen_) {
    SDL_RenderFlush(renderer_);  // what SDL has queued lies below
    if (fillRect(fillScreen_, visibleArea(), SDL_Rect{x0, y0, x1 - x0, y1 - y0}, mode, (color >> 16) & 0xFF,
                 (color >> 8) & 0xFF, color & 0xFF, alpha)) {
      ++fills_;
      ++drawCalls_;
      return;
    }
  }
  SDL_FRect dst{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                static_cast<float>(y1 - y0)};
  noteDraw(nullptr, mode, color, alpha);
  out_.fill(mode, color & 0xFFFFFF, alpha, dst);
  ++fills_;
  ++drawCalls_;
}

SDL_Rect RenderSupport::visibleArea() const {
  SDL_Rect area{0, 0, targetWidth_ > 0 ? targetWidth_ : 1 << 30, targetHeight_ > 0 ? targetHeight_ : 1 << 30};
  if (drawClip_.w >= 0 && !SDL_IntersectRect(&area, &drawClip_, &area)) area = SDL_Rect{0, 0, 0, 0};
  return area;
}

bool RenderSupport::copyPicture(const Point s[4], const Texture& texture, const SDL_Rect& src, bool smooth,
                                std::uint32_t color, Uint8 alpha) {
  SDL_BlendMode mode = drawMode_;
  // "none" replaces what is below with the whole box, corners included
  if (!pictures_ || mode == SDL_BLENDMODE_NONE) return false;
  // only the tiles inside the target and the clip are made and sent
  const PictureQuad q = pictureQuad(s);
  SDL_Rect shown = visibleArea();
  if (q.cut.w >= 0 && !SDL_IntersectRect(&shown, &q.cut, &shown)) return true;  // collapsed to nothing
  SDL_Rect visible{shown.x - q.x0, shown.y - q.y0, shown.w, shown.h};
  const bool counted = sending_ >= 0 && sending_ < static_cast<int>(pieces_.size()) &&
                       pieces_[static_cast<std::size_t>(sending_)].coversFromPicture;
  const bool additive = mode == SDL_BLENDMODE_ADD && addMatchesRenderer();
  if (screen_ && (mode == SDL_BLENDMODE_BLEND || additive)) {
    SDL_RenderFlush(renderer_);  // what SDL has queued lies below
    if (pictures_->drawPassing(screen_, shown, q.x0, q.y0, texture, src, q.edgeX, q.edgeY, color, alpha, smooth,
                               q.upright, additive)) {
      unsettled_ = true;  // drawn from a kept picture's tiles if it comes again
      ++copies_;
      ++drawCalls_;
      return true;
    }
  }
  const PictureCache::Picture* p =
      pictures_->get(texture, src, q.edgeX, q.edgeY, color, alpha, smooth, &visible, q.upright, counted);
  if (!p) {
    unsettled_ = true;  // drawn another way until the picture is made
    return false;
  }
  if (!drawing_) return true;
  const Uint8 fade = p->drawAlpha;
  int c0, c1, r0, r1;
  p->tilesIn(SDL_Rect{visible.x - p->offsetX, visible.y - p->offsetY, visible.w, visible.h}, c0, c1, r0, r1);
  for (int r = r0; r < r1; ++r) {
    for (int c = c0; c < c1; ++c) {
      const PictureCache::Tile& tile = p->tile(c, r);
      SDL_Texture* tex = tile.texture ? tile.texture->sdlTexture() : nullptr;
      if (!tex) continue;
      const SDL_Rect part = p->tileRect(c, r);
      SDL_Rect dst{q.x0 + p->offsetX + part.x, q.y0 + p->offsetY + part.y, part.w, part.h};
      // (SDL keeps a list of every picture it has blitted onto the screen
      // and walks it as one goes: what it need not blit, it does not)
      if (screen_ && (mode == SDL_BLENDMODE_BLEND || additive) && fade == 255) {
        if (const SDL_Surface* pixels = tile.texture->softwarePixels()) {
          drawPixels(pixels, SDL_Rect{0, 0, part.w, part.h}, &tile.bands, dst.x, dst.y, shown, false, additive,
                     tile.plainRows);
          ++copies_;
          ++drawCalls_;
          continue;
        }
      }
      SDL_Rect inside;
      if (!SDL_IntersectRect(&dst, &shown, &inside)) continue;
      SDL_SetTextureBlendMode(tex, mode);
      SDL_SetTextureAlphaMod(tex, fade);
      if (q.cut.w >= 0 && !SDL_RectEquals(&inside, &dst)) {
        // a tile along the cut: only its part inside the quad
        const SDL_Rect from{inside.x - dst.x, inside.y - dst.y, inside.w, inside.h};
        SDL_RenderCopy(renderer_, tex, &from, &inside);
      } else if (!coverage_ ||
                 !copyCovered(tex, &tile.bands, SDL_Rect{0, 0, part.w, part.h}, dst.x, dst.y, mode, smooth, fade)) {
        SDL_RenderCopy(renderer_, tex, nullptr, &dst);
      }
      ++copies_;
      ++drawCalls_;
    }
  }
  return true;
}

void RenderSupport::drawPixels(const SDL_Surface* pixels, const SDL_Rect& src,
                               const std::vector<CoverageMap::Band>* bands, int x, int y, const SDL_Rect& clip,
                               bool straight, bool additive, bool plainRows) {
  SDL_Rect box{x, y, src.w, src.h};
  if (!SDL_IntersectRect(&box, &clip, &box)) return;
  SDL_RenderFlush(renderer_);  // what SDL has queued lies below
  spans_.clear();
  if (grid_) {
    grid_->showing(box, sending_, spans_);
  } else {
    spans_.push_back(box);
  }
  if (bands && bands->empty()) bands = nullptr;
  const auto copy = plainRows ? fillPictureRows : copyPicturePixels;
  for (const SDL_Rect& span : spans_) {
    if (straight) {
      copy(screen_, span, pixels, src, x, y);
      continue;
    }
    if (!bands) {
      if (additive) {
        addPicture(screen_, span, pixels, src, x, y);
      } else {
        blendPicture(screen_, span, pixels, src, x, y);
      }
      continue;
    }
    // band by band: its clear columns left out, its opaque run copied
    const int first = std::max(0, (span.y - y) / CoverageMap::BAND_ROWS);
    for (std::size_t i = static_cast<std::size_t>(first); i < bands->size(); ++i) {
      const CoverageMap::Band& b = (*bands)[i];
      const int by = y + static_cast<int>(i) * CoverageMap::BAND_ROWS;
      if (by >= span.y + span.h) break;
      const int rows = std::min(CoverageMap::BAND_ROWS, src.h - static_cast<int>(i) * CoverageMap::BAND_ROWS);
      auto part = [&](int from, int to, bool opaque) {
        if (to <= from) return;
        SDL_Rect r{x + from, by, to - from, rows};
        if (!SDL_IntersectRect(&r, &span, &r)) return;
        if (opaque) {
          copy(screen_, r, pixels, src, x, y);
        } else if (additive) {
          addPicture(screen_, r, pixels, src, x, y);
        } else {
          blendPicture(screen_, r, pixels, src, x, y);
        }
      };
      if (additive) {
        part(b.x0, b.x1, false);
      } else if (b.opaque1 > b.opaque0) {
        part(b.x0, b.opaque0, false);
        part(b.opaque0, b.opaque1, true);
        part(b.opaque1, b.x1, false);
      } else {
        part(b.x0, b.x1, false);
      }
    }
  }
}

bool RenderSupport::copyCovered(SDL_Texture* tex, const std::vector<CoverageMap::Band>* bands, const SDL_Rect& src,
                                int x, int y, SDL_BlendMode mode, bool smooth, Uint8 alpha) {
  // transparent pixels change nothing in these modes, so they need not be sent
  if (!bands || bands->empty() || (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_ADD)) return false;
  const bool straight = mode == SDL_BLENDMODE_BLEND && alpha == 255;  // opaque runs replace what is below
  auto copy = [&](int bx0, int bx1, int by, int rows) {
    if (bx1 <= bx0) return;
    SDL_Rect part{src.x + bx0, src.y + by, bx1 - bx0, rows};
    SDL_Rect dst{x + bx0, y + by, bx1 - bx0, rows};
    SDL_RenderCopy(renderer_, tex, &part, &dst);
  };
  int by = 0;
  for (const auto& b : *bands) {
    const int rows = std::min(CoverageMap::BAND_ROWS, src.h - by);
    if (straight && b.opaque1 > b.opaque0) {
      copy(b.x0, b.opaque0, by, rows);
      copy(b.opaque1, b.x1, by, rows);
      prepareTexture(tex, SDL_BLENDMODE_NONE, smooth);
      copy(b.opaque0, b.opaque1, by, rows);
      prepareTexture(tex, mode, smooth);
    } else {
      copy(b.x0, b.x1, by, rows);
    }
    by += rows;
  }
  return true;
}

bool RenderSupport::copyQuad(const Point s[4], SDL_Texture* tex, const Texture& texture, bool smooth,
                             std::uint32_t color, Uint8 alpha) {
  const double ex = s[1].x - s[0].x, ey = s[1].y - s[0].y;  // along the top edge
  const double fx = s[2].x - s[0].x, fy = s[2].y - s[0].y;  // down the left edge
  const double lenE = std::hypot(ex, ey), lenF = std::hypot(fx, fy);
  if (lenE == 0 || lenF == 0) return true;  // collapsed: nothing to show
  SDL_Rect src;
  if (!sourceRect(texture, src)) return false;
  const double tol = 1e-4 * (lenE + lenF);
  const bool upright = std::abs(ey) <= tol && std::abs(fx) <= tol;
  const bool plain = upright && ex > 0 && fy > 0;
  const bool modulated = (color & 0xFFFFFF) != 0xFFFFFF || alpha != 255;
  if (software_) {
    // The software renderer's unscaled plain blits are fast; its scaled,
    // tinted and faded ones and its triangles are not: those pictures come
    // from the picture cache while it has room.
    const bool unscaled = snap(s[3].x) - snap(s[0].x) == src.w && snap(s[3].y) - snap(s[0].y) == src.h;
    if (!(plain && unscaled && !modulated) && copyPicture(s, texture, src, smooth, color, alpha)) return true;
    if (!drawing_) return true;
    if (!plain) return false;
  } else {
    if (!drawing_) return true;
    if (!plain && !rotatedCopies_) return false;
    if (!upright && std::abs(ex * fx + ey * fy) > 1e-4 * lenE * lenF) return false;  // skewed
  }

  SDL_BlendMode mode = drawMode_;
  // Opaque pixels drawn normally at full alpha replace what is below:
  // a straight copy gives the same picture without blending each pixel.
  if (mode == SDL_BLENDMODE_BLEND && alpha == 255 && texture.opaque()) mode = SDL_BLENDMODE_NONE;
  prepareTexture(tex, mode, smooth);
  out_.modulate(tex, color & 0xFFFFFF, alpha);
  if (plain) {
    // whole pixels: an unscaled region is a straight blit on the software
    // renderer, and pictures stay sharp under smoothing
    int x0 = snap(s[0].x), y0 = snap(s[0].y), x1 = snap(s[3].x), y1 = snap(s[3].y);
    if (x1 <= x0 || y1 <= y0) return true;
    if (screen_ && !modulated && x1 - x0 == src.w && y1 - y0 == src.h &&
        (mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_NONE)) {
      const SDL_Surface* pixels = texture.softwarePixels();
      if (pixels && pixels->format->format == SDL_PIXELFORMAT_ARGB8888 && src.x + src.w <= pixels->w &&
          src.y + src.h <= pixels->h) {
        const bool straight = mode == SDL_BLENDMODE_NONE;
        drawPixels(pixels, src, straight || !coverage_ ? nullptr : coverage_->bands(texture, src), x0, y0,
                   visibleArea(), straight);
        ++copies_;
        ++drawCalls_;
        return true;
      }
    }
    if (software_ && x1 - x0 == src.w && y1 - y0 == src.h && coverage_ &&
        copyCovered(tex, coverage_->bands(texture, src), src, x0, y0, mode, smooth, alpha)) {
      ++copies_;
      ++drawCalls_;
      return true;
    }
    SDL_FRect dst{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                  static_cast<float>(y1 - y0)};
    const SDL_Rect shown = visibleArea();
    if (software_ && (x0 < shown.x || y0 < shown.y || x1 > shown.x + shown.w || y1 > shown.y + shown.h)) {
      // The software renderer scales a copy that crosses the target's edge
      // into a scratch picture of its whole size first: send only the
      // region's pixels that show (to a whole region pixel).
      const double sx = static_cast<double>(src.w) / (x1 - x0), sy = static_cast<double>(src.h) / (y1 - y0);
      const int vx0 = std::max(x0, shown.x), vy0 = std::max(y0, shown.y);
      const int vx1 = std::min(x1, shown.x + shown.w), vy1 = std::min(y1, shown.y + shown.h);
      if (vx1 <= vx0 || vy1 <= vy0) return true;
      const int u0 = std::clamp(static_cast<int>(std::floor((vx0 - x0) * sx)), 0, src.w);
      const int u1 = std::clamp(static_cast<int>(std::ceil((vx1 - x0) * sx)), u0, src.w);
      const int v0 = std::clamp(static_cast<int>(std::floor((vy0 - y0) * sy)), 0, src.h);
      const int v1 = std::clamp(static_cast<int>(std::ceil((vy1 - y0) * sy)), v0, src.h);
      if (u1 <= u0 || v1 <= v0) return true;
      const SDL_Rect part{src.x + u0, src.y + v0, u1 - u0, v1 - v0};
      dst = SDL_FRect{static_cast<float>(x0 + u0 / sx), static_cast<float>(y0 + v0 / sy),
                      static_cast<float>((u1 - u0) / sx), static_cast<float>((v1 - v0) / sy)};
      out_.copy(tex, part, dst);
    } else {
      noteDraw(tex, mode, color, alpha);
      out_.copy(tex, src, dst);
    }
  } else {
    // turned by the top edge's angle, mirrored vertically when the left
    // edge points the other way
    const double cross = ex * fy - ey * fx;
    const double angle = std::atan2(ey, ex) * 180 / std::numbers::pi;
    const double cx = s[0].x + (ex + fx) / 2, cy = s[0].y + (ey + fy) / 2;
    SDL_FRect dst{static_cast<float>(cx - lenE / 2), static_cast<float>(cy - lenF / 2), static_cast<float>(lenE),
                  static_cast<float>(lenF)};
    noteDraw(tex, mode, color, alpha);
    out_.copyRotated(tex, src, dst, angle, cross < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  }
  ++copies_;
  ++drawCalls_;
  return true;
}

void RenderSupport::drawQuad(const Point corners[4], const std::uint32_t colors[4], const double alphas[4],
                             const Texture* texture, bool smooth) {
  SDL_Texture* tex = nullptr;
  if (texture) {
    tex = texture->sdlTexture();
    if (!tex) return;  // disposed or without pixels: nothing to show
  }
  Point screen[4];
  double l = 0, t = 0, r = 0, b = 0;
  for (int i = 0; i < 4; ++i) {
    screen[i] = matrix_.transform(corners[i]);
    if (i == 0) {
      l = r = screen[0].x;
      t = b = screen[0].y;
    } else {
      l = std::min(l, screen[i].x); r = std::max(r, screen[i].x);
      t = std::min(t, screen[i].y); b = std::max(b, screen[i].y);
    }
  }
  // wholly outside the target or the clip: nothing to draw
  const SDL_Rect& clip = clips_.back();
  if ((targetWidth_ > 0 && (r <= 0 || b <= 0 || l >= targetWidth_ || t >= targetHeight_)) ||
      (clip.w >= 0 && (r <= clip.x || b <= clip.y || l >= clip.x + clip.w || t >= clip.y + clip.h))) {
    ++culled_;
    return;
  }
  ++quads_;
  if (!renderer_) return;
  Piece piece{};
  std::copy(screen, screen + 4, piece.screen);
  std::copy(colors, colors + 4, piece.colors);
  std::copy(alphas, alphas + 4, piece.alphas);
  piece.texture = texture;
  piece.tex = tex;
  piece.smooth = smooth;
  piece.mode = blendModes_.back();
  piece.clip = clip;
  piece.given = clip;
  // as far as a cached picture may reach past the quad
  const int m = pictureMargin();
  piece.reach = SDL_Rect{static_cast<int>(std::floor(l)) - m, static_cast<int>(std::floor(t)) - m,
                         static_cast<int>(std::ceil(r)) - static_cast<int>(std::floor(l)) + 2 * m,
                         static_cast<int>(std::ceil(b)) - static_cast<int>(std::floor(t)) + 2 * m};
  if (targetWidth_ > 0 && targetHeight_ > 0) {
    const SDL_Rect target{0, 0, targetWidth_, targetHeight_};
    if (!SDL_IntersectRect(&piece.reach, &target, &piece.reach) ||
        (clip.w >= 0 && !SDL_IntersectRect(&piece.reach, &clip, &piece.reach)))
      piece.reach = SDL_Rect{0, 0, 0, 0};
  }
  piece.name = cells_ ? pieceName(piece) : 0;
  if (cells_ && !texture) evenFill(piece);
  pieces_.push_back(piece);
  resolved_ = false;
}

void RenderSupport::evenFill(Piece& p) const {
  // the quads `send` fills (one colour, upright): whole pixels, the same
  // colour and alpha in each
  const Uint8 a = toByte(p.alphas[0]);
  for (int i = 1; i < 4; ++i)
    if (p.colors[i] != p.colors[0] || toByte(p.alphas[i]) != a) return;
  const Point* s = p.screen;
  if (std::abs(s[1].y - s[0].y) >= 1e-6 || std::abs(s[2].x - s[0].x) >= 1e-6) return;
  const int x0 = snap(std::min(s[0].x, s[3].x)), y0 = snap(std::min(s[0].y, s[3].y));
  const int x1 = snap(std::max(s[0].x, s[3].x)), y1 = snap(std::max(s[0].y, s[3].y));
  SDL_Rect even{x0, y0, x1 - x0, y1 - y0};
  if (even.w <= 0 || even.h <= 0 || !SDL_IntersectRect(&even, &p.reach, &even)) return;
  p.even = even;
  p.evenName = FrameCells::mix(FrameCells::mix(0x5EED, p.colors[0]),
                               static_cast<std::uint64_t>(a) | static_cast<std::uint64_t>(p.mode) << 8);
}

void RenderSupport::opaqueParts(Piece& p, std::vector<SDL_Rect>& out) {
  if (p.mode != SDL_BLENDMODE_BLEND && p.mode != SDL_BLENDMODE_NONE) return;
  // one colour (a copy or a fill: triangles may leave edge pixels), full alpha
  for (int i = 0; i < 4; ++i)
    if (toByte(p.alphas[i]) != 255 || p.colors[i] != p.colors[0]) return;
  const Point* s = p.screen;
  const double ex = s[1].x - s[0].x, ey = s[1].y - s[0].y, fx = s[2].x - s[0].x, fy = s[2].y - s[0].y;
  const double tol = 1e-4 * (std::abs(ex) + std::abs(fy));
  const bool plain = std::abs(ey) <= tol && std::abs(fx) <= tol && ex > 0 && fy > 0;  // upright, not mirrored
  const int x0 = snap(s[0].x), y0 = snap(s[0].y), x1 = snap(s[3].x), y1 = snap(s[3].y);
  if (!p.texture) {  // a fill of those whole pixels (as `send` tells a fill)
    if (plain && x1 > x0 && y1 > y0 && std::abs(ey) < 1e-6 && std::abs(fx) < 1e-6)
      out.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    return;
  }
  SDL_Rect src;
  if (!sourceRect(*p.texture, src)) return;
  const bool unscaled = plain && x1 - x0 == src.w && y1 - y0 == src.h;
  if (plain && p.texture->opaque()) {
    if (unscaled) {
      if (x1 > x0 && y1 > y0) out.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
      return;
    }
    // A scaled picture's pixels nearer its edge than half a texel mix in
    // the clear outside its region (as many pixels as half a texel spans:
    // a sky stretched across the screen has wide ones), and its far edge may
    // lie up to a pixel short of where its quad snaps.
    auto edge = [](int pixels, int texels) {
      const double halfTexel = 0.5 * pixels / texels;
      // (a little more where it is near a whole pixel: the quad's size is
      // snapped, its picture's to an eighth of a pixel)
      return std::max(0, static_cast<int>(std::ceil(halfTexel - 0.5 + 0.02))) + 1;
    };
    const int mx = edge(x1 - x0, src.w), my = edge(y1 - y0, src.h);
    if (x1 - x0 > 2 * mx && y1 - y0 > 2 * my)
      out.push_back(SDL_Rect{x0 + mx - 1, y0 + my - 1, x1 - x0 - 2 * mx + 1, y1 - y0 - 2 * my + 1});
    return;
  }
  if (!software_ || !coverage_) return;
  auto runs = [&out](const std::vector<CoverageMap::Band>& bands, int x, int y, int h) {
    // the opaque runs of the bands, those of consecutive bands alike as one
    // rectangle (the grid counts a cell only when one rectangle holds it,
    // and bands need not line up with its cells)
    int by = 0;
    bool extending = false;
    for (const auto& b : bands) {
      const int rows = std::min(CoverageMap::BAND_ROWS, h - by);
      if (b.opaque1 <= b.opaque0) {
        extending = false;
      } else if (extending && out.back().x == x + b.opaque0 && out.back().w == b.opaque1 - b.opaque0) {
        out.back().h += rows;
      } else {
        out.push_back(SDL_Rect{x + b.opaque0, y + by, b.opaque1 - b.opaque0, rows});
        extending = true;
      }
      by += rows;
    }
  };
  if (unscaled) {
    if (const std::vector<CoverageMap::Band>* bands = coverage_->bands(*p.texture, src)) runs(*bands, x0, y0, src.h);
    return;
  }
  // A picture of the cache, as it was made in an earlier frame: the opaque
  // runs of its tiles (those not made yet count for nothing). It is then
  // drawn from those tiles whatever the frame's allowance.
  if (!pictures_ || p.mode != SDL_BLENDMODE_BLEND) return;
  const PictureQuad q = pictureQuad(p.screen);
  const PictureCache::Picture* picture =
      pictures_->find(*p.texture, src, q.edgeX, q.edgeY, p.colors[0], 255, p.smooth, q.upright);
  if (!picture) return;
  const std::size_t before = out.size();
  for (int r = 0; r < picture->rows; ++r)
    for (int c = 0; c < picture->columns; ++c) {
      const PictureCache::Tile& tile = picture->tile(c, r);
      if (!tile.texture || tile.bands.empty()) continue;
      const SDL_Rect t = picture->tileRect(c, r);
      runs(tile.bands, q.x0 + picture->offsetX + t.x, q.y0 + picture->offsetY + t.y, t.h);
    }
  if (q.cut.w >= 0) {
    // the picture is cut where the quad's far corner snaps
    auto kept = out.begin() + static_cast<std::ptrdiff_t>(before);
    for (auto it = kept; it != out.end(); ++it)
      if (SDL_IntersectRect(&*it, &q.cut, &*kept)) ++kept;
    out.erase(kept, out.end());
  }
  p.coversFromPicture = out.size() > before;
}

int RenderSupport::pictureMargin() const {
  return pictures_ ? static_cast<int>(std::ceil(pictures_->quantum())) + 1 : 1;
}

std::uint64_t RenderSupport::setting() const {
  std::uint64_t n = FrameCells::mix(0, reinterpret_cast<std::uintptr_t>(renderer_));
  for (std::uint64_t v : {static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(screen_)),
                          static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(fillScreen_)),
                          static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pictures_)),
                          static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(coverage_)),
                          std::bit_cast<std::uint64_t>(pictures_ ? pictures_->quantum() : 0.0),
                          static_cast<std::uint64_t>(targetWidth_), static_cast<std::uint64_t>(targetHeight_)})
    n = FrameCells::mix(n, v);
  return n;
}

std::uint64_t RenderSupport::pieceName(const Piece& p) const {
  std::uint64_t n = 0;
  auto real = [&n](double v) { n = FrameCells::mix(n, std::bit_cast<std::uint64_t>(v)); };
  for (int i = 0; i < 4; ++i) {
    real(p.screen[i].x);
    real(p.screen[i].y);
    real(p.alphas[i]);
    n = FrameCells::mix(n, p.colors[i]);
  }
  if (p.texture) {
    // its pixels (a root refilled in place gets a new id), the region and
    // how they are stored
    const Texture& t = *p.texture;
    n = FrameCells::mix(n, t.pixelsId());
    for (int i = 0; i < 4; ++i) {
      real(t.rootUVs()[i].x);
      real(t.rootUVs()[i].y);
    }
    n = FrameCells::mix(n, static_cast<std::uint64_t>(t.rootPixelWidth()) << 32 |
                               static_cast<std::uint32_t>(t.rootPixelHeight()));
    n = FrameCells::mix(n, reinterpret_cast<std::uintptr_t>(p.tex));
    n = FrameCells::mix(n, (t.opaque() ? 2u : 0u) | (t.mipMapping() ? 4u : 0u));
  }
  n = FrameCells::mix(n, (p.smooth ? 1u : 0u) | static_cast<std::uint64_t>(p.mode) << 8);
  n = FrameCells::mix(n, static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.given.x)) << 32 |
                             static_cast<std::uint32_t>(p.given.y));
  n = FrameCells::mix(n, static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.given.w)) << 32 |
                             static_cast<std::uint32_t>(p.given.h));
  return n;
}

bool RenderSupport::cullHidden() {
  resolved_ = true;
  if (targetWidth_ <= 0 || targetHeight_ <= 0) {
    if (cells_) cells_->forget();
    return false;
  }
  OcclusionGrid grid(targetWidth_, targetHeight_);
  grid_.reset();
  // (again from the start when quads came after an earlier call)
  for (Piece& p : pieces_) {
    if (p.hidden) {
      p.hidden = false;
      --hidden_;
      ++quads_;
    }
    p.clip = p.given;
    p.coversFromPicture = false;
  }
  kept_ = false;
  keptCells_ = 0;
  if (cells_) {
    if (!cellsBegun_) cells_->begin(targetWidth_, targetHeight_, setting());
    else cells_->restart();
    cellsBegun_ = true;
    for (const Piece& p : pieces_) cells_->add(p.reach, p.name, p.even, p.evenName);
    keptSpans_.clear();
    if (keep_ && screen_ && cells_->alike(keptSpans_)) {
      kept_ = true;
      // as if painted over by a piece after every other: nothing is drawn there
      for (const SDL_Rect& cell : keptSpans_) {
        grid.cover(cell);
        keptCells_ += (cell.w + OcclusionGrid::CELL - 1) / OcclusionGrid::CELL;
      }
    }
  }
  std::vector<SDL_Rect> parts;
  for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it) {
    Piece& p = *it;
    const SDL_Rect box = p.reach;
    // what later opaque quads cover along its edges need not be drawn: a
    // backdrop's hidden rows are neither made nor sent
    const SDL_Rect shows = grid.uncovered(box);
    if (shows.w <= 0 || shows.h <= 0) {
      p.hidden = true;
      ++hidden_;
      --quads_;
      continue;
    }
    if (shows.x != box.x || shows.y != box.y || shows.w != box.w || shows.h != box.h)
      p.clip = shows;  // within the quad's own clip: box was cut to it
    parts.clear();
    opaqueParts(p, parts);
    const int index = static_cast<int>(&p - pieces_.data());
    for (SDL_Rect part : parts)
      if (p.clip.w < 0 || SDL_IntersectRect(&part, &p.clip, &part)) grid.cover(part, index);
  }
  const bool full = grid.full();
  grid_ = std::move(grid);
  return full;
}

bool RenderSupport::bare(std::vector<SDL_Rect>& out) const {
  if (!grid_) return false;
  grid_->bare(out);
  return true;
}

namespace {

SDL_Vertex lerp(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  auto byte = [&](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(mix(x, y))); };
  return SDL_Vertex{{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
                    {byte(a.color.r, b.color.r), byte(a.color.g, b.color.g), byte(a.color.b, b.color.b),
                     byte(a.color.a, b.color.a)},
                    {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
}

}  // namespace

void RenderSupport::send(const Piece& p) {
  if (p.clip.x != appliedClip_.x || p.clip.y != appliedClip_.y || p.clip.w != appliedClip_.w ||
      p.clip.h != appliedClip_.h) {
    flush();
    out_.clip(p.clip);
    appliedClip_ = p.clip;
  }
  drawMode_ = p.mode;
  drawClip_ = p.clip;
  const Point* screen = p.screen;
  const std::uint32_t* colors = p.colors;
  const double* alphas = p.alphas;
  SDL_Texture* tex = p.tex;
  const Texture* texture = p.texture;
  const bool smooth = p.smooth;

  // ---- one colour: a copy or a fill where the shape allows
  const Uint8 a0 = toByte(alphas[0]);
  const bool oneColor = colors[0] == colors[1] && colors[0] == colors[2] && colors[0] == colors[3] &&
                        a0 == toByte(alphas[1]) && a0 == toByte(alphas[2]) && a0 == toByte(alphas[3]);
  if (oneColor) {
    if (a0 == 0 && drawMode_ != SDL_BLENDMODE_NONE && drawMode_ != SDL_BLENDMODE_MUL) return;
    if (tex) {
      flush();
      if (copyQuad(screen, tex, *texture, smooth, colors[0], a0)) return;
    } else if (std::abs(screen[1].y - screen[0].y) < 1e-6 && std::abs(screen[2].x - screen[0].x) < 1e-6) {
      flush();
      if (drawing_) fillQuad(screen, colors[0], a0);
      return;
    }
  }

  // ---- triangles, batched
  if (!drawing_) return;
  const SDL_BlendMode mode = drawMode_;
  if (!vertices_.empty() && (tex != batchTexture_ || mode != batchBlend_ || (tex && smooth != batchSmooth_))) flush();
  batchTexture_ = tex;
  batchBlend_ = mode;
  batchSmooth_ = smooth;
  int base = static_cast<int>(vertices_.size());
  const Point* uv = texture ? texture->rootUVs() : nullptr;
  SDL_Vertex quad[4];
  for (int i = 0; i < 4; ++i) {
    SDL_Vertex& v = quad[i];
    const Point& pt = screen[i];
    v.position = SDL_FPoint{static_cast<float>(pt.x), static_cast<float>(pt.y)};
    std::uint32_t c = colors[i];
    v.color = SDL_Color{static_cast<Uint8>((c >> 16) & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF),
                        static_cast<Uint8>(c & 0xFF), toByte(alphas[i])};
    v.tex_coord = uv ? SDL_FPoint{static_cast<float>(uv[i].x), static_cast<float>(uv[i].y)} : SDL_FPoint{0, 0};
  }
  float w = 0, h = 0;
  for (int i = 1; i < 4; ++i) {
    w = std::max(w, std::abs(quad[i].position.x - quad[0].position.x));
    h = std::max(h, std::abs(quad[i].position.y - quad[0].position.y));
  }
  if (software_ && (w > 256 || h > 256)) {
    // SDL's software triangle filler reads outside memory for some large
    // turned triangles of a large texture (seen at 2048x1536 with a
    // 4096x3296 atlas): it gets the quad as a grid of small ones.
    const int n = static_cast<int>(std::ceil(std::max(w, h) / 256));
    auto at = [&](int i, int j) {
      const float a = static_cast<float>(i) / n, b = static_cast<float>(j) / n;
      return lerp(lerp(quad[0], quad[1], a), lerp(quad[2], quad[3], a), b);
    };
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) vertices_.push_back(at(i, j));
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const int a = base + j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
        for (int k : {a, b, c, b, d, c}) indices_.push_back(k);
      }
    return;
  }
  vertices_.insert(vertices_.end(), quad, quad + 4);
  const int idx[6] = {0, 1, 2, 1, 3, 2};
  for (int i : idx) indices_.push_back(base + i);
}

void RenderSupport::flush() {
  if (vertices_.empty() || !renderer_) {
    vertices_.clear();
    indices_.clear();
    return;
  }
  if (batchTexture_) {
    prepareTexture(batchTexture_, batchBlend_, batchSmooth_);
    // copies may have left a modulation on the texture; vertices carry the colour here
    out_.modulate(batchTexture_, 0xFFFFFF, 255);
  } else {
    out_.drawBlendMode(batchBlend_);
  }
  noteDraw(batchTexture_, batchBlend_, 0xFFFFFF, 255);
  out_.geometry(batchTexture_, vertices_, indices_);

  ++drawCalls_;
  vertices_.clear();
  indices_.clear();
}

void RenderSupport::noteDraw(SDL_Texture* tex, SDL_BlendMode mode, std::uint32_t color, Uint8 alpha) {
  const DrawState now{tex, mode, (color & 0xFFFFFF) | (static_cast<std::uint32_t>(alpha) << 24), appliedClip_};
  if (drawn_) {
    if (tex != lastDraw_.tex) ++textureChanges_;
    if (tex != lastDraw_.tex || mode != lastDraw_.mode || now.color != lastDraw_.color ||
        !sameRect(now.clip, lastDraw_.clip))
      ++stateChanges_;
  }
  lastDraw_ = now;
  drawn_ = true;
}

namespace {

// The pixels a quad may paint: its bounds on whole pixels, a pixel more
// each side (the rotating copy's corners are worked out again by SDL, and
// a scaled window maps them onto its own pixels), within its clip.
SDL_Rect reach(const Point s[4], const SDL_Rect& clip) {
  double l = s[0].x, r = l, t = s[0].y, b = t;
  for (int i = 1; i < 4; ++i) {
    l = std::min(l, s[i].x);
    r = std::max(r, s[i].x);
    t = std::min(t, s[i].y);
    b = std::max(b, s[i].y);
  }
  const int x0 = static_cast<int>(std::floor(l)) - 1, y0 = static_cast<int>(std::floor(t)) - 1;
  SDL_Rect box{x0, y0, static_cast<int>(std::ceil(r)) + 1 - x0, static_cast<int>(std::ceil(b)) + 1 - y0};
  if (clip.w >= 0 && !SDL_IntersectRect(&box, &clip, &box)) return SDL_Rect{0, 0, 0, 0};
  return box;
}

}  // namespace

bool RenderSupport::reaches(const Run& run, const SDL_Rect& box) const {
  // the run's bounds first: its quads may lie far apart (rows of a list)
  if (!SDL_HasIntersection(&run.reach, &box)) return false;
  for (int i = run.first; i >= 0; i = next_[static_cast<std::size_t>(i)])
    if (SDL_HasIntersection(&boxes_[static_cast<std::size_t>(i)], &box)) return true;
  return false;
}

bool RenderSupport::meet(const Run& a, const Run& b) const {
  if (!SDL_HasIntersection(&a.reach, &b.reach)) return false;
  for (int i = a.first; i >= 0; i = next_[static_cast<std::size_t>(i)])
    if (reaches(b, boxes_[static_cast<std::size_t>(i)])) return true;
  return false;
}

void RenderSupport::keepPictureOf(const Piece& p) {
  // the pieces copyQuad draws from the picture cache
  if (!software_ || !pictures_ || !p.tex || !p.texture || p.mode == SDL_BLENDMODE_NONE) return;
  const Uint8 a0 = toByte(p.alphas[0]);
  for (int i = 1; i < 4; ++i)
    if (p.colors[i] != p.colors[0] || toByte(p.alphas[i]) != a0) return;
  const Point* s = p.screen;
  const double ex = s[1].x - s[0].x, ey = s[1].y - s[0].y, fx = s[2].x - s[0].x, fy = s[2].y - s[0].y;
  const double lenE = std::hypot(ex, ey), lenF = std::hypot(fx, fy);
  SDL_Rect src;
  if (lenE == 0 || lenF == 0 || !sourceRect(*p.texture, src)) return;
  const double tol = 1e-4 * (lenE + lenF);
  const bool plain = std::abs(ey) <= tol && std::abs(fx) <= tol && ex > 0 && fy > 0;
  const bool unscaled = snap(s[3].x) - snap(s[0].x) == src.w && snap(s[3].y) - snap(s[0].y) == src.h;
  const bool modulated = (p.colors[0] & 0xFFFFFF) != 0xFFFFFF || a0 != 255;
  if (plain && unscaled && !modulated) return;
  const PictureQuad q = pictureQuad(s);
  pictures_->keep(*p.texture, src, q.edgeX, q.edgeY, p.colors[0], a0, p.smooth, q.upright);
}

void RenderSupport::groupByTexture() {
  // Each quad joins the latest run of its texture and clip when no run
  // after that one reaches its pixels (it then moves before those runs'
  // quads, and they after it, without changing a pixel); else it starts a
  // run. Runs are looked back over only so far, for a frame of many
  // textures.
  constexpr int LOOK_BACK = 48;
  runs_.clear();
  order_.clear();
  next_.assign(pieces_.size(), -1);
  boxes_.resize(pieces_.size());
  const SDL_Rect none{0, 0, -1, -1};
  for (int i = 0; i < static_cast<int>(pieces_.size()); ++i) {
    Piece& p = pieces_[static_cast<std::size_t>(i)];
    if (p.hidden) continue;
    SDL_Rect box = reach(p.screen, none);
    // a clip that cuts nothing of the quad is left out: it would part the
    // quad from its texture's run for nothing (the column of a panel)
    SDL_Rect inside;
    if (p.clip.w >= 0 && SDL_IntersectRect(&box, &p.clip, &inside) && sameRect(inside, box)) p.clip = none;
    if (p.clip.w >= 0) box = reach(p.screen, p.clip);
    boxes_[static_cast<std::size_t>(i)] = box;
    // the scale mode is the texture's (a change flushes); a change of clip
    // costs as much as one of texture
    const bool smooth = p.tex && p.smooth;
    int into = -1;
    const int stop = std::max(0, static_cast<int>(runs_.size()) - LOOK_BACK);
    for (int r = static_cast<int>(runs_.size()) - 1; r >= stop; --r) {
      const Run& run = runs_[static_cast<std::size_t>(r)];
      if (run.tex == p.tex && run.smooth == smooth && sameRect(run.clip, p.clip)) {
        into = r;
        break;
      }
      if (reaches(run, box)) break;
    }
    if (into < 0) {
      runs_.push_back(Run{p.tex, smooth, p.clip, box, i, i});
      continue;
    }
    Run& run = runs_[static_cast<std::size_t>(into)];
    next_[static_cast<std::size_t>(run.last)] = i;
    run.last = i;
    SDL_UnionRect(&run.reach, &box, &run.reach);
  }
  // A run may also move later, to the front of the next run of its key,
  // when none of its quads reaches those of the runs between (a shadow
  // beside a panel drawn before the panel's label).
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    Run& from = runs_[i];
    const std::size_t stop = std::min(runs_.size(), i + LOOK_BACK);
    for (std::size_t j = i + 1; j < stop; ++j) {
      Run& to = runs_[j];
      if (to.first < 0) continue;  // moved away itself
      if (to.tex == from.tex && to.smooth == from.smooth && sameRect(to.clip, from.clip)) {
        next_[static_cast<std::size_t>(from.last)] = to.first;
        to.first = from.first;
        SDL_UnionRect(&to.reach, &from.reach, &to.reach);
        from.first = -1;
        break;
      }
      if (meet(from, to)) break;
    }
  }
  for (const Run& run : runs_)
    for (int i = run.first; i >= 0; i = next_[static_cast<std::size_t>(i)]) order_.push_back(i);
}

void RenderSupport::finish() {
  if (renderer_ && !pieces_.empty()) {
    if (!resolved_) cullHidden();
    if (!software_ && grouping_) {
      groupByTexture();
      for (int i : order_) {
        sending_ = i;
        send(pieces_[static_cast<std::size_t>(i)]);
      }
    } else {
      for (const Piece& p : pieces_) {
        if (p.hidden) {
          if (kept_ && cells_->keptIn(p.reach)) keepPictureOf(p);
          continue;
        }
        sending_ = static_cast<int>(&p - pieces_.data());
        unsettled_ = false;
        if (kept_ && cells_->keptIn(p.reach)) {
          // every way of drawing keeps to its clip: the piece once for each
          // part of it that shows, none reaching into a kept cell
          SDL_Rect box = p.reach;
          if (p.clip.w >= 0 && !SDL_IntersectRect(&box, &p.clip, &box)) continue;
          spans_.clear();
          grid_->showing(box, sending_, spans_);
          std::vector<SDL_Rect> parts(spans_);  // (drawing uses spans_)
          for (const SDL_Rect& part : parts) {
            Piece q = p;
            q.clip = part;
            send(q);
          }
        } else {
          send(p);
        }
        if (cells_ && unsettled_) cells_->unsettled(p.reach);
      }
    }
  }
  sending_ = OcclusionGrid::LAST;
  grid_.reset();
  pieces_.clear();
  cellsBegun_ = false;
  kept_ = false;
  resolved_ = false;
  flush();
  if (renderer_ && appliedClip_.w >= 0) out_.clip(SDL_Rect{0, 0, -1, -1});
  if (!out_.empty()) {
    // the frame's draws, in order, where the renderer lives (at once where
    // no thread of its own owns it)
    auto draws = std::make_shared<RenderCommands>(std::move(out_));
    rt::RenderThread::later(renderer_, [draws, renderer = renderer_] { draws->run(renderer); });
    out_.begin(renderer_, /*record*/ !software_);
  }
  appliedClip_ = SDL_Rect{0, 0, -1, -1};
  drawClip_ = appliedClip_;
  if (clips_.size() > 1) clips_.erase(clips_.begin() + 1, clips_.end());
}

}  // namespace disp
