// The debug menu under the real state machine: its pairs of switches show
// and store the debug settings (off is stored as null and reads as off),
// the reset button erases and then fills the save with the pairs showing
// what is stored, the music pair, and the close that rebuilds the scene and
// disposes of the menu.
#include "states/menu/DebugMenu.h"

#include <gtest/gtest.h>

#include "CoreHarness.h"
#include "managers/Settings.h"

namespace vostrelka::testing {
namespace {

// The two button labels of a setting and its key. The labels name what a tap does, so the button
// called on is the active one while the setting is off. The key is held by address, so building
// the table doesn't read the string.
struct Pair {
  const char* on;
  const char* off;
  const std::string* key;
};
// The tests below also pick entries by position, 0 for invincibility and 1 for the factoid unlock,
// so new pairs belong at the end.
const Pair kPairs[] = {{"menus/txt_debug_invincibleON", "menus/txt_debug_invincibleOFF", &Settings::DEBUG_INVINCIBLE},
                       {"menus/txt_debug_unlockDYK", "menus/txt_debug_lockDYK", &Settings::DEBUG_UNLOCK_DYKS},
                       {"menus/txt_debug_unlockEmpires", "menus/txt_debug_lockEmpires", &Settings::DEBUG_UNLOCK_EMPIRES}};

class DebugMenuTest : public MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    recordAll();
    // Set before entering home, so that loads on the way there and in later state changes complete
    // by themselves.
    loader->autoComplete = true;
    enter("home");
  }
  std::shared_ptr<DebugMenu> openMenu() {
    EXPECT_TRUE(StateManager::changeState("debug"));
    // Runs at most 60 frames, so a change that hangs ends in a failed check on the menu and not in
    // an endless loop.
    for (int i = 0; i < 60 && sm->changingState; ++i) step();
    auto menu = std::dynamic_pointer_cast<DebugMenu>(StateManager::currentState());
    // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one.
    EXPECT_TRUE(menu);
    return menu;
  }
  // A tap on a button that can be tapped.
  void press(const std::shared_ptr<DebugMenu>& menu, const std::string& label) {
    auto b = menu->buttonWithLabel(label);
    ASSERT_TRUE(b) << label;
    ASSERT_TRUE(b->enabled()) << label << " is dimmed";
    b->dispatchEventWith(disp::events::TRIGGERED, true);
  }
  static bool active(const std::shared_ptr<DebugMenu>& menu, const std::string& label) {
    auto b = menu->buttonWithLabel(label);
    // Active means present, enabled and fully opaque. A missing button counts as inactive.
    return b && b->enabled() && b->alpha() == 1;
  }
  // Every pair shows the stored state of its setting.
  static void expectPairsShowStored(const std::shared_ptr<DebugMenu>& menu) {
    for (const auto& p : kPairs) {
      SCOPED_TRACE(*p.key);
      bool on = SaveManager::getSetting(*p.key).toBoolean();
      // The two buttons must be exact opposites: whichever would change nothing is the inactive
      // one.
      EXPECT_EQ(active(menu, p.on), !on);
      EXPECT_EQ(active(menu, p.off), on);
    }
  }
};

TEST_F(DebugMenuTest, AFreshSaveShowsEverySettingOffAndTheMusicOn) {
  auto menu = openMenu();
  for (const auto& p : kPairs) {
    EXPECT_TRUE(active(menu, p.on)) << p.on;
    EXPECT_FALSE(active(menu, p.off)) << p.off;
  }
  EXPECT_TRUE(active(menu, "menus/txt_debug_musicOFF"));
  EXPECT_FALSE(active(menu, "menus/txt_debug_musicON"));
}

