// monkey: a soak run of the real game. It starts the game headless on a
// manual clock and, for N simulated minutes, plays it as a child would
// (seeded): most presses go to what can be pressed on the screen now, the
// rest are taps, holds, drags and swipes anywhere and the back key now and
// then; runs are played through to their result. Input goes in through the
// runtime only, as the window's mouse and keys would give it.
//
//   monkey [--minutes N] [--seed N] [--bundle DIR] [--data-dir DIR]
//
// Prints the seed, then each problem as it is found, then the process's
// peak resident memory (`monkey: peak rss=<n> kB`), then the last line
//   monkey: frames=<n> states=<csv> dialogs=<csv> problems=<n>
// (the states and the dialogs in the order first seen). Problems: a trace
// line that says something was missing, refused or failed; a screen that
// shows no change for 60 s of game time under input; a frame loop that
// stops advancing; the game leaving before the end; a sanitizer report
// (the last line is printed, with it counted, as the process dies).
// Exit status: 0 after the run (whatever the problems), 2 on a bad command
// line; a sanitizer finding (undefined behaviour included), a crash or a
// frame that never ends gives a non-zero status.
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/Config.h"
#include "core/GameProcess.h"
#include "core/StageManager.h"
#include "core/StateManager.h"
#include "dialogs.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"
#include "player.h"
#include "states/scene/Game.h"
#include "summary.h"
#include "trace_problems.h"
#include "utils/RandomNumber.h"
#include "watch.h"
#include "watchdog.h"

// Sanitizer settings of this program: undefined behaviour ends the run like
// a crash does, and leaks at exit are reported except the system libraries'.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
// (Called before any constructor runs: a constant only.)
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0:suppressions=" VK_LSAN_SUPPRESSIONS;
}
// Present in sanitizer builds only.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kLookEvery = 6;  // frames between two looks for the dialogs

struct Args {
  double minutes = 1;
  std::uint32_t seed = 0;
  bool seeded = false;
  std::string bundleDir, dataDir;
};

int usage(const char* error) {
  if (error) std::fprintf(stderr, "monkey: %s\n", error);
  std::fputs(
      "usage: monkey [--minutes N] [--seed N] [--bundle DIR] [--data-dir DIR]\n"
      "  --minutes N     simulated minutes of touches (default 1; fractions allowed)\n"
      "  --seed N        seed of the touches and of the game's random numbers (default: random)\n"
      "  --bundle DIR    the game's files (default: bundle/ beside the program)\n"
      "  --data-dir DIR  the saves (default: a fresh temporary folder, removed after)\n",
      error ? stderr : stdout);
  return error ? 2 : 0;
}

// 0 ok, 1 help, 2 error.
int parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i], value;
    std::string_view name = arg;
    bool inline_ = false;
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inline_ = true;
    }
    if (name == "--help" || name == "-h") return usage(nullptr), 1;
    if (name != "--minutes" && name != "--seed" && name != "--bundle" && name != "--data-dir")
      return usage(("unknown argument '" + std::string(arg) + "'").c_str());
    if (!inline_) {
      if (i + 1 >= argc) return usage(("missing value for " + std::string(name)).c_str());
      value = argv[++i];
    }
    if (name == "--minutes") {
      double m = 0;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), m);
      if (ec != std::errc() || p != value.data() + value.size() || !(m > 0) || m > 10000)
        return usage("--minutes needs a number above 0 (at most 10000)");
      a.minutes = m;
    } else if (name == "--seed") {
      std::uint32_t s = 0;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
      if (ec != std::errc() || p != value.data() + value.size() || value.empty())
        return usage("--seed needs a whole number from 0 to 4294967295");
      a.seed = s;
      a.seeded = true;
    } else if (value.empty()) {
      return usage((std::string(name) + " needs a folder").c_str());
    } else if (name == "--bundle") {
      a.bundleDir = value;
    } else {
      a.dataDir = value;
    }
  }
  return 0;
}

const monkey::Summary* dying = nullptr;

