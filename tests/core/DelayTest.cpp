// The next-frame queue: when calls run, in which order, and when the queue
// leaves the juggler.
#include <gtest/gtest.h>

#include "CoreHarness.h"

namespace vostrelka::testing {
namespace {

// These tests measure the next-frame queue against the runtime's frame counter: each queued lambda
// stores the frame it ran in, and the test compares that with the frame that queued it. This
// fixture starts the stage first, so a main juggler is there to advance the queue. A second
// fixture leaves the start to its test, which queues calls before any juggler exists. The queue is
// reached through the static Delay::instance, whose presence on the juggler is checked as well.
class DelayTest : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    startStage();
  }
};

TEST_F(DelayTest, ACallQueuedInAFrameRunsInALaterFrameNeverTheSameOne) {
  // Queued from inside a frame (a juggler call at frame n) and from outside.
  std::vector<std::uint64_t> ranAt;
  std::uint64_t queuedAt = 0;
  // The delay is far shorter than a frame, so the outer call fires during the next step and the
  // inner one is queued in the middle of a frame.
  framework->juggler()->delayCall([&] {
    queuedAt = runtime->frameCount();
    Delay::callNextFrame([&] { ranAt.push_back(runtime->frameCount()); });
  }, 0.0001);
  step();
  // A value other than 0 proves that the outer call ran. Without this check the empty ranAt below
  // would pass even if nothing had been queued.
  ASSERT_NE(queuedAt, 0u);
  EXPECT_TRUE(ranAt.empty()) << "ran in the frame that queued it";
  step(3);
  ASSERT_EQ(ranAt.size(), 1u);
  EXPECT_GE(ranAt[0], queuedAt + 1);
  // Two frames are allowed: a call queued at frame 10 may run at 11 or 12, but not at 10.
  EXPECT_LE(ranAt[0], queuedAt + 2);

  std::uint64_t outside = runtime->frameCount();
  Delay::callNextFrame([&] { ranAt.push_back(runtime->frameCount()); });
  step(3);
  ASSERT_EQ(ranAt.size(), 2u);
  EXPECT_GE(ranAt[1], outside + 1);
  EXPECT_LE(ranAt[1], outside + 2);
}

TEST_F(DelayTest, CallsQueuedInOneFrameRunInOrderDuringOneAdvanceWithTheirArguments) {
  std::vector<std::pair<std::string, std::uint64_t>> ran;
  auto record = [&](std::string what, int n) { ran.push_back({what + std::to_string(n), runtime->frameCount()}); };
  Delay::callNextFrame(record, std::string("a"), 1);
  Delay::callNextFrame(record, std::string("b"), 2);
  Delay::callNextFrame(record, std::string("c"), 3);
  step(3);
  ASSERT_EQ(ran.size(), 3u);
  EXPECT_EQ(ran[0].first, "a1");
  EXPECT_EQ(ran[1].first, "b2");
  EXPECT_EQ(ran[2].first, "c3");
  // The entries are in running order and the frame counter does not go back, so equal first and
  // last frames put b2 in that frame too.
  EXPECT_EQ(ran[0].second, ran[2].second);
}

TEST_F(DelayTest, ACallQueuedWhileTheQueueRunsWaitsAndTheIdleQueueLeavesTheJuggler) {
  std::vector<std::string> ran;
  std::uint64_t firstFrame = 0, secondFrame = 0;
  Delay::callNextFrame([&] {
    ran.push_back("first");
    firstFrame = runtime->frameCount();
    Delay::callNextFrame([&] {
      ran.push_back("second");
      secondFrame = runtime->frameCount();
    });
  });
  EXPECT_TRUE(framework->juggler()->contains(Delay::instance.get()));
  // Two steps are enough for the first call but must not reach the nested one, which was queued
  // while the queue was being run.
  step(2);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  step(2);
  ASSERT_EQ(ran.size(), 2u);
  EXPECT_GT(secondFrame, firstFrame);
  EXPECT_FALSE(framework->juggler()->contains(Delay::instance.get())) << "an empty queue stays off the juggler";
  Delay::callNextFrame([&] { ran.push_back("third"); });
  // Queuing onto the idle queue puts it back on the juggler within the call, before any step.
  EXPECT_TRUE(framework->juggler()->contains(Delay::instance.get()));
  step(2);
  EXPECT_EQ(ran.back(), "third");
}


// Calls queued before the framework (and its main juggler) exists wait for
// it, and run once it advances; later calls are not held up behind them.
class DelayBeforeJuggler : public StageFixture {};

TEST_F(DelayBeforeJuggler, CallsQueuedBeforeAnyJugglerRunOnceOneExists) {
  dataDir = freshDir("vk-core-");
  rt::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
  runtime = std::make_unique<rt::Runtime>(headlessOptions("ipad", dataDir));
  // This is the precondition of the whole test: with a juggler left over from elsewhere, the calls
  // below would not be early ones.
  ASSERT_EQ(disp::SceneGraph::currentJuggler(), nullptr);
  std::vector<std::string> ran;
  Delay::callNextFrame([&] { ran.push_back("early"); });
  Delay::callNextFrame([&] { ran.push_back("second"); });
  EXPECT_TRUE(traced("[Delay] no main juggler yet"));
  // The runtime is stepped directly since there is no framework yet. Frames pass, but both calls
  // have to stay queued.
  for (int i = 0; i < 3; ++i) runtime->step(FRAME);
  EXPECT_TRUE(ran.empty()) << "nothing advances the queue without a juggler";

  framework = std::make_unique<disp::SceneGraph>(*runtime, runtime->screenWidth(), runtime->screenHeight());
  framework->start();
  step(3);
  // Both early calls survive the wait, keep their order and run once each.
  EXPECT_EQ(ran, (std::vector<std::string>{"early", "second"}));
  Delay::callNextFrame([&] { ran.push_back("later"); });
  step(3);
  EXPECT_EQ(ran.back(), "later");
  EXPECT_FALSE(framework->juggler()->contains(Delay::instance.get()));
  // The queue is static and would outlast this test, so it is reset here.
  Delay::reset();
}

}  // namespace
}  // namespace vostrelka::testing
