/*
 * Turns drawing requests into SDL calls, made at once or stored as small records for later. Each
 * request fills an Op; when recording it joins ops_, otherwise make issues it straight away on the
 * renderer given to begin. Both paths end in make, so a frame draws alike either way. begin must
 * come before the first request, and run replays the records in the order they were added, since
 * later calls rely on texture and clip state set by earlier ones.
 */
#include "platform/display/render_commands.h"

namespace disp {

void RenderCommands::begin(SDL_Renderer* renderer, bool record) {
  renderer_ = renderer;
  record_ = record;
  // Records still waiting from before are dropped here, not drawn.
  ops_.clear();
  vertices_.clear();
  indices_.clear();
}

void RenderCommands::clip(const SDL_Rect& clip) {
  // The braces zero the fields a kind does not set; first and firstIndex at 0 keep the pointer
  // sums in run within the arrays.
  Op op{};
  op.kind = Kind::Clip;
  op.rect = clip;
  add(op);
}

void RenderCommands::textureState(SDL_Texture* tex, SDL_BlendMode mode, bool smooth) {
  Op op{};
  op.kind = Kind::TextureState;
  op.tex = tex;
  op.mode = mode;
  op.smooth = smooth;
  add(op);
}

void RenderCommands::modulate(SDL_Texture* tex, std::uint32_t color, Uint8 alpha) {
  Op op{};
  op.kind = Kind::Modulate;
  op.tex = tex;
  op.color = color;
  op.alpha = alpha;
  add(op);
}

void RenderCommands::copy(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst) {
  Op op{};
  op.kind = Kind::Copy;
  op.tex = tex;
  op.rect = src;
  op.dst = dst;
  add(op);
}

void RenderCommands::copyRotated(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                                 SDL_RendererFlip flip) {
  Op op{};
  op.kind = Kind::CopyRotated;
  op.tex = tex;
  op.rect = src;
  op.dst = dst;
  op.angle = angle;
  op.flip = flip;
  add(op);
}

void RenderCommands::fill(SDL_BlendMode mode, std::uint32_t color, Uint8 alpha, const SDL_FRect& dst) {
  Op op{};
  op.kind = Kind::Fill;
  op.mode = mode;
  op.color = color;
  op.alpha = alpha;
  op.dst = dst;
  add(op);
}

void RenderCommands::drawBlendMode(SDL_BlendMode mode) {
  Op op{};
  op.kind = Kind::DrawBlend;
  op.mode = mode;
  add(op);
}

void RenderCommands::geometry(SDL_Texture* tex, const std::vector<SDL_Vertex>& vertices,
                              const std::vector<int>& indices) {
  Op op{};
  op.kind = Kind::Geometry;
  op.tex = tex;
  op.count = static_cast<int>(vertices.size());
  op.indexCount = static_cast<int>(indices.size());
  if (!record_) {
    make(renderer_, op, vertices.data(), indices.data());
    return;
  }
  // Indices are stored unchanged, counting from this call's own first vertex. After a quad of 4
  // vertices and 6 indices, the next has first 4 and firstIndex 6, and its index 0 still means its
  // own first corner.
  op.first = static_cast<int>(vertices_.size());
  op.firstIndex = static_cast<int>(indices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  ops_.push_back(op);
}

void RenderCommands::add(const Op& op) {
  if (record_) ops_.push_back(op);
  else make(renderer_, op, nullptr, nullptr);
}

void RenderCommands::run(SDL_Renderer* renderer) {
  // The offsets become pointers only now, when the arrays have stopped growing; a pointer taken
  // while recording could dangle after an insert.
  for (const Op& op : ops_)
    make(renderer, op, vertices_.data() + op.first, indices_.data() + op.firstIndex);
  ops_.clear();
  vertices_.clear();
  indices_.clear();
}

void RenderCommands::make(SDL_Renderer* renderer, const Op& op, const SDL_Vertex* vertices, const int* indices) const {
  // 0xFF8000 gives r 255, g 128, b 0.
  const Uint8 r = (op.color >> 16) & 0xFF, g = (op.color >> 8) & 0xFF, b = op.color & 0xFF;
  switch (op.kind) {
    case Kind::Clip:
      SDL_RenderSetClipRect(renderer, op.rect.w < 0 ? nullptr : &op.rect);
      break;
    case Kind::TextureState: {
      SDL_BlendMode current;
      if (SDL_GetTextureBlendMode(op.tex, &current) != 0 || current != op.mode) SDL_SetTextureBlendMode(op.tex, op.mode);
      SDL_ScaleMode want = op.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest, have;
      if (SDL_GetTextureScaleMode(op.tex, &have) != 0 || have != want) {
        SDL_RenderFlush(renderer);
        SDL_SetTextureScaleMode(op.tex, want);
      }
      break;
    }
    case Kind::Modulate:
      // The tint and alpha stay on the texture, so copies after this use them until the next
      // Modulate.
      SDL_SetTextureColorMod(op.tex, r, g, b);
      SDL_SetTextureAlphaMod(op.tex, op.alpha);
      break;
    case Kind::Copy:
      SDL_RenderCopyF(renderer, op.tex, &op.rect, &op.dst);
      break;
    case Kind::CopyRotated:
      // The null centre turns the picture about the middle of dst.
      SDL_RenderCopyExF(renderer, op.tex, &op.rect, &op.dst, op.angle, nullptr, op.flip);
      break;
    case Kind::Fill:
      SDL_SetRenderDrawBlendMode(renderer, op.mode);
      SDL_SetRenderDrawColor(renderer, r, g, b, op.alpha);
      SDL_RenderFillRectF(renderer, &op.dst);
      break;
    case Kind::DrawBlend:
      // Geometry without a texture blends by this renderer state; with one, by the texture's own
      // mode.
      SDL_SetRenderDrawBlendMode(renderer, op.mode);
      break;
    case Kind::Geometry:
      SDL_RenderGeometry(renderer, op.tex, vertices, op.count, indices, op.indexCount);
      break;
  }
}

}  // namespace disp
