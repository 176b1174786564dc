// Animation states: cross-fades, play counts, frame labels, time scale.
#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"

namespace {

// Each test gets a new factory and hero, so no playhead or recorded event carries over. The
// listeners hold a pointer to rec, which must therefore stay at one address while hero dispatches
// events.
class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    factory = skeltest::makeFactory();
    hero = factory->buildArmature("hero");
    // A fatal failure here makes gtest skip the test body, so the tests may use hero without a
    // null check.
    ASSERT_TRUE(hero);
    rec.attach(*hero);
  }
  skel::Animation& anim() { return hero->animation(); }
  double bodyX() { return hero->getBone("body")->pose().x; }
  skel::FactoryPtr factory;
  skel::ArmaturePtr hero;
  skeltest::Recorder rec;
};

// The fade lasts 0.4 s, so each 0.1 s step moves a quarter of the weight from run to jump. After
// the first step x is 0.75 * 5 + 0.25 * 100 = 28.75.
TEST_F(AnimationTest, CrossFadeWeightsAndBlendedPose) {
  anim().gotoAndPlay("run", 0);
  hero->advanceTime(0.5);  // run at x = 5
  EXPECT_DOUBLE_EQ(bodyX(), 5);
  skel::AnimationState* jump = anim().gotoAndPlay("jump", 0.4);
  ASSERT_TRUE(jump);
  // The older state comes first in the list. This raw pointer does not keep the state alive, so
  // run may be used only until the fade ends; the three rows stop at 0.3 s for that reason.
  skel::AnimationState* run = anim().states().front().get();
  ASSERT_EQ(run->name(), "run");
  EXPECT_TRUE(run->isFadingOut());

  struct Row {
    double step, jumpWeight, runWeight, x;
  };
  // The run pose freezes at x = 5 while it fades out (pauseFadeOut).
  const Row rows[] = {{0.1, 0.25, 0.75, 0.75 * 5 + 0.25 * 100},
                      {0.1, 0.5, 0.5, 0.5 * 5 + 0.5 * 100},
                      {0.1, 0.75, 0.25, 0.25 * 5 + 0.75 * 100}};
  for (const Row& r : rows) {
    hero->advanceTime(r.step);
    EXPECT_NEAR(jump->fadeWeight(), r.jumpWeight, 1e-9);
    EXPECT_NEAR(run->fadeWeight(), r.runWeight, 1e-9);
    EXPECT_NEAR(bodyX(), r.x, 1e-9);
  }
  hero->advanceTime(0.1);
  ASSERT_EQ(anim().states().size(), 1u);  // run has faded out and left
  EXPECT_EQ(anim().states().front()->name(), "jump");
  EXPECT_DOUBLE_EQ(bodyX(), 100);
  EXPECT_EQ(anim().lastAnimationName(), "jump");
}

TEST_F(AnimationTest, FadeInDefaultsToTheAnimationsOwnAndOtherGroupsStay) {
  anim().gotoAndPlay("run", 0, -1, NAN, 0, "legs");
  // The earlier "run" was started in group "legs" and this one in the default group, so the two
  // play side by side.
  skel::AnimationState* f = anim().gotoAndPlay("fadey");  // -1: its own 0.5 s
  hero->advanceTime(0.25);
  EXPECT_NEAR(f->fadeWeight(), 0.5, 1e-9);
  // Another group of the layer is not faded out by "sameLayerAndGroup".
  ASSERT_EQ(anim().states().size(), 2u);
  EXPECT_FALSE(anim().states().front()->isFadingOut());
  // "sameLayer" takes both.
  anim().gotoAndPlay("jump", 0, -1, NAN, 0, "", skel::FadeOutMode::SameLayer);
  // With a fade time of 0 even this tiny step is enough to drop both older states, leaving only
  // jump.
  hero->advanceTime(0.01);
  ASSERT_EQ(anim().states().size(), 1u);
}

