// The hero: the jumps, the swipes at their strict bounds, the dash, the
// stumble and the trip with their recoveries, the shield's single save, the
// stored press, the head's frame labels, and long frames at dash speed.
#include <numbers>

#include "WorldFixture.h"

namespace vostrelka::testing {
namespace {

using Hero = WorldFixture;

// One world carries the whole sequence: a ground jump, a press while rising, a jump that cuts a
// dash short, and a jump after the next landing. The land() calls matter, since a press in the air
// does not start a new jump.
TEST_F(Hero, JumpsFromTheGroundAfterADashAndNotAgainWhileRising) {
  build("survive");
  world->startRunning();
  frames(5);
  press();
  EXPECT_DOUBLE_EQ(vy(), -900) << "impulse 1800 on mass 2";
  EXPECT_TRUE(world->heroJumping);
  EXPECT_EQ(count("jump@1"), 1);
  release();
  frames(3);
  // No frame runs between this reading and the press, so gravity cannot change the speed and the
  // comparison can be exact.
  const double rising = vy();
  press();
  EXPECT_DOUBLE_EQ(vy(), rising) << "a press while rising only resumes the hold";
  EXPECT_TRUE(world->heroJumpingInput);
  release();
  land();
  ASSERT_FALSE(world->heroJumping);

  // A press during a dash ends it and jumps higher.
  hud->full = true;
  press();
  moveBy(80, 0);
  ASSERT_TRUE(world->heroDashing);
  release();
  frames(3);
  press();
  EXPECT_FALSE(world->heroDashing);
  EXPECT_DOUBLE_EQ(vy(), -1100) << "impulse 2200 during or after a dash";
  release();
  land();
  press();
  EXPECT_DOUBLE_EQ(vy(), -900) << "the landing removes the allowance";
}

TEST_F(Hero, HoldingTheFingerJumpsHigher) {
  // Measures one jump in a freshly built world, so the tap and the hold start from the same state.
  // Stage y grows downwards, so the apex is the smallest y, and the result is its height above the
  // standing position.
  auto apex = [this](int holdFrames) {
    TearDown();
    SetUp();
    build("survive");
    world->startRunning();
    frames(2);
    press();
    double top = heroY();
    for (int i = 0; i < 90; ++i) {
      if (i == holdFrames) release();
      frames(1);
      top = std::min(top, heroY());
    }
    return standY() - top;
  };
  // The release comes before the frame with that index, so 1 means one held frame. Sixty frames
  // outlast the held rise, which takes about 900 / 2000 = 0.45 s.
  const double tap = apex(1), hold = apex(60);
  // About 900^2 / (2 x 5000) = 81 for a tap and 900^2 / (2 x 2000) = 202
  // held, plus what whole frames add.
  EXPECT_GT(tap, 70);
  // The tap's upper bound of 110 lies below the hold's lower bound of 200, so passing both ranges
  // also proves that the hold jumps higher.
  EXPECT_LT(tap, 110);
  EXPECT_GT(hold, 200);
  EXPECT_LT(hold, 250);
}

struct SwipeCase {
  double dx, dy;  // the finger's movement in stage units (y down)
  bool dash;
};

TEST_F(Hero, ASwipeRightDashesOnlyBeyondFiftyAndStrictlyInsideItsQuarter) {
  // At 60 by 60 a diagonal swipe is about 85 long, well over 50, so only its angle can rule it
  // out.
  const double d = 60;
  const SwipeCase cases[] = {
      {51, 0, true},        {50, 0, false},       // length strictly over 50
      {d, -d, false},       {d, d, false},        // the quarter's bounds, -pi/4 and -3pi/4
      {d, -d + 0.5, true},  {d, d - 0.5, true},   // just inside
      {-80, 0, false},      {0, -80, false},      // left, up
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    // Rebuilding for each case keeps a dash or a recorded bar request from leaking into the next
    // one; the expected count of 1 or 0 relies on it.
    TearDown();
    SetUp();
    build("survive");
    world->startRunning();
    frames(2);
    // With the bar full, only the swipe's length and direction decide the outcome.
    hud->full = true;
    press();
    moveBy(c.dx, c.dy);
    EXPECT_EQ(world->heroDashing, c.dash);
    EXPECT_EQ(hud->spent.size(), c.dash ? 1u : 0u) << "the bar is asked only for a swipe right";
  }
}

TEST_F(Hero, ASwipeRightWithoutAFullBarDoesNothing) {
  build("survive");
  world->startRunning();
  frames(2);
  press();
  moveBy(100, 0);
  EXPECT_FALSE(world->heroDashing);
  // The request is recorded although no dash follows, which shows that the swipe was recognised
  // and that the bar stopped it.
  EXPECT_EQ(hud->spent, std::vector<bool>{true});
  EXPECT_EQ(world->heroVelocity, 500);
}

TEST_F(Hero, ASwipeDownDropsOnlyWhileHeldAndWellAboveTheFloor) {
  build("survive");
  world->startRunning();
  frames(2);
  press();
  // At about 900 a second, four frames rise roughly 900 x 4 / 60 = 60.
  frames(4);  // low: about 60 above the floor
  moveBy(0, 60);
  EXPECT_FALSE(world->heroIgnoreNextPlatform);
  release();
  land();
  press();
  // Upward speed is negative, so the loop stops at the first frame that no longer rises; the limit
  // of 30 only keeps a broken jump from looping on.
  for (int i = 0; i < 30 && vy() < 0; ++i) frames(1);  // the held apex, about 200 up
  // The body's y is its top edge, 120 above the feet, so this puts the feet more than 140 above
  // the floor.
  ASSERT_LT(heroY(), world->worldFloorY - 260);
  moveBy(0, 60);
  EXPECT_TRUE(world->heroIgnoreNextPlatform);
  EXPECT_DOUBLE_EQ(vy(), 600);
  EXPECT_FALSE(world->heroJumpingInput);
}

TEST_F(Hero, TheDashLastsPointEightSecondsLevelAndWeightless) {
  registerTestHero();
  build("survive");
  world->startRunning();
  frames(2);
  hud->full = true;
  press();
  moveBy(80, 0);
  ASSERT_TRUE(world->heroDashing);
  EXPECT_EQ(world->heroVelocity, 2000);
  EXPECT_EQ(world->heroBody->gravityMass(), 0);
  EXPECT_EQ(world->heroArmature->animation().lastAnimationName(), "charge");
  EXPECT_EQ(world->heroArmature->childArmature("dashFX")->animation().lastAnimationName(), "show");
  EXPECT_EQ(world->heroArmature->childArmature("head")->animation().lastAnimationName(), "scream");
  EXPECT_EQ(count("dash@1"), 1);
  EXPECT_EQ(count("shield_off@1"), 1) << "every dash hides the shield";
  const double y = heroY();
  // The two runs bracket the dash's end: 0.78 s is just short of 0.8 and the further 0.04 s
  // reaches 0.82. Widening either step would loosen the check on the duration.
  run(0.78);
  EXPECT_TRUE(world->heroDashing);
  EXPECT_DOUBLE_EQ(heroY(), y) << "level";
  EXPECT_NEAR(world->heroPosition, 300, 1);
  run(0.04);
  EXPECT_FALSE(world->heroDashing);
  EXPECT_TRUE(world->heroDoneDashing);
  EXPECT_EQ(world->heroVelocity, 500);
  EXPECT_EQ(world->heroBody->gravityMass(), 2);
  EXPECT_EQ(world->heroArmature->childArmature("dashFX")->animation().lastAnimationName(), "end");
  // Gravity acts again once the mass is back, so the height is compared with a tolerance here and
  // not exactly as during the dash.
  EXPECT_NEAR(heroY(), y, 1) << "a dash from the ground stays on the ground";
}

TEST_F(Hero, TheCameraKeepsTheHeroAtItsOffsetThroughDashAndTrip) {
  build("survive");
  world->startRunning();
  frames(2);
  hud->full = true;
  press();
  moveBy(80, 0);
  release();
  auto g = userData(*world->heroBody).graphic;
  for (int i = 0; i < 150; ++i) {
    // At 60 frames a second the 0.8 s dash takes 48 frames, so the trip starts after it and the
    // loop covers both shifts of the hero's offset.
    if (i == 80) world->trip(nullptr, false);
    // The world scrolls before the frame's tweens move heroPosition.
    const double offset = world->heroPosition;
    frames(1);
    ASSERT_DOUBLE_EQ(world->scrollCurrent, world->scrollDestination - offset) << "frame " << i;
    ASSERT_NEAR(g->x(), 180 + offset, 1e-6) << "frame " << i;
  }
  EXPECT_NEAR(world->heroPosition, -50, 1e-6) << "the trip's offset";
}

TEST_F(Hero, AStumbleSlowsForPointEightSecondsThenRecoversOverPointSix) {
  registerTestHero();
  build("survive");
  world->startRunning();
  frames(2);
  world->slow();
  EXPECT_EQ(world->heroVelocity, 350);
  EXPECT_TRUE(world->heroSlowing);
  EXPECT_EQ(world->heroArmature->animation().lastAnimationName(), "trip1");
  EXPECT_DOUBLE_EQ(world->heroArmature->animation().timeScale(), 0.6);
  run(0.78);
  EXPECT_EQ(world->heroVelocity, 350);
  // This reaches 0.82 s, just inside the recovery, so the speed must lie strictly between 350 and
  // 500. The next 0.6 s end at 1.42, past the full 0.8 + 0.6 = 1.4.
  run(0.04);
  EXPECT_FALSE(world->heroSlowing);
  EXPECT_GT(world->heroVelocity, 350);
  EXPECT_LT(world->heroVelocity, 500);
  run(0.6);
  EXPECT_EQ(world->heroVelocity, 500);

  world->slow();
  run(0.3);
  world->setHeroVelocity(500);
  EXPECT_FALSE(world->heroSlowing) << "a speed change cancels the recovery";
  // The extra second carries the run past the 0.8 s mark at which the cancelled recovery would
  // have begun.
  run(1);
  EXPECT_EQ(world->heroVelocity, 500);
}

TEST_F(Hero, AGroundTripEndsTheRunOnceAfterItsAnimationAndTheLanding) {
  registerTestHero();
  build("survive");
  world->startRunning();
  frames(2);
  press();  // in the air: the hero rolls until it lands
  release();
  frames(2);
  world->trip(nullptr, true);
  EXPECT_TRUE(world->heroTripping);
  EXPECT_EQ(world->heroArmature->animation().lastAnimationName(), "trip5");
  EXPECT_EQ(music, std::vector<std::string>{"music@0"});
  EXPECT_EQ(count("fail_crowd_oh@1"), 1);
  land();
  EXPECT_EQ(world->heroArmature->animation().lastAnimationName(), "trip2");
  // A second trip of the landing's listener and one of the ground's.
  world->trip(nullptr, true);
  // The loop stops at the frame that sets heroDead, so the 1.05 s that follow are counted from
  // there and end just before the 1.1 s delay does.
  for (int i = 0; i < 120 && !world->heroDead; ++i) frames(1);
  ASSERT_TRUE(world->heroDead);
  run(1.05);
  EXPECT_FALSE(game->isOver()) << "1.1 s after the animation";
  run(1.5);
  ASSERT_TRUE(game->isOver());
  EXPECT_EQ(game->resultMessage(), "WATCH OUT FOR THOSE ENEMIES!");
  press();
  // The one jump counted is the press that opened the test.
  EXPECT_EQ(count("jump@1"), 1) << "a dead hero takes no touches";
}

TEST_F(Hero, TheShieldSavesOnceEvenWhenADashFollowsTheHit) {
  build("survive");
  world->startRunning();
  frames(2);
  hud->full = true;
  world->trip(nullptr, true);  // the full bar takes the hit
  EXPECT_TRUE(world->heroSavedByShield);
  EXPECT_FALSE(world->heroTripping);
  EXPECT_TRUE(world->heroSlowing);
  EXPECT_EQ(world->enemiesKilled, 1) << "a shielded enemy hit counts as a kill";
  EXPECT_EQ(hud->kills, 1);
  // Only 0.2 s of the 0.8 s stumble pass, so the save is still in force when the dash begins.
  // After a longer wait the stumble could end by itself and the dash would prove nothing.
  run(0.2);
  hud->full = true;  // a pick-up refills the bar
  press();
  moveBy(80, 0);
  ASSERT_TRUE(world->heroDashing);
  EXPECT_FALSE(world->heroSavedByShield) << "the dash cancelled the stumble, and its save with it";
  // Two seconds outlast the dash, so the next hit meets a hero who is neither dashing nor covered
  // by the earlier save.
  run(2);
  world->trip(nullptr, false);
  EXPECT_TRUE(world->heroTripping) << "the next hit without a bar trips";
}

TEST_F(Hero, APressWhileFallingIsReplayedAtTheLandingOnlyWhileHeld) {
  // Both cases store a press during the fall; they differ only in whether the finger is lifted
  // before the landing.
  for (bool held : {true, false}) {
    SCOPED_TRACE(held ? "held" : "released");
    TearDown();
    SetUp();
    build("survive");
    world->startRunning();
    frames(2);
    press();
    release();
    for (int i = 0; i < 60 && !world->heroFalling; ++i) frames(1);
    ASSERT_TRUE(world->heroFalling);
    press();
    EXPECT_TRUE(world->touchWanted) << "stored while falling";
    EXPECT_EQ(count("jump@1"), 1);
    if (!held) release();
    for (int i = 0; i < 120 && world->heroFalling; ++i) frames(1);
    frames(1);
    // The opening jump counts as one, so a replayed press makes two and a dropped one leaves the
    // count at one.
    EXPECT_EQ(count("jump@1"), held ? 2 : 1);
    EXPECT_FALSE(world->touchWanted);
    if (held) EXPECT_TRUE(world->heroJumping) << "the stored press jumps at the landing";
    land();
    if (!held) {
      // A later press held through a landing is not disturbed by the old one.
      press();
      land();
      // The new press accounts for the second jump; a third would mean that the landing had
      // replayed a press.
      EXPECT_EQ(count("jump@1"), 2);
    }
  }
}

TEST_F(Hero, TheHeadPlaysFrameLabelsWithoutTheirLastCharacterAndIgnoresEmptyOnes) {
  registerTestHero();
  build("survive");
  world->startRunning();
  auto head = world->heroArmature->childArmature("head");
  ASSERT_TRUE(head);
  frames(6);  // over the label at frame 2 of "run"
  EXPECT_EQ(head->animation().lastAnimationName(), "blink") << "from the label \"blinkA\"";
  // Putting the head back on a known animation makes a change caused by the empty label visible.
  head->animation().gotoAndPlay("default", 0);
  frames(5);  // over the empty label at frame 4
  EXPECT_EQ(head->animation().lastAnimationName(), "default");
}

TEST_F(Hero, LongFramesAtDashSpeedNeitherTunnelNorOutrunTheLevel) {
  build("survive", {4}, 200000);
  world->startRunning();
  frames(2);
  for (int dash = 0; dash < 5; ++dash) {
    land();
    hud->full = true;
    press();
    moveBy(80, 0);
    release();
    ASSERT_TRUE(world->heroDashing);
    // Twelve steps of 0.1 s cover 1.2 s, so the checks span the 0.8 s dash and the return to
    // normal running. At speed 2000 one such step covers 200 units.
    for (int i = 0; i < 12; ++i) {
      run(0.1, 0.1);
      ASSERT_LE(heroY(), standY() + 1) << "through the floor at dash " << dash;
      const auto& s = *world->layerSections;
      const auto& newest = s.screens[s.currentScreen];
      // The right edge of the newest screen is its x plus its width; it must reach the stage's
      // right edge, or the view would show a gap.
      ASSERT_GE(newest->x() + s.screensWidth[s.currentScreen], Config::stageWidth)
          << "the view runs past the generated level";
    }
  }
  EXPECT_FALSE(game->isOver());
}

}  // namespace
}  // namespace vostrelka::testing
