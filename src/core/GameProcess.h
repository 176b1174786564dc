#pragma once
// The game on a runtime, as the process runs it: the framework object (it
// carries the native display list from the first frame; its stage is set up
// and started by the StageManager after the splash) and the root
// Vostrelka_iOS on that list, which starts the game. Leaving shuts the game
// down (Vostrelka::shutdown) and takes the root off before the framework
// goes; the runtime must outlive it. The executable runs it on the
// runtime's frame loop, developer tools step it themselves.
#include <memory>

#include "core/Vostrelka_iOS.h"
#include "platform/display/scene_graph.h"
#include "platform/runtime/runtime.h"

namespace vostrelka {

class GameProcess {
 public:
  explicit GameProcess(rt::Runtime& runtime);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  disp::SceneGraph& framework() { return framework_; }

 private:
  disp::SceneGraph framework_;
  std::shared_ptr<Vostrelka_iOS> root_;
};

}  // namespace vostrelka
