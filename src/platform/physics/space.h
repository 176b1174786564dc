#pragma once
// Spaces: gravity, stepping, the bodies in them and their contact
// listeners. See README.md for the contract and the mapping onto Chipmunk.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/physics/body.h"
#include "platform/physics/types.h"

struct cpSpace;
struct cpArbiter;

namespace phys {

// The raw Chipmunk space (kept for low-level use and the kit's own tests).
struct SpaceDeleter {
  void operator()(cpSpace* space) const;
};
using SpacePtr = std::unique_ptr<cpSpace, SpaceDeleter>;
// A new, empty Chipmunk space. Debian's Chipmunk is built in debug mode and
// prints a banner on standard output the first time a space is made; that
// banner is kept out of the game's output.
SpacePtr newSpace();

// The answer of a pre-collision listener. It holds for the whole contact
// episode: until the two bodies' shapes stop touching, the listener is not
// asked again and the pair collides (Accept) or passes through (Ignore).
enum class Answer { Accept, Ignore };

// A contact as a listener sees it: `first` is the body that matched the
// listener's first callback-type set, `second` the other; `normal` is the
// unit contact normal pointing from `first` towards `second`.
struct Contact {
  BodyPtr first, second;
  Vec2 normal;
};

using PreHandler = std::function<Answer(const Contact&)>;
using BeginHandler = std::function<void(const Contact&)>;
using ListenerId = std::uint64_t;  // 0 is never a valid id

class Space {
 public:
  explicit Space(Vec2 gravity = {});
  // Every body still in the space leaves it (the bodies live on).
  ~Space();
  Space(const Space&) = delete;
  Space& operator=(const Space&) = delete;

  Vec2 gravity() const;
  void setGravity(Vec2 gravity);

  // Advances by `seconds`. Chipmunk has one iteration count: it gets the
  // larger of the two. A step of 0 moves nothing and changes no velocity
  // (what listeners set during it stays), but finds the contacts and runs
  // the listeners of new ones, so that the next step starts from bodies
  // resting on what they touch. A negative
  // or non-finite time is taken as 0 (trace line). Listeners run inside the
  // step; bodies leaving or joining the space during the step do so on the
  // engine side when it ends.
  void step(double seconds, int velocityIterations = 10, int positionIterations = 10);
  bool stepping() const { return stepping_; }

  std::size_t bodyCount() const { return bodies_.size(); }
  const std::vector<BodyPtr>& bodies() const { return bodies_; }
  bool contains(const Body& body) const { return body.space() == this; }
  // Every body leaves the space (the bodies live on, in no space).
  void clearBodies();

  // A pre-collision listener for colliding (non-sensor) shapes of a body
  // with a type of `first` and a body with a type of `second`, in either
  // order. Asked once per contact episode; the pair is ignored when any
  // listener asked answers Ignore.
  ListenerId addPreListener(CbTypeSet first, CbTypeSet second, PreHandler handler);
  // A listener for the beginning of a sensor contact (one of the two shapes
  // is a sensor) between such bodies. Called once per episode.
  ListenerId addSensorBeginListener(CbTypeSet first, CbTypeSet second, BeginHandler handler);
  // Safe during a dispatch: a removed listener is not called any more, one
  // added during a dispatch is first asked by the next contact.
  void removeListener(ListenerId id);
  void clearListeners();
  std::size_t listenerCount() const;

 private:
  friend class Body;
  friend struct Engine;
  struct Listener {
    ListenerId id;
    bool sensor;
    CbTypeSet first, second;
    PreHandler pre;
    BeginHandler begin;
    bool removed = false;
  };
  ListenerId addListener(Listener l);
  bool onBegin(cpArbiter* arbiter);
  void attach(Body& body);
  void detach(Body& body);
  void engineAdd(Body& body);
  void engineRemove(Body& body);
  void runDeferred();
  void prime();

  SpacePtr cp_;
  std::vector<BodyPtr> bodies_;
  std::vector<std::shared_ptr<Listener>> listeners_;
  std::vector<std::function<void()>> deferred_;  // engine-side changes asked for during a step
  ListenerId nextId_ = 1;
  int dispatching_ = 0;
  bool stepping_ = false;
};

}  // namespace phys
