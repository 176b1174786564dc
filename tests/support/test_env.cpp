// Linked into every test program: headless SDL drivers, sanitizer settings
// (leaks checked without the system libraries' own memory, undefined
// behaviour fatal), and a private data folder in the program's scratch
// folder (scratch.h), whether the tests run through ctest, the test script
// or by hand. A test that builds a runtime without --data-dir therefore
// never touches the user's saves.
#include <cstdlib>
#include <filesystem>

#include "scratch.h"

// Leaks are reported at exit, but not those of the system libraries listed
// in lsan.supp (beside this file); undefined behaviour fails the test
// program. (Called before any constructor runs: constants only.)
//
// intercept_tls_get_addr=0: the sanitizer's own record of a loaded
// library's thread-local block (the GL driver's, on the accelerated
// renderer) takes the block's bounds from the 16 bytes before it whenever
// the block starts 16 bytes past a page (an old C library's layout). The
// block is malloc'd memory, so now and then those bytes are another chunk's
// and the record is a bogus range (0x10a4 to past 0x1800000000): the leak
// checker's tracer then crashes scanning it at exit ("Tracer caught signal
// 11"). Without the record the block is still scanned: it is a heap chunk
// the C library's own thread vector points to.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0:intercept_tls_get_addr=0:suppressions=" VK_SOURCE_DIR "/tests/support/lsan.supp";
}

namespace {
struct TestEnvironment {
  TestEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Inside the program's scratch folder, which goes at exit.
    const auto dataHome = vktest::scratchPath("data-home");
    std::error_code ec;
    std::filesystem::create_directories(dataHome, ec);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  }
} g_testEnvironment;
}  // namespace
