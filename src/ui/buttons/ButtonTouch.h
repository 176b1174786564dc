#pragma once
// What both button bases share of the touch protocol: the stray test, the
// report of a completed tap, and the native mouse-up listener of the
// native mouse-up mode.
#include <functional>
#include <memory>

#include "platform/display/display_object.h"
#include "platform/display/touch.h"
#include "platform/runtime/runtime.h"

namespace vostrelka::buttons {

inline constexpr const char* ON_OUT = "onout";
inline constexpr const char* SOUND_BUTTON = "button";

// True when the touch lies more than `margin` beyond the button's current
// bounds on the stage, on any side.
bool strayedBeyond(const disp::DisplayObject& button, const disp::Touch& touch, double margin);

// A completed tap: "triggered" (bubbling) on the button, then the sound
// "button". The button is kept alive throughout, so a listener may dispose
// of it or drop its last reference.
void reportTap(disp::DisplayObject& button);

// Listens for the release of the mouse (the first finger) anywhere on the
// screen, through the runtime's native events; stops on stop() and when it
// goes.
class MouseUpListener {
 public:
  MouseUpListener() = default;
  ~MouseUpListener() { stop(); }
  MouseUpListener(const MouseUpListener&) = delete;
  MouseUpListener& operator=(const MouseUpListener&) = delete;
  // Replaces any earlier listening.
  void listen(std::function<void(const rt::NativeEvent&)> fn);
  void stop();
  bool listening() const { return token_ != 0; }

 private:
  rt::Runtime* runtime_ = nullptr;
  rt::Token token_ = 0;
};

}  // namespace vostrelka::buttons
