#pragma once
// Bodies and their shapes. A body lives on its own (std::shared_ptr) and
// is in at most one space at a time: setSpace() moves it from one space to
// another or out of any, keeping its shapes, mass, motion, callback types
// and user data. A space holds a reference to each of its bodies.
#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/types.h"

struct cpBody;
struct cpShape;

namespace phys {

class Body;
class Space;
using BodyPtr = std::shared_ptr<Body>;

enum class BodyType { Dynamic, Kinematic };

// A shape of a body: a rectangle whose local corners are (0, 0) and
// (width, height) (so the body's position is the box's top-left corner),
// or a circle centred on the body's origin.
class Shape {
 public:
  Shape(const Shape&) = delete;
  Shape& operator=(const Shape&) = delete;
  ~Shape();

  Body& body() const { return *body_; }
  bool isCircle() const { return circle_; }
  double radius() const { return circle_ ? width_ / 2 : 0; }
  // Rectangle size (a circle: its diameter both ways).
  double width() const { return width_; }
  double height() const { return height_; }
  // Moves a rectangle's right edge to local x (its second and third
  // corners); the left edge stays at 0. Ignored (trace line) on a circle or
  // for x <= 0.
  void setRight(double localX);

  // A sensor reports begin contacts to sensor listeners and never collides.
  bool isSensor() const { return sensor_; }
  void setSensor(bool sensor);
  const Filter& filter() const { return filter_; }
  void setFilter(const Filter& filter);
  const Material& material() const { return material_; }
  void setMaterial(const Material& material);

 private:
  friend class Body;
  friend struct Engine;
  Shape(Body* body, bool circle, double width, double height);
  double area() const;
  double momentAboutOrigin(double mass) const;
  cpShape* cp_ = nullptr;
  Body* body_;
  bool circle_;
  double width_, height_;
  bool sensor_ = false;
  Filter filter_;
  Material material_;
};

class Body : public std::enable_shared_from_this<Body> {
 public:
  static BodyPtr create(BodyType type);
  ~Body();
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  BodyType type() const { return type_; }
  bool isDynamic() const { return type_ == BodyType::Dynamic; }

  // --- Space membership
  Space* space() const { return space_; }
  bool inSpace() const { return space_ != nullptr; }
  // Moves the body into `space` (nullptr: out of its space). During a step
  // the engine-side move waits until the step ends; space() changes at once.
  void setSpace(Space* space);

  // --- Motion (position: the body's origin; rotation in radians, clockwise
  // on screen)
  Vec2 position() const;
  void setPosition(Vec2 p);
  double x() const { return position().x; }
  double y() const { return position().y; }
  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  void setVelocityX(double vx);
  void setVelocityY(double vy);
  double angularVelocity() const;
  void setAngularVelocity(double w);
  double rotation() const;
  void setRotation(double radians);
  // Changes the velocity of a dynamic body by impulse / mass (no spin);
  // nothing on a kinematic body.
  void applyImpulse(Vec2 impulse);

  // --- Mass (dynamic bodies; kinematic ones are infinitely heavy and ignore
  // these setters). Until setMass, the mass is the shapes' area (density 1).
  double mass() const;
  void setMass(double mass);
  // Off: the body never turns (infinite moment). On: the moment follows the
  // shapes and the mass, about the body's origin.
  bool allowRotation() const { return allowRotation_; }
  void setAllowRotation(bool allow);
  // The mass that gravity pulls on (0: the body ignores gravity). Until
  // set, it follows the mass.
  double gravityMass() const;
  void setGravityMass(double gravityMass);

  // --- Shapes. Sizes below 1 become 1 (trace line).
  Shape& addRectangle(double width, double height);
  Shape& addCircle(double radius);
  std::size_t shapeCount() const { return shapes_.size(); }
  Shape& shape(std::size_t i = 0) const { return *shapes_.at(i); }

  // --- Callback types
  const CbTypeSet& cbTypes() const { return cbTypes_; }
  void addCbType(CbType t) { cbTypes_.add(t); }
  bool hasCbType(CbType t) const { return cbTypes_.contains(t); }

  // --- User data: one record of the caller's type per body, made (value
  // initialised) on first use. Asking for another type than the one stored
  // throws std::bad_any_cast.
  template <typename T>
  T& userData() {
    if (!user_.has_value()) user_.emplace<T>();
    return std::any_cast<T&>(user_);
  }
  bool hasUserData() const { return user_.has_value(); }

 private:
  friend class Space;
  friend class Shape;
  friend struct Engine;  // the engine-side glue of body.cpp and space.cpp
  explicit Body(BodyType type);
  Shape& addShape(bool circle, double width, double height);
  void updateMassProperties();
  double gravityScale() const;

  cpBody* cp_ = nullptr;
  BodyType type_;
  Space* space_ = nullptr;
  std::size_t spaceIndex_ = 0;  // place in space_'s body list
  std::vector<std::unique_ptr<Shape>> shapes_;
  CbTypeSet cbTypes_;
  std::any user_;
  double mass_ = 0;
  bool massSet_ = false;
  double gravityMass_ = 0;
  bool gravityMassSet_ = false;
  bool allowRotation_ = true;
  // Counts of the caller's writes, so that the 0 s step puts back only what
  // the engine changed.
  std::uint32_t placeWrites_ = 0, motionWrites_ = 0;
};

}  // namespace phys
