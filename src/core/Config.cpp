/*
 * Puts the shared start-up values back: sizes to 0 and scale factors to NAN, which == cannot
 * detect.
 */
#include "core/Config.h"

namespace vostrelka {

void Config::reset() {
  nativeWidth = nativeHeight = 0;
  pixelWidth = pixelHeight = 0;
  stageWidth = stageHeight = 0;
  scaleFactor = retinaFactor = graphicsScale = NAN;
  retinaGraphics = false;
  platform.clear();
  store = STORE_APPLE;
  frameRate = 0;
  mobileHeight = false;
  debug = false;
}

}  // namespace vostrelka
