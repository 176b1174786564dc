#pragma once
// An armature: bones posed by its animation, slots showing images or child
// armatures, and a display Sprite that the scene graph draws.
//
// The display's origin is the armature's origin (content puts it at the
// figure's feet); its children are the slots' current displays in draw
// order (other children may be added by the game; they are left alone).
// The pose is applied when the armature is built and after every advance.
//
// Events ("start", "complete", "loopComplete", "animationFrameEvent",
// "fadeInComplete") are dispatched on the armature after its advance, as
// AnimationEvent (also readable as data: {animationName, frameLabel}).
// Listeners may start animations, remove themselves or dispose the armature.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animatable.h"
#include "platform/display/event.h"
#include "platform/display/event_dispatcher.h"
#include "platform/display/geom.h"
#include "platform/display/sprite.h"
#include "platform/display/texture.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/skeleton_data.h"

namespace skel {

class Armature;
using ArmaturePtr = std::shared_ptr<Armature>;

class AnimationEvent : public disp::Event {
 public:
  AnimationEvent(std::string type, Armature* armature, std::string animationName,
                 std::string frameLabel);
  Armature* armature() const { return armature_; }
  const std::string& animationName() const { return animationName_; }
  // The label of an "animationFrameEvent" (empty for the other types).
  const std::string& frameLabel() const { return frameLabel_; }

 private:
  Armature* armature_;
  std::string animationName_;
  std::string frameLabel_;
};

class Slot;

class Bone {
 public:
  const std::string& name() const { return data_->name; }
  Bone* parent() const { return parent_; }
  Armature* armature() const { return armature_; }
  // The child armature shown by this bone's slots: the current display of
  // the first slot showing one, else the first armature display of its
  // slots; nullptr when the bone has none.
  ArmaturePtr childArmature() const;
  const std::vector<Slot*>& slots() const { return slots_; }
  // The current local pose (degrees for rotation) and the bone's place in
  // the armature's space.
  const Transform& pose() const { return pose_; }
  double alpha() const { return alpha_; }
  const disp::Matrix& worldMatrix() const { return world_; }

 private:
  friend class Armature;
  const BoneData* data_ = nullptr;
  Armature* armature_ = nullptr;
  Bone* parent_ = nullptr;
  std::vector<Slot*> slots_;
  Transform pose_;
  double alpha_ = 1;
  disp::Matrix world_;
  // The cosine and sine of the turn (radians) the pose had last: many bones
  // keep theirs from step to step, and the two are a good share of a pose.
  double turn_ = 0, cos_ = 1, sin_ = 0;
};

class Slot {
 public:
  const std::string& name() const { return data_->name; }
  Bone* bone() const { return bone_; }
  // -1 when nothing is shown.
  int displayIndex() const { return displayIndex_; }
  int displayCount() const { return static_cast<int>(displays_.size()); }
  // The object shown now (nullptr for index -1).
  disp::DisplayObjectPtr display() const;
  // The child armature shown now, or nullptr.
  ArmaturePtr childArmature() const;
  // The child armature of display i, or nullptr.
  ArmaturePtr childArmatureAt(int i) const;

 private:
  friend class Armature;
  friend class Bone;
  struct Display {
    disp::DisplayObjectPtr object;  // an Image, a child's Sprite, or an empty Sprite
    ArmaturePtr child;
    disp::Matrix local;  // display -> bone
  };
  const SlotData* data_ = nullptr;
  Bone* bone_ = nullptr;
  std::vector<Display> displays_;
  int displayIndex_ = -1;
  disp::DisplayObject* shown_ = nullptr;  // the object now in the sprite
};

class Armature : public disp::EventDispatcher,
                 public anim::IAnimatable,
                 public std::enable_shared_from_this<Armature> {
 public:
  // How a build finds its pictures: region name -> a new texture, or
  // nullptr when no atlas has it.
  using TextureSource = std::function<disp::TexturePtr(std::string_view region)>;

  // Builds an armature of `data` (normally through Factory::buildArmature).
  // Child armatures are built from the same skeleton data; a cycle of child
  // armatures is cut after a few levels, and one build makes at most 256
  // armatures in all (trace lines).
  static ArmaturePtr build(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data,
                           const TextureSource& textures);

  Armature(const Armature&) = delete;
  Armature& operator=(const Armature&) = delete;
  ~Armature() override;

  const std::string& name() const { return data_->name; }
  const ArmatureData& data() const { return *data_; }
  // The Sprite that shows the armature.
  const disp::SpritePtr& display() const { return display_; }
  Animation& animation() { return animation_; }
  const Animation& animation() const { return animation_; }

  // The bone of that name; a dotted name that names no bone here is looked
  // up through child armatures: "Head.eyes.pupil1" finds the bone
  // "Head.eyes.pupil1" (or "pupil1") of the child armature of "Head.eyes".
  // nullptr when there is none.
  Bone* getBone(std::string_view name) const;
  // getBone(name)->childArmature(), or nullptr; an unknown bone name gives
  // one trace line (once per name).
  ArmaturePtr childArmature(std::string_view boneName) const;
  Slot* getSlot(std::string_view name) const;
  const std::vector<std::unique_ptr<Bone>>& bones() const { return bones_; }
  const std::vector<std::unique_ptr<Slot>>& slots() const { return slots_; }
  // The armature whose slot shows this one, or nullptr.
  Armature* parentArmature() const { return parent_; }

  // Advances the animation, poses the bones and the slots, advances the
  // child armatures by the same time, then dispatches the events raised.
  void advanceTime(double seconds) override;
  // Applies the current animation state to the bones and displays.
  void updatePose();

  // Takes the display off its parent, disposes it (never the textures: they
  // belong to the factory's atlas) and the child armatures; further
  // advances do nothing. Safe to call twice.
  void dispose();
  bool disposed() const { return disposed_; }

 protected:
  std::shared_ptr<void> keepAlive() override;

 private:
  explicit Armature(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data);
  // Child armatures a build may still make, and whether it said it ran out.
  struct BuildBudget {
    int left;
    bool reported;
  };
  static ArmaturePtr buildAt(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data,
                             const TextureSource& textures, int depth, BuildBudget& budget);
  void showDisplay(Slot& slot, int index);
  void dispatchPending();

  std::shared_ptr<const SkeletonData> skeleton_;
  const ArmatureData* data_;
  Animation animation_;
  disp::SpritePtr display_;
  std::vector<std::unique_ptr<Bone>> bones_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<ArmaturePtr> children_;  // every child armature of every slot
  Armature* parent_ = nullptr;
  bool disposed_ = false;
  mutable std::set<std::string, std::less<>> missingBones_;  // bone names already reported missing
};

}  // namespace skel
