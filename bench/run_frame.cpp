// A whole run frame (scene advanced, drawn and shown) on each renderer and
// screen size: RunFrame/<empire>/<software|accelerated>/<width>x<height>.
// One iteration is one frame. "CPU" is the main thread's time; the
// counters add the whole process's CPU (an OpenGL driver may draw on
// threads of its own) and the draw figures of the frame.
//
// software: headless, SDL's software renderer. accelerated: a window on
// SDL's accelerated renderer; it needs a display (run under `xvfb-run`,
// where it is Mesa's OpenGL) and is skipped without one.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include "platform/display/scene_graph.h"
#include "platform/runtime/runtime.h"
#include "run_frame_scene.h"

namespace {

double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

void runFrame(benchmark::State& state, const std::string& empire, bool accelerated, int width, int height) {
  rt::Options o;
  o.headless = !accelerated;
  o.renderer = accelerated ? rt::RendererChoice::Accelerated : rt::RendererChoice::Software;
  o.manualClock = true;
  o.quiet = true;
  o.width = width;
  o.height = height;
  std::unique_ptr<rt::Runtime> runtime;
  try {
    runtime = std::make_unique<rt::Runtime>(o);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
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
    state.counters["drawn"] = graph.lastQuads();
    state.counters["culled"] = graph.lastCulled();
    state.counters["calls"] = graph.lastDrawCalls();
    state.counters["copies"] = graph.lastCopies();
    state.counters["pictures"] = graph.pictures().size();
    state.counters["pictureMpx"] = graph.pictures().pixels() / 1e6;
    state.counters["picturesMade"] =
        benchmark::Counter(static_cast<double>(graph.pictures().made() - made0), benchmark::Counter::kAvgIterations);
    scene.reset();
  }
  runtime.reset();
}

const bool registered = [] {
  const struct {
    int w, h;
  } sizes[] = {{1024, 768}, {2048, 1536}};
  for (const auto& empire : runbench::empires())
    for (bool accelerated : {false, true})
      for (const auto& s : sizes) {
        std::string name = "RunFrame/" + empire + (accelerated ? "/accelerated/" : "/software/") +
                           std::to_string(s.w) + "x" + std::to_string(s.h);
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) {
          runFrame(st, empire, accelerated, s.w, s.h);
        })->Unit(benchmark::kMillisecond);
      }
  return true;
}();

}  // namespace
