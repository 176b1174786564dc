// Whole frames of the screens around the runs (screen_frame_game.h) on each
// renderer and screen size, as run_frame.cpp measures the runs: one
// iteration is one frame; "CPU" is the main thread's time for the whole
// frame, and the counters (frame_measure.h) split it. The screen stays up
// while measured (600 frames, the scene's own animations going on).
//
//   HomeFrame/<software|accelerated>/<width>x<height>: the home screen's
//     empire cards after the camera move.
//   SummaryFrame/<empire>/<software|accelerated>/<width>x<height>: the
//     empire's summary entered from the home screen, the guide's
//     introduction spoken and the challenge rows open.
//
// software: headless, SDL's software renderer. accelerated: a window on
// SDL's accelerated renderer; it needs a display (run under `xvfb-run`) and
// is skipped without one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "frame_measure.h"
#include "run_frame_scene.h"  // runbench::empires()
#include "screen_frame_game.h"

namespace {

// `empire` empty: the home screen.
void screenFrame(benchmark::State& state, const std::string& empire, bool accelerated, int width, int height) {
  std::unique_ptr<runbench::ScreenVisit> visit;
  try {
    visit = std::make_unique<runbench::ScreenVisit>(
        runbench::GameSession::options(width, height, accelerated, VK_BENCH_BUNDLE_DIR), empire);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  runbench::measureFrames(state, visit->runtime(), visit->framework(), [&] { visit->step(); });
  visit.reset();
}

const bool registered = [] {
  const auto add = [](const std::string& name, const std::string& empire, bool accelerated, runbench::ScreenSize s) {
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) {
      screenFrame(st, empire, accelerated, s.width, s.height);
    })->Unit(benchmark::kMillisecond)->Iterations(600);
  };
  for (bool accelerated : {false, true})
    for (const auto& s : runbench::SCREEN_SIZES) {
      const std::string tail = runbench::frameName(accelerated, s);
      add("HomeFrame/" + tail, "", accelerated, s);
      for (const auto& empire : runbench::empires()) add("SummaryFrame/" + empire + "/" + tail, empire, accelerated, s);
    }
  return true;
}();

}  // namespace
