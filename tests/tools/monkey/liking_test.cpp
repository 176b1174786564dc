// What the monkey likes to press, read on the real home screen and debug
// menu under the state machine: the way on to a run and the developer's
// reset weigh more than the small print and the switches, the favourite
// empire's card more than a locked one, and a part inside a button (its
// picture, which the finger's hit may name) as much as the button.
#include "liking.h"

#include <gtest/gtest.h>

#include "CoreHarness.h"
#include "managers/SaveManager.h"
#include "states/menu/DebugMenu.h"
#include "states/scene/EmpireSummary.h"
#include "states/scene/EmpiresSelect.h"
#include "ui/buttons/EmpireSummaryChallengeButton.h"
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
  std::shared_ptr<DebugMenu> openDebugMenu() {
    if (!StateManager::changeState("debug")) return nullptr;
    for (int i = 0; i < 60 && sm->changingState; ++i) step();
    return std::dynamic_pointer_cast<DebugMenu>(StateManager::currentState());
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
  auto menu = openDebugMenu();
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

// The fill leaves the game one star from its end (Egypt's champion star
// 1): a later visit's reset would erase it, so the developer's buttons then
// weigh less than anything, and what is all won less than what is left.
TEST_F(MonkeyLiking, OneStarFromTheEndTheDeveloperButtonsGiveWayToThatStar) {
  const double before = liking(*home->debugButton());
  auto menu = openDebugMenu();
  ASSERT_TRUE(menu);
  const auto reset = menu->buttonWithLabel("menus/txt_debug_reset");
  ASSERT_TRUE(reset);
  const double resetBefore = liking(*reset), closeBefore = liking(*menu->closeButton());
  reset->dispatchEventWith(disp::events::TRIGGERED);  // erased
  EXPECT_EQ(liking(*reset), resetBefore) << "an erased save is far from its end";
  reset->dispatchEventWith(disp::events::TRIGGERED);  // filled
  const auto aSwitch = menu->buttonWithLabel("menus/txt_debug_musicOFF");
  ASSERT_TRUE(aSwitch);
  EXPECT_LT(liking(*reset), liking(*aSwitch));
  EXPECT_GT(liking(*menu->closeButton()), closeBefore);

  enter("empireSummary", empire("egypt"));
  auto summary = std::dynamic_pointer_cast<EmpireSummary>(StateManager::currentScene());
  ASSERT_TRUE(summary);
  EXPECT_LT(liking(*summary->debugButton()), liking(*summary->instructionsButton()));
  std::shared_ptr<EmpireSummaryChallengeButton> last, full;
  for (const auto& r : summary->challengeBtns())
    (r->challengeID() == monkey::kFavouriteChallenge ? last : full) = r;
  ASSERT_TRUE(last && full);
  EXPECT_EQ(full->totalStars(), EmpireSummaryChallengeButton::MAX_STARS);
  EXPECT_GT(liking(*last), 4 * liking(*full));

  enter("home");
  home = std::dynamic_pointer_cast<EmpiresSelect>(StateManager::currentScene());
  ASSERT_TRUE(home);
  EXPECT_LT(liking(*home->debugButton()), liking(*home->privacyButton()));
  EXPECT_LT(liking(*home->debugButton()), before);
  std::shared_ptr<EmpiresSelectButton> favourite, done;
  for (const auto& card : home->cards())
    (card->empireID() == monkey::kFavouriteEmpire ? favourite : done) = card;
  ASSERT_TRUE(favourite && done);
  ASSERT_FALSE(done->isLocked());
  EXPECT_GT(liking(*favourite), 4 * liking(*done));

  // Won, the game has no star left: the developer's way is as before.
  SaveManager::setEmpireStar("egypt", "champion", 1);
  EXPECT_EQ(liking(*home->debugButton()), before);
}

}  // namespace
}  // namespace vostrelka::testing
