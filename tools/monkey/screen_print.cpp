/*
 * Registers a drawing callback that stays idle until a request arms it, then hashes one frame's
 * pixels and holds the result for a single pickup.
 */
#include "screen_print.h"

#include <SDL.h>

#include <utility>

namespace monkey {

namespace {
// Above every layer the game draws (stage, native list, web views).
constexpr int kLayer = 1 << 20;
}  // namespace

ScreenPrint::ScreenPrint(rt::Runtime& runtime) : runtime_(runtime) {
  // The callback captures this object's address, so the destructor has to remove the layer.
  layer_ = runtime_.addRenderLayer(kLayer, [this](SDL_Renderer* r) { draw(r); });
}

ScreenPrint::~ScreenPrint() { runtime_.removeRenderLayer(layer_); }

std::optional<std::uint64_t> ScreenPrint::take() { return std::exchange(print_, std::nullopt); }

void ScreenPrint::draw(SDL_Renderer* renderer) {
  if (!wanted_) return;
  // Cleared before the read, so a failed read adds no print and is not retried until another
  // request.
  wanted_ = false;
  const int w = runtime_.screenWidth(), h = runtime_.screenHeight();
  pixels_.resize(static_cast<std::size_t>(w) * h);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), w * 4) != 0) return;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the pixels
  for (std::uint32_t p : pixels_) hash = (hash ^ p) * 1099511628211ull;
  print_ = hash;
}

}  // namespace monkey
