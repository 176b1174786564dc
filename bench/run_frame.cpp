// A whole run frame (scene advanced, drawn and shown) on each renderer and
// screen size. One iteration is one frame; "CPU" is the main thread's time
// for the whole frame, and the counters (frame_measure.h) split it.
//
//   RunFrame/<empire>/<software|accelerated>/<width>x<height>: the real
//     game in the run of an empire, entered through the state machine and
//     run for three seconds past its countdown before measuring; it runs on
//     while measured (600 frames).
//   SyntheticFrame/<empire>/...: a run-like scene built from the display
//     and skeleton kits only (run_frame_scene.h), to compare the kits
//     without the game.
//
// software: headless, SDL's software renderer. accelerated: a window on
// SDL's accelerated renderer; it needs a display (run under `xvfb-run`,
// where it is Mesa's OpenGL) and is skipped without one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "frame_measure.h"
#include "platform/display/scene_graph.h"
#include "platform/runtime/runtime.h"
#include "run_frame_game.h"
#include "run_frame_scene.h"

namespace {

using runbench::drawFigures;
using runbench::processCpuSeconds;

void realRunFrame(benchmark::State& state, const std::string& empire, bool accelerated, int width, int height) {
  std::unique_ptr<runbench::GameRun> run;
  try {
    run = std::make_unique<runbench::GameRun>(runbench::GameRun::options(width, height, accelerated, VK_BENCH_BUNDLE_DIR),
                                              empire, "kill", 1);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  // pose: the first enemies, effects and HUD figures of the run
  for (int i = 0; i < 180; ++i) run->step();
  runbench::measureFrames(state, run->runtime(), run->framework(), [&] { run->step(); });
  state.counters["over"] = run->game()->isOver() ? 1 : 0;  // 1: the run ended while measured
  run.reset();
}

void syntheticFrame(benchmark::State& state, const std::string& empire, bool accelerated, int width, int height) {
  rt::Options o;
  o.headless = !accelerated;
  o.renderer = accelerated ? rt::RendererChoice::Accelerated : rt::RendererChoice::Software;
  o.manualClock = true;
  o.quiet = true;
  o.width = width;
  o.height = height;
  auto runtime = runbench::runtimeOrSkip(state, o);
  if (!runtime) return;
  {
    // the game's stage: 1024 x 768 points on a tablet, pictures at the
    // screen's pixels per point
    disp::SceneGraph graph(*runtime, 1024, 768);
    graph.start();
    auto scene = runbench::makeRunFrame(graph, empire, width / 1024.0);
    for (int i = 0; i < 10; ++i) {  // warm up: textures uploaded, caches filled
      scene->advance(1.0 / 60);
      runtime->step(1.0 / 60);
    }
    double cpu0 = processCpuSeconds();
    const auto made0 = graph.pictures().made();
    for (auto _ : state) {
      scene->advance(1.0 / 60);
      runtime->step(1.0 / 60);
    }
    double cpu = processCpuSeconds() - cpu0;
    state.counters["processCpuMs"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["images"] = scene->imageCount();
    drawFigures(state, graph);
    state.counters["picturesMade"] =
        benchmark::Counter(static_cast<double>(graph.pictures().made() - made0), benchmark::Counter::kAvgIterations);
    scene.reset();
  }
  runtime.reset();
}

const bool registered = [] {
  for (const auto& empire : runbench::empires())
    for (bool accelerated : {false, true})
      for (const auto& s : runbench::SCREEN_SIZES) {
        const std::string tail = empire + "/" + runbench::frameName(accelerated, s);
        benchmark::RegisterBenchmark(("RunFrame/" + tail).c_str(), [=](benchmark::State& st) {
          realRunFrame(st, empire, accelerated, s.width, s.height);
        })->Unit(benchmark::kMillisecond)->Iterations(600);
        benchmark::RegisterBenchmark(("SyntheticFrame/" + tail).c_str(), [=](benchmark::State& st) {
          syntheticFrame(st, empire, accelerated, s.width, s.height);
        })->Unit(benchmark::kMillisecond);
      }
  return true;
}();

}  // namespace
