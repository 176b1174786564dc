#pragma once
// Internal glue between the kit's objects and Chipmunk (not part of the
// kit's interface).
#include <chipmunk/chipmunk.h>

#include "platform/physics/body.h"
#include "platform/physics/space.h"

namespace phys {

struct Engine {
  static cpBody* cp(Body& b) { return b.cp_; }
  static cpShape* cp(Shape& s) { return s.cp_; }
  static double gravityScale(const Body& b) { return b.gravityScale(); }
  // Brings the engine side of `body` (the Chipmunk space its cpBody and
  // shapes are in) in line with body.space(). A change that touches a
  // stepping space waits in that space until the step ends.
  static void reconcile(Body& body);
  static cpBool begin(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
  static void velocityUpdate(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt);
  // A kinematic body's updates: its velocity never changes in a step, and
  // at rest it ends the step exactly where it was.
  static void kinematicVelocityUpdate(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt);
  static void kinematicPositionUpdate(cpBody* body, cpFloat dt);
};

}  // namespace phys
