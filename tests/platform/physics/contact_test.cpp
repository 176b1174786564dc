// Contacts in a real space: resting, the step of 0 s, the normal's
// orientation, held pre-collision answers and sensor begins.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/space.h"
#include "test_support.h"

using namespace phys;

namespace {

const CbType GROUND = CbType::create();
const CbType MOVER = CbType::create();
const CbType SENSOR = CbType::create();

constexpr double kFrame = 1.0 / 60;

// A box with its top-left corner at (x, y); dynamic ones weigh 2 and do not
// turn.
BodyPtr box(Space& space, BodyType type, double x, double y, double w, double h, CbType cb, Filter filter = {}) {
  auto b = Body::create(type);
  b->addRectangle(w, h).setFilter(filter);
  b->addCbType(cb);
  b->setPosition({x, y});
  if (type == BodyType::Dynamic) {
    b->setMass(2);
    b->setAllowRotation(false);
    b->shape().setMaterial({0, 0, 0});
  }
  b->setSpace(&space);
  return b;
}

void run(Space& space, int frames) {
  for (int i = 0; i < frames; ++i) space.step(kFrame);
}

}  // namespace

TEST(PhysicsContact, ABoxRestingOnAFloorKeepsVyExactlyZeroAndDoesNotDrift) {
  // Frame times as a real frame loop gives them: steady, and jittering.
  const std::vector<std::vector<double>> frameTimes = {{1.0 / 60}, {1.0 / 60, 1.0 / 57, 1.0 / 63, 0.02, 0.013}};
  for (const auto& times : frameTimes) {
    Space space({0, 5000});
    auto floor = box(space, BodyType::Kinematic, 0, 500, 100000, 500, GROUND);
    auto hero = box(space, BodyType::Dynamic, 150, 380, 60, 120, MOVER);
    space.step(0);
    for (int i = 0; i < 600; ++i) {
      hero->setVelocityX(500);
      space.step(times[i % times.size()]);
      ASSERT_EQ(hero->velocity().y, 0) << "frame " << i;
      ASSERT_EQ(hero->y(), 380) << "frame " << i;
    }
  }
}

TEST(PhysicsContact, AStepOfZeroFindsContactsWithoutMovingAnything) {
  Space space({0, 5000});
  int begins = 0;
  space.addPreListener({GROUND}, {MOVER}, [&](const Contact&) {
    ++begins;
    return Answer::Accept;
  });
  auto floor = box(space, BodyType::Kinematic, 0, 500, 3000, 500, GROUND);
  auto standing = box(space, BodyType::Dynamic, 150, 380, 60, 120, MOVER);
  auto flying = box(space, BodyType::Dynamic, 600, 100, 10, 10, MOVER);
  flying->setVelocity({300, -200});
  space.step(0, 10, 10);
  EXPECT_EQ(begins, 1) << "the standing box's contact is found by the 0 s step";
  EXPECT_EQ(standing->position(), (Vec2{150, 380}));
  EXPECT_EQ(standing->velocity(), (Vec2{0, 0}));
  EXPECT_EQ(flying->position(), (Vec2{600, 100}));
  EXPECT_EQ(flying->velocity(), (Vec2{300, -200}));
  // What a listener sets during the 0 s step stays.
  auto lander = box(space, BodyType::Dynamic, 1000, 380, 60, 120, MOVER);
  space.addPreListener({GROUND}, {MOVER}, [&](const Contact& c) {
    if (c.second == lander) c.second->setVelocity({0, -900});
    return Answer::Accept;
  });
  space.step(0);
  EXPECT_NEAR(lander->velocity().y, -900, 1e-4);  // plus 1 ns of gravity
  EXPECT_EQ(lander->position(), (Vec2{1000, 380}));
  EXPECT_EQ(begins, 2);
  // The first running frame: the standing box does not start to fall.
  standing->setVelocityX(500);
  space.step(kFrame);
  EXPECT_EQ(standing->velocity().y, 0);
  EXPECT_EQ(standing->y(), 380);
  EXPECT_EQ(begins, 2);
}

