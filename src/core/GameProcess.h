#pragma once
// The game on a runtime, as the process runs it: the framework object (it
// carries the native display list from the first frame; its stage is set up
// and started by the StageManager after the splash) and the root
// Vostrelka_iOS on that list, which starts the game. Leaving sends the
// runtime's ending notice (when the frame loop has not sent it already),
// shuts the game down (Vostrelka::shutdown) and takes the root off before
// the framework goes; the runtime must outlive it. The executable runs it on
// the runtime's frame loop; developer tools (runbot, monkey, the benchmarks)
// start the game through it too and step it on their own manual clock.
#include <memory>

#include "core/Vostrelka_iOS.h"
#include "platform/display/scene_graph.h"
#include "platform/runtime/runtime.h"

namespace vostrelka {

class GameProcess {
 public:
  static constexpr double FRAME = 1.0 / 60;

  explicit GameProcess(rt::Runtime& runtime);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  disp::SceneGraph& framework() { return framework_; }

  // For tools on a manual clock: steps frames of FRAME, tapping the screen's
  // corner every half second, until the splash has given way to the first
  // scene and its change has ended, at most `maxFrames` frames. The frames
  // stepped; the first scene is up when StateManager has a state and is not
  // changing.
  int stepPastSplash(int maxFrames);

 private:
  rt::Runtime& runtime_;
  disp::SceneGraph framework_;
  std::shared_ptr<Vostrelka_iOS> root_;
};

}  // namespace vostrelka
