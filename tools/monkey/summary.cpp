/*
 * Gathers a run's counts and names and formats them on demand. The helpers addOnce and format take
 * no lock themselves: the public methods already hold it when they call them, and as the mutex is
 * not recursive, problem() leaves the locking to problemLine().
 */
#include "summary.h"

#include <algorithm>
#include <cstdio>

namespace monkey {

namespace {
void addOnce(std::vector<std::string>& list, std::string_view name, const char* what, double seconds) {
  if (name.empty() || std::find(list.begin(), list.end(), name) != list.end()) return;
  list.emplace_back(name);
  std::printf("monkey: %.1f s: first %s %.*s\n", seconds, what, static_cast<int>(name.size()), name.data());
  // Output to a pipe or file is buffered, and a process ended by _exit would lose whatever was not
  // flushed.
  std::fflush(stdout);
}
std::string csv(const std::vector<std::string>& list) {
  std::string out;
  // addOnce lets no empty name in, so `out` is empty only before the first one: home and shop give
  // "home,shop".
  for (const auto& s : list) out += (out.empty() ? "" : ",") + s;
  return out;
}
}  // namespace

void Summary::frameDone() {
  std::lock_guard g(lock_);
  ++frames_;
}

void Summary::sawState(std::string_view name, double seconds) {
  std::lock_guard g(lock_);
  addOnce(states_, name, "state", seconds);
}

void Summary::sawDialog(std::string_view name, double seconds) {
  std::lock_guard g(lock_);
  addOnce(dialogs_, name, "dialog", seconds);
}

void Summary::problem(std::string_view what) {
  problemLine("monkey: problem: " + std::string(what));
}

void Summary::problemLine(std::string_view line) {
  std::lock_guard g(lock_);
  ++problems_;
  std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stdout);
}

std::string Summary::lastLine(long extra) const {
  std::lock_guard g(lock_);
  return format(extra);
}

std::string Summary::lastLineNow(long extra) const {
  std::unique_lock g(lock_, std::try_to_lock);
  return g.owns_lock() ? format(extra) : std::string();
}

std::string Summary::format(long extra) const {
  // `extra` goes into the text only: with 2 counted and 1 extra it says 3, and problems_ stays 2.
  return "monkey: frames=" + std::to_string(frames_) + " states=" + csv(states_) + " dialogs=" + csv(dialogs_) +
         " problems=" + std::to_string(problems_ + extra);
}

}  // namespace monkey
