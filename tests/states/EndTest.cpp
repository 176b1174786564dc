// The end screen under the state machine: the page chosen by the vars, the
// automatic scrolling (after 2 s, one point a frame, stopping at the
// bottom), the player's drag stopping it and its release resuming it, the
// close button and back key routes, the characters on the shared clock,
// and teardown only when the scene itself is removed.
#include <gtest/gtest.h>

#include "CoreHarness.h"
#include "bundle_game.h"
#include "touch.h"
#include "platform/skeleton/factory.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/world_clock.h"
#include "states/scene/End.h"
#include "core/LoaderSeam.h"
#include "managers/Tracking.h"
#include <filesystem>

namespace vostrelka::testing {
namespace {

using Strings = std::vector<std::string>;

// Drives the end scene through the fixture's state machine with placeholder pictures and
// skeletons, moving time in frames and sending touches and keys to the runtime. open() changes to
// "end" and hands back the scene, pass() turns seconds into steps, and the tests then read the
// scroll position, the state reached and the shared clock. The pictures and skeletons have to be
// registered before open(), because the scene is built from them. The skeleton clock and the asset
// collection are static, so what one test puts there can be seen by the next until it is taken
// out.
class EndTest : public MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    addEmptyAtlas("ui", {{"menus/icon_x_red", {80, 80}}});
    addEmptyAtlas("end_screen", {{"almost/title", {800, 140}},     {"almost/frame", {700, 420}},
                                 {"almost/star1", {480, 150}},     {"almost/star2", {480, 150}},
                                 {"almost/star3", {480, 150}},     {"finished/title", {800, 140}},
                                 {"finished/frame", {700, 420}},   {"finished/star1", {700, 150}},
                                 {"finished/star2", {700, 150}},   {"finished/star3", {700, 150}},
                                 {"finished/star4", {700, 150}},   {"finished/star5", {700, 150}},
                                 {"finished/trophy1", {660, 220}}, {"finished/trophy2", {660, 220}},
                                 {"finished/trophy3", {660, 220}}, {"finished/shadow", {180, 36}},
                                 {"finished/dorvas_h", {520, 150}}, {"finished/logo_team", {560, 150}},
                                 {"finished/logo_empires", {560, 150}}, {"finished/copyright", {800, 60}},
                                 {"highlight", {900, 520}},        {"dyk/token_01", {130, 130}},
                                 {"dyk/token_02", {130, 130}}});
    // These are the three characters that the finished page puts on the shared clock; the size
    // checks of 3 further down depend on them.
    for (const char* name : {"india-champion", "rome-enemy", "egypt-mummy"}) addSkeleton(name);
  }
  void TearDown() override {
    // The clock is static and outlives the scene. Without this, a test that fails before its scene
    // is removed would leave characters behind and upset the counts of the next one.
    skel::WorldClock::clock.clear();
    MachineFixture::TearDown();
  }
  // A skeleton registered under `name`: one armature that runs for ever.
  static void addSkeleton(const std::string& name) {
    auto data = std::make_shared<skel::SkeletonData>(name, 10);
    auto& a = data->addArmature(name);
    a.addBone("root");
    a.addAnimation("run", 10, {.playTimes = 0}).key("root", 0, {.x = 0}).key("root", 10, {.x = 10});
    auto f = skel::Factory::create();
    f->addSkeletonData(data, name);
    // The factory goes straight into the collection under the skeleton's own name, so no loader
    // has to run.
    Assets::instance->_assetsCollection[name] = f;
  }
  // Without vars the value holds no "finished" entry, which selects the almost page. If the scene
  // is not an End, the failure is recorded and null is returned, so a caller should check the
  // result before using it.
  EndPtr open(const val::Value& vars = val::Value()) {
    enter("end", vars);
    auto end = std::dynamic_pointer_cast<End>(StateManager::currentScene());
    EXPECT_TRUE(end);
    return end;
  }
  // Counts 60 steps to the second, so 2.1 s becomes 126 steps. Rounding to the nearest keeps a
  // product that falls just under a whole number from losing a frame.
  void pass(double seconds) { step(static_cast<int>(std::lround(seconds * 60))); }
  void finger(const char* type, double stageX, double stageY) { vktest::finger(*runtime, type, stageX, stageY); }
  bool backKey() { return vktest::backKey(*runtime); }
  // The same three values are looked for in the summary's vars after the page is left, so a change
  // here needs the matching change there.
  static val::Value summaryArgs() {
    return val::Value::object({{"empire", "rome"}, {"challengeCompleted", true}, {"winningChallenge", "kill"}});
  }
};

