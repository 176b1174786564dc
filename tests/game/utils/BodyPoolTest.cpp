// The body pool: kinds per callback type, keys, last-in first-out reuse,
// what reuse resets, refused returns and the end of a run.
#include "game/utils/BodyPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/utils/BodyTypes.h"
#include "game/utils/BodyUserData.h"
#include "platform/display/sprite.h"
#include "test_support.h"

using namespace vostrelka;
using BT = BodyTypes;

namespace {

// The pool is reached through static calls, so what it holds would outlast a test. Resetting it on
// both sides gives every test zero bodies in use and empty free lists, which the exact counts
// below depend on.
class BodyPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { BodyPool::reset(); }
  void TearDown() override { BodyPool::reset(); }
  // Each test gets its own space, because gtest builds a new fixture per test. Gravity is
  // positive, so y grows downwards and a smaller y is higher up.
  phys::Space space{{0, 5000}};
};

}  // namespace

TEST_F(BodyPoolTest, EachTypeIsBuiltWithItsKind) {
  struct Case {
    const char* name;
    phys::CbType type;
    phys::BodyType body;
    // Compared for the dynamic rows alone, so the 0 in a kinematic row is a filler and not an
    // expected mass.
    double mass;  // dynamic bodies
    // breakableToo marks a kind that carries BREAKABLE next to its own type. The breakable row
    // itself leaves it false, since the check below adds that case. rotates, like mass, counts for
    // dynamic rows only.
    bool rotates, circle, sensor, breakableToo;
    phys::Filter filter;
    double friction, elasticity;
  };
  // Rows using this expect whatever a default-built filter holds, so they follow the engine's
  // default instead of fixed numbers.
  const phys::Filter engineDefault{};
  // A filter lists its own group first, then the groups it meets. The enemy's {16, 11} is group 16
  // meeting 1 + 2 + 8, which leaves out 4 (objects) and 16 (other enemies).
  const Case cases[] = {
      {"enemy", BT::ENEMY, phys::BodyType::Dynamic, 2, false, false, false, false, {16, 11}, 0, 0},
      {"particle", BT::PARTICLE, phys::BodyType::Dynamic, 1, false, false, false, false, {0}, 1, 0},
      {"rolling", BT::ROLLING, phys::BodyType::Dynamic, 10, true, true, false, false, {4}, 1, 0},
      {"breakable", BT::BREAKABLE, phys::BodyType::Kinematic, 0, false, false, false, false, {4}, 1, 0},
      {"unbreakable", BT::UNBREAKABLE, phys::BodyType::Kinematic, 0, false, false, false, false, {4}, 1, 0},
      {"platform", BT::PLATFORM, phys::BodyType::Kinematic, 0, false, false, false, false, {2}, 1, 0},
      {"floor", BT::FLOOR, phys::BodyType::Kinematic, 0, false, false, false, false, {1}, 1, 0},
      {"coin", BT::COIN, phys::BodyType::Kinematic, 0, false, false, true, true, engineDefault, 1, 0},
      {"dyk", BT::DYK, phys::BodyType::Kinematic, 0, false, false, true, true, engineDefault, 1, 0},
      {"champion (not pooled)", BT::CHAMPION, phys::BodyType::Kinematic, 0, false, false, false, false,
       engineDefault, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same 40 by 30 box is asked for in every row, with unequal sides so that a swap of width
    // and height would show.
    auto b = BodyPool::getBody(space, 10, 20, 40, 30, c.type);
    EXPECT_EQ(b->type(), c.body);
    EXPECT_EQ(b->position(), (phys::Vec2{10, 20}));
    if (c.body == phys::BodyType::Dynamic) {
      EXPECT_EQ(b->mass(), c.mass);
      EXPECT_EQ(b->allowRotation(), c.rotates);
    }
    // An assertion and not an expectation, because the lines after it read the body's one shape.
    ASSERT_EQ(b->shapeCount(), 1u);
    const phys::Shape& s = b->shape();
    EXPECT_EQ(s.isCircle(), c.circle);
    if (c.circle) {
      EXPECT_EQ(s.radius(), 20);  // width / 2; the height only keys the pool
    } else {
      EXPECT_EQ(s.width(), 40);
      EXPECT_EQ(s.height(), 30);
    }
    EXPECT_EQ(s.isSensor(), c.sensor);
    EXPECT_EQ(s.filter(), c.filter);
    EXPECT_EQ(s.material().dynamicFriction, c.friction);
    EXPECT_EQ(s.material().elasticity, c.elasticity);
    EXPECT_TRUE(b->hasCbType(c.type));
    // True for breakable, coin and dyk. For the other kinds it proves that BREAKABLE was not added
    // by mistake, which would make listeners for breakable objects hear them.
    EXPECT_EQ(b->hasCbType(BT::BREAKABLE), c.breakableToo || c.type == BT::BREAKABLE);
    const BodyUserData& u = userData(*b);
    EXPECT_TRUE(u.type == c.type);
    // The user data keeps the requested size even where the shape cannot: a rolling body of 40 by
    // 30 is a circle of radius 20, so the 30 is found only here.
    EXPECT_EQ(u.width, 40);
    EXPECT_EQ(u.height, 30);
    EXPECT_EQ(b->space(), &space);
  }
}

TEST_F(BodyPoolTest, KeysAreTypeWidthAndHeightAndReuseIsLastInFirstOut) {
  auto a = BodyPool::getBody(space, 0, 0, 40, 40, BT::UNBREAKABLE);
  auto b = BodyPool::getBody(space, 0, 0, 40, 40, BT::UNBREAKABLE);
  // The first body is still in use when the second is requested, so the pool has to build another.
  ASSERT_NE(a, b);
  EXPECT_TRUE(BodyPool::returnBody(a));
  EXPECT_TRUE(BodyPool::returnBody(b));
  EXPECT_EQ(BodyPool::freeCount(BT::UNBREAKABLE, 40, 40), 2u);
  // Another width, height or type never gets them.
  for (auto [w, h, type] : {std::tuple{41, 40, BT::UNBREAKABLE}, {40, 41, BT::UNBREAKABLE}, {40, 40, BT::BREAKABLE}}) {
    // Each request differs from the free bodies in exactly one part of the key. These bodies stay
    // in use, so they do not disturb the counts for 40 by 40.
    auto other = BodyPool::getBody(space, 0, 0, w, h, type);
    EXPECT_NE(other, a);
    EXPECT_NE(other, b);
  }
  // Body b went back last, so it comes out first.
  EXPECT_EQ(BodyPool::getBody(space, 0, 0, 40, 40, BT::UNBREAKABLE), b);
  EXPECT_EQ(BodyPool::getBody(space, 0, 0, 40, 40, BT::UNBREAKABLE), a);
  EXPECT_EQ(BodyPool::freeCount(BT::UNBREAKABLE, 40, 40), 0u);
}

TEST_F(BodyPoolTest, ReuseSetsPositionDisplayAndIgnoreAndStartsRollingBodiesAtRest) {
  auto image = disp::Sprite::create();
  auto wheel = BodyPool::getBody(space, 0, 0, 60, 60, BT::ROLLING, image);
  auto enemy = BodyPool::getBody(space, 0, 0, 60, 100, BT::ENEMY);
  EXPECT_EQ(userData(*wheel).display, image);
  EXPECT_EQ(userData(*enemy).display, nullptr);
  // Both bodies get the same leftovers before they go back, so any difference after reuse comes
  // from their kind and not from the setup.
  for (auto& b : {wheel, enemy}) {
    b->setVelocity({-300, 40});
    b->setAngularVelocity(2);
    b->setRotation(1);
    userData(*b).ignore = true;
    userData(*b).color = 0x123456;  // a caller's key: the pool leaves it
    BodyPool::returnBody(b);
  }
  auto other = disp::Sprite::create();
  // The displays are swapped round: the wheel had an image and now gets none, the enemy had none
  // and now gets one. Both directions must overwrite the old value.
  EXPECT_EQ(BodyPool::getBody(space, 5, 6, 60, 60, BT::ROLLING), wheel);
  EXPECT_EQ(BodyPool::getBody(space, 7, 8, 60, 100, BT::ENEMY, other), enemy);
  // Rest is restored for rolling bodies but not for enemies, so code that takes an enemy must set
  // its velocity itself or it moves off with the last user's.
  EXPECT_EQ(wheel->velocity(), (phys::Vec2{0, 0}));
  EXPECT_EQ(wheel->angularVelocity(), 0);
  EXPECT_EQ(wheel->rotation(), 0);
  EXPECT_EQ(enemy->velocity(), (phys::Vec2{-300, 40})) << "an enemy keeps its motion until its caller sets one";
  EXPECT_EQ(wheel->position(), (phys::Vec2{5, 6}));
  EXPECT_EQ(enemy->position(), (phys::Vec2{7, 8}));
  EXPECT_EQ(userData(*wheel).display, nullptr) << "the new call's display, null included";
  EXPECT_EQ(userData(*enemy).display, other);
  for (auto& b : {wheel, enemy}) {
    EXPECT_FALSE(userData(*b).ignore);
    EXPECT_EQ(userData(*b).color, 0x123456u);
  }
}

TEST_F(BodyPoolTest, BodiesMadeAheadAreHandedOutAfterTheFreeOnesAsNewOnesWouldBe) {
  auto returned = BodyPool::getBody(space, 0, 0, 60, 60, BT::ROLLING);
  returned->setVelocity({-300, 0});
  BodyPool::returnBody(returned);
  // The number is a target for how many should wait, free ones included: 3 wanted less 1 free
  // makes 2.
  BodyPool::makeAhead(BT::ROLLING, 60, 60, 3);  // one free, two to make
  BodyPool::makeAhead(BT::ROLLING, 60, 60, 2);  // enough wait already
  EXPECT_EQ(BodyPool::inUseCount(), 0u) << "made ahead is not in use";
  // Two more bodies are waiting at this point, yet the count stays 1: bodies made ahead are kept
  // apart from the returned ones until they have been used once.
  EXPECT_EQ(BodyPool::freeCount(BT::ROLLING, 60, 60), 1u);
  EXPECT_EQ(BodyPool::getBody(space, 1, 2, 60, 60, BT::ROLLING), returned) << "the free one first";
  auto image = disp::Sprite::create();
  std::vector<phys::BodyPtr> handed;
  // The first two requests use up the bodies made ahead and the third has to build one. The checks
  // below treat all three alike, so the source of a body must not show.
  for (int i = 0; i < 3; ++i) handed.push_back(BodyPool::getBody(space, 10.0 * i, 20, 60, 60, BT::ROLLING, image));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& b = handed[i];
    EXPECT_NE(b, returned);
    for (int j = 0; j < i; ++j) EXPECT_NE(b, handed[j]);
    EXPECT_EQ(b->space(), &space);
    EXPECT_EQ(b->position(), (phys::Vec2{10.0 * i, 20}));
    EXPECT_EQ(b->velocity(), (phys::Vec2{0, 0}));
    EXPECT_TRUE(b->shape().isCircle());
    EXPECT_EQ(b->mass(), 10);
    EXPECT_EQ(userData(*b).display, image);
  }
  // The returned body plus the three handed out after it.
  EXPECT_EQ(BodyPool::inUseCount(), 4u);
  BodyPool::returnAll();
  EXPECT_EQ(BodyPool::inUseCount(), 0u);
  // Once used, the bodies made ahead are filed as ordinary free ones, so all four count now.
  EXPECT_EQ(BodyPool::freeCount(BT::ROLLING, 60, 60), 4u);
}

