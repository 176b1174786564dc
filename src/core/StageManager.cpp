/*
 * Brings the scene-graph framework up in two steps and then reacts to the application's events.
 * The constructor sizes the stage, adds the root container and posts onRootCreated(), which
 * settles the profile, starts the framework, registers the mobile listeners and finally runs the
 * start-up callback. Config must be filled before init(), because the stage size, the profile
 * request and the platform branches are read from it. Posted and listening code looks the
 * singleton up when it runs, so it does nothing after reset().
 */
#include "core/StageManager.h"

#include "core/Config.h"
#include "core/SoundSeam.h"
#include "core/StateManager.h"
#include "core/Vostrelka.h"
#include "managers/Tracking.h"
#include "platform/display/scene_graph.h"
#include "platform/runtime/trace.h"
#include "states/scene/Game.h"

namespace vostrelka {

std::shared_ptr<StageManager> StageManager::instance;

std::shared_ptr<StageManager> StageManager::init(disp::SceneGraph& framework, Callback callbackComplete) {
  // The callback of a repeated call is dropped and never runs.
  if (instance) {
    rt::trace("[StageManager] the stage is set up once; init ignored");
    return instance;
  }
  instance = std::make_shared<StageManager>(framework);
  // Set in time although the constructor has already posted onRootCreated(), since posted work
  // runs on a later frame.
  instance->callbackComplete = std::move(callbackComplete);
  return instance;
}

StageManager::StageManager(disp::SceneGraph& framework) : flashStage(framework.nativeStage()), star(&framework) {
  if (Config::platform == Config::PLATFORM_ANDROID) rt::trace("[StageManager] lost-context handling on");
  profileRequest_ = Config::retinaGraphics
                        ? std::vector<std::string>{PROFILE_BASELINE_EXTENDED, PROFILE_BASELINE}
                        : std::vector<std::string>{PROFILE_BASELINE};
  // The framework's root: a plain container on its stage, at the logical size.
  framework.stage()->setStageWidth(Config::stageWidth);
  framework.stage()->setStageHeight(Config::stageHeight);
  // The viewport takes the screen's real size while the stage keeps the logical one, for example a
  // 1024x768 stage on a 2048x1536 screen.
  framework.setViewPort(disp::Rectangle(0, 0, framework.runtime().screenWidth(), framework.runtime().screenHeight()));
  root_ = disp::Sprite::create();
  root_->setName("root");
  framework.stage()->addChild(root_);
  std::string request;
  for (const auto& p : profileRequest_) request += (request.empty() ? "" : ", ") + p;
  rt::tracef("[StageManager] stage ", Config::stageWidth, "x", Config::stageHeight, ", profile request ", request);
  // The root exists from the next frame on ("rootCreated").
  rt::Runtime* runtime = &framework.runtime();
  runtime->post([runtime] {
    if (rt::Runtime::current() != runtime) return;
    if (instance) instance->onRootCreated();
  });
}

StageManager::~StageManager() {
  if (auto* r = rt::Runtime::current()) {
    for (auto t : listeners_) r->removeEventListener(t);
  }
}

// For a request of extended then baseline, an unaccelerated renderer skips the first entry and
// gets "baseline"; an empty request gives "baseline" too. A set offeredProfile decides alone, and
// its answer is not checked against the request.
std::string StageManager::obtainProfile(const std::vector<std::string>& request, bool accelerated) {
  if (offeredProfile) return offeredProfile(request);
  for (const auto& p : request) {
    if (p == PROFILE_BASELINE_EXTENDED && !accelerated) continue;
    return p;
  }
  return PROFILE_BASELINE;
}

void StageManager::onRootCreated() {
  // A second run would register the listeners twice.
  if (rootCreated_) return;
  rootCreated_ = true;
  profile_ = obtainProfile(profileRequest_, star->runtime().accelerated());
  rt::tracef("[StageManager] root created, profile ", profile_);
  // Corrected before the callback at the end runs, so that whatever it starts already sees the
  // final graphics scale.
  if (Config::retinaGraphics && profile_ != PROFILE_BASELINE_EXTENDED) {
    Config::retinaGraphics = false;
    Config::graphicsScale = 1;
    rt::trace("[StageManager] no extended profile: standard graphics (retina off, graphics scale 1)");
  }
  star->start();
  if (Config::platform == Config::PLATFORM_IOS || Config::platform == Config::PLATFORM_ANDROID) {
    if (Config::platform == Config::PLATFORM_ANDROID && Vostrelka::instance) Vostrelka::instance->removeAppKeyListener();
    rt::Runtime& r = star->runtime();
    listeners_.push_back(r.addEventListener("activate", [](rt::NativeEvent&) {
      if (instance) instance->onAppActivate();
    }));
    listeners_.push_back(r.addEventListener("deactivate", [](rt::NativeEvent&) {
      if (instance) instance->onAppDeactivate();
    }));
    listeners_.push_back(r.addEventListener("keyDown", [](rt::NativeEvent& e) {
      if (instance) instance->onAppKey(e);
    }));
  }
  // Runs last, with the framework started and the listeners in place. It is moved to a local
  // first, so the member no longer holds it while it runs.
  auto cb = std::move(callbackComplete);
  callbackComplete = {};
  if (cb) cb();
}

disp::StagePtr StageManager::stage() { return instance ? instance->flashStage : nullptr; }

disp::SpritePtr StageManager::starlingSprite() { return instance ? instance->root_ : nullptr; }

// Pauses a shown game first, then stops the framework and mutes the sound. onAppActivate() undoes
// the last two but does not resume the game, which stays paused.
void StageManager::onAppDeactivate() {
  rt::trace("[StageManager] deactivate");
  if (StateManager::instance && StateManager::stateName() == StateManager::SCENE_GAME) {
    // Only a game that is still shown: during a change the machine may still
    // refer to a game it has already taken off the stage.
    auto game = std::dynamic_pointer_cast<Game>(StateManager::currentState());
    if (game && game->parent() != nullptr && !game->isDisposed()) game->onPause(true);
  }
  if (star) star->stop();
  SoundSeam::setMasterVolume(0);
  appForeground = false;
  if (Config::platform == Config::PLATFORM_ANDROID) Tracking::endSession();
}

void StageManager::onAppActivate() {
  rt::trace("[StageManager] activate");
  if (star) star->start();
  SoundSeam::setMasterVolume(1);
  appForeground = true;
  if (Config::platform == Config::PLATFORM_ANDROID) Tracking::resumeSession();
}

// A modal handler wins over the screen's own one, even when that is the leave-app marker. With no
// handler at all the key is still consumed, so it does nothing rather than leave the application.
void StageManager::onAppKey(rt::NativeEvent& e) {
  if (e.keyCode != rt::KEY_BACK) return;
  if (!backFunctionModal && backFunction.isLeaveApp()) return;  // the default: leave the app
  e.preventDefault();
  e.stopImmediatePropagation();
  if (backFunctionModal) {
    // Called through a copy, because a handler may assign a new value to the static it was taken
    // from while it is still running.
    BackFunction fn = backFunctionModal;
    fn();
  } else if (backFunction) {
    BackFunction fn = backFunction;
    fn();
  }
}

void StageManager::reset() {
  // The display root goes while the framework still has its stage; dropping the singleton then
  // lets the destructor remove the listeners.
  if (instance && instance->root_) instance->root_->removeFromParent(true);
  instance.reset();
  backFunction = {};
  backFunctionModal = {};
  appForeground = true;
  offeredProfile = {};
}

}  // namespace vostrelka