TEST_F(DebugMenuTest, EachSwitchStoresItsSettingAndOffReadsAsNeverSet) {
  auto menu = openMenu();
  for (const auto& p : kPairs) {
    SCOPED_TRACE(*p.key);
    press(menu, p.on);
    EXPECT_TRUE(SaveManager::getSetting(*p.key).toBoolean());
    EXPECT_FALSE(active(menu, p.on));
    EXPECT_TRUE(active(menu, p.off));
    press(menu, p.off);
    EXPECT_TRUE(SaveManager::getSetting(*p.key).isNullish()) << "stored as null, not false";
    EXPECT_FALSE(SaveManager::getSetting(*p.key).toBoolean());
    EXPECT_TRUE(active(menu, p.on));
    // Leaves the setting on, so that the reopened menu below has something other than the default
    // to show.
    press(menu, p.on);
  }
  // Read back from the file by a new launch, a new menu shows them on.
  SaveManager::close();
  press(menu, "menus/icon_x_white");
  settle();
  auto again = openMenu();
  expectPairsShowStored(again);
  // A menu and a save that had both lost the settings would still agree with each other; this
  // check proves the stored state is on.
  EXPECT_TRUE(active(again, kPairs[0].off));
}

TEST_F(DebugMenuTest, ResetErasesThenFillsAndThePairsShowWhatIsStored) {
  // The star is the witness for the erase, since it lies outside the settings the buttons show.
  SaveManager::setEmpireStar("egypt", "survive", 1);
  SaveManager::setSetting(Settings::DEBUG_INVINCIBLE, val::Value(true));
  auto menu = openMenu();
  expectPairsShowStored(menu);
  press(menu, "menus/txt_debug_reset");
  EXPECT_TRUE(menu->justErased());
  EXPECT_FALSE(SaveManager::getEmpireStar("egypt", "survive", 1)) << "erased";
  EXPECT_FALSE(SaveManager::getSetting(Settings::DEBUG_INVINCIBLE).toBoolean());
  expectPairsShowStored(menu);
  press(menu, kPairs[1].on);
  // The button alternates: the first tap erases, this one fills, the third erases again.
  // justErased() tells which came last.
  press(menu, "menus/txt_debug_reset");
  EXPECT_FALSE(menu->justErased());
  EXPECT_TRUE(SaveManager::getSetting(Settings::DEBUG_UNLOCK_DYKS).toBoolean()) << "the fill keeps the settings";
  expectPairsShowStored(menu);
  // Stored by hand, so the last check doesn't depend on which stars the fill wrote.
  SaveManager::setEmpireStar("egypt", "survive", 1);
  press(menu, "menus/txt_debug_reset");
  EXPECT_FALSE(SaveManager::getEmpireStar("egypt", "survive", 1)) << "erased again";
}

TEST_F(DebugMenuTest, TheMusicPairSetsTheBackgroundVolume) {
  auto menu = openMenu();
  press(menu, "menus/txt_debug_musicOFF");
  EXPECT_EQ(SoundManager::backgroundVolume(), 0);
  EXPECT_TRUE(active(menu, "menus/txt_debug_musicON"));
  EXPECT_FALSE(active(menu, "menus/txt_debug_musicOFF"));
  // This first tap is the erasing one, and even that must leave the volume alone.
  press(menu, "menus/txt_debug_reset");
  EXPECT_TRUE(active(menu, "menus/txt_debug_musicON")) << "the reset leaves the music pair";
  press(menu, "menus/txt_debug_musicON");
  EXPECT_EQ(SoundManager::backgroundVolume(), 1);
}

TEST_F(DebugMenuTest, ClosingRebuildsTheSceneAndDisposesTheMenu) {
  // Keeping the old scene alive makes the comparison below sound: a new scene can't be given the
  // address of one that still exists.
  auto home = StateManager::currentScene();
  auto menu = openMenu();
  // Taken before the close, because the menu can't be relied on to find its buttons once it is
  // disposed of.
  auto button = menu->buttonWithLabel("menus/txt_debug_reset");
  step(40);
  EXPECT_EQ(menu->x(), 0) << "slid in";
  EXPECT_TRUE(StageManager::backFunctionModal);
  press(menu, "menus/icon_x_white");
  // Checked before any frame runs: the tap itself must release the back function, not the end of
  // the slide.
  EXPECT_FALSE(StageManager::backFunctionModal);
  settle();
  EXPECT_EQ(StateManager::stateName(), "home");
  EXPECT_NE(StateManager::currentScene(), home) << "entered again with a forced reload";
  EXPECT_EQ(menu->parent(), nullptr);
  EXPECT_TRUE(button->disposed()) << "the buttons go with the menu";
  EXPECT_FALSE(framework->juggler()->contains(button->juggler().get()));
}

}  // namespace
}  // namespace vostrelka::testing
