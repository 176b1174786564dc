// The champion and the enemies in real physics: how they are made, how
// they move, and how enemies and their armatures are recycled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RulesFixture.h"

using namespace vostrelka;
using namespace vostrelka::testing;
using BT = BodyTypes;

class Enemies : public RulesFixture {
 protected:
  double floorY() const { return world->worldFloorY; }
  // Ground tiles laid edge to edge from x -500, one body each as the level
  // sections lay separate runs, with pitfalls of 210 after the tiles listed.
  static RulesWorld::Layout tiles(int count, std::vector<int> pitsAfter = {}) {
    return [count, pitsAfter](BaseWorld& w) {
      double x = -500;
      for (int i = 0; i < count; ++i) {
        floor(w, x, 361);
        x += 361;
        if (std::find(pitsAfter.begin(), pitsAfter.end(), i) != pitsAfter.end()) x += 210;
      }
    };
  }
};

// ---------------------------------------------------------------- champion

TEST_F(Enemies, TheChampionRunsAFlatLevelWithoutHopping) {
  build("champion", tiles(60));
  ASSERT_TRUE(world->championBody);
  const auto& u = userData(*world->championBody);
  EXPECT_EQ(world->championBody->x(), 30);
  EXPECT_EQ(u.speed, 520);
  world->startRunning();
  // How far the resting bodies sink into the ground (Chipmunk lets boxes
  // overlap by up to its collision slop): the pit test allows 1.
  double championSink = -1e9, heroSink = -1e9;
  int hops = 0;
  bool wasJumping = false;
  for (int i = 0; i < 60 * 20; ++i) {
    frames(1);
    championSink = std::max(championSink, world->championBody->y() - (floorY() - 120));
    if (world->heroBody->x() < 60 * 361 - 1000) heroSink = std::max(heroSink, world->heroBody->y() - (floorY() - 120));
    hops += u.jumping && !wasJumping;
    wasJumping = u.jumping;
  }
  RecordProperty("championSink", std::to_string(championSink));
  RecordProperty("heroSink", std::to_string(heroSink));
  EXPECT_EQ(hops, 0);
  // Resting, it sinks by a fraction; crossing from one ground body to the
  // next it may dip a few for a frame or two (no downward speed: no hop).
  EXPECT_LT(championSink, 5);
  EXPECT_LT(heroSink, 0.2);
  EXPECT_NEAR(world->championBody->x(), 30 + 520 * 20.0, 520 * 2 / 60.0) << "it kept its speed";
  EXPECT_EQ(world->championArmature->animation().lastAnimationName(), "run");
}

TEST_F(Enemies, TheChampionHopsOutOfAPitAndRunsOn) {
  build("champion", tiles(20, {3, 8}));
  world->startRunning();
  const auto& u = userData(*world->championBody);
  int hops = 0;
  bool wasJumping = false, jumped = false;
  double lowest = -1e9;
  const double pit1 = -500 + 4 * 361;
  while (world->championBody->x() < pit1 + 210 + 361 * 5 + 210 + 800) {
    frames(1);
    lowest = std::max(lowest, world->championBody->y());
    hops += u.jumping && !wasJumping;
    wasJumping = u.jumping;
    jumped = jumped || world->championArmature->animation().lastAnimationName() == "jump";
    ASSERT_LT(world->championBody->y(), world->WORLD_HERO_Y_LIMIT) << "the champion fell";
  }
  EXPECT_GE(hops, 2);
  EXPECT_TRUE(jumped);
  EXPECT_LT(lowest + 120, floorY() + 40) << "it never sank deep into a pitfall";
  // Back on the ground and running at its speed.
  frames(30);
  EXPECT_NEAR(world->championBody->y(), floorY() - 120, 0.5);
  EXPECT_EQ(world->championBody->velocity().x, 520);
  EXPECT_FALSE(u.jumping);
  EXPECT_EQ(world->championArmature->animation().lastAnimationName(), "run");
}

