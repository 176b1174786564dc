#pragma once
// The optional operations of a state object (a scene or a menu) that the
// state machine calls. An object lists the hooks it has in sceneHooks(); the
// machine calls only those, so an absent hook is skipped. Hooks must stay
// safe after the object was taken off its layer and disposed: the machine
// still calls sceneExiting on the state it is leaving in every pass.
#include <memory>

namespace vostrelka {

enum class SceneHook : unsigned {
  Exiting = 1,   // sceneExiting
  Paused = 2,    // scenePaused
  Opening = 4,   // sceneOpening
  Revealed = 8,  // sceneRevealed
  Resuming = 16, // sceneResuming (dialogs call their own; the machine never does)
};

class SceneHooks {
 public:
  virtual ~SceneHooks() = default;
  // A bit set of SceneHook values.
  virtual unsigned sceneHooks() const { return 0; }
  bool hasSceneHook(SceneHook hook) const { return (sceneHooks() & static_cast<unsigned>(hook)) != 0; }

  virtual void sceneExiting() {}
  virtual void scenePaused() {}
  virtual void sceneOpening() {}
  virtual void sceneRevealed() {}
  virtual void sceneResuming() {}

  // Calls `hook` on `object` when it is a SceneHooks that has it; false
  // when it was skipped.
  template <typename T>
  static bool call(const std::shared_ptr<T>& object, SceneHook hook) {
    auto* hooks = dynamic_cast<SceneHooks*>(object.get());
    if (!hooks || !hooks->hasSceneHook(hook)) return false;
    auto keep = object;  // the hook may make the machine drop its reference
    switch (hook) {
      case SceneHook::Exiting: hooks->sceneExiting(); break;
      case SceneHook::Paused: hooks->scenePaused(); break;
      case SceneHook::Opening: hooks->sceneOpening(); break;
      case SceneHook::Revealed: hooks->sceneRevealed(); break;
      case SceneHook::Resuming: hooks->sceneResuming(); break;
    }
    return true;
  }
  template <typename T>
  static bool has(const std::shared_ptr<T>& object, SceneHook hook) {
    auto* hooks = dynamic_cast<SceneHooks*>(object.get());
    return hooks && hooks->hasSceneHook(hook);
  }
};

inline constexpr unsigned operator|(SceneHook a, SceneHook b) {
  return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}
inline constexpr unsigned operator|(unsigned a, SceneHook b) { return a | static_cast<unsigned>(b); }

}  // namespace vostrelka
