// One step of a run's world (physics, sections, hero, enemies, pick-ups,
// effects, HUD and the run's tweens: the game scene's juggler) in the real
// game with the build's bundle: each empire's hardest "survive" run (star 3,
// the most enemies and the longest level), entered through the state machine
// on "ipad" and played from the end of its countdown to its end, the hero
// invincible through the debug setting of a scratch save folder, no input.
// The frames around the steps are run and drawn as the game runs them; only
// the game scene's juggler is timed, in the main thread's CPU time.
//
// Counters: steps (how many were timed while the run went on), p50_ms,
// p99_ms, max_ms, over_0_3ms (steps dearer than 0.3 ms) and worst_step (the
// index of the dearest one from the countdown's end, to find it again);
// page_faults: the main thread's, inside the timed steps; end_ms is the
// step in which the run ends (it builds the result dialog), kept out of the
// others. With VK_BENCH_WORST=N in the environment the N dearest steps are
// printed on stderr: index, ms, their span on the monotonic clock (to find
// them in `perf record -k CLOCK_MONOTONIC`), their page faults and the times
// the thread was switched out: a dear step with neither is the machine's
// shared core or caches, not the kernel.
// Under callgrind (--collect-atstart=no), VK_BENCH_CALLGRIND=all or a list
// of step indices (e.g. 0,259,545) collects those steps only and dumps each
// to its own file, named "step <index>": what a step costs in instructions,
// whatever the machine's load.
// Target (Release, quiet machine): p99 at most 0.15 ms and max at most
// 0.3 ms for every empire.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name) (void)(name)
#endif

#include "frame_measure.h"
#include "platform/anim/juggler.h"
#include "platform/display/scene_graph.h"
#include "run_frame_game.h"
#include "states/scene/Game.h"

namespace {

// The steps VK_BENCH_CALLGRIND names: "all", or indices separated by commas.
class ProfiledSteps {
 public:
  ProfiledSteps() {
    const char* listed = std::getenv("VK_BENCH_CALLGRIND");
    if (!listed) return;
    if (std::string(listed) == "all") {
      all_ = true;
      return;
    }
    for (const char* p = listed; *p;) {
      char* end = nullptr;
      const unsigned long index = std::strtoul(p, &end, 10);
      if (end == p) {
        std::fprintf(stderr, "VK_BENCH_CALLGRIND: \"%s\" is not a list of step indices: no step profiled\n", listed);
        picked_.clear();
        return;
      }
      picked_.push_back(index);
      p = *end ? end + 1 : end;
    }
  }
  bool has(std::size_t index) const {
    return all_ || std::find(picked_.begin(), picked_.end(), index) != picked_.end();
  }

 private:
  bool all_ = false;
  std::vector<std::size_t> picked_;
};

// What the kernel did to the main thread during a step: page faults (first
// touch of memory the heap just grew into) and switches to another thread.
struct KernelCounts {
  long minorFaults = 0, majorFaults = 0, involuntarySwitches = 0;
  static KernelCounts now() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return {u.ru_minflt, u.ru_majflt, u.ru_nivcsw};
  }
  KernelCounts operator-(const KernelCounts& o) const {
    return {minorFaults - o.minorFaults, majorFaults - o.majorFaults, involuntarySwitches - o.involuntarySwitches};
  }
};

// Stands in the framework's juggler for the game scene's juggler and times
// each pass of it.
class TimedStep : public anim::IAnimatable {
 public:
  TimedStep(std::vector<double>& steps, std::vector<std::pair<double, double>>& spans,
            std::vector<KernelCounts>& kernel)
      : steps_(steps), spans_(spans), kernel_(kernel) {}
  void advanceTime(double seconds) override {
    const auto juggler = vostrelka::Game::juggler;
    const std::size_t index = steps_.size();
    const bool profiled = profiled_.has(index);
    if (profiled) CALLGRIND_TOGGLE_COLLECT;
    const KernelCounts k0 = KernelCounts::now();
    const double m0 = runbench::monotonicSeconds();
    const double t0 = runbench::threadCpuSeconds();
    juggler->advanceTime(seconds);
    const double t1 = runbench::threadCpuSeconds();
    const double m1 = runbench::monotonicSeconds();
    const KernelCounts k1 = KernelCounts::now();
    if (profiled) CALLGRIND_TOGGLE_COLLECT;
    steps_.push_back((t1 - t0) * 1000);
    spans_.emplace_back(m0, m1);
    kernel_.push_back(k1 - k0);
    if (profiled) CALLGRIND_DUMP_STATS_AT(("step " + std::to_string(index)).c_str());
  }

