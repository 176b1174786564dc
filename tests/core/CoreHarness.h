#pragma once
// Shared set-up of the core and state tests: a headless runtime on the
// manual clock, the framework with its native list, Config from a device,
// the stage and layers, and the state machine on a loader that completes on
// demand, with recording scenes, music and trace lines.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "core/Config.h"
#include "core/Delay.h"
#include "core/Layers.h"
#include "core/LoaderSeam.h"
#include "core/SceneHooks.h"
#include "core/ScreenSetup.h"
#include "core/SoundSeam.h"
#include "core/StageManager.h"
#include "core/StateManager.h"
#include "core/Vostrelka.h"
#include "managers/EmpiresManager.h"
#include "managers/SaveManager.h"
#include "managers/SoundManager.h"
#include "managers/Tracking.h"
#include "native/NativeExtensions.h"
#include "platform/anim/juggler.h"
#include "platform/display/scene_graph.h"
#include "platform/display/sprite.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/shared_object.h"
#include "platform/runtime/trace.h"
#include "test_support.h"
#include "tracking/RecordingTracker.h"
#include "platform/display/texture_atlas.h"
#include "ui/Curtains.h"
#include "ui/LoadingAnim.h"

namespace vostrelka::testing {

inline constexpr double FRAME = 1.0 / 60;

// A loader whose queues complete when the test says so (or at once in auto mode).
class FakeLoader : public LoaderSeam {
 public:
  bool essentialsLoaded() const override { return essentials; }
  bool uiLoaded() const override { return ui; }
  bool sceneLoaded() const override { return scene; }
  void loadEssentials(Callback done) override { start("essentials", essentials, std::move(done)); }
  void loadUI(Callback done) override { start("ui", ui, std::move(done)); }
  void loadScene(Callback done, const std::vector<std::string>& groups) override {
    std::string names;
    for (const auto& g : groups) names += (names.empty() ? "" : ",") + g;
    start("scene:" + names, scene, std::move(done));
  }
  void unloadScene() override {
    calls.push_back("unloadScene");
    scene = false;
  }
  // Each call as its groups joined by ",", with the loads started before it.
  void readAhead(const std::vector<std::string>& groups) override {
    std::string names;
    for (const auto& g : groups) names += (names.empty() ? "" : ",") + g;
    readAheads.push_back({names, calls.size()});
  }
  struct ReadAhead {
    std::string groups;
    std::size_t loadsBefore;
    bool operator==(const ReadAhead&) const = default;
  };
  std::vector<ReadAhead> readAheads;
  // Completes the pending load (false when none is pending).
  bool complete() {
    if (!pending) return false;
    *pendingFlag = true;
    auto cb = std::move(pending);
    pending = {};
    cb();
    return true;
  }
  bool essentials = false, ui = false, scene = false;
  bool autoComplete = true;
  std::vector<std::string> calls;
  Callback pending;

 private:
  void start(const std::string& what, bool& flag, Callback done) {
    calls.push_back(what);
    pending = std::move(done);
    pendingFlag = &flag;
    if (synchronous) complete();
  }

 public:
  // Completes every load inside the call that starts it.
  bool synchronous = false;