TEST(PhysicsContact, BadStepTimesAreSteppedAsZero) {
  vktest::TraceCapture trace;
  Space space({0, 5000});
  auto b = box(space, BodyType::Dynamic, 0, 0, 10, 10, MOVER);
  for (double t : {-1.0, std::nan(""), double(INFINITY)}) space.step(t);
  EXPECT_EQ(b->position(), (Vec2{0, 0}));
  EXPECT_EQ(b->velocity(), (Vec2{0, 0}));
  EXPECT_EQ(trace.count("not a time"), 3);
}

TEST(PhysicsContact, NormalPointsFromTheListenersFirstInteractorToItsSecond) {
  const CbType THING = CbType::create();
  struct Case {
    const char* what;
    bool wall;  // else the mover lands on the thing
    bool thingFirst;
    Vec2 expected;
  };
  const Case cases[] = {
      {"lands on top, thing first", false, true, {0, -1}},
      {"lands on top, mover first", false, false, {0, 1}},
      {"runs into a wall, thing first", true, true, {-1, 0}},
      {"runs into a wall, mover first", true, false, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Space space({0, 5000});
    std::vector<Contact> seen;
    space.addPreListener({c.thingFirst ? THING : MOVER}, {c.thingFirst ? MOVER : THING}, [&](const Contact& contact) {
      seen.push_back(contact);
      return Answer::Accept;
    });
    // The floor spans (0, 500)-(3000, 1000); the wall stands on it at x 1000.
    auto floor = box(space, BodyType::Kinematic, 0, 500, 3000, 500, c.wall ? GROUND : THING);
    auto wall = box(space, BodyType::Kinematic, 1000, 0, 100, 500, c.wall ? THING : GROUND);
    auto mover = box(space, BodyType::Dynamic, c.wall ? 900 : 100, c.wall ? 380 : 300, 60, 120, MOVER);
    space.step(0);
    for (int i = 0; i < 60; ++i) {
      if (c.wall) mover->setVelocityX(600);
      space.step(kFrame);
    }
    ASSERT_EQ(seen.size(), 1u);
    BodyPtr thing = c.wall ? wall : floor;
    EXPECT_EQ(seen[0].first, c.thingFirst ? thing : mover);
    EXPECT_EQ(seen[0].second, c.thingFirst ? mover : thing);
    EXPECT_EQ(seen[0].normal, c.expected);
  }
}

TEST(PhysicsContact, AnIgnoreHoldsWhileTheBoxesOverlapAndAFreshContactAsksAgain) {
  Space space({0, 5000});
  auto platform = box(space, BodyType::Kinematic, 0, 500, 3000, 40, GROUND);
  auto mover = box(space, BodyType::Dynamic, 100, 300, 60, 120, MOVER);
  std::vector<Vec2> asked;
  Answer answer = Answer::Ignore;
  space.addPreListener({GROUND}, {MOVER}, [&](const Contact& c) {
    asked.push_back(c.normal);
    return answer;
  });
  // Falls onto the platform and through it: asked once, though the two
  // overlap for several frames.
  int overlapping = 0;
  for (int i = 0; i < 60; ++i) {
    space.step(kFrame);
    if (mover->y() + 120 > 500 && mover->y() < 540) ++overlapping;
  }
  EXPECT_GT(overlapping, 2);
  EXPECT_GT(mover->y(), 540) << "it passed through";
  ASSERT_EQ(asked.size(), 1u);
  // Out of contact and back above: a new episode asks again; Accept holds
  // and the box stays on the platform without being asked again.
  answer = Answer::Accept;
  mover->setPosition({100, 300});
  mover->setVelocity({0, 0});
  run(space, 120);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], (Vec2{0, -1}));
  EXPECT_NEAR(mover->y(), 380, 0.5);
  EXPECT_EQ(mover->velocity().y, 0);
}

