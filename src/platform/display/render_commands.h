#pragma once
// The SDL calls RenderSupport makes to draw a frame's quads, either made at
// once or kept in order and made later by `run`, possibly on another thread
// (the one that owns the renderer): the main thread then walks the scene
// while the frame before is drawn. Only plain values are kept (textures by
// their SDL handle, which stays valid until a destruction handed over after
// the frame).
#include <cstdint>
#include <vector>

#include <SDL.h>

namespace disp {

class RenderCommands {
 public:
  // `record`: keep the calls for run; else make each at once.
  void begin(SDL_Renderer* renderer, bool record);
  bool recording() const { return record_; }

  // SDL_RenderSetClipRect (w < 0: none).
  void clip(const SDL_Rect& clip);
  // The texture's blend mode and smoothing (a change of smoothing runs what
  // SDL has queued first: it reads the scale mode as it runs its queue).
  void textureState(SDL_Texture* tex, SDL_BlendMode mode, bool smooth);
  void modulate(SDL_Texture* tex, std::uint32_t color, Uint8 alpha);  // colour 0xRRGGBB
  void copy(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst);
  void copyRotated(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, double angle, SDL_RendererFlip flip);
  void fill(SDL_BlendMode mode, std::uint32_t color, Uint8 alpha, const SDL_FRect& dst);
  void drawBlendMode(SDL_BlendMode mode);
  void geometry(SDL_Texture* tex, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);

  // Makes the kept calls in order on `renderer` and forgets them.
  void run(SDL_Renderer* renderer);
  bool empty() const { return ops_.empty(); }

 private:
  enum class Kind : std::uint8_t { Clip, TextureState, Modulate, Copy, CopyRotated, Fill, DrawBlend, Geometry };
  struct Op {
    Kind kind;
    SDL_Texture* tex;
    SDL_BlendMode mode;
    bool smooth;
    SDL_RendererFlip flip;
    std::uint32_t color;
    Uint8 alpha;
    SDL_Rect rect;
    SDL_FRect dst;
    double angle;
    int first, count;  // vertices; indices follow at firstIndex
    int firstIndex, indexCount;
  };
  void add(const Op& op);
  void make(SDL_Renderer* renderer, const Op& op, const SDL_Vertex* vertices, const int* indices) const;

  SDL_Renderer* renderer_ = nullptr;
  bool record_ = false;
  std::vector<Op> ops_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace disp