TEST_F(Enemies, TheChampionPassesThroughEverythingButTheGround) {
  build("champion", [](BaseWorld& w) {
    tiles(20)(w);
    BodyPool::getBody(*w.space, 300, w.worldFloorY - 100, 100, 100, BT::UNBREAKABLE);
    BodyPool::getBody(*w.space, 600, w.worldFloorY - 60, 400, 20, BT::PLATFORM);
  });
  world->startRunning();
  frames(90);
  EXPECT_NEAR(world->championBody->y(), floorY() - 120, 0.5);
  EXPECT_NEAR(world->championBody->x(), 30 + 520 * 1.5, 520 * 2 / 60.0);
}

// ---------------------------------------------------------------- enemies

TEST_F(Enemies, RunningAndStandingEnemies) {
  build("survive", [](BaseWorld& w) { floor(w, -500, 8000); });
  world->startRunning();
  world->addEnemy(900, false);
  world->addEnemy(1300, true);
  ASSERT_EQ(world->enemiesBodyActive.size(), 2u);
  auto running = world->enemiesBodyActive[0], standing = world->enemiesBodyActive[1];
  const auto &ur = userData(*running), &us = userData(*standing);
  EXPECT_EQ(running->x(), 900);
  EXPECT_EQ(running->y(), 0) << "a running enemy drops in from the top";
  EXPECT_GE(ur.speed, 200);
  EXPECT_LE(ur.speed, 300);
  EXPECT_EQ(ur.speed, std::floor(ur.speed));
  EXPECT_EQ(ur.display->scaleX(), 1);
  EXPECT_EQ(ur.armature->animation().lastAnimationName(), "run");
  EXPECT_EQ(standing->y(), floorY() - 120);
  EXPECT_EQ(us.speed, 0);
  EXPECT_EQ(us.display->scaleX(), -1) << "it faces the hero";
  EXPECT_EQ(us.armature->animation().lastAnimationName(), "stand");
  // Behind the hero and the champion in the characters layer.
  EXPECT_EQ(world->layerCharacters->getChildIndex(us.display.get()), 0);
  EXPECT_EQ(world->layerCharacters->getChildIndex(ur.display.get()), 1);
  EXPECT_EQ(world->enemiesPool.size(), 2u) << "two of the four spare armatures taken";
  frames(90);
  EXPECT_NEAR(running->y(), floorY() - 120, 0.5);
  EXPECT_EQ(running->velocity().x, ur.speed);
  EXPECT_EQ(standing->velocity().x, 0);
  EXPECT_EQ(ur.armature->animation().lastAnimationName(), "run");
  // The display stands on the body's bottom middle.
  EXPECT_DOUBLE_EQ(ur.display->x(), running->x() + 30 - world->scrollCurrent);
  EXPECT_DOUBLE_EQ(ur.display->y(), running->y() + 120);
}

TEST_F(Enemies, AKilledEnemyStopsButStillFalls) {
  build("survive", [](BaseWorld& w) { floor(w, -500, 8000); });
  world->startRunning();
  world->addEnemy(900, false);
  auto enemy = world->enemiesBodyActive[0];
  frames(10);
  world->killEnemy(enemy, BaseWorld::ANIMATION_ENEMY_EXPLODE);
  const double x = enemy->x();
  frames(90);
  EXPECT_EQ(enemy->x(), x);
  EXPECT_NEAR(enemy->y(), floorY() - 120, 0.5) << "it fell to the ground";
  EXPECT_EQ(userData(*enemy).armature->animation().lastAnimationName(), "die2");
}

