/*
 * Starts, fades and steps animation states, and queues the events they raise. gotoAndPlay marks
 * the states to fade out and inserts the new one; advanceTime then passes each state through
 * advanceState, which handles the fade and hands the remaining time to movePlayhead, which walks
 * passes and labels. Events are only queued here, so no listener runs while the state list is
 * being walked; the owner collects them with takeEvents. States that have faded out are erased at
 * the end of the step.
 */
#include "platform/skeleton/animation.h"

#include "platform/runtime/trace.h"

#include <algorithm>

namespace skel {

FadeOutMode fadeOutModeFromName(std::string_view name) {
  if (name == "none") return FadeOutMode::None;
  if (name == "sameLayer") return FadeOutMode::SameLayer;
  if (name == "sameGroup") return FadeOutMode::SameGroup;
  if (name == "all") return FadeOutMode::All;
  return FadeOutMode::SameLayerAndGroup;
}

AnimationState* Animation::gotoAndPlay(std::string_view name, double fadeInTime, double duration,
                                       double playTimes, int layer, std::string_view group,
                                       FadeOutMode fadeOutMode, bool displayControl,
                                       bool pauseFadeOut, bool pauseFadeIn) {
  const AnimationData* anim = data_ ? data_->animation(name) : nullptr;
  if (!anim) {
    // Told once per name: a caller may ask again every time its event comes.
    if (data_ && missing_.emplace(name).second)
      rt::tracef("[skeleton] armature \"", data_->name, "\" has no animation \"", name, "\"; it goes on as it was");
    return nullptr;
  }
  // This one fade time, taken from the new animation when the caller gives none, also drives the
  // states that leave.
  double fade = fadeInTime >= 0 && std::isfinite(fadeInTime) ? fadeInTime : anim->fadeInTime;

  for (auto& s : states_) {
    bool pick = false;
    switch (fadeOutMode) {
      case FadeOutMode::None: break;
      case FadeOutMode::SameLayer: pick = s->layer_ == layer; break;
      case FadeOutMode::SameGroup: pick = s->group_ == group; break;
      case FadeOutMode::SameLayerAndGroup: pick = s->layer_ == layer && s->group_ == group; break;
      case FadeOutMode::All: pick = true; break;
    }
    // A state already leaving keeps its running fade; restarting it would hold it on screen longer
    // with each new call.
    if (!pick || s->fade_ == AnimationState::Fade::Out) continue;
    s->fade_ = AnimationState::Fade::Out;
    // Leaving starts from the current weight: a state only faded in to 0.4 and leaving over 0.2 s
    // has weight 0.2 after 0.1 s, with no jump to 1.
    s->fadeFrom_ = s->fadeWeight_;
    s->fadeTotal_ = fade;
    s->fadeElapsed_ = 0;
    s->pauseFadeOut_ = pauseFadeOut;
    if (fade <= 0) s->fadeWeight_ = 0;
  }

  auto st = std::make_unique<AnimationState>();
  st->data_ = anim;
  st->keyHints_.assign(anim->timelines.size() * kPropCount, 0);
  st->layer_ = layer;
  st->group_ = std::string(group);
  // NaN is tested first because it fails each comparison below, and large values are capped before
  // the cast, which is undefined for a double outside int's range.
  st->playTimes_ = std::isnan(playTimes) ? anim->playTimes
                   : playTimes <= 0      ? 0
                   : playTimes > 1e9     ? 1000000000
                                         : static_cast<int>(playTimes);
  st->displayControl_ = displayControl;
  st->pauseFadeIn_ = pauseFadeIn;
  double length = anim->durationSeconds();
  // A 2 s animation asked to last 0.5 s gets a time scale of 4. A pose has no length to stretch
  // and keeps 1.
  if (duration > 0 && std::isfinite(duration) && length > 0) st->timeScale_ = length / duration;
  if (fade > 0) {
    st->fade_ = AnimationState::Fade::In;
    st->fadeWeight_ = 0;
    st->fadeFrom_ = 0;
    st->fadeTotal_ = fade;
  }
  // Keep layers in descending order; a new state goes after the others of its layer.
  auto at = std::find_if(states_.begin(), states_.end(),
                         [&](const std::unique_ptr<AnimationState>& s) { return s->layer_ < layer; });
  // The list owns states through unique_ptr, so this pointer stays good when the vector moves its
  // elements. Equal layers must stay adjacent, because updatePose blends each run of them as one
  // layer.
  last_ = states_.insert(at, std::move(st))->get();
  lastName_ = anim->name;
  playing_ = true;
  return last_;
}

// A replay uses gotoAndPlay's defaults, so the layer, group, speed and play times of the finished
// run are not carried over.
void Animation::play() {
  if (last_ && last_->complete_) {
    gotoAndPlay(lastName_);
    return;
  }
  playing_ = true;
}

bool Animation::isPlaying() const { return playing_ && last_ && !last_->complete_; }

bool Animation::hasAnimation(std::string_view name) const {
  return data_ && data_->animation(name) != nullptr;
}

std::vector<std::string> Animation::animationNames() const {
  std::vector<std::string> out;
  if (data_)
    for (auto& a : data_->animations) out.push_back(a.name);
  return out;
}

// Events already queued and the last animation's name are kept.
void Animation::clear() {
  states_.clear();
  last_ = nullptr;
}

void Animation::advanceTime(double seconds) {
  if (!playing_ || !(seconds > 0) || !std::isfinite(seconds)) return;
  double dt = seconds * timeScale_;
  if (dt <= 0) return;
  for (auto& s : states_) advanceState(*s, dt);
  std::erase_if(states_, [&](const std::unique_ptr<AnimationState>& s) {
    bool gone = s->fade_ == AnimationState::Fade::Out && s->fadeWeight_ <= 0;
    // last_ doesn't own its state, so it must be reset before the erase frees it.
    if (gone && s.get() == last_) last_ = nullptr;
    return gone;
  });
}

void Animation::advanceState(AnimationState& s, double dt) {
  bool leaving = s.fade_ == AnimationState::Fade::Out;
  if (!s.started_ && !leaving) {
    s.started_ = true;
    emit(events::START, s);
  }
  bool holdPlayhead = false;
  if (s.fade_ == AnimationState::Fade::In) {
    s.fadeElapsed_ += dt;
    if (s.fadeElapsed_ >= s.fadeTotal_) {
      // The rest of the step after the fade-in ends moves the playhead.
      double rest = s.fadeElapsed_ - s.fadeTotal_;
      s.fade_ = AnimationState::Fade::None;
      s.fadeWeight_ = 1;
      emit(events::FADE_IN_COMPLETE, s);
      if (s.pauseFadeIn_) {
        // With a 0.3 s fade-in and a 0.5 s step, a waiting playhead moves by 0.2 s here. Without
        // pauseFadeIn the whole 0.5 s is applied at the end of the method.
        if (!s.paused_) movePlayhead(s, rest * s.timeScale_);
        return;
      }
    } else {
      s.fadeWeight_ = s.fadeElapsed_ / s.fadeTotal_;
      holdPlayhead = s.pauseFadeIn_;
    }
  } else if (leaving) {
    s.fadeElapsed_ += dt;
    s.fadeWeight_ = s.fadeTotal_ > 0 && s.fadeElapsed_ < s.fadeTotal_
                        ? s.fadeFrom_ * (1 - s.fadeElapsed_ / s.fadeTotal_)
                        : 0;
    holdPlayhead = s.pauseFadeOut_;
  }
  if (holdPlayhead || s.paused_) return;
  movePlayhead(s, dt * s.timeScale_);
}

void Animation::movePlayhead(AnimationState& s, double d) {
  if (s.complete_) return;
  const double length = s.data_->durationSeconds();
  const bool quiet = s.fade_ == AnimationState::Fade::Out;
  if (length <= 0) {
    // A pose: labels once, then complete (or hold for ever).
    if (s.passes_ == 0 && !quiet)
      for (auto& l : s.data_->labels) emit(events::ANIMATION_FRAME_EVENT, s, l.name);
    if (s.playTimes_ > 0) {
      s.passes_ = s.playTimes_;
      s.complete_ = true;
      if (!quiet) emit(events::COMPLETE, s);
    } else {
      s.passes_ = std::max(s.passes_, 1);
    }
    return;
  }
  if (!(d > 0)) return;
  int walked = 0;
  while (d > 0) {
    double left = length - s.time_;
    // A step that lands exactly on the end finishes the pass, so an endless state shows time 0
    // there, not its last frame.
    if (d < left) {
      if (!quiet) emitLabels(s, s.time_, s.time_ + d, false);
      s.time_ += d;
      return;
    }
    if (!quiet) emitLabels(s, s.time_, length, true);
    d -= left;
    ++s.passes_;
    if (s.playTimes_ > 0 && s.passes_ >= s.playTimes_) {
      s.time_ = length;
      s.complete_ = true;
      if (!quiet) emit(events::COMPLETE, s);
      return;
    }
    if (!quiet) emit(events::LOOP_COMPLETE, s);
    s.time_ = 0;
    // From 0, a step of 100.5 s over a 1 s endless animation walks 64 passes, leaving 36.5 s. The
    // 36 whole passes are added to make 100, and the loop walks the last 0.5 s with its labels.
    if (++walked >= kMaxPassesPerAdvance && d >= length) {
      // Count the further whole passes without raising their events.
      double whole = std::floor(d / length);
      double cap = s.playTimes_ > 0 ? static_cast<double>(s.playTimes_ - s.passes_) : whole;
      if (s.playTimes_ > 0 && whole >= cap) {
        s.passes_ = s.playTimes_;
        s.time_ = length;
        s.complete_ = true;
        if (!quiet) emit(events::COMPLETE, s);
        return;
      }
      // Keep the pass counter within int range for endless loops.
      double next = static_cast<double>(s.passes_) + whole;
      s.passes_ = next > 2e9 ? 2000000000 : static_cast<int>(next);
      d -= whole * length;
    }
  }
}

void Animation::emitLabels(AnimationState& s, double from, double to, bool passEnds) {
  const double fps = s.data_->effectiveFrameRate;
  const double length = s.data_->durationSeconds();
  for (auto& l : s.data_->labels) {
    // Labels past the end are pulled back to it, so they fire as the pass ends. At 24 frames per
    // second, frame 12 sits at 0.5 s: a step from 0.4 to 0.5 leaves it, and the next one fires it.
    double t = std::min(l.frame / fps, length);
    bool atEnd = t >= length;
    if ((t >= from && t < to && !atEnd) || (atEnd && passEnds))
      emit(events::ANIMATION_FRAME_EVENT, s, l.name);
  }
}

void Animation::emit(const char* type, const AnimationState& s, std::string label) {
  events_.push_back(PendingEvent{type, s.data_->name, std::move(label)});
}

}  // namespace skel
