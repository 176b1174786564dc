// Bodies: membership of spaces (also during a step and past a space's
// end), mass, impulses, gravity mass, the stretched rectangle, user data.
#include <chipmunk/chipmunk.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/space.h"
#include "test_support.h"

using namespace phys;

namespace {

// dynamicBox tags its bodies MOVER and floorBox tags its own GROUND, so a listener on that pair
// hears a floor meeting a moving box.
const CbType GROUND = CbType::create();
const CbType MOVER = CbType::create();
constexpr double kFrame = 1.0 / 60;

// The body is in no space yet: each test joins it with setSpace, and places it first where that
// matters. With rotation off, a hit changes only its linear velocity.
BodyPtr dynamicBox(double w, double h, double mass = 2) {
  auto b = Body::create(BodyType::Dynamic);
  b->addRectangle(w, h);
  b->setMass(mass);
  b->setAllowRotation(false);
  b->addCbType(MOVER);
  return b;
}

// The position is the top-left corner and y grows downwards, so a floor at y 500 with height 500
// has its surface at 500 and ends at 1000.
BodyPtr floorBox(double x, double y, double w, double h) {
  auto b = Body::create(BodyType::Kinematic);
  b->addRectangle(w, h);
  b->addCbType(GROUND);
  b->setPosition({x, y});
  return b;
}

}  // namespace

TEST(PhysicsBody, MovesBetweenSpacesAndOutlivesThem) {
  auto body = dynamicBox(10, 10);
  auto first = std::make_unique<Space>(Vec2{0, 5000});
  body->setSpace(first.get());
  EXPECT_EQ(body->space(), first.get());
  EXPECT_EQ(first->bodyCount(), 1u);
  body->setSpace(first.get());  // already there: nothing changes
  EXPECT_EQ(first->bodyCount(), 1u);

  Space second({0, 5000});
  body->setSpace(&second);
  EXPECT_EQ(first->bodyCount(), 0u);
  EXPECT_EQ(second.bodyCount(), 1u);
  // Back to the first space, so that the reset below destroys a space that still holds a body.
  body->setSpace(first.get());

  // A space that goes away lets its bodies go, which then work elsewhere.
  first.reset();
  EXPECT_FALSE(body->inSpace());
  body->setSpace(&second);
  second.step(kFrame);
  // One step at gravity 5000 adds about 5000 / 60 = 83 units/s, which shows that the second space
  // really simulates the body.
  EXPECT_GT(body->velocity().y, 0);

  second.clearBodies();
  EXPECT_FALSE(body->inSpace());
  EXPECT_EQ(second.bodyCount(), 0u);
}

TEST(PhysicsBody, ASpaceKeepsItsBodiesAlive) {
  Space space({0, 5000});
  std::weak_ptr<Body> weak;
  {
    // This is the only strong reference the test holds; once the block ends, the space alone keeps
    // the body alive.
    auto body = dynamicBox(10, 10);
    body->setSpace(&space);
    weak = body;
  }
  ASSERT_FALSE(weak.expired());
  space.step(kFrame);
  space.clearBodies();
  EXPECT_TRUE(weak.expired());
}

TEST(PhysicsBody, BodiesLeavingAndJoiningDuringAStepDoSoWhenItEnds) {
  Space space({0, 5000});
  auto ground = floorBox(0, 500, 3000, 500);
  ground->setSpace(&space);
  auto faller = dynamicBox(60, 120);
  // Its bottom edge starts at 300 + 120 = 420, 80 units above the floor, so it lands after about
  // 11 steps, well inside the loop's limit of 60.
  faller->setPosition({100, 300});
  faller->setSpace(&space);
  auto late = dynamicBox(10, 10);
  late->setPosition({2000, 0});
  Space other({0, 0});
  bool moved = false;
  space.addPreListener({GROUND}, {MOVER}, [&](const Contact& c) {
    // From inside the step: the ground leaves, the faller goes to another
    // space and a new body joins.
    c.first->setSpace(nullptr);
    c.second->setSpace(&other);
    late->setSpace(&space);
    moved = true;
    // The bodies must already answer with their new membership here, although the step that called
    // this listener has not returned.
    EXPECT_FALSE(c.first->inSpace());
    EXPECT_EQ(c.second->space(), &other);
    return Answer::Accept;
  });
  for (int i = 0; i < 60 && !moved; ++i) space.step(kFrame);
  ASSERT_TRUE(moved);
  // Of the two bodies that began here, the ground is in no space and the faller is in the other,
  // which leaves only the late one.
  EXPECT_EQ(space.bodyCount(), 1u);
  EXPECT_EQ(other.bodyCount(), 1u);
  space.step(kFrame);
  EXPECT_GT(late->velocity().y, 0) << "the late body falls in its space";
  double vy = faller->velocity().y;
  other.step(kFrame);  // no gravity there
  EXPECT_NEAR(faller->velocity().y, vy, 1e-6);
}

