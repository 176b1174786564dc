// runbot EMPIRE CHALLENGE STAR [--no-input] [--seed N] [--shots DIR --every N]
//        [--bundle DIR] [--data-dir DIR] [--from-summary] [--device NAME] [--paced]
//        [--no-route]
//
// --from-summary: the run is launched from the empire's summary with taps
// on the challenge's row (the star is then the row's next star, and on a
// first launch the how-to-play pages are skipped with their skip button).
//
// Starts the real game headless on a manual clock (through GameProcess, as
// the game starts), goes through the state
// machine to the game scene of one empire, challenge and star, lets its
// countdown run, plays the run with the bot (or gives no input), touching
// the screen only through the runtime's touch events, then presses the
// result dialog's Next button and follows its route (with --no-route it
// stops once the result dialog has arrived, "route next -> none": the run
// alone, for its peak memory). Prints two lines (and, with --paced, the
// frame times after them):
//   result <empire> <challenge> <star> won|lost frames=<n> coins=<n> kills=<n> message="<text>"
//   route next -> <the state reached, or none>
// Exit 0 whatever the result; 2 on a bad command line or a run that could
// not start.
//
// --paced plays in real time from the run's first frame to twenty seconds
// of the summary the result's Next leads to: each frame starts at its 60 Hz
// tick (the game still sees exact 1/60 s frames). At the end come the
// frames' times, of every frame the game shows (the run, the result dialog
// and the summary; not the loading screen behind the closed curtain), then
// of each phase, then each frame whose main-thread CPU time went over 1/60 s:
//   paced frames=<n> mean_ms=<t> p50_ms=<t> p99_ms=<t> max_ms=<t> over_budget=<n> late=<n>
//         cpu_mean_ms=<t> cpu_p99_ms=<t> cpu_max_ms=<t> cpu_over_budget=<n> bot_mean_ms=<t>
//   paced run|result|summary|loading frames=<n> ... (the same fields)
//   paced hitch <phase> frames=<first>-<last> cpu_max_ms=<t>   (a run of such frames)
// over_budget counts frames whose work took longer than 1/60 s; late
// counts ticks whose frame could not start in time (a dropped frame, put
// against the frame before it); the cpu_ figures are the main thread's CPU
// time of a frame, which a busy machine does not inflate as it does the
// wall-clock ones. The bot's own thinking (bot_mean_ms a frame) stands in
// for a player's finger: the clock stands still while it thinks, and no
// frame time includes it.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bot.h"
#include "pacer.h"
#include "screen_cover.h"
#include "core/Config.h"
#include "core/GameProcess.h"
#include "core/StateManager.h"
#include "game/engine/BaseWorld.h"
#include "game/hud/HUD.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"
#include "states/scene/EmpireSummary.h"
#include "states/scene/Game.h"
#include "ui/Curtains.h"
#include "ui/modal/ChallengeEnd.h"
#include "ui/modal/GameInstructionsModal.h"
#include "utils/RandomNumber.h"

// The system libraries' own allocations at exit are not the game's leaks.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

constexpr double FRAME = 1.0 / 60;
constexpr int START_FRAMES = 60 * 60;     // to reach the run
constexpr int RUN_FRAMES = 60 * 60 * 10;  // a run longer than 10 minutes has no result
constexpr int ROUTE_FRAMES = 60 * 30;     // the result dialog's arrival and its route

const char* const USAGE =
    "usage: runbot EMPIRE CHALLENGE STAR [--no-input] [--seed N] [--shots DIR --every N]\n"
    "              [--bundle DIR] [--data-dir DIR] [--from-summary] [--device NAME] [--paced]\n"
    "              [--no-route]\n"
    "  EMPIRE: egypt rome maya china india; CHALLENGE: champion kill survive (or 1 2 3); STAR: 1 2 3\n";

struct Args {
  std::string empire, challenge;
  int star = 0;
  bool noInput = false;
  bool fromSummary = false;
  bool route = true;
  std::int32_t seed = 1;
  std::string shots;
  int every = 0;
  std::string bundle, dataDir;
  std::string device = "ipad";
  bool paced = false;
};