// The last pass of a finite play sends "complete" in place of "loopComplete": three passes give 2
// loops and 1 complete. A play count of 0 never completes, so 10 s of a 1 s animation gives 10
// loops.
TEST_F(AnimationTest, CompleteAndLoopCompleteCounts) {
  struct Row {
    const char* name;
    double playTimes;  // NaN: the data's
    int loops, completes;
  };
  const Row rows[] = {{"jump", NAN, 0, 1}, {"jump", 1, 0, 1}, {"three", NAN, 2, 1},
                      {"jump", 3, 2, 1},   {"run", NAN, 10, 0}, {"jump", 0, 10, 0}};
  for (bool longStep : {false, true}) {
    for (const Row& r : rows) {
      auto arm = factory->buildArmature("hero");
      skeltest::Recorder events;
      events.attach(*arm);
      arm->animation().gotoAndPlay(r.name, 0, -1, r.playTimes);
      if (longStep) {
        arm->advanceTime(10.0);
      } else {
        // 1/16 is exact in binary, so the steps add up to 10 without rounding. A step of 0.1 could
        // end just short of the tenth pass and lose its event.
        for (int i = 0; i < 160; ++i) arm->advanceTime(1.0 / 16);  // 10 s exactly
      }
      SCOPED_TRACE(std::string(r.name) + (longStep ? " long step" : " small steps"));
      EXPECT_EQ(events.count("loopComplete"), r.loops);
      EXPECT_EQ(events.count("complete"), r.completes);
      EXPECT_EQ(events.count("start"), 1);
      EXPECT_EQ(arm->animation().isComplete(), r.completes == 1);
      EXPECT_EQ(arm->animation().isPlaying(), r.completes == 0);
    }
  }
}

TEST_F(AnimationTest, LabelsFireOncePerPassWhateverTheStep) {
  anim().gotoAndPlay("run", 0);
  for (int i = 0; i < 48; ++i) hero->advanceTime(1.0 / 16);  // 3 passes
  // Copied as the reference order: the single long step below has to produce the same list.
  std::vector<std::string> small = rec.seen;
  EXPECT_EQ(rec.count("animationFrameEvent:stepL"), 3);
  EXPECT_EQ(rec.count("animationFrameEvent:stepR"), 3);

  auto other = factory->buildArmature("hero");
  skeltest::Recorder big;
  big.attach(*other);
  other->animation().gotoAndPlay("run", 0);
  other->advanceTime(3.0);  // one long frame over every key
  EXPECT_EQ(big.seen, small);  // same events, same order
  EXPECT_EQ(big.seen, (std::vector<std::string>{
                          "start", "animationFrameEvent:stepL", "animationFrameEvent:stepR",
                          "loopComplete", "animationFrameEvent:stepL", "animationFrameEvent:stepR",
                          "loopComplete", "animationFrameEvent:stepL", "animationFrameEvent:stepR",
                          "loopComplete"}));

  // A frame that skips over a key fires it once; the next frame does not repeat it.
  big.seen.clear();
  // The 3 s advance stopped exactly on the end of a pass and did not yet fire the next pass's
  // label at frame 0, so that label falls to this step.
  other->advanceTime(0.4);  // 0 -> 0.4: stepL
  other->advanceTime(0.3);  // 0.4 -> 0.7 skips over frame 5: stepR
  // Moving from 0.7 to 0.9 crosses no key, so nothing may be added to the list.
  other->advanceTime(0.2);
  EXPECT_EQ(big.seen, (std::vector<std::string>{"animationFrameEvent:stepL",
                                                "animationFrameEvent:stepR"}));
}

// One step may span far more passes than can sensibly be reported one by one. The cap limits the
// loop events sent, while the play counter still moves on by the full time.
TEST_F(AnimationTest, VeryLongStepsAreBounded) {
  anim().gotoAndPlay("run", 0);
  hero->advanceTime(1e6);  // a million passes in one step
  EXPECT_EQ(rec.count("loopComplete"), skel::kMaxPassesPerAdvance);
  EXPECT_TRUE(anim().isPlaying());
  EXPECT_GE(anim().lastAnimationState()->currentPlayTimes(), 1000000 - 1);

  auto arm = factory->buildArmature("hero");
  skeltest::Recorder events;
  events.attach(*arm);
  // 500 passes of 1 s end long before 1e4 s, so the step runs far past the end and must still send
  // "complete" exactly once.
  arm->animation().gotoAndPlay("jump", 0, -1, 500);
  arm->advanceTime(1e4);
  EXPECT_EQ(events.count("complete"), 1);
  EXPECT_TRUE(arm->animation().isComplete());
}

