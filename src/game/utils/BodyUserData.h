#pragma once
// The record every physics body of a run carries (phys::Body::userData).
// The pool writes type, width, height, display and ignore; the world, the
// enemies, the sections and the effects add the rest.
#include <cstdint>

#include "platform/display/display_object.h"
#include "platform/physics/body.h"
#include "platform/physics/types.h"
#include "platform/skeleton/armature.h"

namespace vostrelka {

struct BodyUserData {
  // The hero's and the champion's display object, which follows the body.
  disp::DisplayObjectPtr graphic;
  // The display object shown for the body (a level piece's image, a
  // pick-up's clip, a debris piece's image, an enemy armature's display),
  // or null; BodyPool::getBody sets it.
  disp::DisplayObjectPtr display;
  // An enemy's armature (its display is `display`).
  skel::ArmaturePtr armature;
  // Dealt with: later contacts with the hero are ignored.
  bool ignore = false;
  // Enemies and the champion.
  double speed = 0;
  bool isFalling = false;
  bool jumping = false;
  // The callback type and size the pool built the body for (its pool key).
  phys::CbType type;
  int width = 0;
  int height = 0;
  // Debris colour of a breakable object (0xRRGGBB).
  std::uint32_t color = 0xFFFFFF;
  // A debris piece's spin per frame (radians).
  double rotationIncrement = 0;
};

inline BodyUserData& userData(phys::Body& body) { return body.userData<BodyUserData>(); }

}  // namespace vostrelka
