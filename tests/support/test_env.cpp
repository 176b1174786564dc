// Linked into every test program: headless SDL drivers and no leak reports
// from the system libraries, whether the tests run through ctest, the test
// script or by hand.
#include <cstdlib>

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {
struct TestEnvironment {
  TestEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} g_testEnvironment;
}  // namespace
