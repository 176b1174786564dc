#pragma once
// Scaffolding shared by the test programs: the options of a headless runtime
// on the manual clock, whole-file reads, the capture of trace lines, and
// (scratch.h) the program's own folder for the files tests write.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"
#include "scratch.h"

namespace vktest {

// A headless, quiet runtime whose time moves only through Runtime::step().
// A size of 0 keeps the device profile's; an empty bundle folder the default.
// The data folder is left empty: test_env.cpp points the default at a
// private folder of the test program.
inline rt::Options headlessOptions(int width = 0, int height = 0, std::string bundleDir = {}) {
  rt::Options o;
  o.headless = true;
  o.manualClock = true;
  o.quiet = true;
  o.width = width;
  o.height = height;
  o.bundleDir = std::move(bundleDir);
  return o;
}

// The whole file (empty when it cannot be read).
inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Captures every trace line while it lives; standard error gets them again
// when it goes, also when a failed ASSERT leaves the test early.
class TraceCapture {
 public:
  TraceCapture() {
    rt::setTraceSink([this](std::string_view line) { lines_.emplace_back(line); });
  }
  ~TraceCapture() { rt::setTraceSink({}); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  // How many lines hold `part`.
  int count(std::string_view part) const {
    int n = 0;
    for (const auto& l : lines_)
      if (l.find(part) != std::string::npos) ++n;
    return n;
  }
  bool contains(std::string_view part) const { return count(part) > 0; }
  // Every line, one a line, for failure messages.
  std::string text() const {
    std::string s;
    for (const auto& l : lines_) s += l + "\n";
    return s;
  }

 private:
  std::vector<std::string> lines_;
};

}  // namespace vktest
