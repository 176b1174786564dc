#pragma once
// A frame loop that stops advancing altogether (one frame that never
// ends) cannot be seen from the loop itself: a thread of its own waits for
// each frame's beat and, when none comes for a long while, prints the
// problem and the run's last line and ends the process.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "summary.h"

namespace monkey {

class Watchdog {
 public:
  static constexpr std::chrono::seconds kPatience{180};  // real time: sanitizer builds load slowly

  explicit Watchdog(const Summary& summary);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // Each frame done.
  void beat() { lastBeat_.store(std::chrono::steady_clock::now().time_since_epoch().count()); }

 private:
  void watch();

  const Summary& summary_;
  std::atomic<std::chrono::steady_clock::rep> lastBeat_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace monkey
