// The next-empire tab: its layout locked and unlocked, the star count
// pictures, the locked bounce, the unlock timeline and the route to the
// next empire; and the challenge trophies.
#include <gtest/gtest.h>

#include "SummaryScenery.h"
#include "core/StateManager.h"
#include "ui/levelsummary/EmpireLockTab.h"
#include "ui/levelsummary/Trophy.h"

namespace vostrelka::testing {
namespace {

// Checks the next-empire tab in its three starting forms (locked, already unlocked, waiting to be
// unlocked) and the challenge trophies. Pure layout tests create a tab and read its children.
// Tests that tap or animate first put it on the stage with place(), then advance time with run()
// and compare positions and scales at chosen moments. Tests that look at navigation start
// StateManager before tapping, and remove the tab before resetting it.
class TabTest : public SceneryFixture {
 protected:
  EmpireLockTabPtr place(EmpireLockTabPtr tab) {
    tab->setPosition(600, 200);
    Layers::uiBottom()->addChild(tab);
    return tab;
  }
  // The tab stands at (600, 200) and its body begins 230 to the left, so 115 is half way along it:
  // the tap lands at (485, 240).
  void tapBanner() { tap(600 - 115, 200 + 40); }
};

TEST_F(TabTest, LockedTabShowsThePadlockAndTheStarsNeeded) {
  auto tab = EmpireLockTab::create("rome", true, 4);
  EXPECT_EQ(tab->empireID(), "rome");
  EXPECT_DOUBLE_EQ(tab->body()->x(), -230) << "hangs left of its origin";
  EXPECT_DOUBLE_EQ(tab->body()->y(), -2);
  EXPECT_DOUBLE_EQ(tab->empireTab()->x(), 15);
  // The picture's resting height while locked; both the bounce and the unlock slide start from
  // this value.
  EXPECT_EQ(tab->empireTab()->origY, -73);
  EXPECT_DOUBLE_EQ(tab->empireTab()->y(), -73);
  EXPECT_EQ(tab->body()->getChildIndex(tab->empireTab().get()), 0) << "under the banner";
  EXPECT_DOUBLE_EQ(tab->lockImage()->x(), 100);
  EXPECT_DOUBLE_EQ(tab->lockImage()->y(), 128);
  EXPECT_TRUE(tab->lockImage()->visible());
  EXPECT_FALSE(tab->unlockImage());
  auto banner = tab->bannerStrip();
  ASSERT_EQ(banner->numChildren(), 4);  // banner, caption, star, count
  EXPECT_DOUBLE_EQ(banner->getChildAt(1)->x(), 15);
  EXPECT_DOUBLE_EQ(banner->getChildAt(1)->y(), 6);
  EXPECT_DOUBLE_EQ(banner->getChildAt(2)->x(), 45);
  EXPECT_DOUBLE_EQ(banner->getChildAt(2)->y(), 37);
  EXPECT_DOUBLE_EQ(banner->getChildAt(3)->x(), 87);
  EXPECT_DOUBLE_EQ(banner->getChildAt(3)->y(), 44);
  EXPECT_DOUBLE_EQ(banner->getChildAt(3)->width(), 61) << "bt/txt_x4";
}

TEST_F(TabTest, TheCountShowsAtLeastThreeAndNothingPastTheLargestPicture) {
  // The picture's width tells which count was chosen: 1 and 2 stars give the same 60 as 3. For 12
  // there is no picture, so the banner has three children and a trace is written.
  struct Case {
    int stars;
    double width;  // of the count picture; 0: none
  } cases[] = {{1, 60}, {2, 60}, {3, 60}, {6, 63}, {12, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stars);
    // Emptied for each count, so a trace found below belongs to this case.
    traces.clear();
    auto tab = EmpireLockTab::create("egypt", true, c.stars);
    auto banner = tab->bannerStrip();
    if (c.width == 0) {
      EXPECT_EQ(banner->numChildren(), 3);
      EXPECT_TRUE(traced("no picture \"bt/txt_x12\" for 12 stars"));
    } else {
      ASSERT_EQ(banner->numChildren(), 4);
      EXPECT_DOUBLE_EQ(banner->getChildAt(3)->width(), c.width);
    }
  }
}

TEST_F(TabTest, ALockedTapBouncesThePictureAndRestartsOnASecondTap) {
  StateManager::init();
  auto tab = place(EmpireLockTab::create("rome", true, 4));
  tapBanner();
  ASSERT_GE(sounds.size(), 2u);
  // The tab's own sound comes before the general button sound, hence the last but one entry.
  EXPECT_EQ(sounds[sounds.size() - 2], "empire_locked");
  EXPECT_EQ(sounds.back(), "button");
  // The tap sets the picture 20 lower at once, from -73 to -53, and it then eases back up.
  EXPECT_DOUBLE_EQ(tab->empireTab()->y(), -73 + 20);
  run(0.25);
  EXPECT_LT(tab->empireTab()->y(), -73 + 20);
  // Tapped while the picture is still on its way back. The drop is set from the resting height,
  // not added to the current one, so y is exactly -53 again and the full return starts over.
  tapBanner();
  EXPECT_DOUBLE_EQ(tab->empireTab()->y(), -73 + 20) << "restarted from the drop";
  run(0.55);
  EXPECT_DOUBLE_EQ(tab->empireTab()->y(), -73);
  EXPECT_FALSE(StateManager::instance->changingState) << "a locked tab goes nowhere";
  // A tab built locked has no badge to show, so the call is refused with a trace and routes()
  // stays false.
  tab->toUnlock(true);
  EXPECT_TRUE(traced("toUnlock on a tab built locked"));
  EXPECT_FALSE(tab->routes());
  tab->removeFromParent(true);
  StateManager::reset();
}

TEST_F(TabTest, BuiltUnlockedItRestsLowWithTheBadgeAndRoutesToTheNextEmpire) {
  StateManager::init();
  // The last argument false means nothing to animate: the tab is built in its final state, with
  // the picture at 42 instead of -73.
  auto tab = place(EmpireLockTab::create("rome", false, 4, false));
  EXPECT_DOUBLE_EQ(tab->empireTab()->y(), 42);
  // The padlock object exists in this form too, but hidden. The badge exists just on tabs built
  // unlocked.
  EXPECT_FALSE(tab->lockImage()->visible());
  ASSERT_TRUE(tab->unlockImage());
  EXPECT_DOUBLE_EQ(tab->unlockImage()->scaleX(), 1);
  EXPECT_DOUBLE_EQ(tab->unlockImage()->x(), 100);
  EXPECT_DOUBLE_EQ(tab->unlockImage()->y(), 110);
  EXPECT_DOUBLE_EQ(tab->bannerStrip()->getChildAt(1)->x(), 10) << "the unlocked caption";
  // Banner and caption; the star and the count are left out once no stars are needed.
  EXPECT_EQ(tab->bannerStrip()->numChildren(), 2);
  tapBanner();
  auto sm = StateManager::instance;
  ASSERT_TRUE(sm->changingState);
  EXPECT_EQ(sm->wantedStateName, "empireSummary");
  // The tab carries "rome" but leads to the empire after it.
  EXPECT_EQ(sm->wantedStateVars["empire"].toString(), "maya");
  tab->removeFromParent(true);
  StateManager::reset();
}

TEST_F(TabTest, TheUnlockAnimationRunsOnTheTabsJugglerAndItsParticlesOutliveATap) {
  auto tab = place(EmpireLockTab::create("rome", false, 4, true));
  EXPECT_DOUBLE_EQ(tab->empireTab()->y(), -73) << "waits looking locked";
  // The badge is there from the start at scale 0, so the animation has only to scale it up.
  EXPECT_DOUBLE_EQ(tab->unlockImage()->scaleX(), 0);
  EXPECT_FALSE(tab->routes());
  tab->toUnlock(true);
  // The tab may navigate as soon as the unlock begins, not when the animation ends.
  EXPECT_TRUE(tab->routes());
  EXPECT_EQ(sounds.back(), "empire_unlocked");
  run(0.25);
  EXPECT_GT(tab->empireTab()->y(), -73);
  EXPECT_LT(tab->empireTab()->y(), 42);
  EXPECT_DOUBLE_EQ(tab->lockImage()->scaleX(), 1) << "the padlock waits 0.5 s";
  // At 0.65 s the slide to 42 is finished, while the padlock, which started at 0.5 s, is still
  // shrinking.
  run(0.4);  // 0.65 s
  EXPECT_DOUBLE_EQ(tab->empireTab()->y(), 42);
  EXPECT_LT(tab->lockImage()->scaleX(), 1);
  EXPECT_FALSE(tab->particleSystem());
  run(0.1);  // 0.75 s
  ASSERT_TRUE(tab->particleSystem());
  EXPECT_EQ(tab->empireTab()->getChildIndex(tab->particleSystem().get()), 1) << "over the picture, under the badge";
  EXPECT_DOUBLE_EQ(tab->particleSystem()->x(), tab->unlockImage()->x());
  EXPECT_DOUBLE_EQ(tab->unlockImage()->scaleX(), 0) << "the badge waits 0.8 s";
  run(1.1);  // 1.85 s
  EXPECT_DOUBLE_EQ(tab->lockImage()->scaleX(), 0);
  EXPECT_DOUBLE_EQ(tab->unlockImage()->scaleX(), 1);
  // A press dragged away: the base purges the juggler, the particles stay on it.
  finger("touchBegin", 600 - 115, 240);
  finger("touchMove", 600 - 115 + 400, 240);
  finger("touchEnd", 600 - 115 + 400, 240);
  EXPECT_TRUE(tab->juggler()->contains(tab->particleSystem().get()));
  // Held separately so that the particle system can still be looked up after the tab is disposed.
  auto ps = tab->particleSystem();
  tab->removeFromParent(true);
  EXPECT_FALSE(tab->juggler()->contains(ps.get()));
}

TEST_F(SceneryFixture, TrophiesStandOnTheirBottomCentreAndAnUnknownChallengeShowsNone) {
  auto kill = Trophy::create("empire_summary", "kill");
  ASSERT_TRUE(kill->image());
  // Measured in the trophy's own coordinates: 80 wide and centred gives x = -80 / 2 = -40, and
  // standing on the origin gives y = -96.
  auto bounds = kill->getBounds(kill.get());
  EXPECT_DOUBLE_EQ(bounds.x, -40) << "its bottom centre at the trophy's origin";
  EXPECT_DOUBLE_EQ(bounds.y, -96);
  EXPECT_DOUBLE_EQ(bounds.width, 80);
  EXPECT_DOUBLE_EQ(bounds.height, 96);
  EXPECT_EQ(Trophy::textureFor("survive"), "trophy_time");
  EXPECT_EQ(Trophy::textureFor("champion"), "trophy_runner");
  EXPECT_EQ(Trophy::textureFor("kill"), "trophy_skull");
  // An unknown name still returns a usable, empty trophy, and leaves a trace.
  auto odd = Trophy::create("empire_summary", "race");
  EXPECT_FALSE(odd->image());
  EXPECT_EQ(odd->numChildren(), 0);
  EXPECT_TRUE(traced("[Trophy] unknown challenge \"race\""));
}

}  // namespace
}  // namespace vostrelka::testing
