// The power bar through the HUD: filling by coins and tokens, spending for
// a dash or a shield, the drain with its flicker, pick-ups during a dash or
// a drain, and the ready flashes.
#include <algorithm>

#include "HudFixture.h"

namespace vostrelka::testing {
namespace {

// Drives the power bar of a "survive" HUD frame by frame and reads its widths, alphas and flags
// between steps. Pick-ups and spending go in through the HUD (addCoin, addDYK, isDashable), and
// the results are read from bar(). Nothing moves until the shared juggler is advanced, so state
// set by a call can be checked before any animation has run.
class PowerBar : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    build("survive");
  }
  // The 0.25 s outlasts the 0.2 s the fill takes, so callers start from a bar that is full in
  // width too, not only in state.
  void fill() {
    hud->addDYK();
    run(0.25);
  }
  // Ready flashes started in the next `seconds`: the bar's flash jumps back
  // to alpha 1 at each one.
  int readyFlashesWithin(double seconds) {
    int flashes = 0;
    // Read before the first step, so a flash that started just before the call is not counted. A
    // flash counts only when alpha jumps by more than 0.5 in one frame, which ignores the gradual
    // fade.
    double last = bar().barFX().alpha();
    for (double t = 0; t < seconds - 1e-9; t += FRAME) {
      Game::juggler->advanceTime(FRAME);
      double now = bar().barFX().alpha();
      if (now > last + 0.5) ++flashes;
      last = now;
    }
    return flashes;
  }
};

TEST_F(PowerBar, SegmentsComeFromThePicturesWidthAndTheTenthCoinFillsIt) {
  const int full = bar().fullSize();
  ASSERT_GT(full, 0);
  EXPECT_DOUBLE_EQ(bar().segmentSize(), full / 10.0);
  // Rounds half up. With a full size of 176 the segment is 17.6, rounded to 18; ten coins would
  // make 180, which is why the expected width is capped at the full size.
  const int segment = static_cast<int>(std::floor(bar().segmentSize() + 0.5));
  EXPECT_EQ(bar().fillWidth(), 0) << "nothing shows before the first coin";
  for (int coin = 1; coin <= 10; ++coin) {
    SCOPED_TRACE(coin);
    bool dashable = hud->addCoin();
    // destWidth is the fill's target and is right at once; fillWidth catches up only as the clock
    // runs.
    EXPECT_EQ(bar().destWidth(), std::min(coin * segment, full));
    EXPECT_EQ(dashable, coin == 10);
    EXPECT_EQ(bar().full(), coin == 10);
  }
  run(0.2);
  EXPECT_DOUBLE_EQ(bar().fillWidth(), full) << "the clip opens to the size measured before clipping";
  EXPECT_TRUE(hud->addCoin()) << "a full bar stays full";
  EXPECT_EQ(bar().destWidth(), full);
}

TEST_F(PowerBar, ATokenFillsAtOnceAndAFullBarStaysFull) {
  EXPECT_TRUE(hud->addDYK());
  EXPECT_TRUE(bar().full());
  EXPECT_EQ(hud->coins(), 0) << "a token counts no coin";
  run(0.2);
  EXPECT_DOUBLE_EQ(bar().fillWidth(), bar().fullSize());
  EXPECT_TRUE(hud->addDYK());
}

TEST_F(PowerBar, APickUpDuringADashCountsTheCoinButAddsNoPower) {
  // The flag alone stands for a dash, as the world itself is not run here.
  game->world->heroDashing = true;
  EXPECT_FALSE(hud->addCoin());
  EXPECT_FALSE(hud->addDYK());
  EXPECT_EQ(hud->coins(), 1);
  EXPECT_EQ(hud->coinsText().text(), "001");
  EXPECT_EQ(bar().destWidth(), 0);
}

TEST_F(PowerBar, SpendingDrainsOverPointEightSecondsWithFlicker) {
  EXPECT_FALSE(hud->isDashable(true)) << "an empty bar cannot be spent";
  fill();
  ASSERT_TRUE(hud->isDashable(true));
  EXPECT_TRUE(bar().draining());
  EXPECT_FALSE(bar().full());
  EXPECT_FALSE(hud->isDashable(true)) << "a draining bar cannot be spent again";
  // The flicker's phase on a given frame doesn't matter: each flag only notes that a state was
  // seen at least once during the drain.
  bool barHidden = false, barShown = false, ballHidden = false, ballShown = false;
  double lastWidth = bar().fillWidth();
  bool shrinking = true;
  // Stops after 47 frames, about 0.783 s, while the 0.8 s drain is still running; the three frames
  // further down carry it past the end.
  for (double t = 0; t < 0.78; t += FRAME) {
    Game::juggler->advanceTime(FRAME);
    (bar().bar().alpha() == 0 ? barHidden : barShown) = true;
    (bar().ball().visible() ? ballShown : ballHidden) = true;
    shrinking = shrinking && bar().fillWidth() <= lastWidth + 1e-9;
    lastWidth = bar().fillWidth();
  }
  EXPECT_TRUE(barHidden && barShown) << "the bar blinks";
  EXPECT_TRUE(ballHidden && ballShown) << "the light blinks";
  EXPECT_TRUE(shrinking);
  run(0.05);
  EXPECT_FALSE(bar().draining());
  EXPECT_EQ(bar().fillWidth(), 0);
  EXPECT_EQ(bar().bar().alpha(), 1);
  EXPECT_TRUE(bar().ball().visible());
  EXPECT_GT(bar().ball().alpha(), 0) << "the light fades out after the drain";
  run(0.5);
  EXPECT_EQ(bar().ball().alpha(), 0);
  EXPECT_EQ(bar().bar().alpha(), 1) << "the flicker has stopped";
}

