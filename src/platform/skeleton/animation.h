#pragma once
// The animation player of one armature: animation states with play times,
// cross-fades between the animations of a layer, and the events they raise.
//
// Time model (each state):
//  - A pass runs the playhead from 0 to the animation's duration. After a
//    pass that is not the last, "loopComplete" fires and the next pass
//    starts at 0; after the last pass (playTimes > 0) "complete" fires and
//    the pose holds on the last frame. playTimes 0 plays for ever (only
//    "loopComplete").
//  - "start" fires at the state's first advance.
//  - A frame label at frame f fires "animationFrameEvent" when the playhead
//    moves over it: in an advance from p0 to p1 when p0 <= t(f) < p1, and a
//    label at the very end of the pass fires when the pass ends. So a label
//    fires exactly once per pass, however long the step.
//  - One long advance fires what the same time cut into small steps would
//    fire, in the same order (labels, then "loopComplete", then the next
//    pass's labels, ...), except that at most kMaxPassesPerAdvance whole
//    passes are walked per advance: further whole passes are counted
//    (so "complete" still comes after the right number of passes) but fire
//    no labels and no "loopComplete".
//  - A zero-length animation is a pose: at its first advance its labels
//    fire once, and with playTimes > 0 it completes.
//  - States that are fading out raise no events.
//
// Fades: gotoAndPlay fades the new state in from weight 0 to 1 over the
// fade-in time, and fades out the states its fade-out mode selects over the
// same time (from their current weight). With pauseFadeIn the new state's
// playhead waits until its fade-in is over; with pauseFadeOut the leaving
// states freeze. A fade time of 0 switches at once.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/skeleton/skeleton_data.h"

namespace skel {

class Armature;

enum class FadeOutMode : std::uint8_t {
  None,               // nothing fades out
  SameLayer,          // every state of the new state's layer
  SameGroup,          // every state of its group, any layer
  SameLayerAndGroup,  // the states of its layer and group (the default)
  All,                // every state
};
// "none", "sameLayer", "sameGroup", "sameLayerAndGroup", "all"; anything else
// is "sameLayerAndGroup".
FadeOutMode fadeOutModeFromName(std::string_view name);

inline constexpr int kMaxPassesPerAdvance = 64;

// Event type names raised on the armature.
namespace events {
inline constexpr const char* START = "start";
inline constexpr const char* COMPLETE = "complete";
inline constexpr const char* LOOP_COMPLETE = "loopComplete";
inline constexpr const char* ANIMATION_FRAME_EVENT = "animationFrameEvent";
inline constexpr const char* FADE_IN_COMPLETE = "fadeInComplete";
}  // namespace events

class AnimationState {
 public:
  const std::string& name() const { return data_->name; }
  const AnimationData& data() const { return *data_; }
  int layer() const { return layer_; }
  const std::string& group() const { return group_; }
  // The playhead in seconds of animation time, within the current pass.
  double currentTime() const { return time_; }
  // Completed passes.
  int currentPlayTimes() const { return passes_; }
  int playTimes() const { return playTimes_; }
  bool isComplete() const { return complete_; }
  bool isFadingIn() const { return fade_ == Fade::In; }
  bool isFadingOut() const { return fade_ == Fade::Out; }
  // The fade weight (0..1) and the user weight (default 1); the state counts
  // in the pose with weight() * fadeWeight().
  double fadeWeight() const { return fadeWeight_; }
  double weight() const { return weight_; }
  void setWeight(double w) { weight_ = std::isfinite(w) && w > 0 ? w : 0; }
  // Speed of the playhead (the duration argument of gotoAndPlay sets it).
  double timeScale() const { return timeScale_; }
  void setTimeScale(double s) { timeScale_ = std::isfinite(s) && s > 0 ? s : 0; }
  bool displayControl() const { return displayControl_; }
  // A paused state holds its playhead (fades go on).
  bool isPaused() const { return paused_; }
  void setPaused(bool p) { paused_ = p; }

