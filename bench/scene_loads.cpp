// Loads behind the curtain, timed as a player waits for them: the real game
// on a real clock, each frame started on its 60 Hz tick and given the time
// of its tick (see Pacer), bundle files read on the runtime's worker.
//
//   StartUp/<device>: from the splash's end (the start-up's "stage" step,
//     the splash skipped by a tap) to the story's ready frame (the change
//     over; the curtain then opens).
//   MapToSummary/<empire>/<device>: from an empire card's request on the
//     home screen (the change to the empire's summary, over its map) to the
//     summary's ready frame.
//
// One iteration is one whole wait, in a fresh game; the time reported is
// the wait (wall clock). Counters: frames, cpu_ms (the main thread's CPU
// time of the wait), max_frame_ms (the dearest frame's work). With
// VK_BENCH_TRACE set, StartUp prints the game's trace lines with the time
// and frame of each, to see where the wait goes.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "game_session.h"
#include "run_frame_scene.h"  // runbench::empires()

namespace {

using Clock = std::chrono::steady_clock;

double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

rt::Options realClock(const std::string& device) {
  rt::Options o = runbench::GameSession::options(1024, 768, false, VK_BENCH_BUNDLE_DIR);
  o.device = device;
  o.width = o.height = 0;
  o.manualClock = false;
  return o;
}

// The game's frames on 60 Hz ticks, as a display link hands them over: a
// frame's time is the tick it was due on (or its start, when the frame
// before ran over), so the game's clock moves by whole ticks and not by
// how late the thread woke up; and it runs on from one wait to the next, so
// the first frame of a wait is given the time that really passed since the
// frame before.
class Pacer {
 public:
  static constexpr auto TICK = std::chrono::microseconds(16667);
  explicit Pacer(rt::Runtime& runtime) : runtime_(runtime) {}

  struct Wait {
    double ms = 0, cpuMs = 0, maxFrameMs = 0;
    int frames = 0;
    bool ended = false;
  };
  // Frames until `done` holds after one (at most a minute).
  Wait until(const std::function<bool()>& done, const std::function<void()>& everyFrame = {}) {
    Wait w;
    const auto start = Clock::now();
    const double cpu0 = threadCpuMs();
    if (!started_) {
      due_ = start;
      last_ = start;
      started_ = true;
    }
    for (; w.frames < runbench::GameSession::MINUTE_FRAMES && !w.ended; ++w.frames) {
      std::this_thread::sleep_until(due_);
      const auto begin = Clock::now();
      const double dt = std::chrono::duration<double>(due_ - last_).count();
      last_ = due_;
      if (everyFrame) everyFrame();
      runtime_.step(std::min(dt, 0.1));
      const auto end = Clock::now();
      const double workMs = std::chrono::duration<double, std::milli>(end - begin).count();
      w.maxFrameMs = std::max(w.maxFrameMs, workMs);
      if (std::getenv("VK_BENCH_FRAMES"))
        std::fprintf(stderr, "        frame %llu: %.1f ms of work\n",
                     static_cast<unsigned long long>(runtime_.frameCount()) - 1, workMs);
      w.ended = done();
      due_ += TICK;
      if (due_ < end) due_ = end;  // behind: no catching up
    }
    w.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    w.cpuMs = threadCpuMs() - cpu0;
    return w;
  }

 private:
  rt::Runtime& runtime_;
  bool started_ = false;
  Clock::time_point due_, last_;
};
using Wait = Pacer::Wait;

void report(benchmark::State& state, const Wait& w) {
  if (!w.ended) {
    state.SkipWithError("the screen did not come up within a minute");
    return;
  }
  state.SetIterationTime(w.ms / 1e3);
  state.counters["frames"] = w.frames;
  state.counters["cpu_ms"] = w.cpuMs;
  state.counters["max_frame_ms"] = w.maxFrameMs;
}

void startUp(benchmark::State& state, const std::string& device) {
  using vostrelka::StateManager;
  for (auto _ : state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    rt::setTraceQuiet(true);
    bool splashOver = false;
    const bool show = std::getenv("VK_BENCH_TRACE") != nullptr;
    rt::Runtime* shown = nullptr;
    const auto t0 = Clock::now();
    rt::setTraceSink([&](std::string_view line) {
      if (line.find("[Vostrelka] start-up 6: stage") != std::string_view::npos) splashOver = true;
      if (show && shown)
        std::fprintf(stderr, "%7.1f ms frame %llu: %.*s\n",
                     std::chrono::duration<double, std::milli>(Clock::now() - t0).count(),
                     static_cast<unsigned long long>(shown->frameCount()), static_cast<int>(line.size()), line.data());
    });
    Wait w;
    const auto dataDir = std::filesystem::temp_directory_path() / ("vk-bench-start-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    rt::Options o = realClock(device);
    o.dataDir = dataDir.string();
    auto runtime = std::make_unique<rt::Runtime>(o);
    shown = runtime.get();
    {
      vostrelka::GameProcess process(*runtime);
      Pacer pacer(*runtime);
      // the splash, skipped by a tap on its tenth frame
      Wait splash = pacer.until(
          [&] { return splashOver; },
          [&, f = 0]() mutable {
            if (++f != 10) return;
            rt::NativeEvent e;
            e.type = "mouseDown";
            e.x = e.y = 10;
            runtime->dispatchEvent(e);
          });
      if (splash.ended)
        w = pacer.until(
            [] { return StateManager::stateName() == StateManager::SCENE_STORY && !StateManager::isChanging(); });
    }
    rt::setTraceSink({});
    runbench::GameSession::forgetGame(runtime);
    std::filesystem::remove_all(dataDir);
    report(state, w);
    if (!w.ended) return;
  }
}

void mapToSummary(benchmark::State& state, const std::string& empire, const std::string& device) {
  using vostrelka::StateManager;
  for (auto _ : state) {
    std::unique_ptr<runbench::GameSession> session;
    try {
      session = std::make_unique<runbench::GameSession>(realClock(device));
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    if (!session->enter(StateManager::SCENE_HOME)) {
      state.SkipWithError("the home screen did not come up");
      return;
    }
    for (int i = 0; i < 60; ++i) session->step();
    // what the card's tap asks for
    if (!StateManager::changeState(StateManager::SCENE_EMPIRE_SUMMARY, val::Value::object({{"empire", empire}}))) {
      state.SkipWithError("the summary was refused");
      return;
    }
    Pacer pacer(session->runtime());
    const Wait w = pacer.until([] {
      return StateManager::stateName() == StateManager::SCENE_EMPIRE_SUMMARY && !StateManager::isChanging();
    });
    report(state, w);
    if (!w.ended) return;
  }
}

const bool registered = [] {
  for (const std::string device : {"ipad", "ipad-retina"}) {
    benchmark::RegisterBenchmark(("StartUp/" + device).c_str(), [=](benchmark::State& st) { startUp(st, device); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    for (const auto& empire : runbench::empires())
      benchmark::RegisterBenchmark(("MapToSummary/" + empire + "/" + device).c_str(),
                                   [=](benchmark::State& st) { mapToSummary(st, empire, device); })
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
  }
  return true;
}();

}  // namespace
