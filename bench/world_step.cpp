// One frame of a run without rendering: the world's step (physics, sections,
// hero, enemies, effects, HUD and the run's tweens on the game juggler), over
// a simulated 3-minute "survive" run of each empire with debug invincibility
// (the hero bounces out of pitfalls and smashes what it meets), so the run
// lasts. Counters: the median and the 99th percentile of a step, and the
// process's peak memory after the run. Target (Release): p99 <= 0.3 ms.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "test_support.h"
#include "core/Config.h"
#include "game/china/ChinaWorld.h"
#include "game/egypt/EgyptWorld.h"
#include "game/hud/HUD.h"
#include "game/india/IndiaWorld.h"
#include "game/maya/MayaWorld.h"
#include "game/rome/RomeWorld.h"
#include "game/utils/BodyPool.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "platform/display/scene_graph.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"
#include "platform/skeleton/world_clock.h"
#include "states/scene/Game.h"
#include "utils/RandomNumber.h"

namespace {

using namespace vostrelka;

constexpr double FRAME = 1.0 / 60;
constexpr int RUN_FRAMES = 60 * 180;  // 3 minutes

std::shared_ptr<BaseWorld> makeWorld(int empire, Game* game) {
  switch (empire) {
    case 0: return std::make_shared<EgyptWorld>(game, "survive");
    case 1: return std::make_shared<RomeWorld>(game, "survive");
    case 2: return std::make_shared<MayaWorld>(game, "survive");
    case 3: return std::make_shared<ChinaWorld>(game, "survive");
    default: return std::make_shared<IndiaWorld>(game, "survive");
  }
}

void BM_WorldStep(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  rt::setTraceQuiet(true);
  rt::Options o = vktest::headlessOptions(1024, 768);
  // The invincibility setting goes to a scratch save, never the player's.
  std::error_code ec;
  const auto data = std::filesystem::temp_directory_path(ec) / ("vk-bench-world-" + std::to_string(::getpid()));
  o.dataDir = data.string();
  rt::Runtime runtime(o);
  disp::SceneGraph framework(runtime, 1024, 768);
  Config::stageWidth = 1024;
  Config::stageHeight = 768;
  SaveManager::setSetting(Settings::DEBUG_INVINCIBLE, true);
  std::vector<double> steps;
  steps.reserve(RUN_FRAMES);
  for (auto _ : state) {
    steps.clear();
    RandomNumber::r.setSeed(7);
    Game::resetJuggler();
    auto game = std::make_shared<Game>();
    game->challenge = "survive";
    game->challengeLength = 1e9;  // the finish never comes
    game->challengeEnemiesTotal = 400;
    game->challengeEnemiesSpeedIncrease = 150;
    game->challengeEnemiesStandingOdds = 0.5;
    game->gameHUD = HUD::create(game.get(), "survive");
    auto world = makeWorld(static_cast<int>(state.range(0)), game.get());
    game->world = world;
    game->addChild(world);
    game->addChild(game->gameHUD);
    Game::juggler->add(world);
    world->startRunning();
    for (int i = 0; i < RUN_FRAMES; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      Game::juggler->advanceTime(FRAME);
      auto t1 = std::chrono::steady_clock::now();
      steps.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    benchmark::DoNotOptimize(world->scrollCurrent);
    state.counters["distance"] = world->heroBody ? world->heroBody->x() : 0;
    game->dispose();
  }
  std::sort(steps.begin(), steps.end());
  state.counters["median_ms"] = steps[steps.size() / 2];
  state.counters["p99_ms"] = steps[static_cast<std::size_t>(steps.size() * 0.99)];
  state.counters["max_ms"] = steps.back();
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.counters["peak_rss_mb"] = ru.ru_maxrss / 1024.0;
  SaveManager::closeForTests();
  Game::resetJuggler();
  skel::WorldClock::clock.clear();
  BodyPool::reset();
  Config::reset();
  std::filesystem::remove_all(data, ec);
}

BENCHMARK(BM_WorldStep)->DenseRange(0, 4)->ArgName("empire")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
