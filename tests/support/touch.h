#pragma once
// Fingers and the back key sent to a runtime as the device sends them.
// Points are stage points, scaled to the device screen by Config's stage
// size; none of these steps the runtime (the caller chooses the frames).
#include "core/Config.h"
#include "platform/display/display_object.h"
#include "platform/runtime/runtime.h"

namespace vktest {

// One finger event ("touchBegin", "touchMove", "touchEnd") at a stage point.
inline void finger(rt::Runtime& runtime, const char* type, double stageX, double stageY, int id = 0) {
  rt::NativeEvent e;
  e.type = type;
  e.x = stageX * runtime.screenWidth() / vostrelka::Config::stageWidth;
  e.y = stageY * runtime.screenHeight() / vostrelka::Config::stageHeight;
  e.touchId = id;
  runtime.dispatchEvent(e);
}

// The centre of a display object's bounds in `space` (the stage when null).
inline disp::Point centreOf(const disp::DisplayObject& o, const disp::DisplayObject* space = nullptr) {
  auto b = o.getBounds(space);
  return {b.x + b.width / 2, b.y + b.height / 2};
}

// The back key pressed; true when it was left to the system (the app leaves).
inline bool backKey(rt::Runtime& runtime) {
  rt::NativeEvent e;
  e.type = "keyDown";
  e.keyCode = rt::KEY_BACK;
  e.cancelable = true;
  return runtime.dispatchEvent(e);
}

}  // namespace vktest