 private:
  bool* pendingFlag = nullptr;
};

// A music loop that records what the machine does with it.
class FakeLoop : public ISoundLoop {
 public:
  explicit FakeLoop(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  void pause() override { log_->push_back(name_ + ".pause"); }
  void resume() override { log_->push_back(name_ + ".resume"); }
  void stop() override { log_->push_back(name_ + ".stop"); }
  void reset(double) override { log_->push_back(name_ + ".reset"); }
  void mute(bool) override {}
  double volume() const override { return 1; }
  void setVolume(double) override {}

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

// A scene (or menu) that logs its hooks, construction and disposal as
// "<name>:<event>" and reports ready through the next-frame queue.
class RecordingScene : public disp::Sprite, public SceneHooks {
 public:
  RecordingScene(std::vector<std::string>* log, std::string name, unsigned hooks, bool readyInConstructor = false)
      : log_(log), name_(std::move(name)), hooks_(hooks) {
    setName(name_);
    log_->push_back(name_ + ":new");
    if (readyInConstructor) StateManager::sceneIsReady();
    else Delay::callNextFrame([] { StateManager::sceneIsReady(); });
  }
  unsigned sceneHooks() const override { return hooks_; }
  void sceneExiting() override { log_->push_back(name_ + ":exiting"); }
  void scenePaused() override { log_->push_back(name_ + ":paused"); }
  void sceneOpening() override { log_->push_back(name_ + ":opening"); }
  void sceneRevealed() override { log_->push_back(name_ + ":revealed" + (parent() ? "" : " (removed)")); }
  void dispose() override {
    log_->push_back(name_ + ":dispose");
    disp::Sprite::dispose();
  }

 private:
  std::vector<std::string>* log_;
  std::string name_;
  unsigned hooks_;
};

inline rt::Options headlessOptions(const std::string& device, const std::filesystem::path& dataDir) {
  rt::Options o = vktest::headlessOptions(0, 0, VK_BUNDLE_DIR);
  o.device = device;
  o.dataDir = dataDir.string();
  return o;
}

inline std::filesystem::path freshDir(const std::string& prefix) {
  static std::atomic<int> counter{0};
  auto dir = vktest::scratchPath(prefix + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Runtime, framework and Config; the stage set up by StageManager.
class StageFixture : public ::testing::Test {
 protected:
  void SetUp() override { traces.clear(); }
  void TearDown() override {
    Vostrelka::shutdown();
    if (root) root->removeFromParent(true);
    root.reset();
    framework.reset();
    runtime.reset();
    rt::setTraceSink({});
    Assets::destroyForTests();
    SoundSeam::reset();
    SoundManager::resetForTests();
    Config::reset();
    SaveManager::close();
    std::error_code ec;
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
  }

  // A runtime of `device` with the framework and Config filled.
  void startRuntime(const std::string& device = "ipad") {
    dataDir = freshDir("vk-core-");
    rt::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    rt::Options o = headlessOptions(device, dataDir);
    o.lockDataDir = lockDataDir;
    runtime = std::make_unique<rt::Runtime>(o);
    native::resetStandInServices();
    native::registerDeviceExtensions(*runtime);
    framework = std::make_unique<disp::SceneGraph>(*runtime, runtime->screenWidth(), runtime->screenHeight());
    SaveManager::close();
  }

  // ScreenSetup, StageManager and the root-created frame.
  void startStage(const std::string& device = "ipad") {
    startRuntime(device);
    ScreenSetup::init(*runtime);
    bool ready = false;
    StageManager::init(*framework, [&ready] { ready = true; });
    step();
    ASSERT_TRUE(ready);
    Layers::init();
  }

  // The stage, the root and the state machine on the real loader, over the
  // built bundle (the picture tools).
  void startBundleMachine(const std::string& device = "ipad") {
    startStage(device);
    root = std::make_shared<Vostrelka>(*runtime, *framework);
    framework->nativeStage()->addChild(root);
    LoaderSeam::install(nullptr);
    LoaderSeam::initGameLoader();
    Tracking::init();
    StateManager::init();
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime->step(FRAME);
  }

  // Registers an atlas of empty pictures: name -> (width, height).
  static void addEmptyAtlas(const std::string& atlas, const std::map<std::string, std::pair<int, int>>& pictures) {
    std::string xml = "<TextureAtlas imagePath=\"x.png\">";
    int y = 0;
    for (const auto& [name, size] : pictures) {
      xml += "<SubTexture name=\"" + name + "\" x=\"0\" y=\"" + std::to_string(y) + "\" width=\"" +
             std::to_string(size.first) + "\" height=\"" + std::to_string(size.second) + "\"/>";
      y += size.second + 2;
    }
    xml += "</TextureAtlas>";
    if (!Assets::instance) Assets::registerBinary("test-atlases", {});
    Assets::instance->_assetsCollection[atlas] = disp::TextureAtlas::create(disp::Texture::empty(2048, y + 2), xml);
  }

  bool traced(const std::string& part) const {
    for (const auto& t : traces)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<rt::Runtime> runtime;
  std::unique_ptr<disp::SceneGraph> framework;
  std::shared_ptr<Vostrelka> root;
  std::filesystem::path dataDir;
  bool lockDataDir = false;  // the runtime holds its data folder, as the programs do
  std::vector<std::string> traces;
};

// The stage plus the state machine on a FakeLoader, recording scenes and music.
class MachineFixture : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    startStage();
    // The root on the native list, with a stand-in for the splash.
    root = std::make_shared<Vostrelka>(*runtime, *framework);
    framework->nativeStage()->addChild(root);
    splash = disp::Sprite::create();
    root->addChild(splash);
    loader = std::make_shared<FakeLoader>();
    LoaderSeam::install(loader);
    tracker = std::make_shared<RecordingTracker>();
    Tracking::alsoReportTo(tracker);
    Tracking::init();
    // Every music started, as "<name>@<volume>"; what the machine does with
    // it goes to music_.
    SoundSeam::playMusicFn = [this](const std::string& music, double volume, double, double) {
      played.push_back(music + "@" + std::to_string(volume).substr(0, 3));
      return std::make_shared<FakeLoop>(&music_, music);
    };
    StateManager::init();
    sm = StateManager::instance;
    // The game's challenge data: a run is built only for a challenge it holds.
    Assets::registerBinary(EmpiresManager::DATA_NAME,
                           vktest::readBytes(std::filesystem::path(VK_SOURCE_DIR) / "content/data/challenges-config.xml"));
    EmpiresManager::resetForTests();
  }
  void TearDown() override {
    EmpiresManager::resetForTests();
    StageFixture::TearDown();
  }

  // Replaces a state's class by a recording scene.
  void record(const std::string& state, unsigned hooks, bool readyInConstructor = false) {
    auto* log = &log_;
    sm->statesProperties[state]._class = [log, state, hooks, readyInConstructor] {
      return std::make_shared<RecordingScene>(log, state, hooks, readyInConstructor);
    };
  }
  void recordAll(unsigned hooks = SceneHook::Exiting | SceneHook::Paused | SceneHook::Opening |
                                  SceneHook::Revealed) {
    for (const char* s : {"story", "home", "empireSummary", "end"}) record(s, hooks);
    record("game", hooks, true);
  }

  // Steps frames until the change is over and the curtain open, completing
  // loads as they come when the loader is in auto mode.
  int settle(int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (loader->autoComplete) loader->complete();
      if (!sm->changingState && sm->curtains->areOpen() && !loader->pending &&
          (!Delay::instance || Delay::instance->pending() == 0) && !curtainMoving())
        return i;
      step();
    }
    ADD_FAILURE() << "the change did not settle";
    return maxFrames;
  }
  // The curtain or its loading indicator is still fading.
  bool curtainMoving() const {
    auto j = framework->juggler();
    const auto& c = *sm->curtains;
    return j->containsTweens(c.curtain()) || j->containsTweens(c.loadingTextImage()) ||
           (c.loadingTextMapImage() && j->containsTweens(c.loadingTextMapImage()));
  }
  // Enters a state and settles, then forgets the logs.
  void enter(const std::string& state, const val::Value& vars = val::Value()) {
    ASSERT_TRUE(StateManager::changeState(state, vars));
    settle();
    clearLogs();
  }
  void clearLogs() {
    log_.clear();
    music_.clear();
    loader->calls.clear();
    loader->readAheads.clear();
    if (tracker) tracker->clear();
  }
  static val::Value empire(const std::string& e) { return val::Value::object({{"empire", e}}); }
  static val::Value run(const std::string& e, const std::string& c, int star) {
    return val::Value::object({{"empire", e}, {"challenge", c}, {"star", star}});
  }

  std::shared_ptr<FakeLoader> loader;
  std::shared_ptr<RecordingTracker> tracker;
  std::shared_ptr<StateManager> sm;
  disp::SpritePtr splash;
  std::vector<std::string> log_, music_, played;
};

}  // namespace vostrelka::testing