 private:
  std::vector<double>& steps_;
  std::vector<std::pair<double, double>>& spans_;
  std::vector<KernelCounts>& kernel_;
  ProfiledSteps profiled_;
};

// A simulated two minutes: longer than any run of the level data.
constexpr int MAX_FRAMES = 60 * 120;

void BM_WorldStep(benchmark::State& state, const std::string& empire) {
  std::vector<double> steps;
  std::vector<std::pair<double, double>> spans;  // each step's, on the monotonic clock
  std::vector<KernelCounts> kernel;
  steps.reserve(MAX_FRAMES);
  spans.reserve(MAX_FRAMES);
  kernel.reserve(MAX_FRAMES);
  for (auto _ : state) {
    std::unique_ptr<runbench::GameRun> run;
    try {
      run = std::make_unique<runbench::GameRun>(runbench::GameRun::options(1024, 768, false, VK_BENCH_BUNDLE_DIR),
                                                empire, "survive", 3);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    const auto main = disp::SceneGraph::currentJuggler();
    const auto timed = std::make_shared<TimedStep>(steps, spans, kernel);
    main->remove(vostrelka::Game::juggler);
    main->add(timed);
    for (int f = 0; f < MAX_FRAMES && !run->game()->isOver(); ++f) run->step();
    main->remove(timed);
    main->add(vostrelka::Game::juggler);
    run.reset();
  }
  if (steps.size() < 2) {
    state.SkipWithError("no step was timed");
    return;
  }
  state.counters["end_ms"] = steps.back();
  steps.pop_back();
  if (const char* listed = std::getenv("VK_BENCH_WORST")) {
    std::vector<std::size_t> order(steps.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const std::size_t n = std::min<std::size_t>(order.size(), std::strtoul(listed, nullptr, 10));
    std::partial_sort(order.begin(), order.begin() + n, order.end(),
                      [&](std::size_t a, std::size_t b) { return steps[a] > steps[b]; });
    for (std::size_t i = 0; i < n; ++i)
      std::fprintf(stderr, "%s step %zu: %.3f ms (monotonic %.6f to %.6f s), %ld page faults, %ld switches\n",
                   empire.c_str(), order[i], steps[order[i]], spans[order[i]].first, spans[order[i]].second,
                   kernel[order[i]].minorFaults + kernel[order[i]].majorFaults,
                   kernel[order[i]].involuntarySwitches);
  }
  long faults = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) faults += kernel[i].minorFaults + kernel[i].majorFaults;
  state.counters["page_faults"] = static_cast<double>(faults);
  const auto worst = std::max_element(steps.begin(), steps.end());
  state.counters["worst_step"] = static_cast<double>(worst - steps.begin());
  state.counters["over_0_3ms"] =
      static_cast<double>(std::count_if(steps.begin(), steps.end(), [](double s) { return s > 0.3; }));
  std::sort(steps.begin(), steps.end());
  state.counters["steps"] = static_cast<double>(steps.size());
  state.counters["p50_ms"] = steps[steps.size() / 2];
  state.counters["p99_ms"] = steps[std::min(steps.size() - 1, static_cast<std::size_t>(steps.size() * 0.99))];
  state.counters["max_ms"] = steps.back();
}

const bool registered = [] {
  for (const char* e : {"china", "egypt", "india", "maya", "rome"})
    benchmark::RegisterBenchmark((std::string("WorldStep/") + e).c_str(), BM_WorldStep, std::string(e))
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  return true;
}();

}  // namespace
