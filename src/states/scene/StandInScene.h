#pragma once
// STAND-IN base of the stand-in scenes: a full-stage coloured background with
// the state name, and a tap handler (a finger lifted over the scene).
#include <functional>
#include <string>

#include "core/SceneHooks.h"
#include "platform/display/sprite.h"

namespace disp {
class TouchEvent;
}

namespace vostrelka {

class StandInScene : public disp::Sprite, public SceneHooks {
 public:
  StandInScene(const std::string& title, std::uint32_t color);
  ~StandInScene() override;
  void dispose() override;
  bool isDisposed() const { return disposed_; }

 protected:
  // Called on a tap; the default does nothing.
  virtual void onTap() {}
  // Queues StateManager::sceneIsReady for the next frame.
  void readyNextFrame();

 private:
  bool disposed_ = false;
};

}  // namespace vostrelka
