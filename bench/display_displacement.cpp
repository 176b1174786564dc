// The CPU displacement-map filter at device sizes: one filtered frame of a
// story panel (the filter and the refill of the texture that shows it, as
// the exit ripple does on every update), and the map's noise made once.
// A frame lasts 16.7 ms at 60 Hz; the ripple must leave room for drawing.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>

#include "test_support.h"
#include "platform/display/displacement_map.h"
#include "platform/display/texture.h"
#include "platform/runtime/runtime.h"

namespace {

// A panel at 1x (600 x 430) or at retina 2x (1200 x 860).
void BM_RippleFrame(benchmark::State& state) {
  rt::Runtime runtime(vktest::headlessOptions(1024, 768));
  const int scale = static_cast<int>(state.range(0));
  const int w = 600 * scale, h = 430 * scale;
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(src, nullptr, 0xFF336699);
  auto map = std::make_shared<disp::GreyMap>(
      disp::fractalNoise(1024 * scale, 768 * scale, 200.0 * scale, 100.0 * scale, 2, 5, true, true));
  disp::DisplacementMapFilter filter(map);
  filter.scaleY = 100 * scale;
  int offset = 0;
  auto texture = disp::Texture::fromSurface(dst, scale);
  for (auto _ : state) {
    filter.mapY = (offset += 10) % 768;
    filter.apply(src, dst);
    benchmark::DoNotOptimize(texture->updatePixels(dst));
  }
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}
BENCHMARK(BM_RippleFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The filter alone, without the upload.
void BM_RippleFilterOnly(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const int w = 600 * scale, h = 430 * scale;
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  auto map = std::make_shared<disp::GreyMap>(
      disp::fractalNoise(1024 * scale, 768 * scale, 200.0 * scale, 100.0 * scale, 2, 5, true, true));
  disp::DisplacementMapFilter filter(map);
  filter.scaleY = 100 * scale;
  int offset = 0;
  for (auto _ : state) {
    filter.mapY = (offset += 10) % 768;
    benchmark::DoNotOptimize(filter.apply(src, dst));
  }
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}
BENCHMARK(BM_RippleFilterOnly)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The map of the stage: ipad (1024 x 768) and ipad-retina (2048 x 1536).
void BM_RippleMap(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto map = disp::fractalNoise(1024 * scale, 768 * scale, 200.0 * scale, 100.0 * scale, 2, 5, true, true);
    benchmark::DoNotOptimize(map.values.data());
  }
}
BENCHMARK(BM_RippleMap)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
