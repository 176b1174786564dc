#pragma once
// Draws display trees through an SDL_Renderer: keeps the model-view matrix,
// alpha, blend mode and clip stacks while a tree renders, and batches
// consecutive quads that share texture, blend mode, smoothing and clip
// into one SDL_RenderGeometry call.
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/display/geom.h"

namespace disp {

class DisplayObject;
class Texture;

class RenderSupport {
 public:
  // `base` maps the tree's root space to the renderer's pixels.
  RenderSupport(SDL_Renderer* renderer, const Matrix& base);
  ~RenderSupport();

  SDL_Renderer* renderer() const { return renderer_; }
  const Matrix& modelView() const { return matrix_; }

  // Applies a child's transformation and blend mode for its rendering.
  void pushObject(const DisplayObject& object);
  void popObject();
  // Clips to a rectangle given in the current local space (as its
  // axis-aligned bounds on screen), intersected with the current clip.
  // Returns false when nothing is left visible (then still pop it).
  bool pushClipRect(const Rectangle& local);
  void popClipRect();
  SDL_BlendMode blendMode() const { return blendModes_.back(); }

  // One quad in local coordinates: corners tl, tr, bl, br; colours
  // 0xRRGGBB with alpha 0..1 each. texture may be null (plain colour).
  void drawQuad(const Point corners[4], const std::uint32_t colors[4], const double alphas[4],
                const Texture* texture, bool smooth);
  // Sends the pending batch.
  void finish();

  // Figures for benchmarks and tests.
  int drawCalls() const { return drawCalls_; }
  int quads() const { return quads_; }
  // Quads left out because they lay wholly outside the target or clip.
  int culled() const { return culled_; }

 private:
  void flush();
  SDL_Renderer* renderer_;
  Matrix matrix_;
  std::vector<Matrix> matrices_;
  std::vector<SDL_BlendMode> blendModes_;
  std::vector<SDL_Rect> clips_;  // w < 0: no clip
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  SDL_Texture* batchTexture_ = nullptr;
  SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
  bool batchSmooth_ = true;
  int drawCalls_ = 0;
  int quads_ = 0;
  int culled_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;  // 0: unknown (no culling)
};

SDL_BlendMode toSdlBlendMode(const std::string& mode);

}  // namespace disp
