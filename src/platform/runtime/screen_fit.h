#pragma once
// How the device screen sits in a window: scaled to fit with its aspect
// kept, centred, with bars on the two free sides.

namespace rt {

struct ScreenFit {
  double scale = 1;    // window units per device pixel
  double offsetX = 0;  // the screen's top-left corner in the window
  double offsetY = 0;

  // Window point -> device screen pixel.
  double toScreenX(double wx) const { return (wx - offsetX) / scale; }
  double toScreenY(double wy) const { return (wy - offsetY) / scale; }
};

inline ScreenFit fitScreen(int windowW, int windowH, int screenW, int screenH) {
  ScreenFit f;
  if (windowW <= 0 || windowH <= 0 || screenW <= 0 || screenH <= 0) return f;
  double sx = static_cast<double>(windowW) / screenW, sy = static_cast<double>(windowH) / screenH;
  f.scale = sx < sy ? sx : sy;
  f.offsetX = (windowW - screenW * f.scale) / 2;
  f.offsetY = (windowH - screenH * f.scale) / 2;
  return f;
}

}  // namespace rt