TEST_F(BodyPoolTest, ABodyStillInASpaceIsNotAddedAgainAndOneInNoSpaceJoinsTheNewOne) {
  auto b = BodyPool::getBody(space, 0, 0, 10, 500, BT::FLOOR);
  BodyPool::returnBody(b);  // left in the space, as a finished screen leaves it
  // Returning a body does not take it out of its space, so a free body can still be a member of
  // one.
  EXPECT_EQ(space.bodyCount(), 1u);
  EXPECT_EQ(BodyPool::getBody(space, 100, 0, 10, 500, BT::FLOOR), b);
  // The body was already a member, so its reuse only moves it and the count stays at 1.
  EXPECT_EQ(space.bodyCount(), 1u);

  BodyPool::returnBody(b);
  b->setSpace(nullptr);  // as a rolling body leaves its space
  phys::Space next({0, 5000});
  EXPECT_EQ(BodyPool::getBody(next, 0, 0, 10, 500, BT::FLOOR), b);
  EXPECT_EQ(b->space(), &next);
  // The body belongs to one space at a time; joining the new one must not leave an entry in the
  // old.
  EXPECT_EQ(space.bodyCount(), 0u);
}

TEST_F(BodyPoolTest, AKinematicBodyLeftInAFinishedScreensSpaceNeitherCollidesNorLeaksInTheNext) {
  // A floor under x 0..400, returned when its screen is disposed but left
  // in the space; the next screen gets it at x 2000.
  auto floor = BodyPool::getBody(space, 0, 500, 10, 500, BT::FLOOR);
  // The shape now reaches 400 while the user data still says width 10. That is why the request for
  // width 10 below finds this body: the key is the size first asked for, not the present shape.
  floor->shape().setRight(400);
  BodyPool::returnBody(floor);
  // Reuse moves the body but keeps the widened shape, so the floor now covers x 2000 to 2400.
  auto again = BodyPool::getBody(space, 2000, 500, 10, 500, BT::FLOOR);
  ASSERT_EQ(again, floor);
  EXPECT_EQ(space.bodyCount(), 1u);
  // Boxes of group 1 dropped at the old place and at the new one.
  auto probe = [&](double x) {
    auto b = phys::Body::create(phys::BodyType::Dynamic);
    b->addRectangle(40, 40);
    b->setMass(1);
    b->setAllowRotation(false);
    b->setPosition({x, 420});
    b->setSpace(&space);
    return b;
  };
  // The second box falls at 2200, far beyond the floor's first 10 points, so it also shows that
  // the widened shape collides at the new place.
  auto atOldPlace = probe(200), atNewPlace = probe(2200);
  // One second in all. A box in free fall drops about 2500 points in that time, so the old place
  // needs no finer limit than 600.
  for (int i = 0; i < 60; ++i) space.step(1.0 / 60);
  EXPECT_GT(atOldPlace->y(), 600) << "nothing is left at the old place";
  // The floor's top is at 500 and the box is 40 high, so it rests with its own top at 460.
  EXPECT_NEAR(atNewPlace->y(), 460, 0.5) << "it stands at the new place";

  // The run ends: its space is cleared and goes; the body joins the next
  // run's space and takes part there.
  BodyPool::returnBody(floor);
  space.clearBodies();
  {
    // The inner block ends this space while the test still holds the floor, so the check after it
    // sees what the body keeps of a space that is gone.
    phys::Space next({0, 5000});
    EXPECT_EQ(BodyPool::getBody(next, 0, 500, 10, 500, BT::FLOOR), floor);
    EXPECT_EQ(next.bodyCount(), 1u);
    EXPECT_EQ(space.bodyCount(), 0u);
  }
  EXPECT_FALSE(floor->inSpace()) << "a space that goes leaves no dangling body";
}

