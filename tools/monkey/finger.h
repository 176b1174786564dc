#pragma once
// One finger on the device screen and the device's back key: strokes go in
// through the runtime as the window's mouse would give them (mouseDown and
// touchBegin, a touchMove a frame along the path, touchEnd), so they meet
// whatever screens and dialogs stand.
#include <vector>

#include "platform/display/geom.h"
#include "platform/runtime/runtime.h"

namespace monkey {

struct Stroke {
  std::vector<disp::Point> path;  // device pixels: down at the first, one move a frame through the rest
  int holdFrames = 1;             // frames the finger then stays down before it lifts
};

class Finger {
 public:
  explicit Finger(rt::Runtime& runtime) : runtime_(runtime) {}

  // Puts the finger down at the stroke's first point now.
  void press(Stroke stroke);
  void backKey();
  bool down() const { return down_; }
  // The move or the lift due this frame, before it runs.
  void beforeFrame();

  // A finger led frame by frame from outside (a player who knows the run),
  // instead of by strokes: down, moves, up, each sent at once.
  void put(disp::Point at);
  void moveTo(disp::Point at);
  void lift();
  bool led() const { return down_ && led_; }

 private:
  void send(const char* type, const disp::Point& p);

  rt::Runtime& runtime_;
  Stroke stroke_;
  bool down_ = false;
  bool led_ = false;
  disp::Point at_;  // where a led finger is
  std::size_t next_ = 0;  // the path point of the next move
  int held_ = 0;
};

}  // namespace monkey
