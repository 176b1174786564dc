#pragma once
// Owns the scene-graph framework for the life of the process: sets up its
// stage at Config's stage size, asks for a graphics profile and falls back
// to standard graphics without the extended one, starts it, and answers the
// application's activate, deactivate and back-key notifications (iOS and
// Android).
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/display/sprite.h"
#include "platform/display/stage.h"
#include "platform/runtime/runtime.h"

namespace disp {
class SceneGraph;
}

namespace vostrelka {

// A handler of the device back key. BACK_LEAVE_APP is a marker value: a
// screen that puts it in StageManager::backFunction lets the key leave the
// application.
class BackFunction {
 public:
  BackFunction() = default;
  template <typename F, typename = std::enable_if_t<std::is_invocable_v<F&>>>
  BackFunction(F fn) : fn_(std::function<void()>(std::move(fn))) {}
  static BackFunction leaveApp() {
    BackFunction b;
    b.leaveApp_ = true;
    b.fn_ = [] {};
    return b;
  }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  bool isLeaveApp() const { return leaveApp_; }
  void operator()() const {
    if (fn_) fn_();
  }

 private:
  std::function<void()> fn_;
  bool leaveApp_ = false;
};

class StageManager {
 public:
  using Callback = std::function<void()>;

  static inline const BackFunction BACK_LEAVE_APP = BackFunction::leaveApp();
  static inline const std::string PROFILE_BASELINE = "baseline";
  static inline const std::string PROFILE_BASELINE_EXTENDED = "baselineExtended";

  // Creates the singleton on the framework (its native stage is the
  // runtime's), stores the callback and returns the singleton. The callback
  // runs on a later frame, once the framework's root exists.
  static std::shared_ptr<StageManager> init(disp::SceneGraph& framework, Callback callbackComplete);
  static std::shared_ptr<StageManager> instance;

  // The runtime's native stage (the native display list's root).
  static disp::StagePtr stage();
  // The scene-graph root container (the layers' parent).
  static disp::SpritePtr starlingSprite();

  static inline BackFunction backFunction;
  static inline BackFunction backFunctionModal;
  static inline bool appForeground = true;

  // The graphics profile a context gets for a request: the first of the
  // list that the renderer offers ("baselineExtended" only when accelerated).
  // Tests replace what the renderer offers through `offeredProfile`.
  static std::string obtainProfile(const std::vector<std::string>& request, bool accelerated);
  static inline std::function<std::string(const std::vector<std::string>&)> offeredProfile;

  void onAppActivate();
  void onAppDeactivate();
  void onAppKey(rt::NativeEvent& e);

  // What was requested and obtained.
  const std::vector<std::string>& profileRequest() const { return profileRequest_; }
  const std::string& profile() const { return profile_; }
  disp::SceneGraph* framework() const { return star; }

  // Removes the listeners and drops the singleton (tests, shutdown).
  static void reset();

  explicit StageManager(disp::SceneGraph& framework);
  ~StageManager();
  StageManager(const StageManager&) = delete;
  StageManager& operator=(const StageManager&) = delete;

 private:
  void onRootCreated();
  Callback callbackComplete;
  disp::StagePtr flashStage;
  disp::SceneGraph* star = nullptr;
  disp::SpritePtr root_;
  std::vector<std::string> profileRequest_;
  std::string profile_;
  std::vector<rt::Token> listeners_;
  bool rootCreated_ = false;
};

}  // namespace vostrelka
