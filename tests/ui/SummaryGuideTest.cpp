// The summary guide: idle chain, talking chain, mouth turn, reactions, the
// poke, the home button, lip sync from a recorded track, and disposal in
// the middle of a clip, on the runtime's manual clock.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "SummaryScenery.h"
#include "core/StageManager.h"
#include "core/StateManager.h"
#include "managers/SaveManager.h"
#include "ui/levelsummary/SummaryEnvironments.h"

namespace vostrelka::testing {
namespace {

// The Egypt backdrop with the guide's protected steps reachable.
class Probe : public EgyptSummaryEnvironment {
 public:
  using EmpireSummaryEnvironment::newAction;
  using EmpireSummaryEnvironment::toggleMouth;
};

// Makes the guide's random behaviour repeatable: whole draws come from `wholes`, the minimum of
// each decimal draw is noted in `decimals`, and `ms` moves the clock. An armed idle or talking
// step draws one delay, so the size of `decimals` tells how many steps were armed.
class GuideTest : public SceneryFixture {
 protected:
  // The hooks are static and capture this fixture; SceneryFixture::TearDown sets them back to
  // null, so they do not outlive it.
  void SetUp() override {
    SceneryFixture::SetUp();
    // Scripted draws: each call takes the next value; an empty script gives the minimum.
    EmpireSummaryEnvironment::drawWholeFn = [this](double min, double) {
      // The upper bound is ignored and a scripted value is returned unchecked, so a script has to
      // follow the order in which the guide draws.
      if (wholes.empty()) return min;
      double v = wholes.front();
      wholes.pop_front();
      return v;
    };
    EmpireSummaryEnvironment::drawDecimalFn = [this](double min, double) {
      decimals.push_back(min);
      return min;  // 2 s for the idle chain, 1 s for the talking chain
    };
  }
  std::shared_ptr<Probe> guide() { return EmpireSummaryEnvironment::make<Probe>(); }
  // Steps of 10 ms, rounded up: ms(1990) makes 199 steps and ms(5) makes one. Tests that time a
  // delay run 10 or 20 ms past it, which absorbs rounding in the summed time.
  void ms(double t) {
    for (double s = 0; s < t; s += 10) runtime->step(0.01);
  }
  std::deque<double> wholes;
  std::vector<double> decimals;
};

// Building the guide already runs one idle step, which takes the 3 and arms the next with the
// shortest delay, hence the single 2 in `decimals`.
TEST_F(GuideTest, AFreshGuideIdlesSmilingWithTheNextStepPending) {
  wholes = {3};  // the first idle step does nothing
  auto g = guide();
  EXPECT_EQ(last(g->pupil1), "right");
  EXPECT_EQ(last(g->pupil2), "right");
  EXPECT_EQ(last(g->eyes), "blink");
  EXPECT_EQ(last(g->eyeBrows), "frown") << "the frown follows the blink of lookRight";
  EXPECT_TRUE(g->isFrowning());
  EXPECT_EQ(last(g->mouth), "smile");
  EXPECT_EQ(last(g->heroArmature), "loop");
  EXPECT_TRUE(g->actionPending());
  EXPECT_EQ(decimals, std::vector<double>{2});
  EXPECT_EQ(VOControl::instance, g->voControl) << "the player is bound to the guide built last";

  // 2 s later the next idle step: a blink with the frowning brows.
  wholes = {2};
  // 1990 ms is just short of the 2 s delay; 30 more fire the step, which takes the scripted 2 and
  // arms another, making two delays.
  ms(1990);
  EXPECT_EQ(decimals.size(), 1u);
  ms(30);
  EXPECT_EQ(decimals.size(), 2u);
  EXPECT_EQ(last(g->eyeBrows), "frownyBlink");
  // Looking up, straight, right; an out-of-range draw blinks.
  for (auto [b, pupil] : {std::pair{3.0, "up"}, {2.0, "center"}, {1.0, "right"}}) {
    // The first draw of 1 picks a look, the second its direction.
    wholes = {1, b};
    g->newAction();
    EXPECT_EQ(last(g->pupil1), pupil);
    EXPECT_EQ(last(g->pupil2), pupil);
  }
}

TEST_F(GuideTest, TheMouthTurnsThroughItsNineShapes) {
  auto g = guide();
  for (int i = 0; i < 9; ++i) g->toggleMouth();
  EXPECT_EQ(g->currentMouth(), "smile");
  g->toggleMouth("UWQ");
  g->toggleMouth();
  EXPECT_EQ(g->currentMouth(), "frown");
  EXPECT_EQ(last(g->mouth), "frown");
  g->toggleMouth("whistle");
  EXPECT_EQ(last(g->mouth), "frown") << "an unknown shape leaves the mouth";
  // Had the turn gone on from the frown still showing, this call would have moved to another
  // shape; getting the frown again shows that the unknown name lost the place.
  g->toggleMouth();
  EXPECT_EQ(g->currentMouth(), "frown") << "and restarts the turn";
}

TEST_F(GuideTest, TalkingPlaysEveryFaceRowOnAnAnimationTheGuideHas) {
  auto g = guide();
  struct Row {
    double d;
    const char* armature;
    const char* name;
  };
  const std::vector<Row> rows = {{1, "eyeBrows", "blink"},   {2, "pupil", "leftUp"},  {3, "pupil", "leftDown"},
                                 {4, "pupil", "rightUp"},    {5, "pupil", "right"},   {6, "pupil", "left"},
                                 {7, "pupil", "straight"},   {8, "eyeBrows", "frown"}, {9, "eyeBrows", "frownBlink"},
                                 {10, "eyeBrows", "really"}, {11, "eyeBrows", "reallyBlink"},
                                 {12, "eyeBrows", "regularBrows"}, {13, "eyeBrows", "lookBummer"}};
  traces.clear();
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The chain armed by the previous round is stopped, and brows and pupils are put on names that
    // no row expects, so a row that plays nothing cannot pass on an earlier look.
    g->stopAnimation();
    g->eyeBrows->animation().gotoAndPlay("regular", 0);
    g->pupil1->animation().gotoAndPlay("center", 0);
    wholes = {2, 3, 2, r.d};  // first: a body gesture and a face row whatever a and c draw
    g->newTalkingAction(true);
    EXPECT_EQ(last(g->heroArmature), "leftHand");
    EXPECT_EQ(last(std::string(r.armature) == "pupil" ? g->pupil1 : g->eyeBrows), r.name);
    EXPECT_FALSE(g->isFrowning() || g->isReally()) << "talking poses leave the brow flags";
  }
  EXPECT_FALSE(traced("no animation")) << "every name is in the guide's armatures";
  // Not first: a = 2 and c = 2 give the body's loop and a blink.
  wholes = {2, 2};
  g->newTalkingAction(false);
  EXPECT_EQ(last(g->heroArmature), "loop");
  EXPECT_EQ(last(g->eyes), "blink");
  // The talking chain goes on every second until stopped.
  decimals.clear();
  // The step armed by the call above fires at 1 s and arms another, giving one entry; after the
  // stop, 3 s add none.
  ms(1010);
  EXPECT_EQ(decimals, std::vector<double>{1});
  g->stopAnimation();
  EXPECT_FALSE(g->actionPending());
  ms(3000);
  EXPECT_EQ(decimals.size(), 1u);
}

TEST_F(GuideTest, ReactionsHoldTheirLookThenReturnToTheIdleChain) {
  auto g = guide();
  g->animationUnlockedEmpire();
  EXPECT_EQ(last(g->pupil1), "up");
  EXPECT_EQ(last(g->mouth), "Ai");
  EXPECT_FALSE(g->isFrowning());
  // Cleared here so that the count of 1 after 4.02 s also shows the idle chain resting during the
  // 4 s hold: running on at its 2 s delay, it would have drawn more than once.
  decimals.clear();
  ms(3990);
  EXPECT_EQ(last(g->mouth), "Ai");
  ms(30);
  EXPECT_EQ(last(g->mouth), "smile");
  EXPECT_TRUE(g->isFrowning());
  EXPECT_EQ(decimals.size(), 1u) << "the idle chain is armed again";
  g->animationCompletedChallenge();
  EXPECT_EQ(last(g->mouth), "constants");
  ms(3010);
  EXPECT_EQ(last(g->mouth), "smile");
}

TEST_F(GuideTest, APokePlaysTheIntroductionAndASecondOneStopsIt) {
  auto g = guide();
  Layers::uiBottom()->addChild(g);
  g->setX(300);
  // The bounds are taken after the guide is moved to 300, and their middle is where the taps land.
  auto body = g->heroArmature->display()->getBounds(nullptr);
  const double x = body.x + body.width / 2, y = body.y + body.height / 2;
  tap(x, y);
  ASSERT_TRUE(g->voControl->playing());
  EXPECT_EQ(g->voControl->voId, "egypt_intro");
  EXPECT_TRUE(SaveManager::getSetting("vo.intro.egypt").toBoolean());
  // A touch dragged far away still pokes on release.
  finger("touchBegin", x, y);
  finger("touchMove", x + 600, y);
  finger("touchEnd", x + 600, y);
  EXPECT_FALSE(g->voControl->playing());
  // The poke before this one stopped the clip, so a poke that took effect here would start it
  // again; silence shows that the tap was ignored.
  g->testNativeMouse = true;
  tap(x, y);
  EXPECT_FALSE(g->voControl->playing()) << "no poke in native mouse-up mode";
  g->removeFromParent(true);
}

TEST_F(GuideTest, TheHomeButtonIsBuiltOnceAndBothWaysLeadHome) {
  StateManager::init();
  auto sm = StateManager::instance;
  auto g = guide();
  g->setX(200);
  Layers::uiBottom()->addChild(g);
  auto button = g->homeButton();
  ASSERT_TRUE(button);
  // The button is a child of the guide, so the guide's x of 200 is taken off to place it against
  // the stage. A background 100 wide gives floor(-139.5) = -140, which is 60 on the stage, with
  // the left edge 10 from the side.
  EXPECT_DOUBLE_EQ(button->x(), std::floor(10 - 200 + button->background()->width() / 2 + 0.5));
  // Taken off without disposal, so the same guide can be added again; the loop below then counts
  // the button by identity among the children.
  g->removeFromParent(false);
  Layers::uiBottom()->addChild(g);
  EXPECT_EQ(g->homeButton(), button) << "a re-add keeps the one button";
  int buttons = 0;
  for (int i = 0; i < g->numChildren(); ++i) buttons += g->getChildAt(i) == button;
  EXPECT_EQ(buttons, 1);
  // The back function serves once: calling it asks for the home state and clears it.
  ASSERT_TRUE(StageManager::backFunction);
  StageManager::backFunction();
  EXPECT_EQ(sm->wantedStateName, "home");
  EXPECT_FALSE(StageManager::backFunction);
  g->removeFromParent(true);
  StateManager::reset();
}

TEST_F(GuideTest, TheMouthFollowsARecordedTrackAndDisposalMidClipStopsEverything) {
  // The bundle's own introduction: its lip-sync track and its sound.
  auto g = guide();
  Layers::uiBottom()->addChild(g);
  g->voControl->play("egypt_intro", true);
  EXPECT_FALSE(g->actionPending()) << "a clip that is no factoid drives the face alone";
  std::set<std::string> shapes;
  for (int i = 0; i < 180; ++i) {  // 3 s of frames
    runtime->step(1.0 / 60);
    shapes.insert(last(g->mouth));
  }
  ASSERT_TRUE(g->voControl->playing());
  EXPECT_GE(shapes.size(), 4u) << "the mouth follows the speech";
  for (const auto& s : shapes) {
    SCOPED_TRACE(s);
    const auto& all = EmpireSummaryEnvironment::mouths();
    EXPECT_NE(std::find(all.begin(), all.end(), s), all.end());
  }
  EXPECT_FALSE(traced("no animation")) << "every shape, gesture and look of the track is in the guide";
  // Gone in the middle of the clip: no timer, frame or clip end reaches it.
  g->removeFromParent(true);
  EXPECT_TRUE(g->disposed());
  EXPECT_FALSE(g->actionPending());
  // The weak pointer watches the guide without keeping it alive: once `g` lets go, it expires only
  // if no timer, clip or parent still holds a reference.
  std::weak_ptr<EmpireSummaryEnvironment> weak = g;
  g.reset();
  EXPECT_TRUE(weak.expired());
  // These frames make 10 s, in which a callback still bound to the dead guide would run. The
  // player is read afterwards, so it has to outlive the guide.
  for (int i = 0; i < 600; ++i) runtime->step(1.0 / 60);  // past the clip's end
  EXPECT_FALSE(VOControl::instance->playing());
}

TEST_F(GuideTest, EveryEmpiresGuideHasTheAnimationsHisBehaviourAndTheVoiceOverPlay) {
  // Names are looked up as spelled here, so each has to match the skeleton data to the letter.
  const std::vector<std::string> body = {"loop",     "excited1",   "excited2", "disapointed", "conversational1",
                                         "conversational2", "thumbsUp", "suprised", "rightHand", "leftHand",
                                         "lookAround", "shift", "thumbPoint", "lecturing"};
  const std::vector<std::string> brows = {"frown",       "really",      "regular",   "blink",        "blink2",
                                          "frownyBlink", "reallyBlink2", "frownBlink", "reallyBlink", "regularBrows",
                                          "lookBummer",  "frownyBlink2", "lecturing"};
  const std::vector<std::string> pupils = {"right", "up", "center", "leftUp", "leftDown", "rightUp",
                                           "left",  "straight", "down"};
  for (const char* empire : {"china", "egypt", "india", "maya", "rome"}) {
    SCOPED_TRACE(empire);
    traces.clear();
    auto g = EmpireSummaryEnvironment::forEmpire(empire);
    ASSERT_TRUE(g && g->heroArmature && g->eyeBrows && g->eyes && g->pupil1 && g->pupil2 && g->mouth);
    EXPECT_NE(g->pupil1, g->pupil2);
    auto check = [&](const skel::ArmaturePtr& a, const std::vector<std::string>& names) {
      // gotoAndPlay returns false for a name the armature lacks; the check is non-fatal, so one
      // run reports each missing name.
      for (const auto& n : names) EXPECT_TRUE(a->animation().gotoAndPlay(n)) << n;
    };
    check(g->heroArmature, body);
    check(g->eyeBrows, brows);
    check(g->eyes, {"blink"});
    check(g->pupil1, pupils);
    check(g->pupil2, pupils);
    check(g->mouth, EmpireSummaryEnvironment::mouths());
    EXPECT_FALSE(traced("has no")) << "no bone or animation is missing";
    // This guide never joined a parent, so it is disposed directly and not through
    // removeFromParent(true).
    g->dispose();
  }
}

}  // namespace
}  // namespace vostrelka::testing
