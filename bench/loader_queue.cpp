// Loader queues: loading many small bundle files through one queue, with
// the manual clock (reads inline, completion next frame) and with the
// runtime's worker thread.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "test_support.h"
#include "platform/loader/loader_queue.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace fs = std::filesystem;

namespace {

// Writes a scratch bundle of equal files, then times how long a fresh queue takes to load them
// all. Both benchmarks share one routine and differ only in the clock setting, and the files are
// written before timing starts. The bundle is created before the runtime that reads it, so its
// folder is removed only after the runtime has gone. The process id in the folder's name keeps
// concurrent runs apart.
struct Bundle {
  fs::path dir;
  Bundle(int files, size_t bytes) {
    dir = fs::temp_directory_path() / ("vk_bench_loader_" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
    std::string payload(bytes, 'x');
    for (int i = 0; i < files; ++i) std::ofstream(dir / "data" / (std::to_string(i) + ".bin")) << payload;
  }
  ~Bundle() { fs::remove_all(dir); }
};

void loadQueue(benchmark::State& state, bool manualClock) {
  const int files = static_cast<int>(state.range(0));
  const size_t bytes = static_cast<size_t>(state.range(1));
  Bundle bundle(files, bytes);
  rt::setTraceQuiet(true);
  rt::Options o = vktest::headlessOptions(16, 16);
  o.manualClock = manualClock;
  o.bundleDir = bundle.dir.string();
  rt::Runtime runtime(o);
  for (auto _ : state) {
    bool done = false;
    // The callback writes to a local of this iteration, so the queue is made after it and goes
    // before it.
    auto q = loader::LoaderQueue::create({.name = "bench", .onComplete = [&](loader::LoaderEvent&) { done = true; }});
    for (int i = 0; i < files; ++i)
      q->append(loader::DataItem::create("data/" + std::to_string(i) + ".bin",
                                         val::Value::object({{"name", std::to_string(i)}})));
    q->load();
    int frames = 0;
    // Completion arrives while the runtime is stepped, so the loop steps without advancing time
    // until the flag is set. The limit turns a queue that never completes into an error, not a
    // hang.
    while (!done && frames < 100000) {
      runtime.step(0);
      ++frames;
    }
    if (!done) state.SkipWithError("queue did not complete");
    // Overwritten by each iteration: the figure reported is the last queue's.
    state.counters["frames"] = frames;
  }
  state.SetItemsProcessed(state.iterations() * files);
  state.SetBytesProcessed(state.iterations() * files * static_cast<int64_t>(bytes));
}

void BM_QueueManualClock(benchmark::State& state) { loadQueue(state, true); }
void BM_QueueWorkerThread(benchmark::State& state) { loadQueue(state, false); }

}  // namespace

BENCHMARK(BM_QueueManualClock)->Args({100, 4096})->Args({20, 1 << 20})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueWorkerThread)->Args({100, 4096})->Args({20, 1 << 20})->Unit(benchmark::kMillisecond);
