#pragma once
// Value types of the physics kit: vectors, callback types and their sets,
// interaction filters and materials.
#include <cstdint>
#include <initializer_list>

namespace phys {

// Stage units, y growing downwards.
struct Vec2 {
  double x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
  friend Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

// A callback type: an identity that bodies carry and listeners select on.
// Each create() gives a new distinct type; at most 64 exist per process
// (one bit each), after which create() traces and gives the empty type,
// which matches nothing. A default-constructed CbType is the empty type.
class CbType {
 public:
  constexpr CbType() = default;
  static CbType create();
  constexpr std::uint64_t bit() const { return bit_; }
  constexpr bool valid() const { return bit_ != 0; }
  friend constexpr bool operator==(CbType a, CbType b) { return a.bit_ == b.bit_; }

 private:
  explicit constexpr CbType(std::uint64_t bit) : bit_(bit) {}
  std::uint64_t bit_ = 0;
};

// A set of callback types (a body's own types, or one side of a listener).
class CbTypeSet {
 public:
  constexpr CbTypeSet() = default;
  CbTypeSet(std::initializer_list<CbType> types) {
    for (CbType t : types) add(t);
  }
  void add(CbType t) { bits_ |= t.bit(); }
  void remove(CbType t) { bits_ &= ~t.bit(); }
  bool contains(CbType t) const { return t.valid() && (bits_ & t.bit()) != 0; }
  // True when the two sets share a type.
  bool intersects(const CbTypeSet& other) const { return (bits_ & other.bits_) != 0; }
  bool empty() const { return bits_ == 0; }
  friend bool operator==(const CbTypeSet& a, const CbTypeSet& b) { return a.bits_ == b.bits_; }

 private:
  std::uint64_t bits_ = 0;
};

// Interaction filter of a shape. Two shapes interact (collide, or report a
// sensor contact) when (a.group & b.mask) != 0 and (b.group & a.mask) != 0;
// group 0 therefore interacts with nothing. The defaults are group 1, all
// mask bits.
struct Filter {
  std::uint32_t group = 1;
  std::uint32_t mask = 0xFFFFFFFFu;
  bool interactsWith(const Filter& other) const {
    return (group & other.mask) != 0 && (other.group & mask) != 0;
  }
  friend bool operator==(const Filter& a, const Filter& b) { return a.group == b.group && a.mask == b.mask; }
};

// Surface material of a shape; the defaults are elasticity 0, dynamic
// friction 1, static friction 2. Chipmunk has one friction coefficient: it
// gets the dynamic friction (two shapes combine by multiplication), the
// static friction is only kept.
struct Material {
  double elasticity = 0;
  double dynamicFriction = 1;
  double staticFriction = 2;
};

}  // namespace phys
