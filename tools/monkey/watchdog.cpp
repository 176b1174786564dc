/*
 * Checks the age of the last beat about once a second until the destructor wakes and joins the
 * thread.
 */
#include "watchdog.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace monkey {

Watchdog::Watchdog(const Summary& summary) : summary_(summary) {
  // The first beat comes before the thread, which would otherwise read an unset time.
  beat();
  thread_ = std::thread([this] { watch(); });
}

Watchdog::~Watchdog() {
  {
    std::lock_guard g(lock_);
    done_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void Watchdog::watch() {
  using clock = std::chrono::steady_clock;
  std::unique_lock g(lock_);
  while (!wake_.wait_for(g, std::chrono::seconds(1), [this] { return done_; })) {
    const clock::time_point last{clock::duration(lastBeat_.load())};
    if (clock::now() - last < kPatience) continue;
    std::printf("monkey: problem: the frame loop has not advanced for %lld s\n",
                static_cast<long long>(kPatience.count()));
    // The 1 is this problem, not counted in the summary; waiting could hang if the stuck frame
    // holds its lock.
    std::printf("%s\n", summary_.lastLineNow(1).c_str());
    std::fflush(stdout);
    ::_exit(1);
  }
}

}  // namespace monkey
