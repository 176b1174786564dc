#include "platform/anim/juggler.h"

namespace anim {
namespace {

// The object a juggler is advancing right now, innermost first.
struct Frame {
  Juggler* juggler;
  const IAnimatable* object;
  Frame* outer;
};
thread_local Frame* tlFrame = nullptr;

struct FrameScope {
  Frame frame;
  FrameScope(Juggler* j, const IAnimatable* o) : frame{j, o, tlFrame} { tlFrame = &frame; }
  ~FrameScope() { tlFrame = frame.outer; }
  FrameScope(const FrameScope&) = delete;
  FrameScope& operator=(const FrameScope&) = delete;
};

}  // namespace

Juggler* IAnimatable::advancingJuggler() const {
  return tlFrame && tlFrame->object == this ? tlFrame->juggler : nullptr;
}

Juggler::Juggler() = default;
Juggler::~Juggler() {
  // The objects go while the bookkeeping still exists: a destructor that
  // removes itself from this juggler finds nothing to do.
  auto dropped = std::move(objects_);
  objects_.clear();
  tweens_.clear();
  index_.clear();
  dropped.clear();
}

void Juggler::add(std::shared_ptr<IAnimatable> object) {
  if (!object || object.get() == this) return;
  if (index_.count(object.get())) return;
  if (!advancing_ && holes_ && objects_.size() > 2 * index_.size() + 16) compact();
  index_.emplace(object.get(), objects_.size());
  tweens_.push_back(object->asTween());
  objects_.push_back(std::move(object));
}

void Juggler::remove(const IAnimatable* object) {
  auto it = index_.find(object);
  if (it == index_.end()) return;
  std::size_t slot = it->second;
  index_.erase(it);
  // Moved out first: the object's destructor may call back into this juggler.
  auto dropped = std::move(objects_[slot]);
  objects_[slot] = nullptr;
  tweens_[slot] = nullptr;
  holes_ = true;
  if (!advancing_ && slot + 1 == objects_.size()) {
    objects_.pop_back();
    tweens_.pop_back();
  }
}

bool Juggler::contains(const IAnimatable* object) const { return index_.count(object) != 0; }

void Juggler::purge() {
  auto dropped = std::move(objects_);
  index_.clear();
  if (advancing_) {
    // Keep the slots of this pass so that objects added from now on are
    // not advanced before the next pass.
    objects_.assign(dropped.size(), nullptr);
    tweens_.assign(dropped.size(), nullptr);
    holes_ = true;
  } else {
    objects_.clear();
    tweens_.clear();
    holes_ = false;
  }
  dropped.clear();
}

std::shared_ptr<DelayedCall> Juggler::delayCall(std::function<void()> call, double delay) {
  auto dc = std::make_shared<DelayedCall>(std::move(call), delay);
  add(dc);
  return dc;
}

std::shared_ptr<Tween> Juggler::tween(TweenTarget target, double time, TweenProps props) {
  std::shared_ptr<Tween> tw;
  if (props.transitionFunc)
    tw = std::make_shared<Tween>(std::move(target), time, std::move(props.transitionFunc));
  else
    tw = std::make_shared<Tween>(std::move(target), time, props.transition);
  for (const auto& [name, value] : props.to) tw->animate(name, value);
  tw->setDelay(props.delay)
      .setRepeatCount(props.repeatCount)
      .setRepeatDelay(props.repeatDelay)
      .setReverse(props.reverse)
      .setRoundToInt(props.roundToInt)
      .setNextTween(std::move(props.nextTween));
  tw->onStart = std::move(props.onStart);
  tw->onUpdate = std::move(props.onUpdate);
  tw->onRepeat = std::move(props.onRepeat);
  tw->onComplete = std::move(props.onComplete);
  add(tw);
  return tw;
}

void Juggler::removeTweens(const TweenTarget& target) {
  if (!target.get()) return;
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    Tween* tw = tweens_[i];
    if (tw && tw->targetRef().sameAs(target)) remove(tw);
  }
}

bool Juggler::containsTweens(const TweenTarget& target) const {
  if (!target.get()) return false;
  for (const Tween* tw : tweens_)
    if (tw && tw->targetRef().sameAs(target)) return true;
  return false;
}

void Juggler::advanceTime(double seconds) {
  elapsedTime_ += seconds;
  const std::size_t count = objects_.size();
  ++advancing_;
  struct Done {
    int& depth;
    ~Done() { --depth; }
  } done{advancing_};
  for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
    std::shared_ptr<IAnimatable> object = objects_[i];  // alive until it returns
    if (!object) continue;
    FrameScope scope(this, object.get());
    object->advanceTime(seconds);
  }
  if (advancing_ == 1 && holes_) compact();
}

void Juggler::compact() {
  std::size_t out = 0;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (!objects_[i]) continue;
    if (out != i) {
      objects_[out] = std::move(objects_[i]);
      tweens_[out] = tweens_[i];
      index_[objects_[out].get()] = out;
    }
    ++out;
  }
  objects_.resize(out);
  tweens_.resize(out);
  holes_ = false;
}

}  // namespace anim