TEST(PhysicsBody, KinematicBodiesMoveAsTheEnginesOwnUpdateMovesThem) {
  // Each case drives a kit body and a bare Chipmunk one (the engine's own
  // updates) through the same calls; after every step both must be in the
  // same place, bit for bit, whether the body rests, moves, turns or stops.
  struct Action {
    // Turn reads x as an angle and Spin reads it as an angular velocity; both leave y unused, and
    // Step uses neither.
    enum { Step, Place, Turn, Move, Spin } what;
    double x = 0, y = 0;
  };
  using A = Action;
  struct Case {
    const char* name;
    std::vector<Action> actions;
  };
  const Case cases[] = {
      {"at rest", {{A::Place, 40, 500}, {A::Step}, {A::Step}, {A::Step}}},
      {"at rest on negative zeros", {{A::Place, -0.0, -0.0}, {A::Turn, -0.0}, {A::Step}, {A::Step}}},
      {"moving then stopped",
       {{A::Place, 10, 20}, {A::Move, 30, -12}, {A::Step}, {A::Step}, {A::Move, 0, 0}, {A::Step}, {A::Step}}},
      {"moving back to the origin", {{A::Place, 1, -1}, {A::Move, -60, 60}, {A::Step}, {A::Move, 0, 0}, {A::Step}}},
      {"turning then stopped",
       {{A::Place, 5, 5}, {A::Turn, 0.25}, {A::Spin, 2}, {A::Step}, {A::Step}, {A::Spin, 0}, {A::Step}}},
      {"placed again at rest", {{A::Place, 5, 5}, {A::Step}, {A::Place, 900, -3}, {A::Step}, {A::Step}}},
  };
  // Two step lengths make the sums round differently: 30 units/s adds 0.5 a step at 1/60 but about
  // 0.526 at 1/57.
  const double times[] = {kFrame, 1.0 / 57};
  // As doubles, 0.0 and -0.0 compare equal; their 64-bit patterns differ, and the case with
  // negative zeros depends on seeing that.
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (const Case& c : cases) {
    for (double dt : times) {
      Space space;
      auto kit = Body::create(BodyType::Kinematic);
      kit->addRectangle(10, 10);
      kit->setSpace(&space);
      SpacePtr bareSpace = newSpace();
      cpBody* bare = cpSpaceAddBody(bareSpace.get(), cpBodyNewKinematic());
      int step = 0;
      for (const Action& a : c.actions) {
        switch (a.what) {
          case A::Place:
            kit->setPosition({a.x, a.y});
            cpBodySetPosition(bare, cpv(a.x, a.y));
            break;
          case A::Turn:
            kit->setRotation(a.x);
            cpBodySetAngle(bare, a.x);
            break;
          case A::Move:
            kit->setVelocity({a.x, a.y});
            cpBodySetVelocity(bare, cpv(a.x, a.y));
            break;
          case A::Spin:
            kit->setAngularVelocity(a.x);
            cpBodySetAngularVelocity(bare, a.x);
            break;
          case A::Step:
            space.step(dt);
            cpSpaceStep(bareSpace.get(), dt);
            ++step;
            // A declaration without braces compiles here only because Step is the last label; a
            // case added below it would jump past the initialisation of p.
            const cpVect p = cpBodyGetPosition(bare);
            ASSERT_EQ(bits(kit->x()), bits(p.x)) << c.name << ", step " << step << ", dt " << dt;
            ASSERT_EQ(bits(kit->y()), bits(p.y)) << c.name << ", step " << step << ", dt " << dt;
            ASSERT_EQ(bits(kit->rotation()), bits(cpBodyGetAngle(bare))) << c.name << ", step " << step;
            ASSERT_EQ(kit->velocity().x, cpBodyGetVelocity(bare).x) << c.name << ", step " << step;
            break;
        }
      }
      // Freeing a Chipmunk space does not free its bodies, so the bare one is freed by hand, and
      // removed first because the space must not list a freed body.
      cpSpaceRemoveBody(bareSpace.get(), bare);
      cpBodyFree(bare);
    }
  }
}

TEST(PhysicsBody, ImpulsesChangeVelocityByImpulseOverMass) {
  auto hero = dynamicBox(60, 120, 2);
  hero->applyImpulse({0, -1800});
  // The velocity changes at once, with no space or step involved: -1800 / 2 = -900.
  EXPECT_EQ(hero->velocity(), (Vec2{0, -900}));
  EXPECT_EQ(hero->angularVelocity(), 0);

  auto kinematic = floorBox(0, 0, 10, 10);
  // A kinematic body has infinite mass, so an impulse leaves its velocity at zero, and setMass
  // does not make the mass finite.
  kinematic->applyImpulse({100, 100});
  kinematic->setMass(5);
  EXPECT_EQ(kinematic->velocity(), (Vec2{0, 0}));
  EXPECT_TRUE(std::isinf(kinematic->mass()));

  vktest::TraceCapture trace;
  hero->setMass(0);
  hero->setMass(-1);
  // Both refused values leave the mass at 2, and each one traces its own message.
  EXPECT_EQ(hero->mass(), 2);
  EXPECT_EQ(trace.count("must be positive"), 2);
}

