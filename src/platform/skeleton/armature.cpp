/*
 * Builds a tree of bones, slots and child armatures from skeleton data, then poses it from the
 * running animation states. buildAt creates the bones first, then the slots with their displays,
 * and finishes with a first pose. On each advance, animation_ moves its states, updatePose blends
 * them into bone matrices and places the shown displays, the children advance, and the queued
 * events go out last. Listeners may dispose the armature or drop its last owner midway, so these
 * paths hold a reference to it and recheck disposed_.
 */
#include "platform/skeleton/armature.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/display/image.h"
#include "platform/skeleton/placement.h"
#include "platform/skeleton/track_sampling.h"
#include "platform/runtime/trace.h"

namespace skel {
namespace {

// The root is depth 0 and a child is refused once its parent is at depth 8, which ends an armature
// that contains itself.
constexpr int kMaxChildDepth = 8;
// Armatures one build may make, the armature itself and every child at every
// level: a file whose armature shows itself in several slots would
// otherwise make exponentially many within the depth limit.
constexpr int kMaxArmaturesPerBuild = 256;
constexpr double kDegToRad = std::numbers::pi / 180.0;

// The result lies between -180 and 180: 350 becomes -10.
double wrapDegrees(double d) { return std::remainder(d, 360.0); }

// The pivot goes to the origin first, so scaling and turning happen about it and it ends at (x,
// y). With pivot 10, scale 2 and x 100, unrotated, the picture's x of 10 lands on 100 and 15 on
// 110.
disp::Matrix placementMatrix(const DisplayPlacement& p, double pivotX, double pivotY) {
  disp::Matrix m(1, 0, 0, 1, -pivotX, -pivotY);
  m.scale(p.scaleX, p.scaleY);
  if (p.rotation != 0) m.rotate(p.rotation * kDegToRad);
  m.translate(p.x, p.y);
  return m;
}

// Bit for bit: the sine of -0 is -0.
bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

val::Value eventData(const std::string& animationName, const std::string& frameLabel) {
  val::Value v = val::Value::object();
  v["animationName"] = animationName;
  v["frameLabel"] = frameLabel;
  return v;
}

}  // namespace

// The base class is initialised before the members, so eventData copies both strings before they
// are moved from.
AnimationEvent::AnimationEvent(std::string type, Armature* armature, std::string animationName,
                               std::string frameLabel)
    : disp::Event(std::move(type), false, eventData(animationName, frameLabel)),
      armature_(armature),
      animationName_(std::move(animationName)),
      frameLabel_(std::move(frameLabel)) {}

// A child being shown wins over one that is merely available in a slot.
ArmaturePtr Bone::childArmature() const {
  for (Slot* s : slots_)
    if (auto c = s->childArmature()) return c;
  for (Slot* s : slots_)
    for (int i = 0; i < s->displayCount(); ++i)
      if (auto c = s->childArmatureAt(i)) return c;
  return nullptr;
}

disp::DisplayObjectPtr Slot::display() const {
  if (displayIndex_ < 0 || displayIndex_ >= static_cast<int>(displays_.size())) return nullptr;
  return displays_[displayIndex_].object;
}

ArmaturePtr Slot::childArmature() const { return childArmatureAt(displayIndex_); }

ArmaturePtr Slot::childArmatureAt(int i) const {
  if (i < 0 || i >= static_cast<int>(displays_.size())) return nullptr;
  return displays_[i].child;
}

Armature::Armature(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data)
    : skeleton_(std::move(skeleton)), data_(&data), animation_(&data) {}

// Children are shared and may outlive this armature, so their raw back pointers are cleared.
Armature::~Armature() {
  for (auto& c : children_)
    if (c) c->parent_ = nullptr;
}

ArmaturePtr Armature::build(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data,
                            const TextureSource& textures) {
  // The root takes one place of the limit. The budget is passed by reference, so all branches of
  // the tree draw on the same count.
  BuildBudget budget{kMaxArmaturesPerBuild - 1, false};
  return buildAt(std::move(skeleton), data, textures, 0, budget);
}

ArmaturePtr Armature::buildAt(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data,
                              const TextureSource& textures, int depth, BuildBudget& budget) {
  ArmaturePtr arm(new Armature(skeleton, data));
  arm->display_ = disp::Sprite::create();
  arm->display_->setName(data.name);

  arm->bones_.reserve(data.bones.size());
  for (const BoneData& bd : data.bones) {
    auto b = std::make_unique<Bone>();
    b->data_ = &bd;
    b->armature_ = arm.get();
    // A parent must come before its children in the data; a bone whose parent isn't built yet
    // stays a root. updatePose depends on this order.
    if (bd.parentIndex >= 0 && bd.parentIndex < static_cast<int>(arm->bones_.size()))
      b->parent_ = arm->bones_[bd.parentIndex].get();
    b->pose_ = bd.transform;
    b->alpha_ = bd.alpha;
    arm->bones_.push_back(std::move(b));
  }

  for (const SlotData& sd : data.slots) {
    if (sd.boneIndex < 0 || sd.boneIndex >= static_cast<int>(arm->bones_.size())) continue;
    auto s = std::make_unique<Slot>();
    s->data_ = &sd;
    s->bone_ = arm->bones_[sd.boneIndex].get();
    for (const DisplayData& dd : sd.displays) {
      Slot::Display d;
      if (dd.type == DisplayType::Image) {
        disp::TexturePtr tex = textures ? textures(dd.name) : nullptr;
        if (tex) {
          double px = dd.placement.pivotX.value_or(tex->width() / 2);
          double py = dd.placement.pivotY.value_or(tex->height() / 2);
          d.object = disp::Image::create(tex);
          d.local = placementMatrix(dd.placement, px, py);
        } else {
          rt::tracef("[skeleton] armature \"", data.name, "\": no atlas region \"", dd.name,
                     "\"; slot \"", sd.name, "\" shows nothing there");
          // An empty sprite takes the place of a missing picture, so the later displays keep the
          // indices the animations refer to.
          d.object = disp::Sprite::create();
        }
      } else {
        const ArmatureData* cd = skeleton ? skeleton->armature(dd.name) : nullptr;
        if (!cd || depth >= kMaxChildDepth) {
          rt::tracef("[skeleton] armature \"", data.name, "\": ",
                     cd ? "child armatures nested too deep at \"" : "no child armature \"", dd.name,
                     "\"");
          d.object = disp::Sprite::create();
        } else if (budget.left <= 0) {
          if (!budget.reported)
            rt::tracef("[skeleton] armature \"", data.name, "\": more than ", kMaxArmaturesPerBuild,
                       " armatures in one build; child armature \"", dd.name, "\" and the ones after it show nothing");
          budget.reported = true;
          d.object = disp::Sprite::create();
        } else {
          --budget.left;
          d.child = buildAt(skeleton, *cd, textures, depth + 1, budget);
          d.child->parent_ = arm.get();
          // A fade time of 0 gives the child's animation full weight at once. The child was
          // already posed at rest by its own build, so the change shows from its next updatePose.
          if (!dd.animation.empty()) d.child->animation_.gotoAndPlay(dd.animation, 0);
          d.object = d.child->display_;
          d.local = placementMatrix(dd.placement, 0, 0);
          arm->children_.push_back(d.child);
        }
      }
      s->displays_.push_back(std::move(d));
    }
    s->bone_->slots_.push_back(s.get());
    arm->slots_.push_back(std::move(s));
  }
  // Runs after the slots are all in place, because showDisplay searches slots_ to find the drawing
  // order.
  for (auto& s : arm->slots_) arm->showDisplay(*s, s->data_->displayIndex);
  arm->updatePose();
  return arm;
}

// Swaps what a slot shows while keeping its place among the siblings. An index outside the slot's
// displays hides it.
void Armature::showDisplay(Slot& slot, int index) {
  if (index < 0 || index >= static_cast<int>(slot.displays_.size())) index = -1;
  if (index == slot.displayIndex_ && (index < 0 || slot.shown_)) return;
  slot.displayIndex_ = index;
  disp::DisplayObjectPtr next = index >= 0 ? slot.displays_[index].object : nullptr;
  if (slot.shown_ && next && slot.shown_ == next.get()) return;
  int at = -1;
  if (slot.shown_) {
    // The replacement goes in at the index the old object leaves, so the drawing order holds
    // without a search.
    at = display_->getChildIndex(slot.shown_);
    if (at >= 0) display_->removeChildAt(at);
    slot.shown_ = nullptr;
  }
  if (!next) return;
  if (at < 0) {
    // After the nearest slot before this one that shows something.
    at = 0;
    // If slots A and C are shown at 0 and 1 and B between them appears, the scan stops at B with
    // 1, and C moves up to 2.
    for (auto& s : slots_) {
      if (s.get() == &slot) break;
      if (s->shown_) {
        int i = display_->getChildIndex(s->shown_);
        if (i >= 0) at = i + 1;
      }
    }
  }
  display_->addChildAt(next, std::min(at, display_->numChildren()));
  slot.shown_ = next.get();
}

// Layers are taken from the highest down, each using up part of a total weight of 1. If the upper
// layer weighs 0.25 and the lower one 1, the result is 0.25 of the upper and 0.75 of the lower;
// whatever is left at the end goes to the rest pose.
void Armature::updatePose() {
  if (disposed_) return;
  const auto& states = animation_.states();
  for (std::size_t bi = 0; bi < bones_.size(); ++bi) {
    Bone& bone = *bones_[bi];
    const BoneData& bd = *bone.data_;
    const double rest[6] = {bd.transform.x,      bd.transform.y,      bd.transform.rotation,
                            bd.transform.scaleX, bd.transform.scaleY, bd.alpha};
    double acc[6] = {0, 0, 0, 0, 0, 0};
    double remaining = 1;
    // -1 can't serve as the mark for "no animation decided", because a track may use it to hide
    // the slot.
    int shownIndex = -2;  // -2: the slots' own
    double shownWeight = -1;
    double rotRef = 0;
    bool haveRotRef = false;
    std::size_t si = 0;
    while (si < states.size()) {
      const int layer = states[si]->layer();
      double lacc[6] = {0, 0, 0, 0, 0, 0};
      double lw = 0;
      for (; si < states.size() && states[si]->layer() == layer; ++si) {
        AnimationState& s = *states[si];
        double w = s.weight() * s.fadeWeight();
        if (!(w > 0)) continue;
        const AnimationData& ad = s.data();
        if (bi >= ad.timelineOfBone.size()) continue;
        int ti = ad.timelineOfBone[bi];
        if (ti < 0) continue;
        const Timeline& tl = ad.timelines[ti];
        double frame = s.currentTime() * ad.effectiveFrameRate;
        std::uint32_t* hints = s.keyHints(static_cast<std::size_t>(ti));
        for (int p = 0; p < 6; ++p) {
          double v = sampleTrack(tl.tracks[p], frame, rest[p], hints[p]);
          if (p == static_cast<int>(Prop::Rotation)) {
            // Blend angles the short way round the first one.
            if (!haveRotRef) {
              rotRef = v;
              haveRotRef = true;
            } else {
              // With a first angle of 170, a second of -170 is read as 190, so an even blend gives
              // 180 and not 0.
              v = rotRef + wrapDegrees(v - rotRef);
            }
          }
          lacc[p] += w * v;
        }
        lw += w;
        const auto& di = tl.track(Prop::DisplayIndex);
        // The display index can't be blended, so the state with the greatest effective weight
        // decides it; on a tie the later one wins.
        if (s.displayControl() && !di.empty() && w * remaining >= shownWeight) {
          shownWeight = w * remaining;
          shownIndex = static_cast<int>(
              std::floor(sampleTrack(di, frame, 0, hints[static_cast<std::size_t>(Prop::DisplayIndex)])));
        }
      }
      if (lw > 0 && remaining > 0) {
        // Weights of 0.3 and 0.5 in one layer are averaged by their sum, 0.8, and the layer takes
        // 0.8 of what remains. A sum above 1 still takes no more than all of it.
        double share = remaining * std::min(lw, 1.0);
        for (int p = 0; p < 6; ++p) acc[p] += lacc[p] / lw * share;
        remaining -= share;
      }
    }
    if (remaining > 0) {
      for (int p = 0; p < 6; ++p) {
        double r = rest[p];
        // The rest angle is brought near the same reference, or a partial fade could swing the
        // bone the long way round.
        if (p == static_cast<int>(Prop::Rotation) && haveRotRef) r = rotRef + wrapDegrees(r - rotRef);
        acc[p] += r * remaining;
      }
    }

    bone.pose_ = Transform{acc[0], acc[1], acc[2], acc[3], acc[4]};
    bone.alpha_ = std::clamp(acc[5], 0.0, 1.0);
    const double r = acc[2] * kDegToRad;
    // Sine and cosine are kept from the last pose and computed again only when the angle's bits
    // differ.
    if (!same(r, bone.turn_)) {
      bone.turn_ = r;
      bone.cos_ = std::cos(r);
      bone.sin_ = std::sin(r);
    }
    const double cs = bone.cos_, sn = bone.sin_;
    disp::Matrix local(acc[3] * cs, acc[3] * sn, -acc[4] * sn, acc[4] * cs, acc[0], acc[1]);
    // The parent's world matrix is already this pose's, since parents come earlier in bones_.
    if (bone.parent_) local.concat(bone.parent_->world_);
    bone.world_ = local;

    for (Slot* slot : bone.slots_) {
      showDisplay(*slot, shownIndex == -2 ? slot->data_->displayIndex : shownIndex);
      if (slot->displayIndex_ < 0) continue;
      const Slot::Display& d = slot->displays_[slot->displayIndex_];
      disp::Matrix m = d.local;
      m.concat(bone.world_);
      applyMatrix(*d.object, m);
      d.object->setAlpha(bone.alpha_);
    }
  }
}

void Armature::advanceTime(double seconds) {
  if (disposed_) return;
  // The pose is updated before events go out, so listeners see the bones where the new time puts
  // them. Children send their events before this armature sends its own.
  ArmaturePtr self = weak_from_this().lock();  // listeners may drop the last owner
  animation_.advanceTime(seconds);
  updatePose();
  // A child's listener may dispose this armature, so the flag is checked before each child, and
  // the local copy keeps the child alive during its call.
  for (std::size_t i = 0; i < children_.size() && !disposed_; ++i) {
    ArmaturePtr child = children_[i];
    child->advanceTime(seconds);
  }
  dispatchPending();
}

void Armature::dispatchPending() {
  if (!animation_.hasEvents()) return;
  // takeEvents empties the queue first, so an animation started by a listener adds to a new queue
  // and doesn't disturb this loop.
  for (PendingEvent& pe : animation_.takeEvents()) {
    if (disposed_) return;
    AnimationEvent e(pe.type, this, std::move(pe.animationName), std::move(pe.frameLabel));
    dispatchEvent(e);
  }
}

std::shared_ptr<void> Armature::keepAlive() { return weak_from_this().lock(); }

Bone* Armature::getBone(std::string_view name) const {
  for (auto& b : bones_)
    if (b->name() == name) return b.get();
  // A dotted path through child armatures.
  for (std::size_t dot = name.find('.'); dot != std::string_view::npos;
       dot = name.find('.', dot + 1)) {
    // For "a.b.c" the heads tried are "a" and then "a.b", as bone names may contain dots
    // themselves. Each child is asked for the full name first, then for the part after the head.
    std::string_view head = name.substr(0, dot);
    for (auto& b : bones_) {
      if (b->name() != head) continue;
      if (ArmaturePtr child = b->childArmature()) {
        if (Bone* found = child->getBone(name)) return found;
        if (Bone* found = child->getBone(name.substr(dot + 1))) return found;
      }
    }
  }
  return nullptr;
}

ArmaturePtr Armature::childArmature(std::string_view boneName) const {
  Bone* b = getBone(boneName);
  // The set makes the trace appear once per name, however often a caller asks.
  if (!b && missingBones_.emplace(boneName).second)
    rt::tracef("[skeleton] armature \"", data_->name, "\" has no bone \"", boneName, "\"");
  return b ? b->childArmature() : nullptr;
}

Slot* Armature::getSlot(std::string_view name) const {
  for (auto& s : slots_)
    if (s->name() == name) return s.get();
  return nullptr;
}

void Armature::dispose() {
  if (disposed_) return;
  // Set before anything is torn down, so a nested call returns at once and the loops in
  // advanceTime and dispatchPending stop.
  disposed_ = true;
  ArmaturePtr self = weak_from_this().lock();
  animation_.clear();
  // clear() leaves queued events in place, so they are discarded separately.
  animation_.takeEvents();
  for (auto& c : children_) {
    c->parent_ = nullptr;
    c->dispose();
  }
  display_->removeFromParent();
  display_->dispose();
  removeEventListeners();
}

}  // namespace skel