TEST(PhysicsContact, SensorsReportOneBeginPerEpisodeAndNeverCollide) {
  Space space({0, 0});
  auto token = box(space, BodyType::Kinematic, 300, 0, 40, 40, SENSOR);
  token->shape().setSensor(true);
  token->addCbType(GROUND);  // a pre-listener on this type must not hear sensor contacts
  auto mover = box(space, BodyType::Dynamic, 0, 0, 60, 60, MOVER);
  int begins = 0, pre = 0;
  space.addSensorBeginListener({SENSOR}, {MOVER}, [&](const Contact& c) {
    EXPECT_EQ(c.first, token);
    EXPECT_EQ(c.second, mover);
    ++begins;
  });
  space.addPreListener({GROUND}, {MOVER}, [&](const Contact&) {
    ++pre;
    return Answer::Ignore;
  });
  for (int i = 0; i < 120; ++i) {
    mover->setVelocityX(500);  // 1000 units: through the token once
    space.step(kFrame);
    ASSERT_EQ(mover->velocity().x, 500);
  }
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(pre, 0);
  // Back through it: a second episode.
  mover->setPosition({0, 0});
  run(space, 60);
  EXPECT_EQ(begins, 2);
}

TEST(PhysicsContact, KinematicPairsNeverMeetAndGroupZeroFallsThroughEverything) {
  Space space({0, 5000});
  int asked = 0;
  space.addPreListener({GROUND}, {GROUND, MOVER}, [&](const Contact&) {
    ++asked;
    return Answer::Accept;
  });
  auto a = box(space, BodyType::Kinematic, 0, 500, 3000, 100, GROUND);
  auto b = box(space, BodyType::Kinematic, 100, 450, 100, 100, GROUND);  // overlaps a
  auto debris = box(space, BodyType::Dynamic, 400, 300, 20, 20, MOVER, Filter{0});
  run(space, 60);
  EXPECT_EQ(asked, 0);
  EXPECT_GT(debris->y(), 600);
}

TEST(PhysicsContact, FiltersMeetWhenEachGroupIsInTheOthersMask) {
  struct Case {
    Filter a, b;
    bool meet;
  };
  const Case cases[] = {
      {{}, {}, true},                   // defaults
      {{16, 11}, {1}, true},            // enemy and ground
      {{16, 11}, {4}, false},           // enemy and object: 4 not in 11
      {{16, 11}, {16, 11}, false},      // two enemies
      {{1, 1}, {2}, false},             // mask 1 and a platform
      {{1, 1}, {8}, false},             // mask 1 and group 8
      {{0}, {}, false},                 // group 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.interactsWith(c.b), c.meet) << c.a.group << "/" << c.a.mask << " vs " << c.b.group;
    EXPECT_EQ(c.b.interactsWith(c.a), c.meet);
  }
}

TEST(PhysicsContact, ListenersRemovedDuringADispatchAreNotCalledAndIdsRemoveThem) {
  Space space({0, 5000});
  int firstCalls = 0, secondCalls = 0;
  ListenerId second = 0;
  space.addPreListener({GROUND}, {MOVER}, [&](const Contact&) {
    ++firstCalls;
    space.removeListener(second);
    return Answer::Accept;
  });
  second = space.addPreListener({GROUND}, {MOVER}, [&](const Contact&) {
    ++secondCalls;
    return Answer::Ignore;
  });
  EXPECT_EQ(space.listenerCount(), 2u);
  auto floor = box(space, BodyType::Kinematic, 0, 500, 3000, 500, GROUND);
  auto mover = box(space, BodyType::Dynamic, 100, 300, 60, 120, MOVER);
  run(space, 60);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 0);
  EXPECT_NEAR(mover->y(), 380, 0.5) << "the removed listener's Ignore did not count";
  EXPECT_EQ(space.listenerCount(), 1u);
  space.clearListeners();
  EXPECT_EQ(space.listenerCount(), 0u);
}
