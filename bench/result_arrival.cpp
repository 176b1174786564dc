// The result dialog's arrival: its banners zoom in from four times their
// size while they fade in, over the run that has just ended. The real game
// (run_frame_game.h) plays egypt's shortest run ("survive", star 1) to its
// end without input, the hero invincible; from the frame the dialog is
// added, one simulated second of frames is timed, each in the main thread's
// CPU time.
//
//   ResultArrival/<software|accelerated>/<width>x<height>: max_ms (the
//   largest frame, the figure the target is for), p50_ms, mean_ms.
//
// software: headless; accelerated: a window (run under `xvfb-run`), skipped
// without a display. With VK_BENCH_FRAMES set, each frame is printed on
// stderr: its ms, its span on the monotonic clock (to find it in `perf
// record -k CLOCK_MONOTONIC`), the pictures and tiles made so far and the
// pictures drawn without being kept (steps of a zoom). With VK_BENCH_SHOTS
// set to a folder, each frame of the arrival is written there as a PNG
// (arrival-<width>-<frame>.png), to compare by eye. Under callgrind
// (--collect-atstart=no), VK_BENCH_CALLGRIND set collects each frame of the
// arrival and dumps it to its own file, named "arrival <frame>": what a
// frame costs in instructions, whatever the machine's load. Target
// (Release): software 2048x1536 largest frame at most 16 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>
#include <cstdio>
#include <cstdlib>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name) (void)(name)
#endif

#include "frame_measure.h"
#include "run_frame_game.h"
#include "states/scene/Game.h"

namespace {

constexpr int ARRIVAL_FRAMES = 60;
// A simulated two minutes: longer than the run.
constexpr int MAX_FRAMES = 60 * 120;

void resultArrival(benchmark::State& state, bool accelerated, runbench::ScreenSize s) {
  const bool listed = std::getenv("VK_BENCH_FRAMES") != nullptr;
  const char* shots = std::getenv("VK_BENCH_SHOTS");
  const bool profiled = std::getenv("VK_BENCH_CALLGRIND") != nullptr;
  std::vector<double> frames;
  for (auto _ : state) {
    std::unique_ptr<runbench::GameRun> run;
    try {
      run = std::make_unique<runbench::GameRun>(
          runbench::GameRun::options(s.width, s.height, accelerated, VK_BENCH_BUNDLE_DIR), "egypt", "survive", 1);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    int f = 0;
    while (f < MAX_FRAMES && !run->game()->recap()) {
      run->step();
      ++f;
    }
    if (!run->game()->recap()) {
      state.SkipWithError("the result dialog did not come");
      return;
    }
    for (int i = 0; i < ARRIVAL_FRAMES; ++i) {
      const double m0 = runbench::monotonicSeconds();
      const double t0 = runbench::threadCpuSeconds();
      if (profiled) CALLGRIND_TOGGLE_COLLECT;
      run->step();
      if (profiled) {
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(("arrival " + std::to_string(i)).c_str());
      }
      frames.push_back((runbench::threadCpuSeconds() - t0) * 1000);
      if (listed)
        std::fprintf(stderr, "frame %d: %.3f ms (monotonic %.6f to %.6f s), pictures made %llu, tiles made %llu, "
                     "drawn without keeping %llu\n", i, frames.back(), m0, runbench::monotonicSeconds(),
                     static_cast<unsigned long long>(run->framework().pictures().made()),
                     static_cast<unsigned long long>(run->framework().pictures().tilesMade()),
                     static_cast<unsigned long long>(run->framework().pictures().passed()));
      if (shots)
        run->runtime().screenshot(std::filesystem::path(shots) /
                                  ("arrival-" + std::to_string(s.width) + "-" + std::to_string(i) + ".png"));
    }
    runbench::drawFigures(state, run->framework());
    run.reset();
  }
  if (frames.empty()) return;
  state.counters["mean_ms"] = std::accumulate(frames.begin(), frames.end(), 0.0) / frames.size();
  std::sort(frames.begin(), frames.end());
  state.counters["p50_ms"] = frames[frames.size() / 2];
  state.counters["max_ms"] = frames.back();
}

const bool registered = [] {
  for (bool accelerated : {false, true})
    for (const auto& s : runbench::SCREEN_SIZES)
      benchmark::RegisterBenchmark(("ResultArrival/" + runbench::frameName(accelerated, s)).c_str(),
                                   [=](benchmark::State& st) { resultArrival(st, accelerated, s); })
          ->Iterations(1)
          ->Unit(benchmark::kSecond);
  return true;
}();

}  // namespace
