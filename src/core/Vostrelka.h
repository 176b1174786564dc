#pragma once
// The root display object on the runtime's native display list. It measures
// the screen (Config), shows the splash, and once the splash ends sets up
// the stage and hands over to the state machine with "story".
#include <functional>
#include <memory>

#include "platform/display/sprite.h"
#include "platform/runtime/runtime.h"

namespace disp {
class SceneGraph;
}

namespace vostrelka {

class Vostrelka : public disp::Sprite {
 public:
  using SplashClass = std::function<disp::DisplayObjectPtr()>;

  // The one root object (set first thing in the constructor).
  static inline Vostrelka* instance = nullptr;

  // `framework` is the scene-graph framework whose native display list
  // holds this root.
  Vostrelka(rt::Runtime& runtime, disp::SceneGraph& framework);
  ~Vostrelka() override;

  // Shows the splash (built by `splashClass`) as this root's child; on
  // Android a key press leaves the application until the stage is ready.
  void initReleaseApp(const SplashClass& splashClass);
  // Sets the stage up (once per process; later calls do nothing).
  void initStage();
  // Any key leaves the application (Android, until the stage is ready).
  void onAppKey(rt::NativeEvent& e);
  void removeAppKeyListener();

  bool stageInitialized() const { return stageStarted_; }

  // Tears down everything the start-up built (state machine, layers, stage,
  // tracking, queues), in reverse order. Tests and the end of the process.
  static void shutdown();

  // One numbered start-up trace line: "[Vostrelka] start-up <n>: <what>".
  static void traceStep(int n, const std::string& what);

 protected:
  rt::Runtime& runtime_;
  disp::SceneGraph& framework_;

 private:
  void onStagesInitialized();
  bool stageStarted_ = false;
  rt::Token appKey_ = 0;
};

}  // namespace vostrelka
