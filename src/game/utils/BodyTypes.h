#pragma once
// The callback types and collision-group bits of every physics body of a
// run. The types are made once, when the program starts, in the order
// listed; listeners and the body pool compare them by identity, so they stay
// valid across runs.
#include <cstdint>

#include "platform/physics/types.h"

namespace vostrelka {

class BodyTypes {
 public:
  BodyTypes() = delete;

  // Collision-group bits (a shape's filter group and mask).
  static constexpr std::uint32_t GROUP_NONE = 0;       // debris: touches nothing
  static constexpr std::uint32_t GROUP_GROUNDS = 1;    // also the default group
  static constexpr std::uint32_t GROUP_PLATFORMS = 2;
  static constexpr std::uint32_t GROUP_OBJECTS = 4;
  static constexpr std::uint32_t GROUP_HERO = 8;
  static constexpr std::uint32_t GROUP_ENEMIES = 16;

  static inline const phys::CbType FLOOR = phys::CbType::create();
  static inline const phys::CbType PLATFORM = phys::CbType::create();
  static inline const phys::CbType HERO = phys::CbType::create();
  static inline const phys::CbType BREAKABLE = phys::CbType::create();
  static inline const phys::CbType COIN = phys::CbType::create();
  static inline const phys::CbType DYK = phys::CbType::create();
  static inline const phys::CbType UNBREAKABLE = phys::CbType::create();
  static inline const phys::CbType ENEMY = phys::CbType::create();
  static inline const phys::CbType CHAMPION = phys::CbType::create();
  static inline const phys::CbType PARTICLE = phys::CbType::create();
  static inline const phys::CbType ROLLING = phys::CbType::create();
};

}  // namespace vostrelka