// A sanitizer report ends the process: the last line still goes out, with
// the report counted.
void onDeath() {
  if (!dying) return;
  const std::string line = dying->lastLineNow(1);
  if (!line.empty()) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The back key is only pressed where the game answers it: on a screen that
// lets it leave the application it would end the soak.
bool answersBack() {
  using vostrelka::StageManager;
  if (!StageManager::instance || vostrelka::Config::platform == vostrelka::Config::PLATFORM_DESKTOP) return false;
  return static_cast<bool>(StageManager::backFunctionModal) ||
         (StageManager::backFunction && !StageManager::backFunction.isLeaveApp());
}

// A run under way (its curtain opening included) with nothing over it but
// its countdown.
std::shared_ptr<vostrelka::Game> playing(const std::vector<std::string_view>& dialogs) {
  auto game = std::dynamic_pointer_cast<vostrelka::Game>(vostrelka::StateManager::currentScene());
  if (!game || !game->stage() || game->isOver()) return nullptr;
  if (dialogs.empty() || (dialogs.size() == 1 && dialogs.front() == "countdown")) return game;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (int r = parse(argc, argv, args)) return r == 1 ? 0 : r;
  if (!args.seeded) args.seed = std::random_device{}();
  // Headless drivers unless told otherwise.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  fs::path scratch;
  if (args.dataDir.empty()) {
    char tmpl[] = "/tmp/vk-monkey-XXXXXX";
    if (!::mkdtemp(tmpl)) {
      std::perror("monkey: cannot make a data folder");
      return 1;
    }
    scratch = tmpl;
    args.dataDir = scratch.string();
  }
  std::printf("monkey: seed=%u minutes=%g\n", args.seed, args.minutes);
  std::fflush(stdout);

  monkey::Summary summary;
  dying = &summary;
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(onDeath);
  rt::setTraceSink([&summary](std::string_view line) {
    if (monkey::isProblemLine(line)) summary.problemLine(line);
  });

  rt::Options o;
  o.headless = true;
  o.manualClock = true;
  o.bundleDir = args.bundleDir;
  o.dataDir = args.dataDir;
  o.appName = "vostrelka";
  o.lockDataDir = true;
  const long frames = std::lround(args.minutes * 60 * 60);
  int code = 0;
  try {
    rt::Runtime runtime(o);
    // The pages and the cross-promotion open addresses: never a browser here.
    runtime.setUrlLauncher([](const std::vector<std::string>&) { return true; });
    vostrelka::RandomNumber::r.setSeed(static_cast<std::int32_t>(args.seed));
    {
      vostrelka::GameProcess game(runtime);
      monkey::Player player(runtime, args.seed);
      monkey::Watch watch(runtime, summary);
      monkey::Watchdog watchdog(summary);
      std::vector<std::string_view> dialogs;
      long done = 0;
      for (; done < frames && !runtime.quitRequested(); ++done) {
        // What the player is told, its input, the frame.
        disp::SceneGraph& framework = game.framework();
        monkey::View view;
        view.framework = framework.isStarted() ? &framework : nullptr;
        if (auto run = view.framework ? playing(dialogs) : nullptr) {
          view.playing = true;
          view.world = run->world;
          view.hud = run->gameHUD.get();
        }
        view.changing = vostrelka::StateManager::isChanging();
        view.answersBack = answersBack();
        const bool input = player.beforeFrame(view);
        runtime.step(kFrame);
        // What the frame showed, and the checks.
        summary.frameDone();
        watchdog.beat();
        const std::string state = vostrelka::StateManager::currentSceneName();
        summary.sawState(state, runtime.elapsedSeconds());
        if (done % kLookEvery == 0) {
          dialogs = monkey::openDialogs(*framework.stage());
          for (auto d : dialogs) summary.sawDialog(d, runtime.elapsedSeconds());
        }
        watch.afterFrame(state, dialogs, input, framework.isStarted() ? &framework : nullptr);
      }
      if (done < frames) summary.problem("the game left before the end of the run");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "monkey: %s\n", e.what());
    code = 1;
  }
  rt::setTraceSink({});
  if (!scratch.empty()) {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }
  // The peak of the whole process, start-up included (with the sanitizers
  // it counts their shadow memory and quarantine as well).
  rusage usage{};
  if (::getrusage(RUSAGE_SELF, &usage) == 0) std::printf("monkey: peak rss=%ld kB\n", usage.ru_maxrss);
  std::printf("%s\n", summary.lastLine().c_str());
  dying = nullptr;
  return code;
}