// "pose" has no frames, so its start and end coincide: one advance sends start, label and
// complete, and the second adds nothing. The keyed y of -60 takes the place of the bone's own -50.
TEST_F(AnimationTest, ZeroLengthAnimationCompletesAtItsFirstAdvance) {
  anim().gotoAndPlay("pose", 0);
  hero->advanceTime(0.1);
  hero->advanceTime(0.1);
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"start", "animationFrameEvent:only", "complete"}));
  EXPECT_DOUBLE_EQ(hero->getBone("body")->pose().y, -60);
  anim().gotoAndPlay("pose", 0, -1, 0);  // for ever: holds, no event storm
  // Clearing after gotoAndPlay still leaves "start" in the list below, because that event is sent
  // by the advance and not by the play call.
  rec.seen.clear();
  hero->advanceTime(5);
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"start", "animationFrameEvent:only"}));
}

// At half speed 1 s of real time moves the playhead 0.5 s, which puts x at 5.
TEST_F(AnimationTest, TimeScaleAndDurationStretchThePlayhead) {
  anim().gotoAndPlay("run", 0);
  anim().setTimeScale(0.5);
  hero->advanceTime(1.0);
  EXPECT_DOUBLE_EQ(bodyX(), 5);
  anim().setTimeScale(-3);  // no reverse play: holds
  hero->advanceTime(1.0);
  EXPECT_DOUBLE_EQ(bodyX(), 5);
  // Back to normal speed, so that only the duration argument stretches the next play: 0.5 s of a 2
  // s pass is a quarter of the way, x = 2.5.
  anim().setTimeScale(1);
  anim().gotoAndPlay("run", 0, 2.0);  // one pass takes 2 s
  hero->advanceTime(0.5);
  EXPECT_DOUBLE_EQ(bodyX(), 2.5);
}

TEST_F(AnimationTest, PauseFadeInHoldsTheNewPlayheadUntilFadedIn) {
  skel::AnimationState* s = anim().gotoAndPlay("run", 0.2);
  hero->advanceTime(0.1);
  // Exact zero is expected, since the playhead has not moved at all during the fade.
  EXPECT_EQ(s->currentTime(), 0);
  hero->advanceTime(0.2);  // fade-in ends after 0.1 of this step
  EXPECT_NEAR(s->currentTime(), 0.1, 1e-12);
  // The final false lets the playhead run during the fade, so the first 0.1 s already counts.
  skel::AnimationState* t = anim().gotoAndPlay("run", 0.2, -1, NAN, 0, "", skel::FadeOutMode::SameLayerAndGroup,
                                               true, true, false);
  hero->advanceTime(0.1);
  EXPECT_NEAR(t->currentTime(), 0.1, 1e-12);
}

// A failed lookup must return null before it touches the current state. Had run been faded out or
// restarted, x would not reach 5 after 0.25 + 0.25 s.
TEST_F(AnimationTest, UnknownAnimationNamesChangeNothing) {
  anim().gotoAndPlay("run", 0);
  hero->advanceTime(0.25);
  EXPECT_EQ(anim().gotoAndPlay("no-such-animation"), nullptr);
  EXPECT_EQ(anim().gotoAndPlay(""), nullptr);
  EXPECT_EQ(anim().lastAnimationName(), "run");
  ASSERT_EQ(anim().states().size(), 1u);
  EXPECT_FALSE(anim().states().front()->isFadingOut());
  hero->advanceTime(0.25);
  EXPECT_DOUBLE_EQ(bodyX(), 5);
  EXPECT_TRUE(anim().hasAnimation("run"));
  EXPECT_FALSE(anim().hasAnimation("no-such-animation"));
}

TEST_F(AnimationTest, DisplayIndexKeysSwapTheSlotsPicture) {
  skel::Slot* slot = hero->getSlot("body");
  // Holding the first picture keeps it alive after the swap, so its parent can still be checked.
  auto first = slot->display();
  ASSERT_TRUE(first);
  anim().gotoAndPlay("swap", 0);
  // The key for index 1 sits at frame 5, or 0.5 s, so 0.6 s is safely past it.
  hero->advanceTime(0.6);
  EXPECT_EQ(slot->displayIndex(), 1);
  EXPECT_NE(slot->display(), first);
  // The swap has to do both halves: attach the new picture to the armature's sprite and detach the
  // old one, or both would be drawn.
  EXPECT_EQ(slot->display()->parent(), hero->display().get());
  EXPECT_EQ(first->parent(), nullptr);
  // The slot keeps its place in the draw order (behind the head).
  EXPECT_EQ(hero->display()->getChildIndex(slot->display().get()), 0);
}

}  // namespace