TEST_F(Enemies, EnemiesLeftBehindOrFallenAreRecycled) {
  struct Case {
    const char* name;
    int x;
    bool facing;
  };
  // Behind the hero, off the left edge once the level has scrolled; and
  // over the end of the ground, into the void below the stage.
  const Case cases[] = {{"left behind", 0, true}, {"fallen", 2000, false}};
  for (const auto& c : cases) {
    build("survive", tiles(6));
    world->startRunning();
    world->addEnemy(c.x, c.facing);
    auto body = world->enemiesBodyActive[0];
    auto armature = userData(*body).armature;
    auto display = userData(*body).display;
    ASSERT_TRUE(display->parent()) << c.name;
    ASSERT_TRUE(skel::WorldClock::clock.contains(armature)) << c.name;
    EXPECT_TRUE(runUntil([&] { return world->enemiesBodyActive.empty(); }, 120)) << c.name;
    EXPECT_FALSE(display->parent()) << c.name;
    EXPECT_FALSE(skel::WorldClock::clock.contains(armature)) << c.name;
    EXPECT_FALSE(body->inSpace()) << c.name;
    EXPECT_EQ(BodyPool::freeCount(BT::ENEMY, 60, 120), 1u) << c.name;
    ASSERT_EQ(world->enemiesPool.size(), 4u) << c.name;
    EXPECT_EQ(world->enemiesPool.back(), armature) << c.name;
    // The next enemy takes them again, at rest.
    world->addEnemy(1200, true);
    ASSERT_EQ(world->enemiesBodyActive.size(), 1u) << c.name;
    EXPECT_EQ(world->enemiesBodyActive[0], body) << c.name;
    EXPECT_EQ(userData(*body).armature, armature) << c.name;
    EXPECT_EQ(body->velocity().x, 0) << c.name;
    EXPECT_EQ(body->velocity().y, 0) << c.name;
    EXPECT_FALSE(userData(*body).ignore) << c.name;
    EXPECT_TRUE(display->parent()) << c.name;
    world->dispose();
    world.reset();
    BodyPool::reset();
  }
}

TEST_F(Enemies, SeveralEnemiesRecycledInOneFrame) {
  build("survive", tiles(20));
  world->startRunning();
  world->addEnemy(0, true);
  world->addEnemy(2000, true);
  world->addEnemy(0, true);
  ASSERT_TRUE(runUntil([&] { return world->enemiesBodyActive.size() == 1; }, 120));
  EXPECT_EQ(world->enemiesBodyActive[0]->x(), 2000);
  EXPECT_EQ(BodyPool::freeCount(BT::ENEMY, 60, 120), 2u);
}

TEST_F(Enemies, TheEndOfTheRunReturnsEveryEnemy) {
  build("survive", tiles(20));
  world->startRunning();
  for (int x : {900, 1300, 1700}) world->addEnemy(x, x == 1300);
  frames(10);
  std::vector<disp::DisplayObjectPtr> displays;
  for (const auto& b : world->enemiesBodyActive) displays.push_back(userData(*b).display);
  world->dispose();
  EXPECT_EQ(BodyPool::inUseCount(), 0u);
  EXPECT_EQ(BodyPool::freeCount(BT::ENEMY, 60, 120), 3u);
  for (const auto& d : displays) EXPECT_FALSE(d->parent());
  EXPECT_TRUE(world->enemiesBodyActive.empty());
  EXPECT_TRUE(world->enemiesPool.empty());
  EXPECT_EQ(skel::WorldClock::clock.size(), 0u);
}

// A seeded "kill" run on flat ground, the hero (invincible) defeating every
// enemy it meets: only the three death sounds, and the counts move.
TEST_F(Enemies, ASeededKillRun) {
  build("kill", tiles(80), true);
  game->challengeEnemiesTotal = 6;
  world->enemiesSectionLength = 1200;
  world->startRunning();
  frames(60 * 25);
  EXPECT_EQ(world->enemiesAddedCount, 6);
  EXPECT_EQ(world->enemiesKilled, 6);
  EXPECT_EQ(hud->killCount(), 6);
  EXPECT_EQ(world->effects().enemyCounts.size(), 6u);
  int deaths = 0;
  for (const auto& s : sounds) {
    if (!s.name.starts_with("enemy_death")) continue;
    ++deaths;
    EXPECT_TRUE(s.name == "enemy_death_01" || s.name == "enemy_death_02" || s.name == "enemy_death_03") << s.name;
  }
  EXPECT_EQ(deaths, 6);
  EXPECT_TRUE(world->enemiesBodyActive.empty()) << "every one recycled off the left edge";
}
