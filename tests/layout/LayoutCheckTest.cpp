// The layout check: the real game, headless on each device, opened at every
// screen and dialog a child meets; each is read when it has come to rest
// (LayoutInspector) and every text cut, piece covered or off the stage is
// reported with the screen and the device. Set VK_LAYOUT_SHOTS=DIR to also
// write a picture of each screen there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LayoutInspector.h"
#include "LayoutScreens.h"
#include "core/Config.h"
#include "core/GameProcess.h"
#include "core/StageManager.h"
#include "core/StateManager.h"
#include "managers/DyksManager.h"
#include "managers/EmpiresManager.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "platform/runtime/runtime.h"
#include "platform/scroll/scroll_container.h"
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

// Each page of both dialogs, turned as the next arrow turns it. The factoid
// dialog shows its first page as the tiles have it (not found yet), then
// every other page found (the developer's setting), each with its own text.
void dialogsOverSummary(Screens& s) {
  auto summary = s.scene<EmpireSummary>();
  ASSERT_TRUE(summary);
  auto facts = DYKModal::create(summary->empire(), 0, summary->factoids());
  summary->addChild(facts);
  s.frames(120);
  const int pages = static_cast<int>(summary->factoids()->factoidBtns().size());
  for (int page = 0; page < pages; ++page) {
    ASSERT_EQ(facts->factoidID(), page);
    s.look("factoid dialog, page " + std::to_string(page + 1));
    if (page == 0) SaveManager::setSetting(Settings::DEBUG_UNLOCK_DYKS, val::Value(true));
    if (page + 1 < pages) {
      facts->onNext();
      s.frames(65);
    }
  }
  SaveManager::setSetting(Settings::DEBUG_UNLOCK_DYKS, val::Value(false));
  s.closeDialogs(*summary);
  auto howTo = std::make_shared<GameInstructionsModal>(summary->empire(), "", 0, false);
  summary->addChild(howTo);
  s.frames(120);
  const int steps = static_cast<int>(GameInstructionsModal::INSTRUCTION_LIST.size());
  for (int page = 0; page < steps; ++page) {
    ASSERT_EQ(howTo->currentPage(), page);
    s.look("instructions, page " + std::to_string(page + 1) + " (" + GameInstructionsModal::INSTRUCTION_LIST[page] +
           ")");
    if (page + 1 < steps) {
      howTo->onNext();
      s.frames(65);
    }
  }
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
  // Looked at before the first obstacle a run meets a few seconds in: with
  // nobody jumping it would end the run.
  s.frames(45);
  ASSERT_TRUE(game->started());
  ASSERT_FALSE(game->isOver()) << "the run is still on";
  s.look("run (" + challenge + ")");
  game->onPause();
  s.frames(90);
  ASSERT_TRUE(game->paused());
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

// The scene's scrolling page, if it has one.
scroll::ScrollContainer* pageOf(disp::DisplayObject& o) {
  if (auto* page = dynamic_cast<scroll::ScrollContainer*>(&o)) return page;
  if (auto* c = dynamic_cast<disp::DisplayObjectContainer*>(&o))
    for (int i = 0; i < c->numChildren(); ++i)
      if (auto* page = pageOf(*c->getChildAt(i))) return page;
  return nullptr;
}

// The end screen's page read from top to bottom, half a stage at a time:
// every text passes the close button on its way up.
void endScreen(Screens& s, const std::string& name, bool finished) {
  ASSERT_TRUE(s.go(StateManager::SCENE_END, val::Value::object({{"finished", finished}})));
  auto scene = StateManager::currentScene();
  ASSERT_TRUE(scene);
  auto* page = pageOf(*scene);
  ASSERT_TRUE(page);
  const double bottom = page->maxVerticalScrollPosition();
  ASSERT_GT(bottom, 0) << "the page is taller than the stage";
  for (double y = 0;; y = std::min(bottom, y + Config::stageHeight / 2)) {
    page->scrollToPosition(0, y, 0);
    s.frames(2);
    s.look(name + " at " + std::to_string(static_cast<int>(y)));
    if (y >= bottom) break;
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
  endScreen(s, "end screen, almost", false);
  endScreen(s, "end screen, finished", true);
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
