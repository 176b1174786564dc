#pragma once
// Skeleton data: the armatures of one skeleton file, as parsed from the XML
// format of README.md or built in code (the bundle builder authors content
// this way and writes it with skeleton_writer.h).
//
// Building in code:
//
//   skel::SkeletonData data("hero");
//   auto& hero = data.addArmature("china-hero");
//   hero.addBone("hip", "", {.y = -60});
//   hero.addBone("head", "hip", {.y = -50});
//   hero.addSlot("body", "hip").image("china/hero/body", {.pivotX = 30, .pivotY = 60});
//   hero.addSlot("head", "head").armature("china-hero-head", "default");
//   auto& run = hero.addAnimation("run", 16, {.playTimes = 0, .fadeInTime = 0.2});
//   run.key("hip", 0, {.rotation = 5}, "easeInOut")
//      .key("hip", 8, {.rotation = -5}, "easeInOut")
//      .key("hip", 16, {.rotation = 5});
//   run.label(4, "stepL");
//
// References returned by the add* calls stay valid while more items are
// added (the containers are deques).
//
// Units: positions in points of the armature's space (y grows downwards),
// rotations in degrees (clockwise), times in frames of the animation's frame
// rate, fade-in times in seconds.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/transitions.h"

namespace skel {

// A bone's local transform relative to its parent bone.
struct Transform {
  double x = 0;
  double y = 0;
  double rotation = 0;  // degrees
  double scaleX = 1;
  double scaleY = 1;
};

struct BoneData {
  std::string name;
  std::string parent;  // empty: a root bone
  Transform transform;  // the rest pose
  double alpha = 1;     // rest alpha of the bone's slots
  int parentIndex = -1;  // resolved by finalize()
};

// Where a display sits on its bone: its own transform relative to the bone,
// and for images the point of the image (in its points, from its top-left
// corner) that lies on the display's origin (default: the image's centre).
struct DisplayPlacement {
  double x = 0;
  double y = 0;
  double rotation = 0;  // degrees
  double scaleX = 1;
  double scaleY = 1;
  std::optional<double> pivotX = {};
  std::optional<double> pivotY = {};
};

enum class DisplayType : std::uint8_t { Image, Armature };

struct DisplayData {
  DisplayType type = DisplayType::Image;
  // Image: the region name in the factory's atlas. Armature: the name of
  // another armature of the same skeleton data (a child armature).
  std::string name;
  DisplayPlacement placement;
  // Armature displays only: the animation the child plays when built
  // (empty: the child stands in its rest pose until told to play).
  std::string animation;
};

struct SlotData {
  std::string name;
  std::string bone;
  int displayIndex = 0;  // the display shown at rest; -1: none
  std::vector<DisplayData> displays;
  int boneIndex = -1;  // resolved by finalize()

  SlotData& image(std::string region, DisplayPlacement placement = {});
  SlotData& armature(std::string armatureName, std::string animation = {},
                     DisplayPlacement placement = {});
};

// The animated properties of a bone. Alpha and DisplayIndex apply to the
// bone's slots.
enum class Prop : std::uint8_t { X, Y, Rotation, ScaleX, ScaleY, Alpha, DisplayIndex };
inline constexpr std::size_t kPropCount = 7;
// The attribute name of a property in the file ("x", "y", "rotation",
// "scaleX", "scaleY", "alpha", "displayIndex").
const char* propName(Prop p);

// One keyed value. `ease` shapes the way from this key to the next key of
// the same property: "linear" (also the empty text), "step" (hold this value
// until the next key) or any name of anim::Transitions ("easeIn",
// "easeInOut", "easeOutBack", ...). Display indices always step.
struct Key {
  double frame = 0;
  double value = 0;
  std::string ease;
  // Resolved by finalize(): empty for linear and step.
  anim::Transition curve;
  bool step = false;
};

// Values set at one key frame; unset properties are not keyed there.
struct KeyValues {
  std::optional<double> x = {};
  std::optional<double> y = {};
  std::optional<double> rotation = {};
  std::optional<double> scaleX = {};
  std::optional<double> scaleY = {};
  std::optional<double> alpha = {};
  std::optional<int> displayIndex = {};
};

struct Timeline {
  std::string bone;
  std::array<std::vector<Key>, kPropCount> tracks;  // by Prop, sorted by frame
  int boneIndex = -1;  // resolved by finalize()
  const std::vector<Key>& track(Prop p) const { return tracks[static_cast<std::size_t>(p)]; }
};

struct FrameLabel {
  double frame = 0;
  std::string name;
};

struct AnimationOptions {
  int playTimes = 1;       // 0: for ever
  double fadeInTime = 0;   // seconds
  double frameRate = 0;    // 0: the skeleton's frame rate
};

struct AnimationData {
  std::string name;
  double duration = -1;  // frames; negative: the last key or label frame
  int playTimes = 1;
  double fadeInTime = 0;
  double frameRate = 0;  // 0: the skeleton's
  std::vector<Timeline> timelines;
  std::vector<FrameLabel> labels;  // sorted by frame

  // Resolved by finalize():
  double effectiveFrameRate = 24;
  double durationFrames = 0;
  std::vector<int> timelineOfBone;  // bone index -> timeline index or -1

  // Keys the given values of `bone` at `frame` (several calls for one frame
  // add or replace properties).
  AnimationData& key(std::string_view bone, double frame, const KeyValues& values,
                     std::string_view ease = {});
  AnimationData& label(double frame, std::string name);
  Timeline* timeline(std::string_view bone);
  const Timeline* timeline(std::string_view bone) const;
  double durationSeconds() const { return durationFrames / effectiveFrameRate; }
};

struct ArmatureData {
  std::string name;
  std::deque<BoneData> bones;  // parents before children
  std::deque<SlotData> slots;  // draw order: the first at the back
  std::deque<AnimationData> animations;

  ArmatureData& addBone(std::string name, std::string parent = {}, Transform rest = {},
                        double alpha = 1);
  SlotData& addSlot(std::string name, std::string bone, int displayIndex = 0);
  AnimationData& addAnimation(std::string name, double durationFrames = -1,
                              AnimationOptions options = {});

  int boneIndex(std::string_view name) const;
  const AnimationData* animation(std::string_view name) const;
  AnimationData* animation(std::string_view name);
};

class SkeletonData {
 public:
  explicit SkeletonData(std::string name = {}, double frameRate = 24)
      : name_(std::move(name)), frameRate_(frameRate) {}

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  double frameRate() const { return frameRate_; }
  void setFrameRate(double fps) { frameRate_ = fps; }

  ArmatureData& addArmature(std::string name);
  const ArmatureData* armature(std::string_view name) const;
  // The first armature in the data's order, or nullptr.
  const ArmatureData* firstArmature() const;
  const std::deque<ArmatureData>& armatures() const { return armatures_; }
  std::deque<ArmatureData>& armatures() { return armatures_; }
  std::vector<std::string> armatureNames() const;

  // Resolves names into indices, sorts keys and labels, fills in defaults
  // and repairs what cannot be used; returns one line per problem found (a
  // bone with an unknown or later parent becomes a root, a slot on an
  // unknown bone and a timeline of an unknown bone are ignored, an unknown
  // ease is linear, a frame rate <= 0 is 24). Safe to call again after
  // changes.
  std::vector<std::string> finalize();

 private:
  std::string name_;
  double frameRate_ = 24;
  std::deque<ArmatureData> armatures_;
};

using SkeletonDataPtr = std::shared_ptr<SkeletonData>;

}  // namespace skel
