// What the monkey likes to press, read on the real home screen and debug
// menu under the state machine: the way on to a run and the developer's
// reset weigh more than the small print and the switches, the favourite
// empire's card more than a locked one, and a part inside a button (its
// picture, which the finger's hit may name) as much as the button.
#include "liking.h"

#include <gtest/gtest.h>

#include "CoreHarness.h"
#include "states/menu/DebugMenu.h"
#include "states/scene/EmpiresSelect.h"
#include "ui/buttons/EmpiresSelectButton.h"

namespace vostrelka::testing {
namespace {

using monkey::liking;

class MonkeyLiking : public MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    loader->autoComplete = true;
    Config::debug = true;  // the developer button shows
    enter("home");
    home = std::dynamic_pointer_cast<EmpiresSelect>(StateManager::currentScene());
    ASSERT_TRUE(home);
  }
  void TearDown() override {
    home.reset();
    Config::debug = false;
    StageManager::backFunctionModal = {};
    MachineFixture::TearDown();
  }
  std::shared_ptr<EmpiresSelect> home;
};

TEST_F(MonkeyLiking, OnHomeTheWayOnAndTheFavouriteWeighMore) {
  const double smallPrint = liking(*home->privacyButton());
  EXPECT_EQ(liking(*home->termsButton()), smallPrint);
  EXPECT_GT(liking(*home->playButton()), smallPrint);
  EXPECT_GT(liking(*home->debugButton()), smallPrint);
  EXPECT_EQ(liking(*home->playButton()->background()), liking(*home->playButton()));

  std::shared_ptr<EmpiresSelectButton> favourite, locked;
  for (const auto& card : home->cards()) {
    if (card->empireID() == monkey::kFavouriteEmpire) favourite = card;
    else if (card->isLocked()) locked = card;
  }
  ASSERT_TRUE(favourite && locked);
  ASSERT_FALSE(favourite->isLocked());  // the first empire is open on a fresh save
  EXPECT_GT(liking(*favourite), liking(*home->playButton()));
  EXPECT_EQ(liking(*favourite->shadow()), liking(*favourite));
  EXPECT_LE(liking(*locked), smallPrint);
}

TEST_F(MonkeyLiking, InTheDebugMenuTheResetAndTheCloseWeighMoreThanTheSwitches) {
  ASSERT_TRUE(StateManager::changeState("debug"));
  for (int i = 0; i < 60 && sm->changingState; ++i) step();
  auto menu = std::dynamic_pointer_cast<DebugMenu>(StateManager::currentState());
  ASSERT_TRUE(menu);
  const auto reset = menu->buttonWithLabel("menus/txt_debug_reset");
  ASSERT_TRUE(reset);
  for (const char* label : {"menus/txt_debug_invincibleON", "menus/txt_debug_unlockDYK", "menus/txt_debug_lockEmpires",
                            "menus/txt_debug_musicOFF"}) {
    const auto b = menu->buttonWithLabel(label);
    ASSERT_TRUE(b) << label;
    EXPECT_GT(liking(*reset), liking(*b)) << label;
    EXPECT_GT(liking(*menu->closeButton()), liking(*b)) << label;
  }
  EXPECT_EQ(liking(*reset->background()), liking(*reset));
}

}  // namespace
}  // namespace vostrelka::testing
