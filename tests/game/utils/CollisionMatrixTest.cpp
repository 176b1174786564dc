// Who meets whom in a real space, with the pool's bodies and the hero and
// champion built as the world builds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/utils/BodyPool.h"
#include "game/utils/BodyTypes.h"
#include "game/utils/BodyUserData.h"

using namespace vostrelka;
using BT = BodyTypes;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kTop = 500;  // top edge of every fixed piece

// The order matters: name() uses the value as an index into its list.
enum class Mover { Particle, Enemy, Champion, Hero };

// The position is the body's top-left corner, so a mover of height h has its feet at y + h. Hero
// and champion are built by hand, as the pool has no hero or champion set-up to lend.
phys::BodyPtr makeMover(phys::Space& space, Mover m, double x, double y) {
  switch (m) {
    case Mover::Particle:
      return BodyPool::getBody(space, x, y, 10, 10, BT::PARTICLE);
    case Mover::Enemy:
      return BodyPool::getBody(space, x, y, 60, 100, BT::ENEMY);
    case Mover::Champion:
    case Mover::Hero: {
      auto b = phys::Body::create(phys::BodyType::Dynamic);
      phys::Shape& s = b->addRectangle(60, 120);
      // No friction or bounce, so a landing settles at once and the checks for standing still can
      // be strict.
      s.setMaterial({0, 0, 0});
      if (m == Mover::Hero) {
        // Only the hero's group is given; the groups it meets stay at the default, which lets it
        // stand on grounds, platforms and objects alike.
        s.setFilter({BT::GROUP_HERO});
        b->addCbType(BT::HERO);
      } else {
        // In group 1 and meeting group 1 only: the floor (1) holds the champion, while platforms
        // (2) and objects (4) let it through.
        s.setFilter({BT::GROUP_GROUNDS, BT::GROUP_GROUNDS});
        b->addCbType(BT::CHAMPION);
      }
      b->setMass(2);
      b->setAllowRotation(false);
      b->setPosition({x, y});
      b->setSpace(&space);
      return b;
    }
  }
  // Every enumerator returns inside the switch, so only a value outside the enum gets here.
  return nullptr;
}

const char* name(Mover m) {
  const char* names[] = {"particle", "enemy", "champion", "hero"};
  return names[static_cast<int>(m)];
}

// landsOn() never gives its bodies back, so they stay in use across calls until these resets drop
// them.
class CollisionMatrix : public ::testing::Test {
 protected:
  void SetUp() override { BodyPool::reset(); }
  void TearDown() override { BodyPool::reset(); }
};

// Drops `mover` from 200 above the piece's top; true when it stands on it.
bool landsOn(Mover mover, phys::CbType piece) {
  phys::Space space({0, 5000});
  auto fixed = BodyPool::getBody(space, 0, kTop, 400, 100, piece);
  // The 200 is measured from the mover's top: a hero of 120 starts at y 300 with its feet at 420,
  // so it falls 80, while a particle of 10 falls 190.
  auto m = makeMover(space, mover, 100, kTop - 200);
  double h = m->shape().height();
  space.step(0);
  for (int i = 0; i < 60; ++i) space.step(kFrame);
  // The feet must be within half a point of the edge and the fall must have stopped. Position
  // alone could also match a body just passing through.
  return std::abs(m->y() + h - kTop) < 0.5 && m->velocity().y == 0;
}

}  // namespace

