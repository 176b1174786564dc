// Cost of one juggler pass over a few thousand tweens and delayed calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/anim/juggler.h"

namespace {

// Endless tweens of x, y and alpha: every pass updates every one of them.
void BM_JugglerAdvanceTweens(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<anim::TweenableProperties> targets(n);
  anim::Juggler juggler;
  for (int i = 0; i < n; ++i) {
    auto& t = targets[i];
    t.set("x", 0);
    t.set("y", 0);
    t.set("alpha", 1);
    juggler.tween(t, 0.5 + (i % 7) * 0.1,
                  {.to = {{"x", 100.0 + i}, {"y", 50}, {"alpha", 0}},
                   .transition = "easeInOut",
                   .repeatCount = 0,
                   .reverse = true});
  }
  for (auto _ : state) {
    juggler.advanceTime(1.0 / 60);
    benchmark::DoNotOptimize(targets.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_JugglerAdvanceTweens)->Arg(1000)->Arg(4000);

// Short tweens that complete and are replaced from their onComplete, the
// churn of effects and pop-ups.
void BM_JugglerTweenChurn(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<anim::TweenableValue> targets(n);
  anim::Juggler juggler;
  std::function<void(int)> start = [&](int i) {
    juggler.tween(targets[i], 0.05, {.to = {{"value", targets[i].value + 1}}, .onComplete = [&, i] { start(i); }});
  };
  for (int i = 0; i < n; ++i) start(i);
  for (auto _ : state) juggler.advanceTime(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_JugglerTweenChurn)->Arg(4000);

// Delayed calls added and removed by handle.
void BM_JugglerDelayCallsAddRemove(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  anim::Juggler juggler;
  std::vector<std::shared_ptr<anim::DelayedCall>> calls(n);
  int fired = 0;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) calls[i] = juggler.delayCall([&] { ++fired; }, 0.01 * (i % 10));
    for (int i = 0; i < n; i += 2) juggler.remove(calls[i]);
    juggler.advanceTime(0.05);
    juggler.purge();
  }
  benchmark::DoNotOptimize(fired);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_JugglerDelayCallsAddRemove)->Arg(4000);

}  // namespace
