#include "platform/physics/space.h"

#include <chipmunk/chipmunk.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/physics/engine.h"
#include "platform/runtime/trace.h"

namespace phys {

void SpaceDeleter::operator()(cpSpace* space) const {
  if (space) cpSpaceFree(space);
}

namespace {
// Runs fn with standard output sent to /dev/null (descriptor level, so that
// the library's printf cannot get through), then restores it.
template <typename Fn>
auto withoutStdout(Fn fn) {
  std::fflush(stdout);
  int saved = ::dup(STDOUT_FILENO);
  int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) ::dup2(null, STDOUT_FILENO);
  auto result = fn();
  std::fflush(stdout);
  if (saved >= 0) {
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
  }
  if (null >= 0) ::close(null);
  return result;
}

// The time of the step that stands in for a step of 0 s (Chipmunk returns
// at once on 0). Short enough that nothing moves noticeably; positions and
// velocities are put back afterwards anyway.
constexpr double kPrimeSeconds = 1e-9;

// Velocity components smaller than this (stage units per second) are the
// solver's rounding residue (warm starting scales the last step's impulses
// by the ratio of the step times); they are set to 0 after each step, so
// that a body at rest reads exactly 0.
constexpr double kResidue = 1e-6;

// A normal component this small is rounding (axis-aligned boxes give exact
// axis normals): it is set to 0 so that callers can test for "straight".
constexpr double kNormalResidue = 1e-9;

Vec2 cleanNormal(cpVect n) {
  if (std::fabs(n.x) < kNormalResidue) return {0, n.y < 0 ? -1.0 : 1.0};
  if (std::fabs(n.y) < kNormalResidue) return {n.x < 0 ? -1.0 : 1.0, 0};
  return {n.x, n.y};
}

Space* ownerOf(cpSpace* s) { return static_cast<Space*>(cpSpaceGetUserData(s)); }
}  // namespace

SpacePtr newSpace() {
  static bool bannerShown = false;  // Chipmunk prints it once per process
  if (bannerShown) return SpacePtr(cpSpaceNew());
  bannerShown = true;
  return SpacePtr(withoutStdout([] { return cpSpaceNew(); }));
}

// ---------------------------------------------------------------- engine glue

void Engine::reconcile(Body& body) {
  cpBody* b = body.cp_;
  cpSpace* engineSpace = cpBodyGetSpace(b);
  cpSpace* wanted = body.space_ ? body.space_->cp_.get() : nullptr;
  if (engineSpace && engineSpace != wanted) {
    Space* owner = ownerOf(engineSpace);
    if (owner->stepping_) {
      owner->deferred_.push_back([keep = body.shared_from_this()] { reconcile(*keep); });
      return;
    }
    for (auto& shape : body.shapes_)
      if (cpShapeGetSpace(shape->cp_)) cpSpaceRemoveShape(engineSpace, shape->cp_);
    cpSpaceRemoveBody(engineSpace, b);
    engineSpace = nullptr;
  }
  if (!wanted) return;
  if (body.space_->stepping_) {
    body.space_->deferred_.push_back([keep = body.shared_from_this()] { reconcile(*keep); });
    return;
  }
  if (!engineSpace) cpSpaceAddBody(wanted, b);
  for (auto& shape : body.shapes_)
    if (!cpShapeGetSpace(shape->cp_)) cpSpaceAddShape(wanted, shape->cp_);
}

cpBool Engine::begin(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
  return static_cast<Space*>(data)->onBegin(arbiter) ? cpTrue : cpFalse;
}

// ---------------------------------------------------------------- Space

Space::Space(Vec2 gravity) : cp_(newSpace()) {
  cpSpaceSetUserData(cp_.get(), this);
  setGravity(gravity);
  cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(cp_.get());
  handler->beginFunc = &Engine::begin;
  handler->userData = this;
}

Space::~Space() {
  clearBodies();
  listeners_.clear();
}

Vec2 Space::gravity() const {
  cpVect g = cpSpaceGetGravity(cp_.get());
  return {g.x, g.y};
}

void Space::setGravity(Vec2 gravity) { cpSpaceSetGravity(cp_.get(), cpv(gravity.x, gravity.y)); }

void Space::step(double seconds, int velocityIterations, int positionIterations) {
  if (stepping_) {
    rt::trace("[physics] Space::step called during a step; ignored");
    return;
  }
  if (!std::isfinite(seconds) || seconds < 0) {
    rt::tracef("[physics] Space::step(", seconds, "): not a time; stepping 0 s");
    seconds = 0;
  }
  cpSpaceSetIterations(cp_.get(), std::max({1, velocityIterations, positionIterations}));
  if (seconds == 0) {
    prime();
    return;
  }
  stepping_ = true;
  cpSpaceStep(cp_.get(), seconds);
  stepping_ = false;
  for (auto& b : bodies_) {
    if (!b->isDynamic()) continue;
    cpVect v = cpBodyGetVelocity(b->cp_);
    if (std::fabs(v.x) < kResidue || std::fabs(v.y) < kResidue)
      cpBodySetVelocity(b->cp_, cpv(std::fabs(v.x) < kResidue ? 0 : v.x, std::fabs(v.y) < kResidue ? 0 : v.y));
  }
  runDeferred();
}

