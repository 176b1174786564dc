#pragma once
// The figures of whole frames of a scene (advanced, drawn and shown), shared
// by the frame benchmarks: one benchmark iteration is one frame.
//
//   CPU (the benchmark's own figure): the main thread's time for the frame.
//   drawMs: from the first render layer to the end of the frame (the
//     renderer's queued work and the flush or present included).
//   logicMs: the rest of the frame (events, timers, juggler, world, HUD).
//   processCpuMs: every thread, as an OpenGL driver may draw on threads of
//     its own.
//   drawn, culled, calls, copies: the stage's quads of the last frame;
//   pictures, pictureMpx, picturesMade (per frame): the picture cache.
#include <benchmark/benchmark.h>

#include <ctime>
#include <exception>
#include <memory>
#include <string>

#include "platform/display/scene_graph.h"
#include "platform/runtime/runtime.h"

namespace runbench {

// The screens measured: the devices "ipad" and "ipad-retina".
struct ScreenSize {
  int width, height;
};
inline constexpr ScreenSize SCREEN_SIZES[] = {{1024, 768}, {2048, 1536}};
// The end of a benchmark's name: "<software|accelerated>/<width>x<height>".
inline std::string frameName(bool accelerated, ScreenSize s) {
  return std::string(accelerated ? "accelerated/" : "software/") + std::to_string(s.width) + "x" +
         std::to_string(s.height);
}

inline double cpuSeconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}
inline double processCpuSeconds() { return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }
inline double threadCpuSeconds() { return cpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

// A runtime of these options, or none with the benchmark skipped (no window
// can be opened here, say).
inline std::unique_ptr<rt::Runtime> runtimeOrSkip(benchmark::State& state, const rt::Options& o) {
  try {
    return std::make_unique<rt::Runtime>(o);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}
// The clock `perf record -k CLOCK_MONOTONIC` stamps its samples with: a
// frame or step listed with its span on it can be found in a profile.
inline double monotonicSeconds() { return cpuSeconds(CLOCK_MONOTONIC); }

// The draw figures of the last frame and the picture cache's size.
inline void drawFigures(benchmark::State& state, const disp::SceneGraph& graph) {
  state.counters["drawn"] = graph.lastQuads();
  state.counters["culled"] = graph.lastCulled();
  state.counters["hidden"] = graph.lastHidden();
  state.counters["calls"] = graph.lastDrawCalls();
  state.counters["copies"] = graph.lastCopies();
  state.counters["texChanges"] = graph.lastTextureChanges();
  state.counters["stateChanges"] = graph.lastStateChanges();
  state.counters["pictures"] = graph.pictures().size();
  state.counters["pictureMpx"] = graph.pictures().pixels() / 1e6;
}

// Runs `frame` (one whole frame: runtime.step) once per iteration and
// reports the figures above.
template <typename Frame>
void measureFrames(benchmark::State& state, rt::Runtime& runtime, const disp::SceneGraph& graph, Frame frame) {
  // the draw starts with the first render layer; the frame ends after frame()
  double drawStart = 0;
  // (it draws nothing: the stage may still leave out the screen's clear)
  auto timer = runtime.addRenderLayer(
      -1000, [&](SDL_Renderer*) { drawStart = threadCpuSeconds(); }, /*settlesClear*/ true,
      rt::LayerRuns::OnMainThread);
  double draw = 0, whole = 0;
  const double cpu0 = processCpuSeconds();
  const auto made0 = graph.pictures().made();
  for (auto _ : state) {
    const double t0 = threadCpuSeconds();
    frame();
    const double t1 = threadCpuSeconds();
    draw += t1 - drawStart;
    whole += t1 - t0;
  }
  const double cpu = processCpuSeconds() - cpu0;
  const double n = static_cast<double>(state.iterations());
  state.counters["drawMs"] = draw * 1000 / n;
  state.counters["logicMs"] = (whole - draw) * 1000 / n;
  state.counters["processCpuMs"] = cpu * 1000 / n;
  state.counters["picturesMade"] = static_cast<double>(graph.pictures().made() - made0) / n;
  drawFigures(state, graph);
  runtime.removeRenderLayer(timer);
}

}  // namespace runbench
