#pragma once
// The animatable interface of the juggler: anything that moves with time.
#include <memory>

namespace anim {

class Juggler;
class Tween;

// An object that a juggler advances once per pass. Animatables are held by
// std::shared_ptr; a juggler keeps the objects it advances alive.
class IAnimatable {
 public:
  virtual ~IAnimatable() = default;
  // Moves the object forward by `seconds`.
  virtual void advanceTime(double seconds) = 0;
  // This object as a tween, or nullptr: a juggler files its tweens apart
  // when they are added, a virtual call where a cast would search the
  // class graph at every coin and effect of a run.
  virtual Tween* asTween() { return nullptr; }

 protected:
  // The juggler that is advancing this object at this moment (its
  // advanceTime is on the call stack for this object), or nullptr when the
  // object is advanced directly. Tweens and delayed calls use it to leave
  // their juggler when they are done.
  Juggler* advancingJuggler() const;
};

}  // namespace anim
