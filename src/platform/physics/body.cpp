#include "platform/physics/body.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>
#include <chipmunk/chipmunk_unsafe.h>

#include <cmath>

#include "platform/physics/engine.h"
#include "platform/physics/space.h"
#include "platform/runtime/trace.h"

namespace phys {

CbType CbType::create() {
  static int next = 0;
  if (next >= 64) {
    rt::trace("[physics] CbType::create: all 64 callback types are taken; this one matches nothing");
    return CbType();
  }
  return CbType(std::uint64_t{1} << next++);
}

namespace {
// Rectangles are rounded boxes: a core inset by kInset with a rounding
// radius of 2 x kInset, so the surface lies kInset outside the nominal box.
// Two boxes placed exactly edge to edge then have cores 2 x kInset apart,
// well inside the contact distance (4 x kInset) and well under the
// collision slop, so the contact is found every step and pushes nothing;
// plain polygons touching at distance 0 lose the contact on some steps
// through rounding, and the resting body drops for a frame.
constexpr double kInset = 0.01;

void rectangleCore(double w, double h, cpVect out[4]) {
  out[0] = cpv(kInset, kInset);
  out[1] = cpv(w - kInset, kInset);
  out[2] = cpv(w - kInset, h - kInset);
  out[3] = cpv(kInset, h - kInset);
}

double atLeastOne(double v, const char* what) {
  if (v >= 1) return v;
  rt::tracef("[physics] ", what, " ", v, " is below 1; 1 is used");
  return 1;
}
}  // namespace

// ---------------------------------------------------------------- Shape

Shape::Shape(Body* body, bool circle, double width, double height)
    : body_(body), circle_(circle), width_(width), height_(height) {
  if (circle_) {
    cp_ = cpCircleShapeNew(body->cp_, width_ / 2, cpvzero);
  } else {
    cpVect verts[4];
    rectangleCore(width_, height_, verts);
    cp_ = cpPolyShapeNewRaw(body->cp_, 4, verts, 2 * kInset);
  }
  cpShapeSetUserData(cp_, this);
  setFilter(filter_);
  setMaterial(material_);
}

Shape::~Shape() {
  if (cp_) cpShapeFree(cp_);
}

void Shape::setRight(double localX) {
  if (circle_ || !(localX > 0) || !std::isfinite(localX)) {
    rt::tracef("[physics] Shape::setRight(", localX, ") ignored");
    return;
  }
  width_ = localX;
  cpVect verts[4];
  rectangleCore(width_, height_, verts);
  cpPolyShapeSetVertsRaw(cp_, 4, verts);
  cpBodyActivate(body_->cp_);
}

void Shape::setSensor(bool sensor) {
  sensor_ = sensor;
  cpShapeSetSensor(cp_, sensor);
}

void Shape::setFilter(const Filter& filter) {
  filter_ = filter;
  // Chipmunk's own group (same-group pairs never collide) is not used; the
  // kit's group is Chipmunk's category bits.
  cpShapeSetFilter(cp_, cpShapeFilterNew(CP_NO_GROUP, filter.group, filter.mask));
}

void Shape::setMaterial(const Material& material) {
  material_ = material;
  cpShapeSetElasticity(cp_, material.elasticity);
  cpShapeSetFriction(cp_, material.dynamicFriction);
}

double Shape::area() const { return circle_ ? M_PI * radius() * radius() : width_ * height_; }

double Shape::momentAboutOrigin(double mass) const {
  if (circle_) return mass * radius() * radius() / 2;
  return mass * (width_ * width_ + height_ * height_) / 3;  // box with a corner at the origin
}

// ---------------------------------------------------------------- Body

Body::Body(BodyType type) : type_(type) {
  cp_ = type == BodyType::Dynamic ? cpBodyNew(1, INFINITY) : cpBodyNewKinematic();
  cpBodySetUserData(cp_, this);
  if (type == BodyType::Dynamic) {
    cpBodySetVelocityUpdateFunc(cp_, &Engine::velocityUpdate);
  } else {
    cpBodySetVelocityUpdateFunc(cp_, &Engine::kinematicVelocityUpdate);
    cpBodySetPositionUpdateFunc(cp_, &Engine::kinematicPositionUpdate);
  }
}

BodyPtr Body::create(BodyType type) { return BodyPtr(new Body(type)); }

Body::~Body() {
  // A body in a space is kept alive by it, so the engine side is normally
  // out of every space here.
  if (cpSpace* s = cpBodyGetSpace(cp_)) {
    for (auto& shape : shapes_)
      if (cpShapeGetSpace(shape->cp_)) cpSpaceRemoveShape(s, shape->cp_);
    cpSpaceRemoveBody(s, cp_);
  }
  shapes_.clear();
  cpBodyFree(cp_);
}

void Body::setSpace(Space* space) {
  if (space == space_) return;
  BodyPtr self = shared_from_this();  // the old space may hold the last reference
  if (space_) space_->detach(*this);
  if (space) space->attach(*this);
}

Vec2 Body::position() const {
  cpVect p = cpBodyGetPosition(cp_);
  return {p.x, p.y};
}
void Body::setPosition(Vec2 p) {
  ++placeWrites_;
  cpBodySetPosition(cp_, cpv(p.x, p.y));
}
Vec2 Body::velocity() const {
  cpVect v = cpBodyGetVelocity(cp_);
  return {v.x, v.y};
}
void Body::setVelocity(Vec2 v) {
  ++motionWrites_;
  cpBodySetVelocity(cp_, cpv(v.x, v.y));
}
void Body::setVelocityX(double vx) { setVelocity({vx, velocity().y}); }
void Body::setVelocityY(double vy) { setVelocity({velocity().x, vy}); }
double Body::angularVelocity() const { return cpBodyGetAngularVelocity(cp_); }
void Body::setAngularVelocity(double w) {
  ++motionWrites_;
  cpBodySetAngularVelocity(cp_, w);
}
double Body::rotation() const { return cpBodyGetAngle(cp_); }
void Body::setRotation(double radians) {
  ++placeWrites_;
  cpBodySetAngle(cp_, radians);
}

void Body::applyImpulse(Vec2 impulse) {
  if (!isDynamic()) return;
  ++motionWrites_;
  cpBodyApplyImpulseAtLocalPoint(cp_, cpv(impulse.x, impulse.y), cpBodyGetCenterOfGravity(cp_));
}

double Body::mass() const { return cpBodyGetMass(cp_); }

void Body::setMass(double mass) {
  if (!isDynamic()) return;
  if (!(mass > 0) || !std::isfinite(mass)) {
    rt::tracef("[physics] Body::setMass(", mass, ") ignored: the mass must be positive and finite");
    return;
  }
  mass_ = mass;
  massSet_ = true;
  updateMassProperties();
}

void Body::setAllowRotation(bool allow) {
  allowRotation_ = allow;
  updateMassProperties();
}

double Body::gravityMass() const { return gravityMassSet_ ? gravityMass_ : mass(); }

void Body::setGravityMass(double gravityMass) {
  if (!std::isfinite(gravityMass)) {
    rt::tracef("[physics] Body::setGravityMass(", gravityMass, ") ignored");
    return;
  }
  gravityMass_ = gravityMass;
  gravityMassSet_ = true;
}

double Body::gravityScale() const {
  if (!gravityMassSet_) return 1;
  double m = mass();
  return m > 0 && std::isfinite(m) ? gravityMass_ / m : 0;
}

Shape& Body::addRectangle(double width, double height) {
  return addShape(false, atLeastOne(width, "rectangle width"), atLeastOne(height, "rectangle height"));
}

Shape& Body::addCircle(double radius) { return addShape(true, 2 * atLeastOne(radius, "circle radius"), 0); }

Shape& Body::addShape(bool circle, double width, double height) {
  if (circle) height = width;
  shapes_.push_back(std::unique_ptr<Shape>(new Shape(this, circle, width, height)));
  updateMassProperties();
  if (space_) Engine::reconcile(*this);  // the new shape joins the body's space
  return *shapes_.back();
}

void Body::updateMassProperties() {
  if (!isDynamic()) return;
  double area = 0;
  for (auto& s : shapes_) area += s->area();
  double m = massSet_ ? mass_ : (area > 0 ? area : 1);
  cpBodySetMass(cp_, m);
  double moment = 0;
  if (allowRotation_) {
    for (auto& s : shapes_) moment += s->momentAboutOrigin(area > 0 ? m * s->area() / area : 0);
    if (!(moment > 0)) moment = INFINITY;
  } else {
    moment = INFINITY;
  }
  cpBodySetMoment(cp_, moment);
}

void Engine::velocityUpdate(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt) {
  auto* self = static_cast<Body*>(cpBodyGetUserData(body));
  double scale = self ? self->gravityScale() : 1;
  cpBodyUpdateVelocity(body, cpvmult(gravity, scale), damping, dt);
}

void Engine::kinematicVelocityUpdate(cpBody*, cpVect, cpFloat, cpFloat) {}

namespace {
// x + 0 == x, bit for bit: every x but -0.
bool keptByAddingZero(double x) { return x != 0 || !std::signbit(x); }
}  // namespace

void Engine::kinematicPositionUpdate(cpBody* body, cpFloat dt) {
  // The level's pieces are kinematic bodies at rest, dozens of them: the
  // engine's own update would work out the same place and transformation
  // again (a sine, a cosine and its debug build's checks) for each, every
  // step. Only when that sum is sure to change nothing is it skipped.
  const bool rest = body->v.x == 0 && body->v.y == 0 && body->w == 0 && body->v_bias.x == 0 &&
                    body->v_bias.y == 0 && body->w_bias == 0;
  if (rest && keptByAddingZero(body->p.x) && keptByAddingZero(body->p.y) && keptByAddingZero(body->a)) {
    body->v_bias = cpvzero;
    body->w_bias = 0;
    return;
  }
  cpBodyUpdatePosition(body, dt);
}

}  // namespace phys
