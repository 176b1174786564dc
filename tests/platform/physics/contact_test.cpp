// Contacts in a real space: filters, held pre-collision answers, the
// normal's orientation, sensor begins and the step of 0 s.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/space.h"
#include "test_support.h"

using namespace phys;

namespace {

const CbType FLOORISH = CbType::create();
const CbType FALLER = CbType::create();
const CbType TOKEN = CbType::create();

constexpr double kFrame = 1.0 / 60;

// A kinematic box with its top-left corner at (x, y).
BodyPtr box(Space& space, BodyType type, double x, double y, double w, double h, CbType cb,
            Filter filter = {}) {
  auto b = Body::create(type);
  b->addRectangle(w, h).setFilter(filter);
  b->addCbType(cb);
  b->setPosition({x, y});
  if (type == BodyType::Dynamic) {
    b->setMass(2);
    b->setAllowRotation(false);
  }
  b->setSpace(&space);
  return b;
}

void run(Space& space, int frames) {
  for (int i = 0; i < frames; ++i) space.step(kFrame);
}

}  // namespace

TEST(PhysicsContact, RestingOnAFloorGivesZeroVerticalVelocityAndNoDrift) {
  Space space({0, 5000});
  auto floor = box(space, BodyType::Kinematic, 0, 500, 3000, 500, FLOORISH);
  auto hero = box(space, BodyType::Dynamic, 100, 380, 60, 120, FALLER);
  hero->shape().setMaterial({0, 0, 0});
  space.step(0);
  EXPECT_EQ(hero->position(), (Vec2{100, 380}));
  for (int i = 0; i < 120; ++i) {
    hero->setVelocityX(500);
    space.step(kFrame);
    ASSERT_EQ(hero->velocity().y, 0) << "frame " << i;
    ASSERT_EQ(hero->y(), 380) << "frame " << i;
  }
  EXPECT_NEAR(hero->x(), 100 + 2 * 500, 1e-6);
}

TEST(PhysicsContact, NormalPointsFromTheFirstInteractorToTheSecondEitherWayRound) {
  for (bool floorFirst : {true, false}) {
    Space space({0, 5000});
    std::vector<Contact> seen;
    CbTypeSet a{floorFirst ? FLOORISH : FALLER}, b{floorFirst ? FALLER : FLOORISH};
    space.addPreListener(a, b, [&](const Contact& c) {
      seen.push_back(c);
      return Answer::Accept;
    });
    auto floor = box(space, BodyType::Kinematic, 0, 500, 1000, 500, FLOORISH);
    auto faller = box(space, BodyType::Dynamic, 100, 300, 60, 120, FALLER);
    run(space, 60);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, floorFirst ? floor : faller);
    EXPECT_EQ(seen[0].second, floorFirst ? faller : floor);
    // The faller is above the floor: from floor to faller is up (y < 0).
    EXPECT_NEAR(seen[0].normal.y, floorFirst ? -1 : 1, 1e-9);
    EXPECT_NEAR(seen[0].normal.x, 0, 1e-9);
  }
}
