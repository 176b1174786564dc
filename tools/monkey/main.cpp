// monkey: a soak run of the real game. It starts the game headless on a
// manual clock and, for N simulated minutes, taps, holds and swipes at
// random (seeded) over the whole screen, going through every screen it can
// reach. Touches go in through the runtime only, as the window's mouse
// would give them, so it follows whatever screens and dialogs stand.
//
//   monkey [--minutes N] [--seed N] [--bundle DIR] [--data-dir DIR]
//
// Prints the seed, then each trace line that says something was missing or
// refused, then the last line
//   monkey: frames=<n> states=<the states visited, comma-separated> problems=<n>
// Exit status: 0 after the run (whatever the problems), 2 on a bad command
// line; a sanitizer finding (undefined behaviour included) or a crash ends
// the process with a non-zero status.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameProcess.h"
#include "core/StateManager.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"
#include "utils/RandomNumber.h"

// Sanitizer settings of this program: undefined behaviour ends the run like
// a crash does, and leaks at exit are reported except the system libraries'.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
// (Called before any constructor runs: a constant only.)
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0:suppressions=" VK_LSAN_SUPPRESSIONS;
}

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60;

// Trace lines that say something was missing or refused: one of these
// words, and none of the lines the monkey causes on purpose (requests made
// while a change is under way are dropped by design; a lost run is
// reported as "failed" by the result dialog and in its analytics record).
constexpr std::string_view kProblemWords[] = {
    "missing",       "refus",          "not loaded",   "cannot",           "could not",    "not found",
    "failed",        "malformed",      "unreadable",   "not registered",   "no sound",     "no native sound",
    "no texture",    "no atlas region", "no child armature", "no skeleton data", "has no armature",
    "no lip-sync track", "no glyph sheet", "no world for", "built no object", "out of range",
    "unknown transition", "no tweenable property", "is not followed"};
constexpr std::string_view kExpected[] = {"dropped: a change is under way", ": failed, coins ", "tagevent \""};

bool isProblem(std::string_view line) {
  std::string lower(line);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (auto e : kExpected)
    if (lower.find(e) != std::string::npos) return false;
  for (auto w : kProblemWords)
    if (lower.find(w) != std::string::npos) return true;
  return false;
}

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

// One finger on the device screen: gestures as the runtime turns the
// window's mouse into native events (mouseDown and touchBegin, touchMove,
// touchEnd), with pauses between them.
class Finger {
 public:
  Finger(rt::Runtime& runtime, std::uint32_t seed) : runtime_(runtime), random_(seed) {}

  // The events of this frame, before it runs.
  void beforeFrame() {
    if (framesLeft_ > 0) {
      --framesLeft_;
      if (down_ && moving_) move();
      return;
    }
    if (down_) {
      send("touchEnd", x_, y_);
      down_ = false;
      framesLeft_ = between(2, 20);  // a short rest after every gesture
      return;
    }
    start();
  }
  int gestures() const { return gestures_; }

 private:
  void start() {
    ++gestures_;
    const int pick = between(0, 99);
    x_ = between(0, runtime_.screenWidth() - 1);
    y_ = between(0, runtime_.screenHeight() - 1);
    moving_ = false;
    if (pick < 15) {  // idle: transitions, countdowns and clips run out
      framesLeft_ = between(30, 240);
      return;
    }
    down_ = true;
    send("mouseDown", x_, y_);
    send("touchBegin", x_, y_);
    if (pick < 65) {  // tap
      framesLeft_ = between(1, 6);
    } else if (pick < 80) {  // hold
      framesLeft_ = between(30, 150);
    } else {  // swipe, mostly along an axis as the game's gestures go
      moving_ = true;
      framesLeft_ = between(4, 14);
      const double length = between(80, 600);
      const double angle = pick < 90 ? between(0, 3) * std::numbers::pi / 2
                                   : std::uniform_real_distribution<>(0, 2 * std::numbers::pi)(random_);
      dx_ = std::cos(angle) * length / framesLeft_;
      dy_ = std::sin(angle) * length / framesLeft_;
    }
  }
  void move() {
    x_ += dx_;
    y_ += dy_;
    send("touchMove", x_, y_);
  }
  void send(const char* type, double x, double y) {
    rt::NativeEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    runtime_.dispatchEvent(e);
  }
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  rt::Runtime& runtime_;
  std::mt19937 random_;
  bool down_ = false, moving_ = false;
  int framesLeft_ = 0, gestures_ = 0;
  double x_ = 0, y_ = 0, dx_ = 0, dy_ = 0;
};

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

  long problems = 0;
  rt::setTraceSink([&problems](std::string_view line) {
    if (!isProblem(line)) return;
    ++problems;
    std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stdout);
  });

  rt::Options o;
  o.headless = true;
  o.manualClock = true;
  o.bundleDir = args.bundleDir;
  o.dataDir = args.dataDir;
  o.appName = "vostrelka";
  o.lockDataDir = true;
  const long frames = std::lround(args.minutes * 60 * 60);
  long done = 0;
  std::vector<std::string> states;
  int code = 0;
  try {
    rt::Runtime runtime(o);
    vostrelka::RandomNumber::r.setSeed(static_cast<std::int32_t>(args.seed));
    {
      vostrelka::GameProcess game(runtime);
      Finger finger(runtime, args.seed);
      for (; done < frames && !runtime.quitRequested(); ++done) {
        finger.beforeFrame();
        runtime.step(kFrame);
        const std::string& state = vostrelka::StateManager::stateName();
        if (!state.empty() && std::find(states.begin(), states.end(), state) == states.end())
          states.push_back(state);
      }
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
  std::string visited;
  for (const auto& s : states) visited += (visited.empty() ? "" : ",") + s;
  std::printf("monkey: frames=%ld states=%s problems=%ld\n", done, visited.c_str(), problems);
  return code;
}
