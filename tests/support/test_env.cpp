// Linked into every test program: headless SDL drivers, sanitizer settings
// (leaks checked without the system libraries' own memory, undefined
// behaviour fatal), and a private data folder, whether the tests run
// through ctest, the test script or by hand. A test that builds a runtime
// without --data-dir therefore never touches the user's saves.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Leaks are reported at exit, but not those of the system libraries listed
// in lsan.supp (beside this file); undefined behaviour fails the test
// program. (Called before any constructor runs: constants only.)
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0:suppressions=" VK_SOURCE_DIR "/tests/support/lsan.supp";
}

namespace {
std::filesystem::path g_dataHome;

struct TestEnvironment {
  TestEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::error_code ec;
    g_dataHome = std::filesystem::temp_directory_path(ec) / ("vk-test-data-" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_dataHome, ec);
    setenv("XDG_DATA_HOME", g_dataHome.c_str(), 1);
    std::atexit([] {
      std::error_code e;
      std::filesystem::remove_all(g_dataHome, e);
    });
  }
} g_testEnvironment;
}  // namespace
