#pragma once
// What the run has seen so far, and its last line
//   monkey: frames=<n> states=<csv> dialogs=<csv> problems=<n>
// The run's own thread adds to it; the watchdog and a dying process read
// it from elsewhere, so every access takes the lock.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace monkey {

class Summary {
 public:
  void frameDone();
  // Each name once, in the order first seen; a first sight is printed
  // ("monkey: 12.5 s: first state home").
  void sawState(std::string_view name, double seconds);
  void sawDialog(std::string_view name, double seconds);
  // Prints "monkey: problem: <what>" and counts it.
  void problem(std::string_view what);
  // A trace line that is a problem: printed as it is, and counted.
  void problemLine(std::string_view line);

  // With `extra` problems that end the run and could not be counted yet.
  std::string lastLine(long extra = 0) const;
  // The same without waiting: "" while the run's thread holds the lock.
  std::string lastLineNow(long extra) const;

 private:
  std::string format(long extra) const;

  mutable std::mutex lock_;
  long frames_ = 0, problems_ = 0;
  std::vector<std::string> states_, dialogs_;
};

}  // namespace monkey