 private:
  friend class Animation;
  friend class Armature;
  enum class Fade : std::uint8_t { None, In, Out };
  // Where the pose's key searches on timeline i's tracks begin (see
  // sampleTrack), kPropCount of them from i * kPropCount.
  std::uint32_t* keyHints(std::size_t timeline) { return &keyHints_[timeline * kPropCount]; }
  const AnimationData* data_ = nullptr;
  std::vector<std::uint32_t> keyHints_;
  int layer_ = 0;
  std::string group_;
  double time_ = 0;
  int passes_ = 0;
  int playTimes_ = 1;
  bool complete_ = false;
  bool started_ = false;
  bool paused_ = false;
  bool displayControl_ = true;
  bool pauseFadeIn_ = true;
  bool pauseFadeOut_ = true;
  double weight_ = 1;
  double timeScale_ = 1;
  Fade fade_ = Fade::None;
  double fadeWeight_ = 1;
  double fadeFrom_ = 0;
  double fadeTotal_ = 0;
  double fadeElapsed_ = 0;
};

// An event waiting to be dispatched on the armature.
struct PendingEvent {
  const char* type;
  std::string animationName;
  std::string frameLabel;
};

class Animation {
 public:
  explicit Animation(const ArmatureData* data) : data_(data) {}
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  // Starts the animation `name`. fadeInTime < 0: the animation's own;
  // duration > 0: one pass takes that many seconds (else the animation's
  // own length); playTimes NaN: the animation's own (0: for ever).
  // Returns the new state (valid until it has faded out or the next
  // advance after it was replaced), or nullptr when the data has no
  // animation of that name: then nothing changes.
  AnimationState* gotoAndPlay(std::string_view name, double fadeInTime = -1, double duration = -1,
                              double playTimes = std::numeric_limits<double>::quiet_NaN(),
                              int layer = 0, std::string_view group = {},
                              FadeOutMode fadeOutMode = FadeOutMode::SameLayerAndGroup,
                              bool displayControl = true, bool pauseFadeOut = true,
                              bool pauseFadeIn = true);

  // Pauses / resumes the whole player (play() after a completed last
  // animation replays it).
  void stop() { playing_ = false; }
  void play();

  // The name of the last animation started (empty before the first).
  const std::string& lastAnimationName() const { return lastName_; }
  AnimationState* lastAnimationState() const { return last_; }
  // The last animation runs: started, not complete, the player not stopped.
  bool isPlaying() const;
  // The last animation has played all its passes.
  bool isComplete() const { return last_ && last_->complete_; }

  double timeScale() const { return timeScale_; }
  // Negative or non-finite values are taken as 0 (the player holds).
  void setTimeScale(double s) { timeScale_ = std::isfinite(s) && s > 0 ? s : 0; }

  bool hasAnimation(std::string_view name) const;
  std::vector<std::string> animationNames() const;
  const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

  // Moves every state by seconds * timeScale() and queues the events.
  void advanceTime(double seconds);
  // Events raised since the last call (oldest first).
  std::vector<PendingEvent> takeEvents() { return std::exchange(events_, {}); }
  bool hasEvents() const { return !events_.empty(); }

  // Drops every state.
  void clear();

 private:
  void advanceState(AnimationState& s, double dt);
  void movePlayhead(AnimationState& s, double d);
  void emitLabels(AnimationState& s, double from, double to, bool passEnds);
  void emit(const char* type, const AnimationState& s, std::string label = {});

  const ArmatureData* data_;
  std::vector<std::unique_ptr<AnimationState>> states_;  // by layer, highest first
  AnimationState* last_ = nullptr;
  std::string lastName_;
  double timeScale_ = 1;
  bool playing_ = true;
  std::vector<PendingEvent> events_;
  std::set<std::string, std::less<>> missing_;  // animation names already reported missing
};

}  // namespace skel
