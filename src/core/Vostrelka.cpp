#include "core/Vostrelka.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ane/IFA.h"
#include "ane/MobileAppTracker.h"
#include "assets/AssetsLoader.h"
#include "core/Config.h"
#include "core/Delay.h"
#include "core/Layers.h"
#include "core/LoaderSeam.h"
#include "core/ScreenSetup.h"
#include "core/SoundSeam.h"
#include "core/StageManager.h"
#include "core/StateManager.h"
#include "game/utils/BodyPool.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "managers/SoundManager.h"
#include "managers/Tracking.h"
#include "platform/display/scene_graph.h"
#include "platform/runtime/trace.h"
#include "states/scene/Game.h"
#include "utils/PositionHelper.h"

namespace vostrelka {

namespace {

// The stored session count as a whole number, read back as it was written:
// past the 32-bit range it is a 64-bit float, never wrapped to 32 bits.
// Anything but a finite number counts as 0; the fraction is dropped.
int64_t storedSessionCount() {
  // Doubles count every whole number up to 2^53; beyond, the count stops there.
  constexpr double kLargest = 9007199254740991.0;
  const double n = SaveManager::getSetting(Settings::SESSION_COUNT).numberOr(0);
  if (!std::isfinite(n)) return 0;
  return static_cast<int64_t>(std::trunc(std::clamp(n, -kLargest, kLargest - 1)));
}

}  // namespace

void Vostrelka::traceStep(int n, const std::string& what) { rt::tracef("[Vostrelka] start-up ", n, ": ", what); }

Vostrelka::Vostrelka(rt::Runtime& runtime, disp::SceneGraph& framework) : runtime_(runtime), framework_(framework) {
  instance = this;
  setName("root");
  traceStep(2, "root and screen set-up");
  ScreenSetup::init(runtime, 0, 0);
}

Vostrelka::~Vostrelka() {
  if (rt::Runtime::current() == &runtime_ && appKey_) runtime_.removeEventListener(appKey_);
  if (instance == this) instance = nullptr;
}

void Vostrelka::initReleaseApp(const SplashClass& splashClass) {
  traceStep(4, "splash");
  // The runtime is the native application object here.
  if (Config::platform == Config::PLATFORM_ANDROID && !appKey_)
    appKey_ = runtime_.addEventListener("keyDown", [this](rt::NativeEvent& e) { onAppKey(e); });
  if (splashClass) {
    if (auto splash = splashClass()) addChild(splash);
  }
}

void Vostrelka::onAppKey(rt::NativeEvent&) {
  rt::trace("[Vostrelka] key before the stage is ready: leaving");
  runtime_.requestQuit(0);
}

void Vostrelka::removeAppKeyListener() {
  if (appKey_) runtime_.removeEventListener(appKey_);
  appKey_ = 0;
}

void Vostrelka::initStage() {
  if (stageStarted_) return;
  stageStarted_ = true;
  traceStep(6, "stage");
  StageManager::init(framework_, [] {
    if (instance) instance->onStagesInitialized();
  });
}

void Vostrelka::onStagesInitialized() {
  traceStep(7, "stage ready");
  if (Config::platform == Config::PLATFORM_IOS) SoundSeam::setAudioPlaybackMode("ambient");
  // From here on erasing the save brings the sound back (master volume 1).
  SoundManager::init();
  traceStep(8, "layers");
  Layers::init();
  traceStep(9, "tracking");
  Tracking::init();
  traceStep(10, "asset loader");
  LoaderSeam::initGameLoader();
  traceStep(11, "state machine");
  StateManager::init();
  const int64_t sessions = storedSessionCount() + 1;
  SaveManager::setSetting(Settings::SESSION_COUNT, sessions >= INT32_MIN && sessions <= INT32_MAX
                                                       ? val::Value(static_cast<int32_t>(sessions))
                                                       : val::Value(static_cast<double>(sessions)));
  traceStep(12, "sessionCount " + std::to_string(sessions));
  traceStep(13, "state story");
  // Config::debug is always false at this point.
  StateManager::changeState(StateManager::SCENE_STORY);
}

void Vostrelka::shutdown() {
  StateManager::reset();
  Game::resetJuggler();
  BodyPool::reset();
  Layers::reset();
  StageManager::reset();
  Delay::reset();
  Tracking::reset();
  LoaderSeam::install(nullptr);
  // What it loaded belongs to this game's renderer: a game started after
  // this one loads its own (it found "loaded" flags and no story pictures).
  AssetsLoader::release();
  // A game started later may have another screen and another data folder:
  // it measures its own stage and opens its own save.
  PositionHelper::forgetStage();
  SaveManager::close();
  MobileAppTracker::reset();
  IFA::reset();
  ScreenSetup::reset();
}

}  // namespace vostrelka
