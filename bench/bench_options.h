#pragma once
// The runtime options every benchmark starts from: headless, on a manual
// clock, without trace output, with a window of the given size.
#include "platform/runtime/runtime.h"

namespace vkbench {

inline rt::Options headlessOptions(int width, int height) {
  rt::Options o;
  o.headless = true;
  o.manualClock = true;
  o.quiet = true;
  o.width = width;
  o.height = height;
  return o;
}

}  // namespace vkbench
