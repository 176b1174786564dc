// Cost of one headless frame of the runtime with a busy timer table and many
// event listeners.
#include <benchmark/benchmark.h>

#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace {

rt::Options headless() {
  rt::Options o;
  o.headless = true;
  o.manualClock = true;
  o.dataDir = "/tmp/vk-bench-runtime";
  o.bundleDir = "/tmp";
  return o;
}

void BM_FrameWithTimers(benchmark::State& state) {
  rt::setTraceQuiet(true);
  rt::Runtime r(headless());
  int fired = 0;
  // The intervals cycle through 1 to 50, so the timers don't all fall due together. Arg(0) gives
  // the cost of a frame without timers.
  for (int i = 0; i < state.range(0); ++i) r.setInterval(1 + i % 50, [&] { ++fired; });
  for (auto _ : state) r.step(1.0 / 60);
  benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_FrameWithTimers)->Arg(0)->Arg(100)->Arg(1000);

void BM_DispatchTouch(benchmark::State& state) {
  rt::setTraceQuiet(true);
  rt::Runtime r(headless());
  double sum = 0;
  // Odd listeners wait for touchMove and even ones for keyDown, while only touchMove is sent.
  // Arg(100) therefore has 50 listeners that match, and Arg(1) has none: its single listener is
  // for keyDown.
  for (int i = 0; i < state.range(0); ++i)
    r.addEventListener(i % 2 ? "touchMove" : "keyDown", [&](rt::NativeEvent& e) { sum += e.x; });
  for (auto _ : state) {
    rt::NativeEvent e;
    e.type = "touchMove";
    e.x = 1;
    r.dispatchEvent(e);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_DispatchTouch)->Arg(1)->Arg(100);

}  // namespace
