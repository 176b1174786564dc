#pragma once
// The real game headless on one device, driven the way the layout check
// drives it: past the splash, from scene to scene, tapped, and read at rest
// (LayoutInspector). VK_LAYOUT_SHOTS=DIR also writes a picture of each
// screen looked at there.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LayoutInspector.h"
#include "core/Config.h"
#include "core/GameProcess.h"
#include "core/StageManager.h"
#include "core/StateManager.h"
#include "platform/runtime/runtime.h"
#include "platform/value/value.h"
#include "states/menu/MenuBase.h"
#include "test_support.h"
#include "touch.h"

namespace vostrelka::testing {

namespace fs = std::filesystem;
using layout::IntendedOverlap;

// The overlaps drawn so on purpose ("(off the stage)": a piece meant to
// reach past the stage's edge).
inline const std::vector<IntendedOverlap> kIntended = {
    {"character_hero", "character_mummy", "the little mummy stands in front of the hero's legs, below his face"},
    {"character_hero", "fog_bottom", "the front fog drifts over the figures' feet"},
    {"character_hero", "rubble_*", "the rubble in front lies over the hero's feet"},
    {"shadow", "", "a card's ground shadow spreads on the ground under its neighbours"},
    {"bg_*", "shadow", "a card's ground shadow reaches the foot of the card beside it"},
    {"star_off", "bt/factoid_*", "an open row's closed face slides away under the facts column"},
    {"txt_*", "bt/factoid_*", "an open row's closed face slides away under the facts column"},
    {"txt_*", "(off the stage)", "an open row's closed face slides away under the facts column"},
    {"star_off", "a touch area", "an open row's closed face slides away under the facts column's list"},
    {"bt/factoid_*", "facts_shadow", "the facts header's shadow falls on the list scrolling under it"},
    {"empire_to_unlock", "(off the stage)", "the next empire's picture hangs from the top edge under its tab"},
};

constexpr double kFrame = 1.0 / 60;
inline const std::string EMPIRES[] = {"china", "egypt", "india", "maya", "rome"};

class Screens {
 public:
  explicit Screens(const std::string& device) : device_(device) {
    data_ = vktest::freshScratchDir("layout-").string();
    rt::Options o = vktest::headlessOptions(0, 0, VK_BUNDLE_DIR);
    o.device = device;
    o.dataDir = data_;
    o.appName = "vostrelka";
    runtime_ = std::make_unique<rt::Runtime>(o);
    game_ = std::make_unique<GameProcess>(*runtime_);
    if (const char* d = std::getenv("VK_LAYOUT_SHOTS")) shots_ = d;
  }
  ~Screens() {
    game_.reset();
    runtime_.reset();
    std::error_code ec;
    if (!data_.empty()) fs::remove_all(data_, ec);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->step(kFrame);
  }
  void tapAt(double x, double y) {
    vktest::finger(*runtime_, "touchBegin", x, y);
    frames(1);
    vktest::finger(*runtime_, "touchEnd", x, y);
    frames(1);
  }
  void tap(const disp::DisplayObject& o) {
    const auto c = vktest::centreOf(o);
    tapAt(c.x, c.y);
  }
  // Past the splash to the story, come to rest. The splash plays on the
  // video plane (nothing in the display tree) and the first pictures are read
  // off the main thread, at the machine's pace: the wait is for the story,
  // not for a number of frames.
  bool start() {
    for (int f = 0; f < kPatience && !(StateManager::stateName() == StateManager::SCENE_STORY &&
                                       !StateManager::isChanging());
         ++f) {
      if (StateManager::stateName().empty() && f % 30 == 10) tapAt(10, 10);
      waitingFrame();
    }
    return StateManager::stateName() == StateManager::SCENE_STORY && settle();
  }
  bool go(const std::string& state, val::Value vars = val::Value(), int rest = 180) {
    if (!StateManager::changeState(state, std::move(vars), true)) return false;
    return settle(rest);
  }
  // The change done (its pictures read in) and every arrival over.
  bool settle(int rest = 180) {
    if (!arrive()) return false;
    frames(rest);
    return true;
  }
  // The change done; false if it never ends.
  bool arrive() {
    for (int f = 0; f < kPatience && StateManager::isChanging(); ++f) waitingFrame();
    return !StateManager::isChanging();
  }

  // Reads the stage now; the faults go to `faults` as "<screen> on <device>: ...".
  void look(const std::string& screen) {
    auto& stage = *game_->framework().stage();
    const auto result = layout::inspect(stage, Config::stageWidth, Config::stageHeight, kIntended);
    looked_.push_back(screen);
    if (result.pieces == 0) faults_.push_back(screen + " on " + device_ + ": nothing is shown");
    for (const auto& f : result.faults) faults_.push_back(screen + " on " + device_ + ": " + f);
    if (!shots_.empty()) {
      std::string file = device_ + "-" + screen;
      for (char& c : file)
        if (c == ' ' || c == '/') c = '_';
      runtime_->screenshot(fs::path(shots_) / (file + ".png"));
    }
  }

  // The dialogs open over a scene closed as the back key closes them, each
  // its own way out; one that stays is taken off.
  void closeDialogs(disp::DisplayObjectContainer& scene) {
    auto dialog = [&]() -> disp::DisplayObjectPtr {
      for (int i = scene.numChildren() - 1; i >= 0; --i)
        if (dynamic_cast<MenuBase*>(scene.getChildAt(i).get())) return scene.getChildAt(i);
      return nullptr;
    };
    for (int tries = 0; tries < 5 && dialog(); ++tries) {
      if (StageManager::backFunctionModal) StageManager::backFunctionModal();
      frames(60);
    }
    while (auto d = dialog()) d->removeFromParent(true);
    frames(30);
  }

  template <typename Scene>
  std::shared_ptr<Scene> scene() const {
    return std::dynamic_pointer_cast<Scene>(StateManager::currentScene());
  }

  const std::vector<std::string>& faults() const { return faults_; }
  const std::vector<std::string>& looked() const { return looked_; }
  const std::string& device() const { return device_; }

 private:
  // A frame that leaves the reading thread a moment.
  void waitingFrame() {
    frames(1);
    ::usleep(1000);
  }
  static constexpr int kPatience = 20000;

  std::string device_, data_, shots_;
  std::unique_ptr<rt::Runtime> runtime_;
  std::unique_ptr<GameProcess> game_;
  std::vector<std::string> faults_, looked_;
};

}  // namespace vostrelka::testing
