#pragma once
// Real-time 60 Hz ticks around runbot's frames, and the frames' times, kept
// by what the frame showed (its phase): the run, the result dialog, the
// loading screen behind the closed curtain, and the summary the result's
// Next leads to.
//
// Each frame starts at its tick (none when it is late: a frame that could
// not start in time drops the ticks it missed, and they count as `late`
// against the frame before, whose overrun made them). Work run through
// aside() (the bot's thinking, which stands in for a player's finger) is
// as if the clock stood still: no frame time includes it.
//
// The figures of "all frames" are those a player sees the game in: every
// phase but the loading screen, whose frames are the load itself (it has
// a target of its own, the wait) and are reported on their own.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace runbot {

enum class Phase { Run, Result, Loading, Summary };
const char* phaseName(Phase phase);

// The wall clock and the main thread's CPU clock, in milliseconds, and a
// wait for a wall-clock time (the tests' clock advances instead).
class PaceClock {
 public:
  virtual ~PaceClock() = default;
  virtual double wallMs() = 0;
  virtual double cpuMs() = 0;
  virtual void sleepUntilMs(double wallMs) = 0;
};
std::unique_ptr<PaceClock> realPaceClock();

struct PaceFigures {
  std::size_t frames = 0;
  double meanMs = 0, p50Ms = 0, p99Ms = 0, maxMs = 0;
  long overBudget = 0;  // frames whose work took longer than one tick
  long late = 0;        // ticks missed after this phase's frames
  double cpuMeanMs = 0, cpuP99Ms = 0, cpuMaxMs = 0;
  long cpuOverBudget = 0;
  double asideMeanMs = 0;  // the work aside, a frame
};

class Pacer {
 public:
  static constexpr double TICK_MS = 1000.0 / 60;

  // Off: every call does nothing and nothing is reported.
  explicit Pacer(bool on, std::unique_ptr<PaceClock> clock = realPaceClock());
  bool on() const { return on_; }

  // Waits for the next tick.
  void begin();
  // Runs `work` as if the clock stood still.
  template <typename Work>
  auto aside(Work&& work) {
    if (!on_) return work();
    const double wall0 = clock_->wallMs(), cpu0 = clock_->cpuMs();
    struct Resume {
      Pacer& p;
      double wall0, cpu0;
      ~Resume() { p.skip(p.clock_->wallMs() - wall0, p.clock_->cpuMs() - cpu0); }
    } resume{*this, wall0, cpu0};
    return work();
  }
  // Ends the frame begun last, which showed `phase`.
  void end(Phase phase);

  // One phase's frames, or (none) every frame but the loading screen's.
  PaceFigures figures(std::optional<Phase> phase = std::nullopt) const;
  // Runs of consecutive frames of one phase over budget (by CPU time),
  // outside the loading screen, in order.
  struct Hitch {
    Phase phase;
    std::size_t first, last;  // the frames' places in their phase, from 0
    double cpuMaxMs;
  };
  std::vector<Hitch> hitches() const;

  // "paced frames=... cpu_over_budget=..." for all frames, then one line a
  // phase that had frames ("paced <phase> frames=..."), then one line a
  // hitch ("paced hitch <phase> frames=<first>-<last> cpu_max_ms=<t>").
  void report(std::FILE* out) const;

 private:
  struct Frame {
    Phase phase;
    double ms, cpuMs, asideMs;
    long lateAfter;
  };
  void skip(double wallMs, double cpuMs);
  bool on_;
  std::unique_ptr<PaceClock> clock_;
  std::vector<Frame> frames_;
  bool started_ = false, inFrame_ = false;
  double next_ = 0, start_ = 0, cpuStart_ = 0, aside_ = 0;
};

}  // namespace runbot
