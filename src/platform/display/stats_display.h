#pragma once
// The statistics display: a small box at the top left of the stage, drawn on
// top of it, with the frames a second, the draw calls of the last stage
// rendering and the process's resident memory. A developer aid: the
// framework shows it while its showStats is on. The figures are refreshed
// twice a second; the frame rate is that of the last half second.
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/display/geom.h"
#include "platform/runtime/runtime.h"

namespace disp {

class SceneGraph;

// Above the stage, below the native display list and the web views.
inline constexpr int LAYER_STATS = rt::LAYER_STAGE + 50;

class StatsDisplay {
 public:
  explicit StatsDisplay(SceneGraph& graph);
  ~StatsDisplay();
  StatsDisplay(const StatsDisplay&) = delete;
  StatsDisplay& operator=(const StatsDisplay&) = delete;

  // The lines as shown: "FPS: 60.0", "DRW: 12", "MEM: 85.3" (MB).
  const std::vector<std::string>& lines() const { return lines_; }
  // The box on the screen, in device pixels.
  Rectangle bounds() const;

 private:
  void onFrame(double seconds);
  void refresh();
  void render(SDL_Renderer* renderer) const;
  int cell() const;  // device pixels of one dot of the letters

  SceneGraph& graph_;
  rt::Token frameToken_ = 0, layerToken_ = 0;
  double windowSeconds_ = 0;
  int windowFrames_ = 0;
  double fps_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace disp