TEST(PhysicsBody, GravityMassZeroFloatsAndTheMassRestoresTheFall) {
  Space space({0, 5000});
  auto hero = dynamicBox(60, 120, 2);
  hero->setSpace(&space);
  hero->setGravityMass(0);
  for (int i = 0; i < 30; ++i) space.step(kFrame);
  EXPECT_EQ(hero->velocity().y, 0);
  EXPECT_EQ(hero->y(), 0);
  hero->setGravityMass(2);
  space.step(0.1);
  // The gravity mass again equals the mass of 2, so the body gets the full pull: 5000 * 0.1 = 500,
  // with nothing made up for the 30 floating steps.
  EXPECT_NEAR(hero->velocity().y, 500, 1e-9);
}

TEST(PhysicsBody, WithoutRotationAnOffCentreHitDoesNotTurnTheBody) {
  Space space({0, 5000});
  auto ground = floorBox(0, 500, 3000, 500);
  ground->setSpace(&space);
  auto step = floorBox(0, 480, 30, 20);  // a ledge under the left half only
  step->setSpace(&space);
  auto b = dynamicBox(60, 60);
  // The box spans x 10 to 70 with its centre at 40, past the ledge's edge at 30, so the landing
  // pushes it off centre and would tip a body that may turn.
  b->setPosition({10, 300});
  b->setSpace(&space);
  for (int i = 0; i < 60; ++i) space.step(kFrame);
  EXPECT_EQ(b->rotation(), 0);
  EXPECT_EQ(b->angularVelocity(), 0);

  auto wheel = Body::create(BodyType::Dynamic);  // rotation allowed
  wheel->addCircle(20);
  wheel->setMass(10);
  wheel->setPosition({500, 400});
  wheel->setSpace(&space);
  // The wheel is the counter-example: it sets off at -3000 / 10 = -300 units/s and friction with
  // the floor turns it. From x 500 it covers about 300 units at most in 60 steps, so it stays
  // clear of the ledge.
  wheel->applyImpulse({-3000, 0});
  for (int i = 0; i < 60; ++i) space.step(kFrame);
  EXPECT_LT(wheel->rotation(), -0.5) << "it rolls left";
}

TEST(PhysicsBody, StretchingARectanglesRightEdgeExtendsTheFloor) {
  Space space({0, 5000});
  auto ground = floorBox(0, 500, 10, 500);
  ground->setSpace(&space);
  ground->shape().setRight(400);
  EXPECT_EQ(ground->shape().width(), 400);
  auto b = dynamicBox(20, 20);
  // At x 300 to 320 the box is over the stretched part only; the floor first ended at x 10, and
  // without the stretch the box would fall past it.
  b->setPosition({300, 400});
  b->setSpace(&space);
  for (int i = 0; i < 60; ++i) space.step(kFrame);
  EXPECT_NEAR(b->y(), 480, 0.5);

  vktest::TraceCapture trace;
  // A right edge at 0 would leave no width, so the call is refused with a trace and the rectangle
  // keeps its 400.
  ground->shape().setRight(0);
  EXPECT_EQ(ground->shape().width(), 400);
  EXPECT_TRUE(trace.contains("setRight"));
}

TEST(PhysicsBody, UserDataIsOneTypedRecordPerBody) {
  struct Record {
    int width = 0;
    bool ignore = false;
    std::string name;
  };
  auto b = dynamicBox(10, 10);
  EXPECT_FALSE(b->hasUserData());
  // The first access creates the record with its default values, and later calls with the same
  // type return that same record, so width and name are kept between calls.
  b->userData<Record>().width = 40;
  b->userData<Record>().name = "box";
  EXPECT_EQ(b->userData<Record>().width, 40);
  EXPECT_FALSE(b->userData<Record>().ignore);
  EXPECT_THROW(b->userData<int>(), std::bad_any_cast);
}

TEST(PhysicsBody, CallbackTypesAreDistinctAndSetsTestMembership) {
  CbType a = CbType::create(), b = CbType::create();
  EXPECT_FALSE(a == b);
  auto body = dynamicBox(10, 10);
  body->addCbType(a);
  EXPECT_TRUE(body->hasCbType(a));
  EXPECT_TRUE(body->hasCbType(MOVER));
  EXPECT_FALSE(body->hasCbType(b));
  EXPECT_FALSE(body->hasCbType(CbType()));
  // One shared type is enough: {a, b} meets the body's set through a, while {b} alone shares
  // nothing with it.
  EXPECT_TRUE((CbTypeSet{a, b}).intersects(body->cbTypes()));
  EXPECT_FALSE((CbTypeSet{b}).intersects(body->cbTypes()));
}
