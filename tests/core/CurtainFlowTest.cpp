// The state machine on the real curtain: the loading indicator answering at
// once when it is already in the wanted state (also with a loader that
// completes inside the call), every hook and callback once, the empire's map
// on the way into an empire, and a change accepted while the curtain opens
// running behind the curtain again.
#include <gtest/gtest.h>

#include <algorithm>

#include "CoreHarness.h"
#include "MapArt.h"

namespace vostrelka::testing {
namespace {

using Strings = std::vector<std::string>;

class CurtainFlow : public MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    recordAll();
    addEmptyAtlas("ui", mapPictures());
    // Watch what the curtain shows at each scene's construction.
    curtains = sm->curtains;
  }
  int count(const std::string& entry) const { return static_cast<int>(std::count(log_.begin(), log_.end(), entry)); }
  // Every entry of the log at most once.
  void expectEachOnce() const {
    for (const auto& e : log_) EXPECT_EQ(count(e), 1) << e;
  }
  std::shared_ptr<Curtains> curtains;
};

TEST_F(CurtainFlow, ALoaderThatCompletesInsideItsCallKeepsEveryCallbackOnce) {
  loader->synchronous = true;
  struct Step {
    const char* state;
    val::Value vars;
    const char* map;  // the empire whose map covers the change ("" none)
  };
  const Step steps[] = {
      {"story", {}, ""},
      {"home", {}, ""},
      {"empireSummary", empire("rome"), "rome"},
      {"game", run("rome", "kill", 2), ""},  // the same asset list: no map
      {"empireSummary", empire("india"), "india"},
      {"end", {}, ""},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.state);
    clearLogs();
    std::string mapSeen;
    bool coveredAtBuild = false;
    std::string state = s.state;
    auto build = sm->statesProperties[state]._class;
    sm->statesProperties[state]._class = [&, build] {
      mapSeen = curtains->mapEmpire();
      coveredAtBuild = !curtains->areOpen() && curtains->visible() && curtains->curtain()->alpha() == 1;
      return build();
    };
    ASSERT_TRUE(StateManager::changeState(state, s.vars));
    settle();
    sm->statesProperties[state]._class = build;
    EXPECT_EQ(mapSeen, s.map);
    EXPECT_TRUE(coveredAtBuild) << "built behind the closed curtain";
    EXPECT_EQ(StateManager::stateName(), state);
    EXPECT_EQ(count(state + ":new"), 1);
    EXPECT_EQ(count(state + ":opening"), 1);
    EXPECT_EQ(count(state + ":revealed"), 1);
    EXPECT_TRUE(curtains->areOpen());
    EXPECT_FALSE(curtains->loading());
    EXPECT_FALSE(curtains->map()) << "the map is gone once open";
  }
}

TEST_F(CurtainFlow, AChangeAcceptedWhileTheCurtainOpensClosesItAgain) {
  enter("story");
  ASSERT_TRUE(StateManager::changeState("home"));
  for (int i = 0; i < 300 && !curtains->opening(); ++i) {
    loader->complete();
    step();
  }
  ASSERT_TRUE(curtains->opening());
  step(5);
  ASSERT_TRUE(StateManager::changeState("empireSummary", empire("maya")));
  EXPECT_FALSE(curtains->opening());
  EXPECT_EQ(curtains->mapEmpire(), "maya") << "it closes over the map";
  bool coveredAtBuild = false;
  auto build = sm->statesProperties["empireSummary"]._class;
  sm->statesProperties["empireSummary"]._class = [&, build] {
    coveredAtBuild = !curtains->areOpen() && curtains->curtain()->alpha() == 1;
    return build();
  };
  settle();
  EXPECT_TRUE(coveredAtBuild);
  EXPECT_EQ(count("home:revealed"), 0) << "the replaced opening never calls back";
  EXPECT_EQ(count("home:paused"), 1);
  EXPECT_EQ(count("empireSummary:revealed"), 1);
  EXPECT_TRUE(curtains->areOpen());
}

TEST_F(CurtainFlow, ADebugMenuStaysOverTheClosedCurtainAndLeavesOnce) {
  enter("home");
  ASSERT_TRUE(StateManager::changeState("debug"));
  for (int i = 0; i < 60; ++i) step();
  EXPECT_FALSE(sm->changingState);
  EXPECT_FALSE(curtains->areOpen()) << "the curtain stays closed under the menu";
  EXPECT_FALSE(curtains->loading());
  ASSERT_TRUE(StateManager::changeState("home", val::Value(), true));
  settle();
  EXPECT_EQ(count("home:new"), 1);
  EXPECT_EQ(count("home:revealed"), 1);
  EXPECT_TRUE(curtains->areOpen());
}

}  // namespace
}  // namespace vostrelka::testing
