// The world's frame: nothing moves before the start, the camera keeps the
// hero in its place, the finish and the fall end the run with their results,
// messages and sounds, and enemies come on their schedule.
#include <limits>

#include "WorldFixture.h"

namespace vostrelka::testing {
namespace {

using World = WorldFixture;
using Strings = std::vector<std::string>;

TEST_F(World, NothingMovesBeforeTheStartButTheDisplaysAndTheHudFollow) {
  build("survive");
  frames(30);
  // The body keeps its start place at x 150 until startRunning, while its display stands at 180,
  // 30 to the right of the body's x, with its y on the floor line.
  EXPECT_EQ(heroX(), 150);
  EXPECT_EQ(heroY(), standY());
  EXPECT_EQ(world->scrollCurrent, 0);
  auto g = userData(*world->heroBody).graphic;
  ASSERT_TRUE(g) << "a missing hero armature still gives the hero a (blank) display";
  EXPECT_EQ(g->x(), 180);
  EXPECT_EQ(g->y(), world->worldFloorY);
  // Thirty frames give thirty distance reports, one per frame, so the HUD is fed even while the
  // hero stands.
  EXPECT_EQ(hud->distances, 30);
  EXPECT_EQ(hud->lastDistance, 150);

  world->startRunning();
  frames(60);
  // Sixty frames make one second, and the hero runs at 500 per second: 150 + 500 = 650.
  EXPECT_NEAR(heroX(), 650, 1);
  EXPECT_NEAR(heroY(), standY(), 0.05) << "the hero runs on the floor without a fall glitch";
  EXPECT_FALSE(world->heroJumping);
  EXPECT_NEAR(g->x(), 180, 1e-6) << "the level moves under the hero";
  EXPECT_DOUBLE_EQ(world->empireScrolled, world->scrollCurrent);
}

TEST_F(World, TheFloorLineFollowsTheStageHeight) {
  Config::mobileHeight = true;
  Config::stageHeight = 540;
  build("survive");
  EXPECT_EQ(world->worldFloorY, 500);
  EXPECT_EQ(world->WORLD_HERO_Y_LIMIT, 640);
}

struct FinishCase {
  const char* challenge;
  int killed;
  // Zero is a tie, and a tie loses. With 1 the champion is placed at heroX + 29, so his line lies
  // at heroX - 1 and the hero is just past it.
  double heroAheadOfChampionLine;  // hero x - (champion x - 30)
  bool won;
  const char* message;
};

TEST_F(World, TheFinishGivesTheResultOfTheChallengeOneSecondLater) {
  const FinishCase cases[] = {
      {"champion", 0, 1, true, ""},
      {"champion", 0, 0, false, "THE CHAMPION WAS AHEAD OF YOU"},
      {"kill", 5, 0, true, ""},
      {"kill", 4, 0, false, "YOU'VE ONLY DEFEATED 4 OF 5 ENEMIES"},
      {"survive", 0, 0, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.challenge) + " " + c.message);
    // The test framework has already run SetUp before the body, so every pass tears down first and
    // then sets up. This keeps the calls paired and gives each row a fresh world and empty sound
    // lists.
    TearDown();
    SetUp();
    toKill = 5;
    build(c.challenge);
    world->startRunning();
    frames(10);
    world->enemiesKilled = c.killed;
    if (world->championBody)
      world->championBody->setPosition({heroX() + 30 - c.heroAheadOfChampionLine, standY()});
    world->gameOver(true);
    EXPECT_TRUE(world->worldChallengeEnded);
    // Entries read name@volume. Comparing the whole list also proves that the finish played one
    // sound and nothing else.
    EXPECT_EQ(sounds, Strings{c.won ? "end_challenge_win@2" : "fail_crowd_oh@2"});
    EXPECT_EQ(music, Strings{"music@0"}) << "the music falls silent";
    // The two runs bracket the delay: after 0.95 s the result must still be pending, after 1.05 s
    // it must be there.
    run(0.95);
    EXPECT_FALSE(game->isOver()) << "the result waits 1 s";
    run(0.1);
    ASSERT_TRUE(game->isOver());
    EXPECT_EQ(game->resultComplete(), c.won);
    EXPECT_EQ(game->resultMessage(), c.message);
  }
}

TEST_F(World, TheFinishNeedsTheHeroStrictlyPastItAndBrakesTheCamera) {
  build("survive");
  world->startRunning();
  frames(5);
  // A whole number survives the cast to the integer end position, so hero and finish can be made
  // exactly equal. From 191.67, for example, x becomes 192.
  const double x = std::floor(heroX()) + 1;
  world->worldChallengeEndPosition = static_cast<std::int32_t>(x);
  world->heroBody->setPosition({x, heroY()});
  // Calling scrollWorld directly runs the finish check without a physics step, which would carry
  // the hero past the line before the equal case could be seen.
  world->scrollWorld(0, 0);
  EXPECT_FALSE(world->worldChallengeEnded) << "equal is not past";
  world->heroBody->setPosition({x + 0.001, heroY()});
  world->scrollWorld(0, 0);
  EXPECT_TRUE(world->worldChallengeEnded);
  world->scrollWorld(0, 0);
  EXPECT_EQ(count("end_challenge_win@2"), 1) << "the finish counts once";
  run(2.1);
  EXPECT_EQ(world->scrollBreakCoef, 0);
  const double camera = world->scrollCurrent;
  run(0.5);
  EXPECT_EQ(world->scrollCurrent, camera) << "the braked camera stands while the hero runs on";
  // The hero starts 150 ahead of the camera, so a lead above 200 shows that he has pulled away
  // from it.
  EXPECT_GT(heroX(), camera + 200);
}

TEST_F(World, FallingIntoAPitfallEndsTheRunWithTheMessageOfWhatCameBefore) {
  struct Case {
    int trip;  // 0 none, 1 from an enemy, 2 an obstacle
    const char* message;
  } cases[] = {{0, "WATCH OUT FOR THOSE PITFALLS!"},
               {1, "WATCH OUT FOR THOSE ENEMIES!"},
               {2, "WATCH OUT FOR THOSE OBSTACLES!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    TearDown();
    SetUp();
    build("survive", {2, 1, 2});
    world->startRunning();
    // The frame limit, ten seconds of running, lets a course without a pitfall end in the
    // assertion below instead of looping for ever.
    for (int i = 0; i < 600 && !world->heroFalling; ++i) frames(1);
    ASSERT_TRUE(world->heroFalling) << "no pitfall under the hero";
    // The trip comes after the fall has begun and still decides the message, though the pitfall is
    // what ends the run.
    if (c.trip) world->trip(nullptr, c.trip == 1);
    for (int i = 0; i < 120 && !game->isOver(); ++i) frames(1);
    ASSERT_TRUE(game->isOver());
    EXPECT_GT(heroY(), world->WORLD_HERO_Y_LIMIT);
    EXPECT_FALSE(game->resultComplete());
    EXPECT_EQ(game->resultMessage(), c.message);
    EXPECT_EQ(count("pit_fall_fail@1"), 1);
    EXPECT_TRUE(world->heroDead);
    // The hero stays below the limit during these frames, so a check that forgot the run was over
    // would play the sound again.
    frames(30);
    EXPECT_EQ(count("pit_fall_fail@1"), 1) << "a fall ends the run once";
  }
}

TEST_F(World, KillEnemiesComeOneScreenAheadOnTheirSchedule) {
  enemiesTotal = 3;
  build("kill", {4}, 20000);
  world->startRunning();
  // One screen of 1024 at either end is left out of the schedule: (20000 - 2048) / 3 = 5984, which
  // puts the marks at 1024, 7008 and 12992.
  const int spacing = static_cast<int>((20000 - 2 * 1024.0) / 3);
  EXPECT_EQ(world->enemiesSectionLength, spacing);
  // Without gravity the hero stays at standing height wherever he is teleported, even over a gap.
  world->heroBody->setGravityMass(0);
  for (int k = 0; k < 4; ++k) {
    const double next = 1024.0 + spacing * k;
    // One frame of running covers about 8, so starting 20 short of the mark cannot reach it. The
    // fourth round, k = 3, passes a mark with the total used up and must add nobody.
    world->heroBody->setPosition({next - 20, standY()});
    world->heroLastPosition = heroX();
    frames(1);
    EXPECT_EQ(world->enemiesAddedCount, std::min(k, 3)) << "not yet at " << next;
    world->heroBody->setPosition({next + 1, standY()});
    world->heroLastPosition = heroX();
    // Read before the frame, because the enemy is placed from where the hero stood then, not from
    // where the step takes him. For k = 0 that is 1025 + 1024 = 2049.
    const double at = heroX();
    frames(1);
    EXPECT_EQ(world->enemiesAddedCount, std::min(k + 1, 3));
    if (k < 3) {
      ASSERT_FALSE(world->enemiesBodyActive.empty());
      EXPECT_EQ(world->enemiesBodyActive.back()->x(), static_cast<int>(1024 + at));
    }
  }
}

TEST_F(World, AnEmptyOrCrowdedEnemyScheduleNeverDividesByZeroOrSpawnsEveryFrame) {
  struct Case {
    const char* challenge;
    int total;
    double length;
    int spacing;  // 0: none
    // In survive the total sets the spacing but does not cap the count, hence 200, one for each
    // frame of the loop. The cap holds there only when no distance is left and the spacing falls
    // back to 1024.
    int maxSpawned;
  } cases[] = {
      {"kill", 0, 20000, 0, 0},
      {"survive", 0, 20000, 0, 0},
      // A crowded schedule keeps its spacing, however short.
      {"kill", 50, 3000, (3000 - 2048) / 50, 50},
      {"survive", 10, 12000, (12000 - 2048) / 10, 200},
      // No distance at all: one screen apart, never more than the total.
      {"survive", 50, 2048, 1024, 50},
      {"survive", 50, 1500, 1024, 50},
      {"kill", 50, 1500, 1024, 50},
      {"survive", 5, std::numeric_limits<double>::quiet_NaN(), 1024, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.challenge) + " " + std::to_string(c.total) + " " + std::to_string(c.length));
    TearDown();
    SetUp();
    enemiesTotal = c.total;
    build(c.challenge, {4}, c.length);
    world->startRunning();
    EXPECT_EQ(world->enemiesSectionLength, c.spacing);
    world->heroBody->setGravityMass(0);
    // Teleport along; at most one enemy per frame.
    int last = 0;
    for (int i = 0; i < 200; ++i) {
      // A stride of 1030 is longer than the widest spacing in the table, 1024, so every frame
      // crosses a new mark. With a spacing of 19 it crosses dozens, and still one enemy at most
      // may come.
      world->heroBody->setPosition({1100.0 + i * 1030.0, standY()});
      world->heroLastPosition = heroX();
      frames(1);
      EXPECT_LE(world->enemiesAddedCount - last, 1);
      last = world->enemiesAddedCount;
    }
    EXPECT_LE(world->enemiesAddedCount, c.maxSpawned);
    if (c.maxSpawned > 0) EXPECT_GT(world->enemiesAddedCount, 0);
  }
}

TEST_F(World, SurviveEnemiesStandOrRunByTheOdds) {
  // Odds of 0 and 1 take the chance out of the choice, so one enemy per value is enough.
  for (double odds : {0.0, 1.0}) {
    TearDown();
    SetUp();
    enemiesTotal = 5;
    standingOdds = odds;
    build("survive", {4}, 20000);
    world->startRunning();
    world->heroBody->setGravityMass(0);
    // 1100 lies just past the first mark at 1024, so the next frame brings exactly one enemy.
    world->heroBody->setPosition({1100, standY()});
    world->heroLastPosition = heroX();
    frames(1);
    ASSERT_EQ(world->enemiesBodyActive.size(), 1u);
    const auto& u = userData(*world->enemiesBodyActive[0]);
    if (odds == 1.0) {
      EXPECT_EQ(u.speed, 0);
      EXPECT_EQ(u.display->scaleX(), -1) << "a standing enemy faces the hero";
    } else {
      EXPECT_GE(u.speed, 200);
    }
  }
}

TEST_F(World, TheWorldGoesWithItsSceneAndGivesItsBodiesBack) {
  registerTestHero();
  build("survive", {2, 1, 2});
  world->startRunning();
  run(2);
  // Bodies must be in use at this point, or the zero after dispose would prove nothing.
  EXPECT_GT(BodyPool::inUseCount(), 0u);
  game->dispose();
  EXPECT_EQ(BodyPool::inUseCount(), 0u);
  EXPECT_EQ(skel::WorldClock::clock.size(), 0u) << "no armature of the run stays on the clock";
  frames(10);  // a disposed world does nothing
  game.reset();
  world.reset();
}

}  // namespace
}  // namespace vostrelka::testing