TEST_F(EndTest, WithoutFinishedTheAlmostPageScrollsItselfAfterTwoSecondsOnePointAFrame) {
  auto end = open();
  ASSERT_TRUE(end);
  EXPECT_FALSE(end->finishedPage());
  EXPECT_EQ(played, Strings{"continue@0.5"});
  const auto& page = end->container();
  // The highlights' holder, title, frame, stars, text, tokens, text.
  EXPECT_EQ(page->numItems(), 7);
  EXPECT_EQ(page->itemAt(0), end->highlights());
  EXPECT_EQ(end->highlights()->y(), 30) << "a point at the top padding";
  EXPECT_EQ(end->highlights()->x(), 512) << "on the centre line";
  EXPECT_EQ(page->itemAt(1)->y(), 30 + 40) << "the held highlights take no room";
  EXPECT_DOUBLE_EQ(end->highlights()->getChildAt(0)->y(), 1000);
  // The scrolling below covers at most 42 points (12 steps in the second pass, then 30), so a
  // range above 100 keeps the bottom from cutting the count short.
  ASSERT_GT(page->maxVerticalScrollPosition(), 100);

  // The scene's clock runs from its construction, behind the curtain.
  const double waited = end->juggler()->elapsedTime();
  // Time already spent behind the curtain is subtracted. If 0.5 s had gone, this passes 1.4 s and
  // the clock reads 1.9 s; the next 0.2 s then crosses the 2 s mark.
  pass(End::AUTO_SCROLL_DELAY - waited - 0.1);
  EXPECT_FALSE(end->autoScroll());
  EXPECT_EQ(page->verticalScrollPosition(), 0);
  pass(0.2);
  ASSERT_TRUE(end->autoScroll());
  const double at = page->verticalScrollPosition();
  step(30);
  EXPECT_DOUBLE_EQ(page->verticalScrollPosition(), at + 30) << "one point per frame";
  EXPECT_TRUE(end->autoScroll()) << "its own steps send no scrollStart";

  // Near the bottom: it stops there and does not loop.
  page->scrollToPosition(0, page->maxVerticalScrollPosition() - 5, 0);
  // Five steps cover the 5 points that are left. The other fifteen would reveal an overshoot or a
  // jump back to the top.
  step(20);
  EXPECT_DOUBLE_EQ(page->verticalScrollPosition(), page->maxVerticalScrollPosition());
}

TEST_F(EndTest, ADragStopsTheScrollingAndTheReleaseResumesItFromThere) {
  auto end = open();
  const auto& page = end->container();
  pass(2.1);
  ASSERT_TRUE(end->autoScroll());
  finger("touchBegin", 500, 500);
  // The finger moves 10 points a frame for 100 points in all and ends at y 600, where the later
  // touchEnd lifts it.
  for (int i = 1; i <= 10; ++i) {
    finger("touchMove", 500, 500 + 10 * i);  // dragging the page down, towards the top
    step();
  }
  EXPECT_FALSE(end->autoScroll());
  const double held = page->verticalScrollPosition();
  step(30);
  EXPECT_DOUBLE_EQ(page->verticalScrollPosition(), held) << "held still under the finger";
  finger("touchEnd", 500, 600);
  // The page may go on moving after the release, so the wait ends as soon as automatic scrolling
  // is back and gives up after 600 frames, ten seconds.
  for (int i = 0; i < 600 && !end->autoScroll(); ++i) step();
  ASSERT_TRUE(end->autoScroll()) << "the release ends the player's scrolling";
  // Read only after the resume, since the page can move between the release and that moment.
  // Exactly 10 more points in 10 frames then shows that it goes on from where it was.
  const double from = page->verticalScrollPosition();
  step(10);
  EXPECT_DOUBLE_EQ(page->verticalScrollPosition(), from + 10);
}

TEST_F(EndTest, APageHeldAtTwoSecondsWaitsForTheRelease) {
  auto end = open();
  finger("touchBegin", 500, 600);
  for (int i = 1; i <= 5; ++i) {
    finger("touchMove", 500, 600 - 20 * i);
    step();
  }
  // The finger is still down while these 132 steps carry the clock past the 2 s delay, so the
  // delayed start comes due during the drag.
  pass(2.2);
  EXPECT_FALSE(end->autoScroll()) << "no automatic start under the finger";
  finger("touchEnd", 500, 500);
  for (int i = 0; i < 600 && !end->autoScroll(); ++i) step();
  EXPECT_TRUE(end->autoScroll());
}