void Space::prime() {
  struct Saved {
    BodyPtr body;
    cpVect p, v;
    double a, w;
    std::uint32_t placeWrites, motionWrites;
  };
  std::vector<Saved> saved;
  saved.reserve(bodies_.size());
  for (auto& b : bodies_) {
    cpBody* c = b->cp_;
    saved.push_back({b, cpBodyGetPosition(c), cpBodyGetVelocity(c), cpBodyGetAngle(c), cpBodyGetAngularVelocity(c),
                     b->placeWrites_, b->motionWrites_});
  }
  stepping_ = true;
  cpSpaceStep(cp_.get(), kPrimeSeconds);
  stepping_ = false;
  // What the engine changed goes back; what a listener set stays.
  for (auto& s : saved) {
    cpBody* c = s.body->cp_;
    if (s.body->placeWrites_ == s.placeWrites) {
      cpBodySetPosition(c, s.p);
      cpBodySetAngle(c, s.a);
    }
    if (s.body->motionWrites_ == s.motionWrites) {
      cpBodySetVelocity(c, s.v);
      cpBodySetAngularVelocity(c, s.w);
    }
  }
  runDeferred();
}

void Space::runDeferred() {
  while (!deferred_.empty()) {
    auto work = std::move(deferred_);
    deferred_.clear();
    for (auto& fn : work) fn();
  }
}

void Space::clearBodies() {
  while (!bodies_.empty()) bodies_.back()->setSpace(nullptr);
}

void Space::attach(Body& body) {
  body.space_ = this;
  body.spaceIndex_ = bodies_.size();
  bodies_.push_back(body.shared_from_this());
  Engine::reconcile(body);
}

void Space::detach(Body& body) {
  BodyPtr keep = bodies_[body.spaceIndex_];
  if (body.spaceIndex_ + 1 != bodies_.size()) {
    bodies_[body.spaceIndex_] = std::move(bodies_.back());
    bodies_[body.spaceIndex_]->spaceIndex_ = body.spaceIndex_;
  }
  bodies_.pop_back();
  body.space_ = nullptr;
  Engine::reconcile(body);
}

// ---------------------------------------------------------------- listeners

ListenerId Space::addListener(Listener l) {
  l.id = nextId_++;
  ListenerId id = l.id;
  listeners_.push_back(std::make_shared<Listener>(std::move(l)));
  return id;
}

ListenerId Space::addPreListener(CbTypeSet first, CbTypeSet second, PreHandler handler) {
  return addListener({0, false, first, second, std::move(handler), {}});
}

ListenerId Space::addSensorBeginListener(CbTypeSet first, CbTypeSet second, BeginHandler handler) {
  return addListener({0, true, first, second, {}, std::move(handler)});
}

void Space::removeListener(ListenerId id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
    if ((*it)->id != id) continue;
    (*it)->removed = true;
    if (dispatching_ == 0) listeners_.erase(it);
    return;
  }
}

void Space::clearListeners() {
  for (auto& l : listeners_) l->removed = true;
  if (dispatching_ == 0) listeners_.clear();
}

std::size_t Space::listenerCount() const {
  return std::count_if(listeners_.begin(), listeners_.end(), [](auto& l) { return !l->removed; });
}

bool Space::onBegin(cpArbiter* arbiter) {
  CP_ARBITER_GET_SHAPES(arbiter, sa, sb);
  auto* a = static_cast<Body*>(cpBodyGetUserData(cpShapeGetBody(sa)));
  auto* b = static_cast<Body*>(cpBodyGetUserData(cpShapeGetBody(sb)));
  // A body that left the space during this step takes no part any more.
  if (!a || !b || a->space_ != this || b->space_ != this) return false;
  // Kinematic bodies never interact with each other.
  if (!a->isDynamic() && !b->isDynamic()) return false;
  bool sensorA = cpShapeGetSensor(sa), sensorB = cpShapeGetSensor(sb);
  if (sensorA && sensorB) return false;
  bool sensor = sensorA || sensorB;

  Vec2 n = cleanNormal(cpArbiterGetNormal(arbiter));  // from sa towards sb
  Answer answer = Answer::Accept;
  ++dispatching_;
  const std::size_t count = listeners_.size();  // added during the dispatch: from the next contact
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<Listener> l = listeners_[i];
    if (l->removed || l->sensor != sensor) continue;
    Contact c;
    if (l->first.intersects(a->cbTypes()) && l->second.intersects(b->cbTypes()))
      c = {a->shared_from_this(), b->shared_from_this(), n};
    else if (l->first.intersects(b->cbTypes()) && l->second.intersects(a->cbTypes()))
      c = {b->shared_from_this(), a->shared_from_this(), -n};
    else
      continue;
    if (sensor) {
      if (l->begin) l->begin(c);
    } else if (l->pre && l->pre(c) == Answer::Ignore) {
      answer = Answer::Ignore;
    }
  }
  if (--dispatching_ == 0)
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](auto& l) { return l->removed; }),
                     listeners_.end());
  // A sensor contact has no physical part; returning false also spares the
  // engine the per-step calls until the shapes separate.
  if (sensor) return false;
  return answer == Answer::Accept;
}

}  // namespace phys
