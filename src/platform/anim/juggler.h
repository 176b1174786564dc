#pragma once
// The juggler: advances a list of animatables (tweens, delayed calls, movie
// clips, other jugglers) once per pass.
//
// Contract:
//  - add() of an object already in the juggler does nothing (it is advanced
//    once per pass). Objects are advanced in the order they were added.
//  - Objects added during a pass (from a callback) start advancing on the
//    next pass.
//  - remove() and purge() are safe during a pass: a removed object is not
//    advanced later in that pass. An object being advanced is kept alive
//    until its advanceTime returns.
//  - A juggler is itself an IAnimatable, so jugglers nest.
//  - Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/anim/animatable.h"
#include "platform/anim/delayed_call.h"
#include "platform/anim/transitions.h"
#include "platform/anim/tween.h"

namespace anim {

// The options of Juggler::tween. Use designated initializers:
//   juggler.tween(img, 0.5, {.to = {{"alpha", 0}}, .transition = "easeOut",
//                            .onComplete = [] { ... }});
struct TweenProps {
  std::vector<std::pair<std::string, double>> to = {};
  std::string transition = "linear";
  Transition transitionFunc = {};  // used instead of `transition` when set
  double delay = 0;
  int repeatCount = 1;
  double repeatDelay = 0;
  bool reverse = false;
  bool roundToInt = false;
  std::function<void()> onStart = {};
  std::function<void()> onUpdate = {};
  std::function<void()> onRepeat = {};
  std::function<void()> onComplete = {};
  std::shared_ptr<Tween> nextTween = {};
};

class Juggler : public IAnimatable {
 public:
  Juggler();
  ~Juggler() override;
  Juggler(const Juggler&) = delete;
  Juggler& operator=(const Juggler&) = delete;

  // Adds an object (null or already present: nothing happens).
  void add(std::shared_ptr<IAnimatable> object);
  void remove(const IAnimatable* object);
  void remove(const std::shared_ptr<IAnimatable>& object) { remove(object.get()); }
  bool contains(const IAnimatable* object) const;
  bool contains(const std::shared_ptr<IAnimatable>& object) const { return contains(object.get()); }
  // Removes every object.
  void purge();

  // Calls `call` after `delay` seconds; the handle can be removed with
  // remove() and given a repeat count.
  std::shared_ptr<DelayedCall> delayCall(std::function<void()> call, double delay);

  // Makes a tween of `target` from `props`, adds it and returns it.
  std::shared_ptr<Tween> tween(TweenTarget target, double time, TweenProps props);

  // Removes every tween of `target` from this juggler (not their nextTweens).
  void removeTweens(const TweenTarget& target);
  // True when this juggler holds a tween of `target`.
  bool containsTweens(const TweenTarget& target) const;

  void advanceTime(double seconds) override;

  // Seconds advanced in total.
  double elapsedTime() const { return elapsedTime_; }
  // Objects currently held.
  std::size_t size() const { return index_.size(); }
  bool empty() const { return index_.empty(); }

 private:
  friend class IAnimatable;
  void compact();

  std::vector<std::shared_ptr<IAnimatable>> objects_;  // null slots: removed during a pass
  // The tween in each slot of objects_ (nullptr: none, or not a tween),
  // told once when it is added: finding a target's tweens among a game
  // scene's hundreds of objects is asked for at every pick-up.
  std::vector<Tween*> tweens_;
  std::unordered_map<const IAnimatable*, std::size_t> index_;
  double elapsedTime_ = 0;
  int advancing_ = 0;
  bool holes_ = false;
};

}  // namespace anim
