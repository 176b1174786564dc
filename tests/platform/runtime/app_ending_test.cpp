// The application's ending notice: sent once when the frame loop ends,
// whatever ends it, while the runtime still stands.
#include "platform/runtime/app_ending.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "test_support.h"

namespace {

struct EndCase {
  const char* what;
  int frames;                             // --frames, 0 for none
  std::function<void(rt::Runtime&)> end;  // run at the third frame (may do nothing)
  const char* why;
};

// The plain TEST_F below shares this parameterised fixture, which works as long as it does not
// call GetParam, since only a TEST_P has a value there.
class AppEnding : public ::testing::TestWithParam<EndCase> {};

TEST_P(AppEnding, TheFrameLoopSendsItOnceBeforeTheRuntimeGoes) {
  const EndCase& c = GetParam();
  rt::Options o = vktest::headlessOptions(64, 48);
  o.frames = c.frames;
  vktest::TraceCapture traces;
  // Declared outside the block because the listeners write to it by reference and it is read after
  // the runtime is gone.
  std::vector<std::string> heard;
  {
    rt::Runtime runtime(o);
    runtime.onFrame([&](double) {
      // A count of 2 means two frames are done, so this is the third. The --frames case has an
      // empty function, and calling that would throw.
      if (runtime.frameCount() == 2 && c.end) c.end(runtime);
    });
    runtime.appEnding().addListener([&](rt::AppEndingEvent& e) {
      heard.push_back("first " + e.why);
      EXPECT_EQ(rt::Runtime::current(), &runtime) << "the runtime still stands";
    });
    const rt::Token removed = runtime.appEnding().addListener([&](rt::AppEndingEvent&) { heard.push_back("removed"); });
    runtime.appEnding().addListener([&](rt::AppEndingEvent&) { heard.push_back("second"); });
    runtime.appEnding().removeListener(removed);
    EXPECT_FALSE(runtime.appEnding().sent());

    EXPECT_EQ(runtime.run(), 0);
    EXPECT_TRUE(runtime.appEnding().sent());
    // The cases end at the third frame or at a limit of 5; the bound of 10 leaves room for a quit
    // that arrives as an event a little later.
    EXPECT_LE(runtime.frameCount(), 10u) << "the loop ended where it was told to";
    runtime.appEnding().notify("again");  // a host ending its game after the loop
  }
  // Exactly two entries, in the order of registration: the removed listener stayed silent and the
  // second notify reached nobody.
  EXPECT_EQ(heard, (std::vector<std::string>{std::string("first ") + c.why, "second"}));
  EXPECT_EQ(traces.count("[Runtime] the application is ending"), 1);
}

// SIGTERM is raised in the test process itself, whose default action would end it, so that case
// passes only while a handler turns the signal into a quit.
INSTANTIATE_TEST_SUITE_P(
    WhateverEndsIt, AppEnding,
    ::testing::Values(
        EndCase{"a quit", 0, [](rt::Runtime& r) { r.requestQuit(0); }, "quit"},
        EndCase{"the back key",
                0,
                [](rt::Runtime& r) {
                  rt::NativeEvent e;
                  e.type = "keyDown";
                  e.keyCode = rt::KEY_BACK;
                  r.dispatchEvent(e);
                },
                "quit"},
        // Closing the window and SIGTERM both reach the loop as the system's
        // quit event.
        EndCase{"the window closed",
                0,
                [](rt::Runtime&) {
                  SDL_Event quit{};
                  quit.type = SDL_QUIT;
                  SDL_PushEvent(&quit);
                },
                "quit"},
        EndCase{"SIGTERM", 0, [](rt::Runtime&) { std::raise(SIGTERM); }, "quit"},
        EndCase{"--frames reached", 5, nullptr, "--frames reached"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(AppEnding, AHostThatStepsItselfSendsItOnceToo) {
  rt::Runtime runtime(vktest::headlessOptions(64, 48));
  int heard = 0;
  runtime.appEnding().addListener([&](rt::AppEndingEvent& e) {
    ++heard;
    EXPECT_EQ(e.why, "the tool is done");
    // The notice has to count as sent before its listeners run; otherwise this nested call would
    // enter the same listener again without end.
    runtime.appEnding().notify("from inside");  // nothing twice, even from a listener
  });
  runtime.step(1.0 / 60);
  runtime.appEnding().notify("the tool is done");
  runtime.appEnding().notify("later");
  EXPECT_EQ(heard, 1);
}

}  // namespace
