// The transition curtain as the state machine times it: when areOpen turns,
// that each callback runs once and when, and the loading indicator's
// next-frame callbacks.
#include <gtest/gtest.h>

#include "CoreHarness.h"

namespace vostrelka::testing {
namespace {

// These tests drive one curtain through stepped frames and record what it reports from inside its
// own callbacks. The fixture starts a stage and puts a fresh curtain on the uiCurtains layer, and
// the tests pass in lambdas that write to local vectors. They then step frames and compare the
// recorded values with frame ranges, not exact frames. Checks made before any step pin down what
// changes at once, and those after a step what has to wait.
class CurtainsTest : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    startStage();
    curtains = Curtains::create();
    Layers::uiCurtains()->addChild(curtains);
  }
  // The curtain leaves its layer and is released first, while the stage that the base fixture
  // takes down still exists.
  void TearDown() override {
    curtains->removeFromParent(true);
    curtains.reset();
    StageFixture::TearDown();
  }
  // Steps until `done` holds; the frames it took (-1 when it never did).
  template <typename P>
  int framesUntil(P done, int max = 120) {
    // The condition is tested before each step, so one that already holds returns 0 without moving
    // time. With max 120 the largest result is 120, and -1 comes back after 121 steps.
    for (int i = 0; i <= max; ++i) {
      if (done()) return i;
      step();
    }
    return -1;
  }
  std::shared_ptr<Curtains> curtains;
};

TEST_F(CurtainsTest, ClosingAndOpeningTurnAreOpenJustBeforeTheirSingleCallback) {
  EXPECT_TRUE(curtains->areOpen()) << "it starts open";
  struct Call {
    bool areOpen;
    double alpha;
  };
  std::vector<Call> closed, opened;
  // The state is copied inside the callback because areOpen and alpha can change again before the
  // test looks at them.
  curtains->closeCurtains([&] { closed.push_back({curtains->areOpen(), curtains->curtain()->alpha()}); });
  EXPECT_TRUE(curtains->areOpen()) << "open until the closing completes";
  // 0.3 s at 60 frames per second: not before 17 frames, done by 20.
  step(17);
  EXPECT_TRUE(closed.empty());
  EXPECT_TRUE(curtains->areOpen());
  // 0.3 s is 18 frames. The 17 steps above leave the closing unfinished, and at most 3 more here
  // put its end at frame 20 or earlier.
  int frames = framesUntil([&] { return !closed.empty(); });
  ASSERT_GE(frames, 0);
  EXPECT_LE(frames, 3);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_FALSE(closed[0].areOpen) << "areOpen is false inside the close callback";
  EXPECT_DOUBLE_EQ(closed[0].alpha, 1) << "the screen is covered";

  curtains->openCurtains([&] { opened.push_back({curtains->areOpen(), curtains->curtain()->alpha()}); });
  EXPECT_FALSE(curtains->areOpen()) << "closed until the opening completes";
  step(17);
  EXPECT_TRUE(opened.empty());
  frames = framesUntil([&] { return !opened.empty(); });
  ASSERT_GE(frames, 0);
  EXPECT_LE(frames, 3);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].areOpen) << "areOpen is true inside the open callback";
  EXPECT_FALSE(curtains->curtain()->visible()) << "the opened curtain is hidden";

  // A further second is over three times the length of one move, enough for a repeated callback to
  // show up in the counts.
  step(60);
  EXPECT_EQ(closed.size(), 1u) << "each callback runs once";
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(CurtainsTest, AnEmpireMapCoversTheScreenUntilTheOpeningStarts) {
  bool closed = false;
  curtains->closeCurtains([&] { closed = true; }, "rome");
  EXPECT_EQ(curtains->mapEmpire(), "rome");
  ASSERT_GE(framesUntil([&] { return closed; }), 0);
  EXPECT_EQ(curtains->mapEmpire(), "rome") << "the map stays while the curtain is closed";
  curtains->openCurtains();
  // No frame is stepped between openCurtains and this check, so the map's name has to be cleared
  // inside the call itself.
  EXPECT_EQ(curtains->mapEmpire(), "") << "the map leaves first";
  ASSERT_GE(framesUntil([&] { return curtains->areOpen(); }), 0);
}

TEST_F(CurtainsTest, LoaderCallbacksRunOnALaterFrameWithTheirArguments) {
  std::vector<std::pair<std::string, std::uint64_t>> calls;
  auto record = [&](std::string what) {
    // The text is captured by value because the parameter is gone by the time the callback runs,
    // while calls outlives every step.
    return [&calls, this, what] { calls.push_back({what, runtime->frameCount()}); };
  };
  const std::uint64_t shownAt = runtime->frameCount();
  curtains->showLoader(record("shown"));
  EXPECT_TRUE(curtains->loaderShown());
  EXPECT_TRUE(calls.empty()) << "never in the frame that asked";
  step(3);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, "shown");
  EXPECT_GT(calls[0].second, shownAt);
  // A request made at frame 10 may be answered at frame 11 or 12, so the three steps above always
  // cover the range.
  EXPECT_LE(calls[0].second, shownAt + 2);

  const std::uint64_t hiddenAt = runtime->frameCount();
  curtains->hideLoader(record("hidden"));
  EXPECT_FALSE(curtains->loaderShown());
  EXPECT_EQ(calls.size(), 1u);
  step(3);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].first, "hidden");
  EXPECT_GT(calls[1].second, hiddenAt);
  EXPECT_LE(calls[1].second, hiddenAt + 2);

  // Without a callback hiding only hides; the curtain's state is untouched.
  curtains->showLoader();
  step(3);
  curtains->hideLoader();
  step(30);
  EXPECT_FALSE(curtains->loaderShown());
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_TRUE(curtains->areOpen());
  // The queue object may not exist at all, and both that and an existing queue with nothing
  // pending count as idle.
  EXPECT_TRUE(!Delay::instance || Delay::instance->pending() == 0);
}

}  // namespace
}  // namespace vostrelka::testing