TEST_F(PowerBar, SpendingWithinTheFillDrainsWithoutFinishingTheFill) {
  hud->addDYK();
  run(0.05);
  ASSERT_LT(bar().fillWidth(), bar().fullSize());
  // The bar counts as full from the moment of the token, so it can be spent while its width is
  // still growing.
  ASSERT_TRUE(hud->isDashable(false));
  run(FRAME);  // the drain starts from where the fill stands on its first step
  double last = bar().fillWidth();
  bool shrinking = true;
  for (double t = 0; t < 0.8; t += FRAME) {
    Game::juggler->advanceTime(FRAME);
    shrinking = shrinking && bar().fillWidth() <= last + 1e-9;
    last = bar().fillWidth();
  }
  EXPECT_TRUE(shrinking) << "the drain's width wins over the fill still running";
  // Compared with a tolerance, since the last width comes from a tween's arithmetic.
  EXPECT_LT(last, 1e-9);
}

TEST_F(PowerBar, APickUpDuringTheDrainEndsItAndFillsFromItsWidth) {
  fill();
  ASSERT_TRUE(hud->isDashable(false));
  run(0.3);
  const double midDrain = bar().fillWidth();
  ASSERT_GT(midDrain, 0);
  EXPECT_FALSE(hud->addCoin());
  EXPECT_FALSE(bar().draining());
  EXPECT_TRUE(bar().ball().visible());
  EXPECT_EQ(bar().bar().alpha(), 1);
  const int segment = static_cast<int>(std::floor(bar().segmentSize() + 0.5));
  // The new target is one segment, counted from empty and not from the width the drain had
  // reached.
  EXPECT_EQ(bar().destWidth(), segment);
  run(0.2);
  EXPECT_DOUBLE_EQ(bar().fillWidth(), segment);
  // Runs past the moment the 0.8 s drain would have ended, when a surviving tween would have
  // pulled the width to 0.
  run(1.0);
  EXPECT_DOUBLE_EQ(bar().fillWidth(), segment) << "the drain tween is gone";
  EXPECT_EQ(bar().bar().alpha(), 1);
}

// Flashes fall at 0, 1.7 and 3.4 s. The windows end at 1.65, 1.8, 3.35 and 3.55 s, so the quiet
// ones stop just short of a flash and the short ones straddle it.
TEST_F(PowerBar, AFullBarFlashesEveryOnePointSevenSeconds) {
  hud->addDYK();  // the first flash starts now
  EXPECT_EQ(readyFlashesWithin(1.65), 0);
  EXPECT_EQ(readyFlashesWithin(0.15), 1);
  EXPECT_EQ(readyFlashesWithin(1.55), 0);
  EXPECT_EQ(bar().ball().alpha(), 1) << "the light stays lit between flashes";
  EXPECT_EQ(readyFlashesWithin(0.2), 1);
}

TEST_F(PowerBar, ARefillSoonAfterSpendingRunsOneReadyLoop) {
  hud->addDYK();
  run(1.0);  // the next flash is due in 0.7 s
  ASSERT_TRUE(hud->isDashable(false));
  run(0.1);
  ASSERT_TRUE(hud->addDYK());  // ends the drain and fills again: a new loop
  // The refill comes at 1.1 s. The old loop's flash, due at 1.7 s, would land 0.6 s into this
  // window, while the new loop's first repeat is due 1.7 s after the refill.
  EXPECT_EQ(readyFlashesWithin(1.65), 0) << "the old loop's pending flash was cancelled";
  EXPECT_EQ(readyFlashesWithin(0.1), 1);
  EXPECT_EQ(readyFlashesWithin(1.5), 0);
}

TEST_F(PowerBar, NothingRunsOnAfterTheHudIsGone) {
  fill();
  ASSERT_TRUE(hud->isDashable(true));
  hud->removeFromParent(true);
  hud->dispose();
  // The game and the fixture share ownership of the HUD, so both references are dropped; TearDown
  // accepts the null hud.
  game->gameHUD.reset();
  hud.reset();
  run(3.0);
  EXPECT_EQ(Game::juggler->size(), 0u) << "no tween or delayed call of the bar is left";
}

}  // namespace
}  // namespace vostrelka::testing
