// The layout check: the real game, headless on each device, opened at every
// screen and dialog a child meets; each is read when it has come to rest
// (LayoutInspector) and every text cut, piece covered or off the stage is
// reported with the screen and the device. Set VK_LAYOUT_SHOTS=DIR to also
// write a picture of each screen there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LayoutInspector.h"
#include "core/Config.h"
#include "core/GameProcess.h"
#include "core/StageManager.h"
#include "core/StateManager.h"
#include "managers/DyksManager.h"
#include "managers/EmpiresManager.h"
#include "platform/runtime/runtime.h"
#include "platform/value/value.h"
#include "states/menu/MenuBase.h"
#include "states/scene/EmpireSummary.h"
#include "states/scene/EmpiresSelect.h"
#include "states/scene/Game.h"
#include "test_support.h"
#include "touch.h"
#include "ui/modal/ChallengeEnd.h"
#include "ui/modal/CrossPromo.h"
#include "ui/modal/DYKModal.h"
#include "ui/modal/GameInstructionsModal.h"

namespace vostrelka::testing {
namespace {

namespace fs = std::filesystem;
using layout::IntendedOverlap;

// The overlaps drawn so on purpose ("(off the stage)": a piece meant to
// reach past the stage's edge).
const std::vector<IntendedOverlap> kIntended = {
    {"character_hero", "character_mummy", "the little mummy stands in front of the hero's legs, below his face"},
    {"character_hero", "fog_bottom", "the front fog drifts over the figures' feet"},
    {"character_hero", "rubble_*", "the rubble in front lies over the hero's feet"},
    {"character_hero", "crosspromo_bt", "in the empires view both wait off the stage's left edge"},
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
const std::string EMPIRES[] = {"china", "egypt", "india", "maya", "rome"};

class Screens {
 public:
  explicit Screens(const std::string& device) : device_(device) {
    char tmpl[] = "/tmp/vk-layout-XXXXXX";
    data_ = ::mkdtemp(tmpl) ? tmpl : "";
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
  bool go(const std::string& state, val::Value vars = val::Value()) {
    if (!StateManager::changeState(state, std::move(vars), true)) return false;
    return settle();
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

void homeScreens(Screens& s) {
  ASSERT_TRUE(s.go(StateManager::SCENE_HOME));
  auto home = s.scene<EmpiresSelect>();
  ASSERT_TRUE(home);
  s.look("home");
  home->onTerms();
  s.settle(90);
  s.look("terms page");
  s.closeDialogs(*home);
  home->onCrosspromo();
  s.settle(90);
  s.look("cross-promotion");
  s.closeDialogs(*home);
  home->onPlay();
  s.settle(200);
  s.look("empires view");
}

void summaryScreens(Screens& s, const std::string& empire) {
  ASSERT_TRUE(s.go(StateManager::SCENE_EMPIRE_SUMMARY, val::Value::object({{"empire", empire}})));
  auto summary = s.scene<EmpireSummary>();
  ASSERT_TRUE(summary);
  s.look(empire + " summary");
  // Each row opens its panel with a tap (and closes the one open before).
  int n = 0;
  for (const auto& row : summary->challengeBtns()) {
    s.tap(*row);
    s.frames(60);
    s.look(empire + " summary with row " + std::to_string(++n) + " open");
  }
}

void dialogsOverSummary(Screens& s) {
  auto summary = s.scene<EmpireSummary>();
  ASSERT_TRUE(summary);
  DyksManager::unlockNextDyk(summary->empire());
  summary->addChild(DYKModal::create(summary->empire(), 0, summary->factoids()));
  s.frames(120);
  s.look("factoid dialog");
  s.closeDialogs(*summary);
  summary->addChild(std::make_shared<GameInstructionsModal>(summary->empire(), "", 0, false));
  s.frames(120);
  s.look("instructions");
}

val::Value runVars(const std::string& empire, const std::string& challenge) {
  return val::Value::object({{"empire", empire}, {"challenge", challenge}, {"star", 1}});
}

void runScreens(Screens& s, const std::string& challenge) {
  ASSERT_TRUE(StateManager::changeState(StateManager::SCENE_GAME, runVars("egypt", challenge), true));
  ASSERT_TRUE(s.arrive());
  s.frames(40);
  s.look("countdown (" + challenge + ")");
  auto game = s.scene<Game>();
  ASSERT_TRUE(game);
  for (int f = 0; f < 600 && !game->started(); ++f) s.frames(1);
  s.frames(240);
  s.look("run (" + challenge + ")");
  game->onPause();
  s.frames(90);
  s.look("pause");
}

struct Result {
  std::string name;
  bool won;
  int coins, factoids;
  std::string message;
};

void resultScreens(Screens& s, const std::string& empire, const std::vector<Result>& results) {
  for (const auto& r : results) {
    ASSERT_TRUE(StateManager::changeState(StateManager::SCENE_GAME, runVars(empire, "kill"), true));
    ASSERT_TRUE(s.arrive());
    auto game = s.scene<Game>();
    ASSERT_TRUE(game);
    s.frames(30);
    game->addChild(std::make_shared<ChallengeEnd>(empire, "kill", 1, r.won, r.coins, r.factoids, r.message));
    // In, shaken and counted.
    s.frames(200);
    s.look(r.name);
  }
}

void expectNone(const std::vector<std::string>& faults, const std::string& device) {
  std::string report;
  for (const auto& f : faults) report += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults on " << device << ":" << report;
}

void checkDevice(const std::string& device) {
  Screens s(device);
  ASSERT_TRUE(s.start());
  s.look("story");
  homeScreens(s);
  for (const auto& e : EMPIRES) summaryScreens(s, e);
  dialogsOverSummary(s);
  runScreens(s, "kill");
  runScreens(s, "champion");
  resultScreens(s, "egypt",
                {{"won result, factoid missed", true, 12, 0, ""},
                 {"won result, factoid found", true, 1234, 1, ""},
                 {"failed result, obstacles", false, 0, 0, "WATCH OUT FOR THOSE OBSTACLES!"},
                 {"failed result, enemies", false, 0, 0, "WATCH OUT FOR THOSE ENEMIES!"},
                 {"failed result, pitfalls", false, 0, 0, "WATCH OUT FOR THOSE PITFALLS!"},
                 {"failed result, champion", false, 0, 0, "THE CHAMPION WAS AHEAD OF YOU"},
                 {"failed result, kills", false, 0, 0, "YOU'VE ONLY DEFEATED 10 OF 11 ENEMIES"}});
  // Every factoid of the empire found: the banner says so.
  while (DyksManager::unlockNextDyk("maya") >= 0) {
  }
  resultScreens(s, "maya", {{"won result, all factoids found", true, 5, 0, ""}});
  ASSERT_TRUE(s.go(StateManager::SCENE_END, val::Value::object({{"finished", false}})));
  s.look("end screen, almost");
  ASSERT_TRUE(s.go(StateManager::SCENE_END, val::Value::object({{"finished", true}})));
  s.look("end screen, finished");
  ASSERT_TRUE(s.go(StateManager::MENU_DEBUG));
  s.look("debug menu");

  expectNone(s.faults(), device);
}

// The guide's head answers a tap (he talks), and the home button beside him
// still leads home: the button's enlarged touch area gives way to him.
TEST(LayoutCheck, TheSummaryGuideTalksWhenTappedAndHomeStillLeadsHome) {
  for (const char* device : {"ipad", "iphone5"}) {
    SCOPED_TRACE(device);
    Screens s(device);
    ASSERT_TRUE(s.start());
    for (const auto& e : EMPIRES) {
      SCOPED_TRACE(e);
      ASSERT_TRUE(s.go(StateManager::SCENE_EMPIRE_SUMMARY, val::Value::object({{"empire", e}})));
      auto summary = s.scene<EmpireSummary>();
      ASSERT_TRUE(summary && summary->environment() && summary->environment()->voControl);
      const auto& env = *summary->environment();
      // Whatever he was saying, and what was queued behind it, done first.
      for (int quiet = 0, f = 0; quiet < 30 && f < 3000; ++f, s.frames(1))
        if (env.voControl->playing()) {
          env.voControl->stop(true);
          quiet = 0;
        } else {
          ++quiet;
        }
      const auto guide = env.heroArmature->display()->getBounds(nullptr);
      s.tapAt(guide.x + guide.width / 2, guide.y + guide.height * 0.2);
      EXPECT_TRUE(env.voControl->playing()) << "a tap on his head makes him talk";
      EXPECT_EQ(env.voControl->voId, e + "_intro");
      if (e == EMPIRES[4]) {
        s.tap(*env.homeButton()->background());  // its face: the touch area reaches off the stage
        for (int f = 0; f < 600 && StateManager::stateName() != StateManager::SCENE_HOME; ++f) s.frames(1);
        EXPECT_EQ(StateManager::stateName(), StateManager::SCENE_HOME) << "the home button leads home";
      }
    }
  }
}

TEST(LayoutCheck, Ipad) { checkDevice("ipad"); }
TEST(LayoutCheck, Iphone5) { checkDevice("iphone5"); }
TEST(LayoutCheck, IpadRetina) { checkDevice("ipad-retina"); }
TEST(LayoutCheck, Desktop) { checkDevice("desktop"); }

}  // namespace
}  // namespace vostrelka::testing