TEST_F(CollisionMatrix, WhatEachMoverStandsOn) {
  struct Row {
    Mover mover;
    bool floor, platform, breakable, unbreakable, coin, dyk;
  };
  // Breakable and unbreakable pieces are in group 4, which the enemy's mask 11 lacks. Coin and dyk
  // hold nobody because their shapes are sensors.
  const Row rows[] = {
      {Mover::Particle, false, false, false, false, false, false},
      {Mover::Enemy, true, true, false, false, false, false},
      {Mover::Champion, true, false, false, false, false, false},
      {Mover::Hero, true, true, true, true, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(name(r.mover));
    EXPECT_EQ(landsOn(r.mover, BT::FLOOR), r.floor) << "floor";
    EXPECT_EQ(landsOn(r.mover, BT::PLATFORM), r.platform) << "platform";
    EXPECT_EQ(landsOn(r.mover, BT::BREAKABLE), r.breakable) << "breakable";
    EXPECT_EQ(landsOn(r.mover, BT::UNBREAKABLE), r.unbreakable) << "unbreakable";
    EXPECT_EQ(landsOn(r.mover, BT::COIN), r.coin) << "coin";
    EXPECT_EQ(landsOn(r.mover, BT::DYK), r.dyk) << "dyk";
  }
}

TEST_F(CollisionMatrix, EnemiesPassThroughEachOtherAndRollingObjects) {
  phys::Space space({0, 5000});
  auto floor = BodyPool::getBody(space, 0, kTop, 2000, 500, BT::FLOOR);
  auto below = BodyPool::getBody(space, 100, kTop - 100, 60, 100, BT::ENEMY);
  auto wheel = BodyPool::getBody(space, 400, kTop - 80, 80, 80, BT::ROLLING);
  // Starts straight over the first enemy. If the two collided it would stop at about 300 instead
  // of falling on to 400.
  auto above = BodyPool::getBody(space, 100, kTop - 400, 60, 100, BT::ENEMY);
  // Spans x 410 to 470, inside the wheel's 400 to 480, so it cannot miss the wheel by falling
  // beside it.
  auto onWheel = BodyPool::getBody(space, 410, kTop - 400, 60, 100, BT::ENEMY);
  space.step(0);
  for (int i = 0; i < 60; ++i) space.step(kFrame);
  EXPECT_NEAR(above->y(), kTop - 100, 0.5) << "through the other enemy, onto the floor";
  EXPECT_NEAR(below->y(), kTop - 100, 0.5);
  EXPECT_NEAR(onWheel->y(), kTop - 100, 0.5) << "through the rolling object";
}

TEST_F(CollisionMatrix, CoinsAndTokensReportOnlySensorBeginsToTheHero) {
  // Without gravity the hero keeps its height and sweeps along the row of pick-ups.
  phys::Space space({0, 0});
  int sensorBegins = 0, hard = 0;
  std::vector<phys::BodyPtr> picked;
  space.addSensorBeginListener({BT::COIN, BT::DYK}, {BT::HERO}, [&](const phys::Contact& c) {
    ++sensorBegins;
    picked.push_back(c.first);
  });
  // Coins also carry BREAKABLE: the hard-object listener must not hear them.
  space.addPreListener({BT::UNBREAKABLE, BT::ROLLING, BT::BREAKABLE}, {BT::HERO}, [&](const phys::Contact&) {
    ++hard;
    return phys::Answer::Accept;
  });
  auto coin = BodyPool::getBody(space, 300, 0, 40, 40, BT::COIN);
  auto token = BodyPool::getBody(space, 600, 0, 40, 40, BT::DYK);
  auto hero = makeMover(space, Mover::Hero, 0, 0);
  // 120 frames at 500 a second carry the hero 1000 points, past both the coin at 300 and the token
  // at 600.
  for (int i = 0; i < 120; ++i) {
    hero->setVelocityX(500);
    space.step(kFrame);
    // The speed is set before each step and read after it, so even a slight push in one frame
    // would show.
    ASSERT_EQ(hero->velocity().x, 500) << "pick-ups never push";
  }
  // One begin per pick-up and not one per frame: a hero of 60 overlaps a coin of 40 for 100
  // points, about 12 frames.
  EXPECT_EQ(sensorBegins, 2);
  EXPECT_EQ(hard, 0);
  ASSERT_EQ(picked.size(), 2u);
  EXPECT_EQ(picked[0], coin);
  EXPECT_EQ(picked[1], token);
}
