// The pacer on a clock the test moves: frames start on their ticks, the
// missed ticks count against the frame that overran, the bot's thinking is
// no part of a frame, and the figures are kept by what each frame showed,
// the loading screen's apart from the rest.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pacer.h"

namespace {

using runbot::Pacer;
using runbot::Phase;

class ManualClock final : public runbot::PaceClock {
 public:
  double wallMs() override { return wall; }
  double cpuMs() override { return cpu; }
  void sleepUntilMs(double t) override {
    if (t > wall) wall = t;
  }
  double wall = 0, cpu = 0;
};

struct Frame {
  Phase phase;
  double ms;
  double cpuMs = -1;  // the same as ms unless set
  double asideMs = 0;
};

class PacerTest : public ::testing::Test {
 protected:
  PacerTest() {
    auto c = std::make_unique<ManualClock>();
    clock = c.get();
    pacer = std::make_unique<Pacer>(true, std::move(c));
  }
  // Plays the frames; the wall time at which each one started its work.
  std::vector<double> play(const std::vector<Frame>& frames) {
    std::vector<double> starts;
    for (const Frame& f : frames) {
      pacer->begin();
      starts.push_back(clock->wall);
      if (f.asideMs > 0) pacer->aside([&] {
          clock->wall += f.asideMs;
          clock->cpu += f.asideMs;
        });
      clock->wall += f.ms;
      clock->cpu += f.cpuMs < 0 ? f.ms : f.cpuMs;
      pacer->end(f.phase);
    }
    return starts;
  }
  ManualClock* clock = nullptr;
  std::unique_ptr<Pacer> pacer;
};

constexpr double TICK = Pacer::TICK_MS;

TEST_F(PacerTest, FramesStartOnTheirTicksAndALateOneDropsTheTicksItMissed) {
  const auto starts = play({{Phase::Run, 5}, {Phase::Run, 5}, {Phase::Run, 55}, {Phase::Result, 5}, {Phase::Result, 5}});
  // The 55 ms frame ends at 88.3 ms, over two ticks past its next one: the
  // next frame starts at once, two ticks are dropped, and the ticks after
  // it follow on from there.
  const double expected[] = {0, TICK, 2 * TICK, 2 * TICK + 55, 3 * TICK + 55};
  ASSERT_EQ(starts.size(), std::size(expected));
  for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(starts[i], expected[i], 1e-9) << "frame " << i;
  EXPECT_EQ(pacer->figures(Phase::Run).late, 2);
  EXPECT_EQ(pacer->figures(Phase::Result).late, 0);
  EXPECT_EQ(pacer->figures().late, 2);
}

TEST_F(PacerTest, TheBotsThinkingIsNoPartOfAFrame) {
  // 30 ms of thinking and 10 of work each: over budget and late if counted.
  const auto starts = play({{Phase::Run, 10, -1, 30}, {Phase::Run, 10, -1, 30}, {Phase::Run, 10, -1, 30}});
  const auto f = pacer->figures(Phase::Run);
  EXPECT_DOUBLE_EQ(f.maxMs, 10);
  EXPECT_DOUBLE_EQ(f.cpuMaxMs, 10);
  EXPECT_EQ(f.overBudget, 0);
  EXPECT_EQ(f.cpuOverBudget, 0);
  EXPECT_EQ(f.late, 0);
  EXPECT_DOUBLE_EQ(f.asideMeanMs, 30);
  // The next tick moves on by the time aside.
  EXPECT_NEAR(starts[1], TICK + 30, 1e-9);
}

TEST_F(PacerTest, FiguresAreKeptByWhatEachFrameShowed) {
  play({{Phase::Run, 5},
        {Phase::Run, 20},
        {Phase::Run, 5},
        {Phase::Result, 30, 10},  // a busy machine: long on the wall clock only
        {Phase::Result, 5},
        {Phase::Loading, 150},
        {Phase::Loading, 2},
        {Phase::Summary, 40},
        {Phase::Summary, 5},
        {Phase::Summary, 5}});
  const struct {
    std::optional<Phase> phase;  // none: every frame the game shows
    std::size_t frames;
    long over, cpuOver;
    double maxMs, cpuMaxMs;
  } cases[] = {
      {std::nullopt, 8, 3, 2, 40, 40},
      {Phase::Run, 3, 1, 1, 20, 20},
      {Phase::Result, 2, 1, 0, 30, 10},
      {Phase::Loading, 2, 1, 1, 150, 150},
      {Phase::Summary, 3, 1, 1, 40, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phase ? runbot::phaseName(*c.phase) : "all");
    const auto f = pacer->figures(c.phase);
    EXPECT_EQ(f.frames, c.frames);
    EXPECT_EQ(f.overBudget, c.over);
    EXPECT_EQ(f.cpuOverBudget, c.cpuOver);
    EXPECT_DOUBLE_EQ(f.maxMs, c.maxMs);
    EXPECT_DOUBLE_EQ(f.cpuMaxMs, c.cpuMaxMs);
  }
  EXPECT_DOUBLE_EQ(pacer->figures(Phase::Result).meanMs, 17.5);
  EXPECT_DOUBLE_EQ(pacer->figures(Phase::Result).cpuMeanMs, 7.5);
}

TEST_F(PacerTest, HitchesAreRunsOfOnePhaseOutsideTheLoadingScreen) {
  play({{Phase::Run, 5},
        {Phase::Run, 20},
        {Phase::Run, 25},
        {Phase::Result, 20},
        {Phase::Result, 30, 5},  // over on the wall clock only
        {Phase::Result, 18},
        {Phase::Loading, 100},
        {Phase::Result, 19},
        {Phase::Summary, 5},
        {Phase::Summary, 30}});
  const auto h = pacer->hitches();
  const struct {
    Phase phase;
    std::size_t first, last;
    double cpuMaxMs;
  } expected[] = {{Phase::Run, 1, 2, 25}, {Phase::Result, 0, 0, 20}, {Phase::Result, 2, 2, 18},
                  {Phase::Result, 3, 3, 19}, {Phase::Summary, 1, 1, 30}};
  ASSERT_EQ(h.size(), std::size(expected));
  for (std::size_t i = 0; i < h.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(h[i].phase, expected[i].phase);
    EXPECT_EQ(h[i].first, expected[i].first);
    EXPECT_EQ(h[i].last, expected[i].last);
    EXPECT_DOUBLE_EQ(h[i].cpuMaxMs, expected[i].cpuMaxMs);
  }
}

std::string reportOf(const Pacer& pacer) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  pacer.report(out);
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

TEST_F(PacerTest, TheReportGivesAllFramesThenEachPhaseThenTheHitches) {
  play({{Phase::Run, 5}, {Phase::Run, 20}, {Phase::Loading, 100}, {Phase::Summary, 5}});
  const std::string r = reportOf(*pacer);
  // Scripts read these lines by their first words and their fields.
  const char* lines[] = {"paced frames=3 ", "paced run frames=2 ", "paced summary frames=1 ", "paced loading frames=1 ",
                         "paced hitch run frames=1-1 cpu_max_ms=20.00\n"};
  std::size_t at = 0;
  for (const char* l : lines) {
    const auto found = r.find(l, at);
    EXPECT_NE(found, std::string::npos) << l << " in\n" << r;
    if (found != std::string::npos) at = found;
  }
  EXPECT_NE(r.find(" cpu_over_budget=1 "), std::string::npos) << r;
  EXPECT_EQ(r.find("paced result"), std::string::npos) << "a phase without frames has no line\n" << r;

  Pacer off(false, std::make_unique<ManualClock>());
  off.begin();
  EXPECT_EQ(off.aside([] { return 7; }), 7);
  off.end(Phase::Run);
  EXPECT_EQ(reportOf(off), "");
}

}  // namespace
