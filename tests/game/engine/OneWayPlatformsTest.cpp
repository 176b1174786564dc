// One-way platforms and pick-up sensors in real physics: the world's own
// handlers decide while its space steps, the hero is steered by touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RulesFixture.h"

using namespace vostrelka;
using namespace vostrelka::testing;
using BT = BodyTypes;

namespace {

constexpr double THIN = 20;  // platform thickness in these levels

}  // namespace

class OneWayPlatforms : public RulesFixture {
 protected:
  double floorY() const { return world->worldFloorY; }
  // The hero's feet stand on the platform of `level` (0: the floor).
  bool standsOn(int level) const {
    return std::abs(world->heroBody->y() + 120 - (floorY() - 140.0 * level)) < 0.5 &&
           world->heroBody->velocity().y == 0 && !world->heroJumping;
  }
};

TEST_F(OneWayPlatforms, TheHeroJumpsUpThroughAPlatformAndLandsOnIt) {
  build("survive", [](BaseWorld& w) {
    floor(w, -500, 5000);
    platform(w, 0, 3000, 1, THIN);
  });
  world->startRunning();
  frames(2);
  ASSERT_TRUE(standsOn(0));
  touch(disp::touch_phase::BEGAN);
  frames(30);
  touch(disp::touch_phase::ENDED);
  EXPECT_TRUE(runUntil([&] { return standsOn(1); }, 90)) << "hero at y " << world->heroBody->y();
  frames(30);
  EXPECT_TRUE(standsOn(1)) << "it runs on along the platform";
  EXPECT_FALSE(world->heroTripping);
}

TEST_F(OneWayPlatforms, ADropPassesExactlyOnePlatform) {
  build("survive", [](BaseWorld& w) {
    floor(w, -500, 8000);
    platform(w, 0, 6000, 1, THIN);
    platform(w, 0, 6000, 2, THIN);
    w.heroBody->setPosition({w.heroBody->x(), w.worldFloorY - 280.0 - 120});
  });
  world->startRunning();
  frames(2);
  ASSERT_TRUE(standsOn(2));
  touch(disp::touch_phase::BEGAN, 400, 300);
  frames(10);
  // Swipe down while the finger is still down from the jump.
  touch(disp::touch_phase::MOVED, 400, 400);
  EXPECT_TRUE(world->heroIgnoreNextPlatform);
  EXPECT_EQ(world->heroBody->velocity().y, 600);
  touch(disp::touch_phase::ENDED, 400, 400);
  double lowest = -1e9;
  bool landed = runUntil(
      [&] {
        lowest = std::max(lowest, world->heroBody->y());
        return standsOn(1);
      },
      120);
  EXPECT_TRUE(landed) << "hero at y " << world->heroBody->y();
  // A landing at speed sinks in for a few frames; passing the platform
  // would have taken the hero down to the floor.
  EXPECT_LT(lowest + 120, floorY() - 80) << "it never went below the first platform";
  EXPECT_FALSE(world->heroIgnoreNextPlatform);
  // The next jump lands on the first platform again: only one was passed.
  touch(disp::touch_phase::BEGAN);
  frames(5);
  touch(disp::touch_phase::ENDED);
  EXPECT_TRUE(runUntil([&] { return standsOn(1); }, 90));
}

TEST_F(OneWayPlatforms, ADashPassesEveryPlatform) {
  // Platforms whose tops stand 10 above the hero's feet: at dash speed a
  // body moving into one meets it from above (it sinks 10, less than it
  // moves in a step), which would lift it onto the platform.
  auto layout = [](BaseWorld& w) {
    floor(w, -500, 8000);
    for (int i = 0; i < 4; ++i)
      BodyPool::getBody(*w.space, w.heroBody->x() + 400 + 300 * i, w.worldFloorY - 10, 200, 30, BT::PLATFORM);
  };
  // Running as fast without the dash, the hero is lifted onto some of them.
  build("survive", layout);
  world->startRunning();
  world->setHeroVelocity(2000);
  double highest = 1e9;
  for (int i = 0; i < 48; ++i) {
    frames(1);
    highest = std::min(highest, world->heroBody->y());
  }
  EXPECT_LT(highest, floorY() - 120 - 5) << "the geometry no longer lifts a fast hero";
  world->dispose();
  world.reset();

  build("survive", layout);
  world->startRunning();
  fillPowerBar();
  const double startX = world->heroBody->x();
  touch(disp::touch_phase::BEGAN, 400, 400);
  touch(disp::touch_phase::MOVED, 520, 400);
  touch(disp::touch_phase::ENDED, 520, 400);
  ASSERT_TRUE(world->heroDashing);
  highest = 1e9;
  while (world->heroDashing) {
    frames(1);
    highest = std::min(highest, world->heroBody->y());
  }
  EXPECT_GT(world->heroBody->x(), startX + 400 + 300 * 3 + 200) << "past the last platform";
  EXPECT_NEAR(highest, floorY() - 120, 0.5) << "the dash stays level through every platform";
}

