/*
 * Builds skeleton data through chained add calls and then resolves it in finalize. The add calls
 * store bones, slots and eases by name; finalize turns the names into indices and curves, and puts
 * usable values in place of bad ones. Names are found by a search from the front, so the first of
 * several equal names wins. Changes made after finalize need another run, since the resolved
 * fields are not updated by the add calls.
 */
#include "platform/skeleton/skeleton_data.h"

#include <algorithm>
#include <cmath>

namespace skel {

const char* propName(Prop p) {
  switch (p) {
    case Prop::X: return "x";
    case Prop::Y: return "y";
    case Prop::Rotation: return "rotation";
    case Prop::ScaleX: return "scaleX";
    case Prop::ScaleY: return "scaleY";
    case Prop::Alpha: return "alpha";
    case Prop::DisplayIndex: return "displayIndex";
  }
  return "";
}

SlotData& SlotData::image(std::string region, DisplayPlacement placement) {
  DisplayData d;
  d.type = DisplayType::Image;
  d.name = std::move(region);
  d.placement = placement;
  displays.push_back(std::move(d));
  return *this;
}

SlotData& SlotData::armature(std::string armatureName, std::string animation,
                             DisplayPlacement placement) {
  DisplayData d;
  d.type = DisplayType::Armature;
  d.name = std::move(armatureName);
  d.animation = std::move(animation);
  d.placement = placement;
  displays.push_back(std::move(d));
  return *this;
}

namespace {

// Keeps the track sorted with one key per frame: an exactly equal frame is overwritten, otherwise
// the key goes before the first later one. With keys at 0, 8 and 16, frame 4 lands before 8.
// Overwriting leaves the old key's curve and step flag until finalize sets them again.
void setKey(std::vector<Key>& track, double frame, double value, std::string_view ease) {
  for (auto& k : track) {
    if (k.frame == frame) {
      k.value = value;
      k.ease = std::string(ease);
      return;
    }
  }
  Key k;
  k.frame = frame;
  k.value = value;
  k.ease = std::string(ease);
  auto at = std::upper_bound(track.begin(), track.end(), frame,
                             [](double f, const Key& e) { return f < e.frame; });
  track.insert(at, std::move(k));
}

// False for NaN and for both infinities.
bool usable(double v) { return std::isfinite(v); }

}  // namespace

Timeline* AnimationData::timeline(std::string_view bone) {
  for (auto& t : timelines)
    if (t.bone == bone) return &t;
  return nullptr;
}

const Timeline* AnimationData::timeline(std::string_view bone) const {
  for (auto& t : timelines)
    if (t.bone == bone) return &t;
  return nullptr;
}

AnimationData& AnimationData::key(std::string_view bone, double frame, const KeyValues& v,
                                  std::string_view ease) {
  Timeline* t = timeline(bone);
  if (!t) {
    // The timelines are in a vector, so adding one may move the others: a Timeline pointer
    // obtained earlier must not be kept across a key call for a new bone.
    timelines.emplace_back();
    t = &timelines.back();
    t->bone = std::string(bone);
  }
  auto put = [&](Prop p, const std::optional<double>& value) {
    if (value) setKey(t->tracks[static_cast<std::size_t>(p)], frame, *value, ease);
  };
  put(Prop::X, v.x);
  put(Prop::Y, v.y);
  put(Prop::Rotation, v.rotation);
  put(Prop::ScaleX, v.scaleX);
  put(Prop::ScaleY, v.scaleY);
  put(Prop::Alpha, v.alpha);
  // Stored as a double like the other tracks, but always with "step", whatever ease the caller
  // gave, since an index has no values in between.
  if (v.displayIndex)
    setKey(t->tracks[static_cast<std::size_t>(Prop::DisplayIndex)], frame, *v.displayIndex, "step");
  return *this;
}

// Labels on the same frame stay in the order they were added, because the new one goes after its
// equals.
AnimationData& AnimationData::label(double frame, std::string name) {
  FrameLabel l{frame, std::move(name)};
  auto at = std::upper_bound(labels.begin(), labels.end(), frame,
                             [](double f, const FrameLabel& e) { return f < e.frame; });
  labels.insert(at, std::move(l));
  return *this;
}

ArmatureData& ArmatureData::addBone(std::string name, std::string parent, Transform rest,
                                    double alpha) {
  BoneData b;
  b.name = std::move(name);
  b.parent = std::move(parent);
  b.transform = rest;
  b.alpha = alpha;
  bones.push_back(std::move(b));
  return *this;
}

SlotData& ArmatureData::addSlot(std::string name, std::string bone, int displayIndex) {
  SlotData s;
  s.name = std::move(name);
  s.bone = std::move(bone);
  s.displayIndex = displayIndex;
  slots.push_back(std::move(s));
  return slots.back();
}

AnimationData& ArmatureData::addAnimation(std::string name, double durationFrames,
                                          AnimationOptions options) {
  AnimationData a;
  a.name = std::move(name);
  a.duration = durationFrames;
  a.playTimes = options.playTimes;
  a.fadeInTime = options.fadeInTime;
  a.frameRate = options.frameRate;
  animations.push_back(std::move(a));
  return animations.back();
}

int ArmatureData::boneIndex(std::string_view name) const {
  for (std::size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

const AnimationData* ArmatureData::animation(std::string_view name) const {
  for (auto& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

AnimationData* ArmatureData::animation(std::string_view name) {
  for (auto& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

ArmatureData& SkeletonData::addArmature(std::string name) {
  ArmatureData a;
  a.name = std::move(name);
  armatures_.push_back(std::move(a));
  return armatures_.back();
}

const ArmatureData* SkeletonData::armature(std::string_view name) const {
  for (auto& a : armatures_)
    if (a.name == name) return &a;
  return nullptr;
}

const ArmatureData* SkeletonData::firstArmature() const {
  return armatures_.empty() ? nullptr : &armatures_.front();
}

std::vector<std::string> SkeletonData::armatureNames() const {
  std::vector<std::string> out;
  for (auto& a : armatures_) out.push_back(a.name);
  return out;
}

// Works in place and resets what it derives, so it can run again after edits. A bad frame rate or
// unknown ease is reported once, as its value is replaced; duplicate bones and unknown names are
// reported on every run, as they stay in the data.
std::vector<std::string> SkeletonData::finalize() {
  std::vector<std::string> problems;
  auto where = [](const ArmatureData& arm) { return "armature \"" + arm.name + "\": "; };
  // The negated comparison also catches NaN. This comes first because animations without a rate of
  // their own take this one below.
  if (!(frameRate_ > 0) || !usable(frameRate_)) {
    problems.push_back("skeleton frame rate is not positive; using 24");
    frameRate_ = 24;
  }
  for (auto& arm : armatures_) {
    // Bones: parents must come first (this also rules out cycles).
    for (std::size_t i = 0; i < arm.bones.size(); ++i) {
      auto& b = arm.bones[i];
      b.parentIndex = -1;
      // Bad offsets and angles become 0, while bad scales and alpha become 1, so that the bone
      // neither moves nor vanishes.
      for (double* v : {&b.transform.x, &b.transform.y, &b.transform.rotation})
        if (!usable(*v)) *v = 0;
      for (double* v : {&b.transform.scaleX, &b.transform.scaleY, &b.alpha})
        if (!usable(*v)) *v = 1;
      // The lookup returns the first bone of that name. With "hip", "arm", "hip", bone 2 finds
      // index 0 and is reported; it stays in the list, so the indices of the others hold.
      if (arm.boneIndex(b.name) != static_cast<int>(i))
        problems.push_back(where(arm) + "duplicate bone \"" + b.name + "\" (the first one is used)");
      if (b.parent.empty()) continue;
      int p = arm.boneIndex(b.parent);
      // A parent must have a smaller index than its child, so a bone naming itself is refused too.
      // Posing can then go through the list once, front to back.
      if (p < 0 || p >= static_cast<int>(i)) {
        problems.push_back(where(arm) + "bone \"" + b.name + "\" has unknown or later parent \"" +
                           b.parent + "\"; made a root bone");
      } else {
        b.parentIndex = p;
      }
    }
    for (auto& s : arm.slots) {
      s.boneIndex = arm.boneIndex(s.bone);
      if (s.boneIndex < 0)
        problems.push_back(where(arm) + "slot \"" + s.name + "\" is on unknown bone \"" + s.bone +
                           "\"; ignored");
      // With three displays, index 3 or -2 becomes 0, while -1 stays as "none"; without displays
      // the result is -1. The cast keeps the comparison signed, as -1 would otherwise count as a
      // huge number.
      if (s.displayIndex >= static_cast<int>(s.displays.size()) || s.displayIndex < -1)
        s.displayIndex = s.displays.empty() ? -1 : 0;
    }
    for (auto& an : arm.animations) {
      // The result is always finite and above zero, which durationSeconds relies on when it
      // divides by it.
      an.effectiveFrameRate = an.frameRate > 0 && usable(an.frameRate) ? an.frameRate : frameRate_;
      if (an.playTimes < 0) an.playTimes = 0;
      if (!(an.fadeInTime >= 0) || !usable(an.fadeInTime)) an.fadeInTime = 0;
      double last = 0;
      an.timelineOfBone.assign(arm.bones.size(), -1);
      for (std::size_t ti = 0; ti < an.timelines.size(); ++ti) {
        auto& t = an.timelines[ti];
        t.boneIndex = arm.boneIndex(t.bone);
        if (t.boneIndex < 0) {
          problems.push_back(where(arm) + "animation \"" + an.name + "\" keys unknown bone \"" +
                             t.bone + "\"; ignored");
        } else if (an.timelineOfBone[t.boneIndex] < 0) {
          // If two timelines name the same bone, the first keeps the entry; the later one is still
          // cleaned below but not indexed.
          an.timelineOfBone[t.boneIndex] = static_cast<int>(ti);
        }
        for (std::size_t p = 0; p < kPropCount; ++p) {
          auto& track = t.tracks[p];
          // Must come before the sort: a NaN frame would break the ordering that the sort
          // requires.
          std::erase_if(track, [](const Key& k) { return !usable(k.frame) || !usable(k.value); });
          std::stable_sort(track.begin(), track.end(),
                           [](const Key& a, const Key& b) { return a.frame < b.frame; });
          for (auto& k : track) {
            // Clamping after the sort keeps the order: -3, -1, 5 becomes 0, 0, 5.
            if (k.frame < 0) k.frame = 0;
            // Keys of a timeline on an unknown bone count towards the length as well.
            last = std::max(last, k.frame);
            // Drops the curve of an earlier run, so a key changed to linear or step does not keep
            // it.
            k.curve = nullptr;
            k.step = p == static_cast<std::size_t>(Prop::DisplayIndex) || k.ease == "step";
            if (k.step || k.ease.empty() || k.ease == "linear") continue;
            if (anim::Transitions::has(k.ease)) {
              k.curve = anim::Transitions::getTransition(k.ease);
            } else {
              problems.push_back(where(arm) + "animation \"" + an.name + "\": unknown ease \"" +
                                 k.ease + "\"; linear");
              k.ease.clear();
            }
          }
        }
      }
      std::erase_if(an.labels, [](const FrameLabel& l) { return !usable(l.frame); });
      std::stable_sort(an.labels.begin(), an.labels.end(),
                       [](const FrameLabel& a, const FrameLabel& b) { return a.frame < b.frame; });
      for (auto& l : an.labels) {
        if (l.frame < 0) l.frame = 0;
        last = std::max(last, l.frame);
      }
      // A given length wins even over later keys, and 0 is a valid length. With -1, a last key at
      // 16 and a label at 18, the length is 18.
      an.durationFrames = an.duration >= 0 && usable(an.duration) ? an.duration : last;
    }
  }
  return problems;
}

}  // namespace skel
