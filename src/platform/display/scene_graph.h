#pragma once
// The framework object: owns the stage and the main juggler and runs them
// from the runtime's frame loop. Each frame (while started): the main
// juggler advances, the stage dispatches "enterFrame"; the stage is drawn
// at render layer 100 every frame (frozen while stopped). Touches from the
// runtime (device pixels) are mapped into stage coordinates through the
// viewport. A second tree, the native root, is drawn at layer 200 in device
// pixels and gets touches in device pixels (for the splash and such); it
// runs whether the framework is started or not ("enterFrame", touches).
#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/display/coverage_map.h"
#include "platform/display/frame_cells.h"
#include "platform/display/geom.h"
#include "platform/display/picture_cache.h"
#include "platform/display/stage.h"
#include "platform/display/stats_display.h"
#include "platform/runtime/runtime.h"

namespace anim {
class Juggler;
}

namespace disp {

class SceneGraph {
 public:
  // A stage of stageWidth x stageHeight points shown in `viewport` (device
  // pixels; empty: the whole screen). Not started yet.
  SceneGraph(rt::Runtime& runtime, double stageWidth, double stageHeight,
             const Rectangle& viewport = Rectangle());
  ~SceneGraph();
  SceneGraph(const SceneGraph&) = delete;
  SceneGraph& operator=(const SceneGraph&) = delete;

  // The most recently created live framework, or nullptr.
  static SceneGraph* current();
  // The current framework's main juggler (nullptr without one).
  static std::shared_ptr<anim::Juggler> currentJuggler();

  rt::Runtime& runtime() const { return runtime_; }
  const StagePtr& stage() const { return stage_; }
  const std::shared_ptr<anim::Juggler>& juggler() const { return juggler_; }
  // The native display list root (device pixels).
  const StagePtr& nativeStage() const { return nativeStage_; }

  void start();
  // Freezes the stage's logic and input: no juggler advance, no
  // "enterFrame", touches ignored (touches down are ended); the last state
  // keeps being drawn. The native root is not affected.
  void stop();
  bool isStarted() const { return started_; }

  const Rectangle& viewPort() const { return viewport_; }
  void setViewPort(const Rectangle& viewport);
  // Device pixels per stage point, horizontally.
  double contentScaleFactor() const;
  // Stage points -> device pixels.
  Matrix stageToDevice() const;

  // One frame of logic (the runtime's frame listener calls it).
  void advanceTime(double seconds);
  // Draws the stage / the native tree into the renderer.
  void renderStage(SDL_Renderer* renderer);
  void renderNative(SDL_Renderer* renderer);
  // Seconds of logic since start (touch time stamps).
  double elapsed() const { return elapsed_; }
  // Figures of the last stage rendering.
  int lastDrawCalls() const { return lastDrawCalls_; }
  int lastQuads() const { return lastQuads_; }    // quads drawn
  int lastCulled() const { return lastCulled_; }  // quads outside the screen or clip
  int lastCopies() const { return lastCopies_; }  // quads drawn as copies
  int lastHidden() const { return lastHidden_; }  // quads hidden by opaque ones drawn later
  int lastTextureChanges() const { return lastTextureChanges_; }  // see RenderSupport::textureChanges
  int lastStateChanges() const { return lastStateChanges_; }      // see RenderSupport::stateChanges
  int lastKeptCells() const { return lastKeptCells_; }  // cells left as the frame before drew them
  // The software renderer's screen keeps its pixels: the stage's cells
  // drawn from the same pieces as in the frame before are left as they are
  // (on at first; off, every frame is drawn whole: to compare with).
  void setKeepsCells(bool on) { keepsCells_ = on; }
  // The statistics display (stats_display.h) over the stage while on; off
  // at first.
  void setShowStats(bool on);
  bool showStats() const { return stats_ != nullptr; }
  // The display while shown, else nullptr.
  const StatsDisplay* stats() const { return stats_.get(); }
  // The software renderer's turned and tinted pictures (see picture_cache.h).
  const PictureCache& pictures() const { return *pictures_; }
  // Until `object` shows (it and every parent visible, on the stage), and
  // in the frame it first shows in, each frame goes through it as drawing
  // it would, drawing nothing: what its first frame in sight would make,
  // the software renderer's pictures and the textures decoded on first
  // use, is made while it is hidden (a scene built behind a closed
  // curtain, which still covers it in the frame it is shown in). The accelerated renderer makes no
  // pictures: nothing is done there. One object at a time; let go once it
  // shows or leaves the stage.
  void prepareOutOfSight(const DisplayObjectPtr& object);

  // Lets go of every cached picture and region map (a scene left: what it
  // showed is not drawn again, and its textures may be gone). Not while the
  // stage is being drawn.
  void releasePictures();

 private:
  void onInput(rt::NativeEvent& e, bool native);
  rt::Runtime& runtime_;
  StagePtr stage_, nativeStage_;
  std::shared_ptr<anim::Juggler> juggler_;
  Rectangle viewport_;
  bool started_ = false;
  double elapsed_ = 0;
  int lastDrawCalls_ = 0, lastQuads_ = 0, lastCulled_ = 0, lastCopies_ = 0, lastHidden_ = 0;
  int lastTextureChanges_ = 0, lastStateChanges_ = 0;
  int lastKeptCells_ = 0;
  bool keepsCells_ = true;
  FrameCells cells_;  // what the stage's cells were drawn from, frame to frame
  void prepareHidden(SDL_Renderer* renderer);
  std::unique_ptr<PictureCache> pictures_;
  std::unique_ptr<CoverageMap> coverage_;
  std::weak_ptr<DisplayObject> outOfSight_;
  std::vector<SDL_Rect> bare_;  // what the stage left unpainted, kept from frame to frame
  rt::Token frameToken_ = 0, stageLayer_ = 0, nativeLayer_ = 0, stageHook_ = 0, nativeHook_ = 0,
            resizeToken_ = 0;
  std::unique_ptr<StatsDisplay> stats_;  // last: it goes first, its layer off the live runtime
};

}  // namespace disp
