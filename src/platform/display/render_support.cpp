#include "platform/display/render_support.h"

#include <algorithm>
#include <cmath>

#include "platform/display/display_object.h"
#include "platform/display/texture.h"

namespace disp {

SDL_BlendMode toSdlBlendMode(const std::string& mode) {
  if (mode == blend::ADD) return SDL_BLENDMODE_ADD;
  if (mode == blend::MULTIPLY) return SDL_BLENDMODE_MUL;
  if (mode == blend::NONE) return SDL_BLENDMODE_NONE;
  return SDL_BLENDMODE_BLEND;
}

RenderSupport::RenderSupport(SDL_Renderer* renderer, const Matrix& base) : renderer_(renderer), matrix_(base) {
  blendModes_.push_back(SDL_BLENDMODE_BLEND);
  clips_.push_back(SDL_Rect{0, 0, -1, -1});
  if (renderer_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
      SDL_QueryTexture(target, nullptr, nullptr, &targetWidth_, &targetHeight_);
    } else {
      SDL_GetRendererOutputSize(renderer_, &targetWidth_, &targetHeight_);
    }
  }
}

RenderSupport::~RenderSupport() { finish(); }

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
  int x0 = static_cast<int>(std::floor(r.x + 0.5)), y0 = static_cast<int>(std::floor(r.y + 0.5));
  int x1 = static_cast<int>(std::floor(r.right() + 0.5)), y1 = static_cast<int>(std::floor(r.bottom() + 0.5));
  const SDL_Rect& cur = clips_.back();
  if (cur.w >= 0) {
    x0 = std::max(x0, cur.x);
    y0 = std::max(y0, cur.y);
    x1 = std::min(x1, cur.x + cur.w);
    y1 = std::min(y1, cur.y + cur.h);
  }
  SDL_Rect next{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  flush();
  clips_.push_back(next);
  if (renderer_ && next.w > 0 && next.h > 0) SDL_RenderSetClipRect(renderer_, &next);
  return next.w > 0 && next.h > 0;
}

void RenderSupport::popClipRect() {
  if (clips_.size() <= 1) return;
  flush();
  clips_.pop_back();
  const SDL_Rect& cur = clips_.back();
  if (!renderer_) return;
  if (cur.w < 0) SDL_RenderSetClipRect(renderer_, nullptr);
  else SDL_RenderSetClipRect(renderer_, &cur);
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
  SDL_BlendMode mode = blendModes_.back();
  if (!vertices_.empty() && (tex != batchTexture_ || mode != batchBlend_ || (tex && smooth != batchSmooth_))) flush();
  batchTexture_ = tex;
  batchBlend_ = mode;
  batchSmooth_ = smooth;
  int base = static_cast<int>(vertices_.size());
  const Point* uv = texture ? texture->rootUVs() : nullptr;
  for (int i = 0; i < 4; ++i) {
    SDL_Vertex v;
    const Point& p = screen[i];
    v.position = SDL_FPoint{static_cast<float>(p.x), static_cast<float>(p.y)};
    std::uint32_t c = colors[i];
    double a = std::clamp(alphas[i], 0.0, 1.0);
    v.color = SDL_Color{static_cast<Uint8>((c >> 16) & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF),
                        static_cast<Uint8>(c & 0xFF), static_cast<Uint8>(std::lround(a * 255))};
    v.tex_coord = uv ? SDL_FPoint{static_cast<float>(uv[i].x), static_cast<float>(uv[i].y)} : SDL_FPoint{0, 0};
    vertices_.push_back(v);
  }
  const int idx[6] = {0, 1, 2, 1, 3, 2};
  for (int i : idx) indices_.push_back(base + i);
  ++quads_;
}

void RenderSupport::flush() {
  if (vertices_.empty() || !renderer_) {
    vertices_.clear();
    indices_.clear();
    return;
  }
  if (batchTexture_) {
    SDL_SetTextureBlendMode(batchTexture_, batchBlend_);
    SDL_SetTextureScaleMode(batchTexture_, batchSmooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, batchBlend_);
  }
  SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
  ++drawCalls_;
  vertices_.clear();
  indices_.clear();
}

void RenderSupport::finish() {
  flush();
  if (renderer_ && clips_.size() > 1) SDL_RenderSetClipRect(renderer_, nullptr);
  if (clips_.size() > 1) clips_.erase(clips_.begin() + 1, clips_.end());
}

}  // namespace disp