TEST_F(BodyPoolTest, ForeignBodiesAndSecondReturnsAreRefused) {
  vktest::TraceCapture trace;
  auto stranger = phys::Body::create(phys::BodyType::Kinematic);
  stranger->addRectangle(40, 40);
  // The stranger gets a complete key of type, width and height. A pool that trusted the user data
  // would file it, so the refusal has to rest on the pool knowing its own bodies.
  BodyUserData& u = userData(*stranger);
  u.type = BT::FLOOR;
  u.width = u.height = 40;
  EXPECT_FALSE(BodyPool::returnBody(stranger));
  EXPECT_FALSE(BodyPool::returnBody(nullptr));
  auto b = BodyPool::getBody(space, 0, 0, 40, 40, BT::FLOOR);
  EXPECT_TRUE(BodyPool::returnBody(b));
  EXPECT_FALSE(BodyPool::returnBody(b));
  // The second return must not add another entry, or two later requests would be given the same
  // body.
  EXPECT_EQ(BodyPool::freeCount(BT::FLOOR, 40, 40), 1u);
  // One line for the stranger and one for the null pointer, which is refused the same way.
  EXPECT_EQ(trace.count("did not make"), 2);
  EXPECT_EQ(trace.count("already free"), 1);
  // One owner only: the next two requests get two different bodies.
  auto first = BodyPool::getBody(space, 0, 0, 40, 40, BT::FLOOR);
  auto second = BodyPool::getBody(space, 0, 0, 40, 40, BT::FLOOR);
  EXPECT_NE(first, second);
}