bool toInt(std::string_view s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool parse(int argc, char** argv, Args& a, std::string& error) {
  std::vector<std::string_view> pos;
  for (int i = 1; i < argc; ++i) {
    std::string_view s = argv[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string_view v;
    long long n = 0;
    if (s == "--no-input") a.noInput = true;
    else if (s == "--from-summary") a.fromSummary = true;
    else if (s == "--no-route") a.route = false;
    else if (s == "--paced") a.paced = true;
    else if (s == "--device") {
      if (!value(v) || !rt::findDeviceProfile(v)) return error = "--device needs ipad, iphone5, ipad-retina or desktop", false;
      a.device = v;
    }
    else if (s == "--seed") {
      if (!value(v) || !toInt(v, n) || n < INT32_MIN || n > INT32_MAX) return error = "--seed needs a whole number", false;
      a.seed = static_cast<std::int32_t>(n);
    } else if (s == "--shots") {
      if (!value(v) || v.empty()) return error = "--shots needs a folder", false;
      a.shots = v;
    } else if (s == "--every") {
      if (!value(v) || !toInt(v, n) || n < 1 || n > 1000000) return error = "--every needs a count of frames", false;
      a.every = static_cast<int>(n);
    } else if (s == "--bundle") {
      if (!value(v)) return error = "--bundle needs a folder", false;
      a.bundle = v;
    } else if (s == "--data-dir") {
      if (!value(v)) return error = "--data-dir needs a folder", false;
      a.dataDir = v;
    } else if (s.starts_with("--")) {
      return error = "unknown option " + std::string(s), false;
    } else {
      pos.push_back(s);
    }
  }
  if (pos.size() != 3) return error = "EMPIRE, CHALLENGE and STAR are needed", false;
  static const std::vector<std::string_view> empires = {"egypt", "rome", "maya", "china", "india"};
  static const std::vector<std::string_view> challenges = {"champion", "kill", "survive"};
  if (std::find(empires.begin(), empires.end(), pos[0]) == empires.end()) return error = "unknown empire", false;
  // A challenge by name, or by its place in that list (1 to 3).
  long long place = 0;
  if (toInt(pos[1], place) && place >= 1 && place <= 3) pos[1] = challenges[static_cast<std::size_t>(place - 1)];
  if (std::find(challenges.begin(), challenges.end(), pos[1]) == challenges.end())
    return error = "unknown challenge", false;
  long long star = 0;
  if (!toInt(pos[2], star) || star < 1 || star > 3) return error = "STAR is 1, 2 or 3", false;
  if (!a.shots.empty() && a.every == 0) return error = "--shots needs --every N", false;
  a.empire = pos[0];
  a.challenge = pos[1];
  a.star = static_cast<int>(star);
  return true;
}

// A finger on the device screen, from stage units.
void touch(rt::Runtime& runtime, const char* type, double stageX, double stageY) {
  rt::NativeEvent e;
  e.type = type;
  const double sx = vostrelka::Config::stageWidth > 0 ? runtime.screenWidth() / double(vostrelka::Config::stageWidth) : 1;
  const double sy =
      vostrelka::Config::stageHeight > 0 ? runtime.screenHeight() / double(vostrelka::Config::stageHeight) : 1;
  e.x = stageX * sx;
  e.y = stageY * sy;
  runtime.dispatchEvent(e);
}

void shot(rt::Runtime& runtime, const Args& a, int frame, const char* prefix = "frame") {
  if (a.shots.empty() || frame % a.every != 0) return;
  char name[64];
  std::snprintf(name, sizeof name, "%s-%06d.png", prefix, frame);
  runtime.screenshot(std::filesystem::path(a.shots) / name);
}

// A finger down and up at the centre of an object's stage bounds, with one
// frame between them (`step`: how that frame is stepped).
template <typename Step>
void tapCentre(rt::Runtime& runtime, const disp::DisplayObject& obj, Step step) {
  const disp::Rectangle b = obj.getBounds(nullptr);
  touch(runtime, "touchBegin", b.x + b.width / 2, b.y + b.height / 2);
  step();
  touch(runtime, "touchEnd", b.x + b.width / 2, b.y + b.height / 2);
}

void tapAt(rt::Runtime& runtime, const disp::DisplayObject& obj) {
  tapCentre(runtime, obj, [&] { runtime.step(FRAME); });
}

// Enters the empire's summary and launches the challenge's row by taps: one
// opens the row, one on the open row starts the launch. False when the
// summary did not come up.
bool launchFromSummary(rt::Runtime& runtime, Args& a, int& f) {
  using vostrelka::StateManager;
  if (!StateManager::changeState(StateManager::SCENE_EMPIRE_SUMMARY, val::Value::object({{"empire", a.empire}})))
    return false;
  std::shared_ptr<vostrelka::EmpireSummary> summary;
  int shown = 0;
  for (; f < START_FRAMES; ++f, ++shown) {
    runtime.step(FRAME);
    summary = std::dynamic_pointer_cast<vostrelka::EmpireSummary>(StateManager::currentScene());
    if (!summary || StateManager::isChanging()) {
      shown = 0;
      continue;
    }
    shot(runtime, a, shown, "summary");
    if (shown == 180) break;  // three seconds of the summary
  }
  if (!summary) return false;
  vostrelka::EmpireSummaryChallengeButtonPtr row;
  for (const auto& r : summary->challengeBtns())
    if (r->challengeID() == a.challenge) row = r;
  if (!row) return false;
  a.star = row->nextStar();
  if (!row->showingInstructions()) {
    tapAt(runtime, *row);
    for (int i = 0; i < 30; ++i, ++f) runtime.step(FRAME);
  }
  tapAt(runtime, *row);
  // The launch after 0.5 s; a first launch opens the how-to-play pages.
  for (int i = 0; i < 90 && !StateManager::isChanging(); ++i, ++f) {
    runtime.step(FRAME);
    for (int c = 0; c < summary->numChildren(); ++c) {
      auto pages = std::dynamic_pointer_cast<vostrelka::GameInstructionsModal>(summary->getChildAt(c));
      if (pages && pages->closeButton() && !pages->transitioning() && !pages->closing()) {
        tapAt(runtime, *pages->closeButton());
      }
    }
  }
  return true;
}

// The frames from the request of the game scene on (the countdown, the run,
// the result, its route and what it leads to), each one a possible picture.
// From the run's first frame on, with --paced, each frame starts on its tick
// and its times are kept under `phase`, or under the loading screen's when
// that was all it showed.
struct SceneClock {
  rt::Runtime& runtime;
  const Args& args;
  runbot::Pacer& pacer;
  int frame = 0;
  bool pacing = false;
  runbot::Phase phase = runbot::Phase::Run;
  void begin() {
    if (pacing) pacer.begin();
  }
  // The frame begun last; its picture with --shots unless `shoot` is false.
  void finish(bool shoot = true) {
    runtime.step(FRAME);
    if (pacing) {
      const auto* machine = vostrelka::StateManager::instance.get();
      pacer.end(runbot::loadingScreenOnly(machine ? machine->curtains.get() : nullptr) ? runbot::Phase::Loading
                                                                                         : phase);
    }
    if (shoot) shot(runtime, args, frame++);
  }
  void step() {
    begin();
    finish();
  }
};

// After the route: twenty seconds of the summary's reaction, with --shots
// and --from-summary its pictures.
void watchSummary(SceneClock& clock, bool shoot) {
  using vostrelka::StateManager;
  clock.phase = runbot::Phase::Summary;
  for (int f = 0, shown = 0; f < START_FRAMES && shown <= 1200; ++f) {
    clock.begin();
    clock.finish(false);
    if (!std::dynamic_pointer_cast<vostrelka::EmpireSummary>(StateManager::currentScene()) ||
        StateManager::isChanging())
      continue;
    if (shoot) shot(clock.runtime, clock.args, shown, "after");
    ++shown;
  }
}

// A tap whose frame is one of the scene's pictures.
void tapOn(SceneClock& clock, const disp::DisplayObject& o) {
  tapCentre(clock.runtime, o, [&] { clock.step(); });
}

// Presses the result dialog's Next button once its arrival has ended and
// steps until the state machine has reached the screen it leads to; that
// state's name, or "none".
std::string followRoute(SceneClock& clock, vostrelka::Game& game, bool press) {
  using vostrelka::StateManager;
  auto recap = game.recap();
  if (!recap || !recap->nextButton()) return "none";
  auto next = recap->nextButton();
  int f = 0;
  // The buttons are off from the first frame of the arrival until it ends.
  for (; f < ROUTE_FRAMES && (f < 5 || !next->enabled()); ++f) clock.step();
  if (!next->enabled() || !press) return "none";
  tapOn(clock, *next);
  for (; f < ROUTE_FRAMES; ++f) {
    clock.step();
    if (StateManager::stateName() != StateManager::SCENE_GAME && !StateManager::isChanging())
      return StateManager::stateName().empty() ? "none" : StateManager::stateName();
  }
  return "none";
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  std::string error;
  if (!parse(argc, argv, a, error)) {
    std::fprintf(stderr, "runbot: %s\n%s", error.c_str(), USAGE);
    return 2;
  }
  if (!a.shots.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(a.shots, ec);
    if (ec) {
      std::fprintf(stderr, "runbot: cannot make %s\n", a.shots.c_str());
      return 2;
    }
  }
  // Headless: no window and no sound device.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  rt::Options o;
  o.headless = true;
  o.manualClock = true;
  o.quiet = std::getenv("RUNBOT_TRACE") == nullptr;
  o.bundleDir = a.bundle;
  o.device = a.device;
  o.dataDir = a.dataDir;
  o.appName = "vostrelka";
  o.lockDataDir = true;
  rt::setTraceQuiet(o.quiet);
  int code = 0;
  try {
    rt::Runtime runtime(o);
    {
      // The game's own start-up, native extension halves included.
      vostrelka::GameProcess process(runtime);
      using vostrelka::StateManager;
      int f = process.stepPastSplash(START_FRAMES);
      vostrelka::RandomNumber::r.setSeed(a.seed);
      bool asked = a.fromSummary ? launchFromSummary(runtime, a, f)
                                 : StateManager::changeState(StateManager::SCENE_GAME,
                                                             val::Value::object({{"empire", a.empire},
                                                                                 {"challenge", a.challenge},
                                                                                 {"star", a.star}}));
      runbot::Pacer pacer(a.paced);
      SceneClock clock{runtime, a, pacer};
      std::shared_ptr<vostrelka::Game> game;
      for (; asked && f < START_FRAMES; ++f) {
        clock.step();
        game = std::dynamic_pointer_cast<vostrelka::Game>(StateManager::currentScene());
        if (game && game->world && game->world->worldScrolling) break;
      }
      if (!game || !game->world || !game->world->worldScrolling) {
        std::fprintf(stderr, "runbot: the run of %s %s %d did not start\n", a.empire.c_str(), a.challenge.c_str(),
                     a.star);
        code = 2;
      } else {
        // The run, frame by frame, until the game receives its result.
        std::shared_ptr<vostrelka::BaseWorld> world = game->world;
        // The bot's frames count from here: its debug lines then match the pictures.
        if (std::getenv("RUNBOT_BOT_DEBUG")) std::fprintf(stderr, "runbot: the run starts at picture frame %d\n", clock.frame);
        runbot::Bot bot;
        int frames = 0;
        clock.pacing = pacer.on();
        for (; frames < RUN_FRAMES && !game->isOver(); ++frames) {
          clock.begin();
          if (!a.noInput) {
            const auto gestures = pacer.aside([&] { return bot.decide(*world, game->gameHUD.get(), FRAME); });
            for (const auto& g : gestures)
              touch(runtime, g.kind == runbot::Gesture::Down ? "touchBegin"
                             : g.kind == runbot::Gesture::Move ? "touchMove"
                                                                 : "touchEnd",
                    g.x, g.y);
          }
          clock.finish();
        }
        clock.phase = runbot::Phase::Result;
        // The result as the result dialog over the frozen run has it.
        for (int i = 0; i < 60 && game->isOver() && !game->recap(); ++i) clock.step();
        const vostrelka::ChallengeRun* run = game->recap() ? &game->recap()->run() : nullptr;
        const bool won = run && run->completed;
        std::string message = game->isOver() ? game->resultMessage() : "no result after " + std::to_string(frames) + " frames";
        int coins = run ? run->coins : 0;
        std::printf("result %s %s %d %s frames=%d coins=%d kills=%d message=\"%s\"\n", a.empire.c_str(),
                    a.challenge.c_str(), a.star, won ? "won" : "lost", frames, coins, world->enemiesKilled,
                    message.c_str());
        std::fflush(stdout);
        const std::string reached = game->isOver() ? followRoute(clock, *game, a.route) : "none";
        std::printf("route next -> %s\n", reached.c_str());
        std::fflush(stdout);
        // The route has left the run: the bot lets go of it too, so that what
        // follows is measured without it.
        world.reset();
        game.reset();
        if (reached == StateManager::SCENE_EMPIRE_SUMMARY && (a.fromSummary || a.paced))
          watchSummary(clock, a.fromSummary);
        pacer.report(stdout);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "runbot: %s\n", e.what());
    return 2;
  }
  return code;
}
