/*
 * Paces frames to 60 Hz ticks and turns their times into printed figures. A begin() waits for the
 * tick in next_ and takes the start readings, and the matching end() stores a frame and moves
 * next_ on by one tick. Work run aside in between shifts those readings through skip(), so the
 * subtraction in end() leaves it out. figures() and hitches() only read the stored frames, and
 * report() prints what they return.
 */
#include "pacer.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

namespace runbot {

namespace {

class RealClock final : public PaceClock {
 public:
  double wallMs() override {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin_).count();
  }
  double cpuMs() override {
    // The CPU time is that of the calling thread, so begin(), skip() and end() must run on one
    // thread for their differences to mean anything.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
  }
  void sleepUntilMs(double ms) override {
    std::this_thread::sleep_until(origin_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                std::chrono::duration<double, std::milli>(ms)));
  }

 private:
  std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

// `sorted` must not be empty: size() - 1 would wrap round. figures() returns before it gets here
// with no frames.
double at(const std::vector<double>& sorted, std::size_t i) { return sorted[std::min(sorted.size() - 1, i)]; }

}  // namespace

const char* phaseName(Phase phase) {
  switch (phase) {
    case Phase::Run: return "run";
    case Phase::Result: return "result";
    case Phase::Loading: return "loading";
    case Phase::Summary: return "summary";
  }
  return "?";
}

std::unique_ptr<PaceClock> realPaceClock() { return std::make_unique<RealClock>(); }

Pacer::Pacer(bool on, std::unique_ptr<PaceClock> clock) : on_(on), clock_(std::move(clock)) {}

// A frame less than one tick behind starts at once and leaves next_ alone, so the schedule can
// still be regained. Further behind, the schedule restarts from now: with next_ at 100 ms and now
// at 140 ms, 40 / 16.67 gives 2 late ticks.
void Pacer::begin() {
  if (!on_) return;
  const double now = clock_->wallMs();
  if (!started_) {
    started_ = true;
    next_ = now;
  }
  if (now < next_) {
    clock_->sleepUntilMs(next_);
  } else if (now - next_ > TICK_MS) {
    // Behind: the missed ticks are dropped, not caught up.
    if (!frames_.empty()) frames_.back().lateAfter += static_cast<long>((now - next_) / TICK_MS);
    next_ = now;
  }
  // Read again after the wait, so that sleeping is not counted as work.
  start_ = clock_->wallMs();
  cpuStart_ = clock_->cpuMs();
  aside_ = 0;
  inFrame_ = true;
}

void Pacer::skip(double wallMs, double cpuMs) {
  start_ += wallMs;
  // The tick moves too, or long work aside would make the next frame late.
  next_ += wallMs;
  cpuStart_ += cpuMs;
  aside_ += wallMs;
}

void Pacer::end(Phase phase) {
  if (!on_ || !inFrame_) return;
  inFrame_ = false;
  frames_.push_back({phase, clock_->wallMs() - start_, clock_->cpuMs() - cpuStart_, aside_, 0});
  next_ += TICK_MS;
}

PaceFigures Pacer::figures(std::optional<Phase> phase) const {
  PaceFigures f;
  std::vector<double> wall, cpu;
  double wallSum = 0, cpuSum = 0, asideSum = 0;
  for (const Frame& fr : frames_) {
    if (phase ? fr.phase != *phase : fr.phase == Phase::Loading) continue;
    wall.push_back(fr.ms);
    cpu.push_back(fr.cpuMs);
    wallSum += fr.ms;
    cpuSum += fr.cpuMs;
    asideSum += fr.asideMs;
    f.late += fr.lateAfter;
    if (fr.ms > TICK_MS) ++f.overBudget;
    if (fr.cpuMs > TICK_MS) ++f.cpuOverBudget;
  }
  f.frames = wall.size();
  if (wall.empty()) return f;
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  const double n = static_cast<double>(wall.size());
  f.meanMs = wallSum / n;
  f.p50Ms = at(wall, wall.size() / 2);
  // Up to 100 frames this is the maximum itself; with 200 it is index 198, the second largest.
  f.p99Ms = at(wall, wall.size() * 99 / 100);
  f.maxMs = wall.back();
  f.cpuMeanMs = cpuSum / n;
  f.cpuP99Ms = at(cpu, cpu.size() * 99 / 100);
  f.cpuMaxMs = cpu.back();
  f.asideMeanMs = asideSum / n;
  return f;
}

std::vector<Pacer::Hitch> Pacer::hitches() const {
  std::vector<Hitch> out;
  // One counter for each Phase value, indexed by the enum; a new phase needs a larger array.
  std::size_t place[4] = {};
  bool open = false;  // the last frame was over budget and extends out.back()
  for (const Frame& fr : frames_) {
    // Frames within budget advance the place too. Run frames of 10, 20, 18 and 9 ms CPU give one
    // hitch, 1-2, with a maximum of 20.
    const std::size_t i = place[static_cast<int>(fr.phase)]++;
    const bool over = fr.phase != Phase::Loading && fr.cpuMs > TICK_MS;
    if (over && open && out.back().phase == fr.phase && out.back().last + 1 == i) {
      out.back().last = i;
      out.back().cpuMaxMs = std::max(out.back().cpuMaxMs, fr.cpuMs);
    } else if (over) {
      out.push_back({fr.phase, i, i, fr.cpuMs});
    }
    open = over;
  }
  return out;
}

void Pacer::report(std::FILE* out) const {
  if (!on_ || frames_.empty()) return;
  const auto line = [out](const std::string& label, const PaceFigures& f) {
    std::fprintf(out,
                 "paced %sframes=%zu mean_ms=%.2f p50_ms=%.2f p99_ms=%.2f max_ms=%.2f over_budget=%ld late=%ld "
                 "cpu_mean_ms=%.2f cpu_p99_ms=%.2f cpu_max_ms=%.2f cpu_over_budget=%ld bot_mean_ms=%.2f\n",
                 label.c_str(), f.frames, f.meanMs, f.p50Ms, f.p99Ms, f.maxMs, f.overBudget, f.late, f.cpuMeanMs,
                 f.cpuP99Ms, f.cpuMaxMs, f.cpuOverBudget, f.asideMeanMs);
  };
  line("", figures());
  for (Phase p : {Phase::Run, Phase::Result, Phase::Summary, Phase::Loading}) {
    const PaceFigures f = figures(p);
    if (f.frames > 0) line(std::string(phaseName(p)) + " ", f);
  }
  for (const Hitch& h : hitches())
    std::fprintf(out, "paced hitch %s frames=%zu-%zu cpu_max_ms=%.2f\n", phaseName(h.phase), h.first, h.last,
                 h.cpuMaxMs);
}

}  // namespace runbot
