// What showing a frame costs in a window, with nothing drawn: the floor
// under every accelerated frame benchmark.
//
//   EmptyFrame/sdl/<width>x<height>: a plain SDL program, no runtime: a
//     window of the size the runtime opens for that screen, SDL's
//     accelerated renderer with vsync, cleared and presented each frame.
//   EmptyFrame/runtime/<width>x<height>: the runtime's own frame on the
//     accelerated renderer in a window, no layer added: its events, the
//     screen's clear and its present.
//
// CPU: the main thread's time a frame; processCpuMs: every thread's (an
// OpenGL driver may draw on threads of its own). Both need a display (run
// under `xvfb-run`, see README.md) and are skipped without one.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "frame_measure.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace {

constexpr runbench::ScreenSize SIZES[] = {{1024, 768}, {2048, 1536}};

std::string sizeName(runbench::ScreenSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// The runtime's window for a screen of w x h: scaled down, aspect kept, to
// fit the display's usable area (as the runtime opens it).
SDL_Point windowSize(int w, int h) {
  double scale = 1.0;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
    scale = std::min({1.0, usable.w * 0.95 / w, usable.h * 0.9 / h});
  return {std::max(1, static_cast<int>(w * scale)), std::max(1, static_cast<int>(h * scale))};
}

void sdlEmptyFrame(benchmark::State& state, runbench::ScreenSize s) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(("no display: " + std::string(SDL_GetError())).c_str());
    return;
  }
  const SDL_Point size = windowSize(s.width, s.height);
  SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) {
    state.SkipWithError(("no accelerated window: " + std::string(SDL_GetError())).c_str());
  } else {
    const double cpu0 = runbench::processCpuSeconds();
    for (auto _ : state) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
    }
    state.counters["processCpuMs"] =
        (runbench::processCpuSeconds() - cpu0) * 1000 / static_cast<double>(state.iterations());
    state.counters["window"] = size.x;
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void runtimeEmptyFrame(benchmark::State& state, runbench::ScreenSize s) {
  rt::setTraceQuiet(true);
  rt::Options o;
  o.headless = false;
  o.renderer = rt::RendererChoice::Accelerated;
  o.manualClock = true;
  o.quiet = true;
  o.width = s.width;
  o.height = s.height;
  o.bundleDir = "/tmp";
  o.dataDir = (std::filesystem::temp_directory_path() / "vk-bench-present").string();
  auto runtime = runbench::runtimeOrSkip(state, o);
  if (!runtime) return;
  const double cpu0 = runbench::processCpuSeconds();
  for (auto _ : state) runtime->step(1.0 / 60);
  state.counters["processCpuMs"] =
      (runbench::processCpuSeconds() - cpu0) * 1000 / static_cast<double>(state.iterations());
  int ww = 0;
  SDL_GetWindowSize(runtime->window(), &ww, nullptr);
  state.counters["window"] = ww;
}

// The runtime's cases first: a window opened after the plain program's
// 2048 one came out at half the display's size (and unpaced).
const bool registered = [] {
  for (runbench::ScreenSize s : SIZES)
    benchmark::RegisterBenchmark(("EmptyFrame/runtime/" + sizeName(s)).c_str(),
                                 [=](benchmark::State& st) { runtimeEmptyFrame(st, s); })
        ->Iterations(600);
  for (runbench::ScreenSize s : SIZES)
    benchmark::RegisterBenchmark(("EmptyFrame/sdl/" + sizeName(s)).c_str(),
                                 [=](benchmark::State& st) { sdlEmptyFrame(st, s); })
        ->Iterations(600);
  return true;
}();

}  // namespace
