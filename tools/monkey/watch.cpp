/*
 * Reports a run that still produces frames but gets nowhere. After a frame, the screen's name and
 * latest print are compared with the remembered ones, then the framework's started flag and
 * juggler time are checked, all timed by the runtime's elapsed seconds. A finding is told once and
 * armed again when its condition clears.
 */
#include "watch.h"

#include <cstdio>

#include "platform/anim/juggler.h"

namespace monkey {

namespace {
constexpr int kPrintEvery = 30;  // frames between two prints of the screen
}  // namespace

void Watch::afterFrame(std::string_view state, const std::vector<std::string_view>& dialogs, bool input,
                       const disp::SceneGraph* framework) {
  const double now = runtime_.elapsedSeconds();
  // Input on a single frame is remembered until the screen next changes.
  inputSince_ = inputSince_ || input;
  std::string screen(state.empty() ? "(start)" : state);
  if (!dialogs.empty()) screen += "/" + std::string(dialogs.back());
  checkScreen(screen, now);
  if (framework) checkFrameLoop(*framework, now);
  if (runtime_.frameCount() % kPrintEvery == 0) print_.request();
}

void Watch::checkScreen(const std::string& screen, double now) {
  const auto print = print_.take();
  // Without a new print only the name is compared, and lastPrint_ stays for the next one.
  if (screen != screen_ || (print && *print != lastPrint_)) {
    screen_ = screen;
    if (print) lastPrint_ = *print;
    changedAt_ = now;
    inputSince_ = stuckTold_ = false;
    return;
  }
  if (stuckTold_ || !inputSince_ || now - changedAt_ < kStuckSeconds) return;
  stuckTold_ = true;
  char what[160];
  std::snprintf(what, sizeof what, "%s showed no change for %.0f s of game time under input", screen.c_str(),
                now - changedAt_);
  summary_.problem(what);
}

void Watch::checkFrameLoop(const disp::SceneGraph& framework, double now) {
  if (framework.isStarted()) {
    everStarted_ = true;
    // -1 means that no stop is being timed; everStarted_ keeps a framework that has yet to start
    // from counting as stopped.
    stoppedSince_ = -1;
    stoppedTold_ = false;
  } else if (everStarted_) {
    if (stoppedSince_ < 0) stoppedSince_ = now;
    if (!stoppedTold_ && now - stoppedSince_ >= kStoppedSeconds) {
      stoppedTold_ = true;
      summary_.problem("the framework has stopped: the game's frames no longer advance");
    }
  }
  // The main juggler goes with every frame of a started framework.
  if (now - jugglerCheckedAt_ < kStoppedSeconds) return;
  const double t = framework.juggler() ? framework.juggler()->elapsedTime() : 0;
  // Samples lie at least 5 s apart: 12.0 followed by 12.0 is standing still. The initial -1 keeps
  // the first sample from matching.
  const bool standing = framework.isStarted() && t == jugglerTime_;
  jugglerTime_ = t;
  jugglerCheckedAt_ = now;
  if (!standing) {
    standingTold_ = false;
  } else if (!standingTold_) {
    standingTold_ = true;
    summary_.problem("the main juggler stands still while the framework runs");
  }
}

}  // namespace monkey
