#pragma once
// The real game on a headless (or windowed) runtime with the build's bundle,
// started as the game starts (GameProcess, the device's native extension
// halves included) and taken past its splash to the first scene, for the benchmarks
// that measure the frames of its screens. It is driven through the state
// machine and the runtime's touch events only, as a player would.
//
// Saves go to a scratch folder of its own, removed when it goes.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "assets/Assets.h"
#include "assets/AssetsLoader.h"
#include "core/Config.h"
#include "core/GameProcess.h"
#include "core/SoundSeam.h"
#include "core/StateManager.h"
#include "managers/SaveManager.h"
#include "managers/SoundManager.h"
#include "native/NativeExtensions.h"
#include "platform/display/display_object.h"
#include "platform/display/text_field.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace runbench {

class GameSession {
 public:
  static constexpr double FRAME = vostrelka::GameProcess::FRAME;
  // A simulated minute: the longest any step of the way may take.
  static constexpr int MINUTE_FRAMES = 60 * 60;

  // The device profile with that screen size ("ipad", "ipad-retina"), else
  // the default one with the size given.
  static rt::Options options(int width, int height, bool accelerated, const std::string& bundleDir) {
    rt::Options o;
    o.headless = !accelerated;
    o.renderer = accelerated ? rt::RendererChoice::Accelerated : rt::RendererChoice::Software;
    for (const auto& p : rt::deviceProfiles())
      if (p.name.rfind("ipad", 0) == 0 && p.screenResolutionX == width && p.screenResolutionY == height) o.device = p.name;
    if (o.device == "ipad" && (width != 1024 || height != 768)) {
      o.width = width;
      o.height = height;
    }
    o.manualClock = true;
    o.quiet = true;
    o.bundleDir = bundleDir;
    o.appName = "vostrelka";
    return o;
  }

  // Throws std::runtime_error when the runtime cannot start or the first
  // scene does not come up within a simulated minute.
  explicit GameSession(rt::Options o) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    rt::setTraceQuiet(o.quiet);
    std::error_code ec;
    dataDir_ = std::filesystem::temp_directory_path(ec) /
               ("vk-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++serial()));
    o.dataDir = dataDir_.string();
    runtime_ = std::make_unique<rt::Runtime>(o);
    process_ = std::make_unique<vostrelka::GameProcess>(*runtime_);
    realClock_ = !o.manualClock;
    if (realClock_) {
      // a real clock moves with the wall, not with the frames: cheap frames
      // would use up a minute's frames long before the splash is over
      const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
      while ((vostrelka::StateManager::stateName().empty() || vostrelka::StateManager::isChanging()) &&
             std::chrono::steady_clock::now() < until)
        process_->stepPastSplash(30);
    } else {
      process_->stepPastSplash(MINUTE_FRAMES);
    }
    if (vostrelka::StateManager::stateName().empty() || vostrelka::StateManager::isChanging()) {
      close();
      throw std::runtime_error("the game's first scene did not come up");
    }
  }
  ~GameSession() { close(); }
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  rt::Runtime& runtime() { return *runtime_; }
  disp::SceneGraph& framework() { return process_->framework(); }

  void step() { runtime_->step(FRAME); }

  // Steps until `done` holds (checked after each frame), at most `frames`
  // frames; whether it held.
  // With a real clock, `frames` stands for the wall time they take at 60 Hz.
  bool stepUntil(const std::function<bool()>& done, int frames = MINUTE_FRAMES) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(frames * FRAME);
    for (int f = 0; realClock_ ? std::chrono::steady_clock::now() < until : f < frames; ++f) {
      step();
      if (done()) return true;
    }
    return false;
  }

  // Asks the state machine for `name` and steps until the change has ended
  // (the new state built and the curtain open again); whether it did
  // within a simulated minute.
  bool enter(const std::string& name, const val::Value& vars = val::Value()) {
    using vostrelka::StateManager;
    if (!StateManager::changeState(name, vars)) return false;
    return stepUntil([&] { return StateManager::stateName() == name && !StateManager::isChanging(); });
  }

  // A tap (press and release a frame later) at the centre of `target` as the
  // stage shows it, in the screen's pixels.
  void tap(const disp::DisplayObject& target) {
    const disp::Rectangle b = target.getBounds(nullptr);
    const double perPointX = runtime_->screenWidth() / stageSize(vostrelka::Config::stageWidth, runtime_->screenWidth());
    const double perPointY =
        runtime_->screenHeight() / stageSize(vostrelka::Config::stageHeight, runtime_->screenHeight());
    touchScreen("touchBegin", (b.x + b.width / 2) * perPointX, (b.y + b.height / 2) * perPointY);
    step();
    touchScreen("touchEnd", (b.x + b.width / 2) * perPointX, (b.y + b.height / 2) * perPointY);
    step();
  }

 private:
  bool realClock_ = false;
  static int& serial() {
    static int n = 0;
    return n;
  }
  static double stageSize(double configured, int screen) { return configured > 0 ? configured : screen; }

  void touchScreen(const char* type, double x, double y) {
    rt::NativeEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    runtime_->dispatchEvent(e);
  }

  void close() {
    if (!runtime_) return;
    process_.reset();
    forgetGame(runtime_);
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

 public:
  // Once the game's process object has gone: its runtime goes, and what
  // the game leaves in the process is forgotten (also for a benchmark that
  // runs a game of its own).
  static void forgetGame(std::unique_ptr<rt::Runtime>& runtime) {
    vostrelka::AssetsLoader::release();
    vostrelka::Assets::destroyForTests();
    disp::TextField::unregisterAllBitmapFonts();
    runtime.reset();
    vostrelka::SoundSeam::reset();
    vostrelka::SoundManager::resetForTests();
    vostrelka::SaveManager::close();
    vostrelka::Config::reset();
    vostrelka::native::resetStandInServices();  // what the stand-ins recorded
  }

 private:

  std::filesystem::path dataDir_;
  std::unique_ptr<rt::Runtime> runtime_;
  std::unique_ptr<vostrelka::GameProcess> process_;
};

}  // namespace runbench