TEST_F(EndTest, CloseAndBackKeyLeadToTheSummaryWithTheSavedArgsOrHome) {
  struct Case {
    const char* what;
    bool withArgs, byBackKey;
  };
  // All four cases run in one test: each later one enters "end" again from the home or summary
  // screen where the one before it finished.
  for (const Case& c : {Case{"close, no args", false, false}, Case{"close, args", true, false},
                        Case{"back key, no args", false, true}, Case{"back key, args", true, true}}) {
    SCOPED_TRACE(c.what);
    val::Value vars = val::Value::object({{"finished", false}});
    if (c.withArgs) vars = val::Value::object({{"finished", false}, {"savedSummaryArgs", summaryArgs()}});
    auto end = open(vars);
    ASSERT_TRUE(end);
    if (c.byBackKey) {
      EXPECT_FALSE(backKey()) << "the page takes the key";
    } else {
      // A touch at the corner of the enlarged touch area presses it.
      auto b = end->closeButton()->getBounds(nullptr);
      finger("touchBegin", b.x + 10, b.y + b.height - 10);
      finger("touchEnd", b.x + 10, b.y + b.height - 10);
    }
    // The input only starts the change; the state name and vars are read once it has finished.
    settle();
    EXPECT_EQ(StateManager::stateName(), c.withArgs ? "empireSummary" : "home");
    if (c.withArgs) {
      // These are the vars the summary received, not the outer ones given to the end page. They
      // show that savedSummaryArgs is unpacked into the new scene's own vars.
      const val::Value vars = StateManager::sceneVars();
      EXPECT_EQ(vars.getString("empire"), "rome");
      EXPECT_TRUE(vars.getBool("challengeCompleted"));
      EXPECT_EQ(vars.getString("winningChallenge"), "kill");
    }
    // The local pointer keeps the scene object alive after the machine has left it, so it can
    // still be asked.
    EXPECT_TRUE(end->tornDown());
  }
}

TEST_F(EndTest, TheFinishedPageRunsItsCharactersOnTheSharedClockUntilTheSceneGoes) {
  auto end = open(val::Value::object({{"finished", true}}));
  ASSERT_TRUE(end && end->finishedPage());
  EXPECT_EQ(played, Strings{"music@0.5"});
  EXPECT_EQ(end->container()->numItems(), 18);
  EXPECT_EQ(end->highlights()->numChildren(), 5);
  EXPECT_EQ(skel::WorldClock::clock.size(), 3u) << "india-champion, rome-enemy, egypt-mummy";
  // The scene's juggler is driven by the framework's, so its absence there after the change means
  // that nothing advances the scene any more.
  EXPECT_TRUE(framework->juggler()->contains(end->juggler().get()));
  ASSERT_TRUE(StateManager::changeState("home"));  // within the first 2 s
  settle();
  EXPECT_TRUE(end->tornDown());
  // This is checked before TearDown() clears the clock, so the zero comes from the scene's own
  // teardown.
  EXPECT_EQ(skel::WorldClock::clock.size(), 0u);
  EXPECT_FALSE(framework->juggler()->contains(end->juggler().get()));
  EXPECT_FALSE(end->autoScroll()) << "the delayed start went with the clock";
}

TEST_F(EndTest, APieceTakenOffThePageDoesNotEndTheScene) {
  auto end = open(val::Value::object({{"finished", true}}));
  ASSERT_TRUE(end);
  auto piece = end->container()->itemAt(3);
  end->container()->removeItem(piece);  // "removed" bubbles up to the scene
  // A highlight sits one level deeper than a page item, so removals from both depths are tried.
  end->highlights()->removeChildAt(0);
  EXPECT_FALSE(end->tornDown());
  // A mistaken teardown would have emptied the clock, as it does when the scene really goes.
  EXPECT_EQ(skel::WorldClock::clock.size(), 3u);
  pass(2.1);
  EXPECT_TRUE(end->autoScroll()) << "the page still runs";
}

}  // namespace
}  // namespace vostrelka::testing

namespace vostrelka::testing {
namespace {

// Not part of the run: both pages over the built bundle with the real
// loader, pictures at a few scroll positions written to the temporary
// folder to look at (--gtest_also_run_disabled_tests).
class EndPicture : public StageFixture {};

TEST_F(EndPicture, DISABLED_WritesPicturesOfBothPages) {
  startBundleMachine();
  for (bool finished : {false, true}) {
    ASSERT_TRUE(StateManager::changeState("end", val::Value::object({{"finished", finished}})));
    std::shared_ptr<End> end;
    // The pointer starts out null for each page and is read again after every step. The loop needs
    // both an End scene and a finished change, and gives up after 900 steps.
    for (int i = 0; i < 900 && !(end && !StateManager::isChanging()); ++i) {
      step();
      end = std::dynamic_pointer_cast<End>(StateManager::currentScene());
    }
    ASSERT_TRUE(end);
    step(30);
    const double max = end->container()->maxVerticalScrollPosition();
    // Fractions of the scroll range, from top to bottom. They also name the files: 0.0 on the
    // first page gives "end-almost-0", 1.0 on the second "end-finished-100".
    for (double at : {0.0, 0.3, 0.6, 1.0}) {
      end->container()->scrollToPosition(0, at * max, 0);
      step(3);
      EXPECT_TRUE(vktest::writePicture(
          *runtime, "end-" + std::string(finished ? "finished-" : "almost-") + std::to_string(int(at * 100))));
    }
    // Going home between the pages lets the second one be built as a new scene with its own vars;
    // the 300 steps give that change time to finish.
    ASSERT_TRUE(StateManager::changeState("home"));
    step(300);
  }
}

}  // namespace
}  // namespace vostrelka::testing
