#pragma once
// The real game on a headless (or windowed) runtime, driven through the
// state machine into the run of one empire until the countdown has gone and
// the world scrolls: the scene a player sees during a run, with its
// armatures, effects and HUD. It writes nothing into the world.
//
// Saves go to a scratch folder, where the debug setting makes the hero
// invincible, so that a run without input lasts as long as it is measured.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "assets/Assets.h"
#include "assets/AssetsLoader.h"
#include "core/Config.h"
#include "core/SoundSeam.h"
#include "core/StateManager.h"
#include "core/Vostrelka.h"
#include "core/Vostrelka_iOS.h"
#include "game/engine/BaseWorld.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "managers/SoundManager.h"
#include "platform/display/scene_graph.h"
#include "platform/display/text_field.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"
#include "states/scene/Game.h"
#include "utils/RandomNumber.h"

namespace runbench {

// Whether the run's countdown has gone and the world is moving. The one
// place that looks into the game scene, so that a change of the scene's
// insides is mended here only.
inline bool runIsGoing(const std::shared_ptr<vostrelka::Game>& game) {
  return game && game->world && game->world->worldScrolling;
}

class GameRun {
 public:
  static constexpr double FRAME = 1.0 / 60;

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

  // Throws std::runtime_error when the runtime cannot start or the run does
  // not begin within a simulated minute.
  GameRun(rt::Options o, const std::string& empire, const std::string& challenge, int star) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    rt::setTraceQuiet(o.quiet);
    std::error_code ec;
    dataDir_ = std::filesystem::temp_directory_path(ec) /
               ("vk-run-" + std::to_string(::getpid()) + "-" + std::to_string(++serial()));
    o.dataDir = dataDir_.string();
    runtime_ = std::make_unique<rt::Runtime>(o);
    framework_ = std::make_unique<disp::SceneGraph>(*runtime_, runtime_->screenWidth(), runtime_->screenHeight());
    root_ = std::make_shared<vostrelka::Vostrelka_iOS>(*runtime_, *framework_);
    framework_->nativeStage()->addChild(root_);
    if (!enter(empire, challenge, star)) {
      close();
      throw std::runtime_error("the run of " + empire + " " + challenge + " " + std::to_string(star) +
                               " did not start");
    }
  }
  ~GameRun() { close(); }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  rt::Runtime& runtime() { return *runtime_; }
  disp::SceneGraph& framework() { return *framework_; }
  const std::shared_ptr<vostrelka::Game>& game() const { return game_; }

  void step() { runtime_->step(FRAME); }

 private:
  static int& serial() {
    static int n = 0;
    return n;
  }

  void touch(const char* type, double x, double y) {
    rt::NativeEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    runtime_->dispatchEvent(e);
  }

  bool enter(const std::string& empire, const std::string& challenge, int star) {
    using vostrelka::StateManager;
    constexpr int START_FRAMES = 60 * 60;
    // Past the splash (its first tap) to the first scene.
    int f = 0;
    for (; f < START_FRAMES && StateManager::stateName().empty(); ++f) {
      if (f % 30 == 10) {
        touch("touchBegin", 10, 10);
        step();
        touch("touchEnd", 10, 10);
      }
      step();
    }
    for (; f < START_FRAMES && StateManager::isChanging(); ++f) step();
    vostrelka::SaveManager::setSetting(vostrelka::Settings::DEBUG_INVINCIBLE, true);
    vostrelka::RandomNumber::r.setSeed(1);
    const bool asked = StateManager::changeState(
        StateManager::SCENE_GAME, val::Value::object({{"empire", empire}, {"challenge", challenge}, {"star", star}}));
    for (; asked && f < START_FRAMES; ++f) {
      step();
      game_ = std::dynamic_pointer_cast<vostrelka::Game>(StateManager::currentScene());
      if (runIsGoing(game_)) return true;
    }
    return false;
  }

  void close() {
    if (!runtime_) return;
    game_.reset();
    vostrelka::Vostrelka::shutdown();
    if (root_) root_->removeFromParent(true);
    root_.reset();
    vostrelka::AssetsLoader::destroyForTests();
    vostrelka::Assets::destroyForTests();
    disp::TextField::unregisterAllBitmapFonts();
    framework_.reset();
    runtime_.reset();
    vostrelka::SoundSeam::reset();
    vostrelka::SoundManager::resetForTests();
    vostrelka::SaveManager::closeForTests();
    vostrelka::Config::reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<rt::Runtime> runtime_;
  std::unique_ptr<disp::SceneGraph> framework_;
  std::shared_ptr<vostrelka::Vostrelka_iOS> root_;
  std::shared_ptr<vostrelka::Game> game_;
};

}  // namespace runbench