TEST_F(BodyPoolTest, AtTheEndOfARunEveryBodyInUseIsReturnedAndLeavesItsSpace) {
  auto image = disp::Sprite::create();
  auto debris = BodyPool::getBody(space, 0, 0, 10, 10, BT::PARTICLE, image);
  auto enemy = BodyPool::getBody(space, 0, 0, 60, 100, BT::ENEMY);
  userData(*enemy).armature = nullptr;
  auto tile = BodyPool::getBody(space, 0, 0, 10, 500, BT::FLOOR, image);
  BodyPool::returnBody(tile);  // free, but still in the space
  // The debris and the enemy; the tile has already gone back.
  EXPECT_EQ(BodyPool::inUseCount(), 2u);
  // Free bodies are covered too: the tile is in no count of bodies in use, yet it must leave the
  // space and drop its display.
  BodyPool::returnAll();
  EXPECT_EQ(BodyPool::inUseCount(), 0u);
  EXPECT_EQ(space.bodyCount(), 0u);
  EXPECT_EQ(BodyPool::freeCount(BT::PARTICLE, 10, 10), 1u);
  EXPECT_EQ(BodyPool::freeCount(BT::ENEMY, 60, 100), 1u);
  // Still 1, so the tile was not filed a second time.
  EXPECT_EQ(BodyPool::freeCount(BT::FLOOR, 10, 500), 1u);
  EXPECT_EQ(userData(*debris).display, nullptr);
  EXPECT_EQ(userData(*tile).display, nullptr);
  // The debris and the tile both held the image, so a count of 1 means that only the local pointer
  // is left.
  EXPECT_EQ(image.use_count(), 1) << "the pool keeps nothing of the finished run";
  // The next run reuses them.
  phys::Space next({0, 5000});
  EXPECT_EQ(BodyPool::getBody(next, 0, 0, 10, 10, BT::PARTICLE), debris);
}

TEST(BodyTypes, ElevenDistinctCallbackTypesAndTheGroupBits) {
  const phys::CbType all[] = {BT::FLOOR, BT::PLATFORM, BT::HERO, BT::BREAKABLE, BT::COIN, BT::DYK,
                              BT::UNBREAKABLE, BT::ENEMY, BT::CHAMPION, BT::PARTICLE, BT::ROLLING};
  // Compares each pair once. Two equal types would make a listener for one kind hear the other.
  for (std::size_t i = 0; i < std::size(all); ++i) {
    EXPECT_TRUE(all[i].valid());
    for (std::size_t j = i + 1; j < std::size(all); ++j) EXPECT_FALSE(all[i] == all[j]);
  }
  EXPECT_EQ(BT::GROUP_NONE, 0u);
  // 1, 2 and 8 joined give 11, the same number as the enemy's mask in the table of kinds.
  EXPECT_EQ(BT::GROUP_GROUNDS | BT::GROUP_PLATFORMS | BT::GROUP_HERO, 11u);
  EXPECT_EQ(BT::GROUP_OBJECTS, 4u);
  EXPECT_EQ(BT::GROUP_ENEMIES, 16u);
}
