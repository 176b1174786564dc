/*
 * Plays one finger through the runtime in two modes that share down_: a stroke started by press
 * and stepped by beforeFrame, or a finger led by put, moveTo and lift. Whichever starts first
 * keeps the finger until it lifts.
 */
#include "finger.h"

#include <utility>

namespace monkey {

void Finger::press(Stroke stroke) {
  if (down_ || stroke.path.empty()) return;
  stroke_ = std::move(stroke);
  down_ = true;
  // Point 0 goes out with the press, so moves start at point 1.
  next_ = 1;
  held_ = 0;
  send("mouseDown", stroke_.path.front());
  send("touchBegin", stroke_.path.front());
}

void Finger::backKey() {
  rt::NativeEvent e;
  e.type = "keyDown";
  e.keyCode = rt::KEY_BACK;
  runtime_.dispatchEvent(e);
}

void Finger::put(disp::Point at) {
  if (down_) return;
  down_ = led_ = true;
  at_ = at;
  send("mouseDown", at);
  send("touchBegin", at);
}

void Finger::moveTo(disp::Point at) {
  if (!led()) return;
  at_ = at;
  send("touchMove", at);
}

void Finger::lift() {
  if (!led()) return;
  send("touchEnd", at_);
  down_ = led_ = false;
}

void Finger::beforeFrame() {
  if (!down_ || led_) return;
  if (next_ < stroke_.path.size()) {
    send("touchMove", stroke_.path[next_++]);
    return;
  }
  // With two points and holdFrames 1, the first frame moves, the second holds and the third lifts.
  if (held_++ < stroke_.holdFrames) return;
  send("touchEnd", stroke_.path.back());
  down_ = false;
}

void Finger::send(const char* type, const disp::Point& p) {
  rt::NativeEvent e;
  e.type = type;
  e.x = p.x;
  e.y = p.y;
  runtime_.dispatchEvent(e);
}

}  // namespace monkey
