#pragma once
// The test program's own folder in the temporary folder: every file and
// folder a test writes there goes inside it. ctest runs tests side by side,
// each in a process of its own, and two of them writing one file would read
// each other's half-written bytes; and a day of test runs left thousands of
// files behind. The folder, and all in it, goes when the program exits
// normally (also after failed tests); a sanitizer's report or a signal ends
// the process without it.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vktest {

// temp_directory_path()/vk-test-<pid>, made at the first call.
inline const std::filesystem::path& scratchDir() {
  // Never destroyed: the exit handler below needs it, and runs after its
  // destructor would.
  static const std::filesystem::path* dir = [] {
    static const pid_t owner = ::getpid();
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    auto* d = new std::filesystem::path(tmp / ("vk-test-" + std::to_string(owner)));
    std::filesystem::remove_all(*d, ec);  // left by a killed process of the same number
    std::filesystem::create_directories(*d, ec);
    std::atexit([] {
      // A forked child that calls exit() must not take its parent's files.
      if (::getpid() != owner) return;
      std::error_code e;
      std::filesystem::remove_all(scratchDir(), e);
    });
    return d;
  }();
  return *dir;
}

// `name` inside scratchDir().
inline std::filesystem::path scratchPath(const std::string& name) { return scratchDir() / name; }

// A new empty folder inside scratchDir(), named `prefix` and six unique
// characters (empty when it cannot be made).
inline std::filesystem::path freshScratchDir(const std::string& prefix) {
  std::string tmpl = (scratchDir() / (prefix + "XXXXXX")).string();
  if (!::mkdtemp(tmpl.data())) return {};
  return tmpl;
}

// Moves a file a human should look at (the picture of a failed comparison)
// out of scratchDir(), so that it stays after the program exits, as
// temp_directory_path()/vk-<pid>-<file name>; the path it now has (its old
// one when it cannot be moved).
inline std::filesystem::path keepForLooking(const std::filesystem::path& file) {
  std::error_code ec;
  const auto kept = scratchDir().parent_path() / ("vk-" + std::to_string(::getpid()) + "-" + file.filename().string());
  std::filesystem::rename(file, kept, ec);
  return ec ? file : kept;
}

}  // namespace vktest
