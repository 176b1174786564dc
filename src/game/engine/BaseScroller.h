#pragma once
// A parallax backdrop of a run, as the empire worlds use it: built with the
// world, moved by a share of the camera movement. This frame keeps the
// strip's names, geometry and scroll position; the leap-frogging pictures
// are drawn by the full backdrop.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/display/sprite.h"
#include "platform/display/texture_atlas.h"

namespace vostrelka {

class BaseWorld;

class BaseScroller : public disp::Sprite {
 public:
  explicit BaseScroller(BaseWorld& w) : world(&w) { setTouchable(false); }

  virtual void init(int maxLength = 0) {
    screensLength = maxLength != 0 ? maxLength : static_cast<int>(screensNames.size());
    scrollPosition = 0;
  }
  virtual void scrollContent(double diff) { scrollPosition += diff; }

  BaseWorld* world;
  std::vector<std::string> screensNames;
  int screensLength = 0;
  int screenHeight = 512, screenBottom = 0;
  double scale = 1.0;
  double forcedTextureIndex = std::numeric_limits<double>::quiet_NaN();
  bool forcedTextureEnabled = false;
  disp::TextureAtlasPtr atlasScrolling;
  double scrollPosition = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace vostrelka
