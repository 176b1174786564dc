#pragma once
// The monkey's checks after each frame, beyond the trace lines: a screen
// (a state with its topmost dialog) that shows no change for a minute of
// game time while the finger keeps giving input, and a frame loop that has
// stopped advancing the game (the framework stopped, or its main juggler
// standing still while it runs).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/scene_graph.h"
#include "screen_print.h"
#include "summary.h"

namespace monkey {

class Watch {
 public:
  static constexpr double kStuckSeconds = 60;
  static constexpr double kStoppedSeconds = 5;

  Watch(rt::Runtime& runtime, Summary& summary) : runtime_(runtime), summary_(summary), print_(runtime) {}

  // After each frame: the state shown, the dialogs over it (topmost last),
  // whether the finger gave input this frame, and the framework (once it
  // runs the stage).
  void afterFrame(std::string_view state, const std::vector<std::string_view>& dialogs, bool input,
                  const disp::SceneGraph* framework);

 private:
  void checkScreen(const std::string& screen, double now);
  void checkFrameLoop(const disp::SceneGraph& framework, double now);

  rt::Runtime& runtime_;
  Summary& summary_;
  ScreenPrint print_;
  // The screen's last change.
  std::string screen_;
  std::uint64_t lastPrint_ = 0;
  double changedAt_ = 0;
  bool inputSince_ = false, stuckTold_ = false;
  // The frame loop.
  bool everStarted_ = false, stoppedTold_ = false, standingTold_ = false;
  double stoppedSince_ = -1, jugglerTime_ = -1, jugglerCheckedAt_ = 0;
};

}  // namespace monkey