TEST_F(OneWayPlatforms, AnEnemyDroppedFromTheTopStandsOnAPlatform) {
  build("kill", [](BaseWorld& w) {
    floor(w, -500, 8000);
    platform(w, 900, 3000, 1, THIN);
  });
  world->startRunning();
  world->addEnemy(1000, false);
  phys::BodyPtr enemy = world->enemiesBodyActive.back();
  skel::ArmaturePtr armature = userData(*enemy).armature;
  bool fell = false;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    fell = fell || armature->animation().lastAnimationName() == "fall";
  }
  EXPECT_NEAR(enemy->y() + 120, floorY() - 140, 0.5);
  EXPECT_EQ(enemy->velocity().y, 0);
  EXPECT_GT(enemy->velocity().x, 0) << "it runs along the platform";
  EXPECT_TRUE(fell);
  EXPECT_EQ(armature->animation().lastAnimationName(), "run");
}

// ---------------------------------------------------------------- pick-ups

TEST_F(OneWayPlatforms, ACoinLeftAndEnteredAgainCountsOnce) {
  // A long, low coin sensor: the hero runs into it, jumps clear of it and
  // falls back into it.
  phys::BodyPtr coin;
  build("survive", [&](BaseWorld& w) {
    floor(w, -500, 5000);
    coin = BodyPool::getBody(*w.space, w.heroBody->x() + 100, w.worldFloorY - 50, 700, 40, BT::COIN);
  });
  world->startRunning();
  frames(20);
  ASSERT_EQ(hud->coins(), 1);
  touch(disp::touch_phase::BEGAN);
  touch(disp::touch_phase::ENDED);
  double highest = 1e9;
  for (int i = 0; i < 40; ++i) {
    frames(1);
    highest = std::min(highest, world->heroBody->y());
  }
  ASSERT_LT(highest + 120, floorY() - 50) << "the jump cleared the coin";
  EXPECT_TRUE(runUntil([&] { return standsOn(0); }, 60));
  EXPECT_EQ(hud->coins(), 1);
  EXPECT_EQ(soundCount("coin"), 1);
}

TEST_F(OneWayPlatforms, PickUpsAlongTheWayFillTheBar) {
  build("survive", [](BaseWorld& w) {
    floor(w, -500, 8000);
    for (int i = 0; i < 10; ++i)
      BodyPool::getBody(*w.space, w.heroBody->x() + 200 + 90 * i, w.worldFloorY - 100, 40, 40, BT::COIN);
    BodyPool::getBody(*w.space, w.heroBody->x() + 4000, w.worldFloorY - 100, 60, 60, BT::DYK);
  });
  world->startRunning();
  EXPECT_TRUE(runUntil([&] { return hud->coins() == 10; }, 180));
  EXPECT_TRUE(world->heroCharged);
  // Spent on a dash, the bar is filled again by the token (met after the
  // dash: pick-ups during a dash add nothing).
  touch(disp::touch_phase::BEGAN, 400, 400);
  touch(disp::touch_phase::MOVED, 520, 400);
  touch(disp::touch_phase::ENDED, 520, 400);
  ASSERT_TRUE(world->heroDashing);
  EXPECT_FALSE(world->heroCharged);
  EXPECT_TRUE(runUntil([&] { return world->dykCollected; }, 400));
  EXPECT_TRUE(runUntil([&] { return hud->powerBar().full() && world->heroCharged; }, 120));
}
