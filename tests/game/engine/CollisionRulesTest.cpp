// The decisions of the hard-object and enemy rules: each handler asked
// directly with a contact of a given direction (a table of cases), then the
// same geometries met in real physics with the bodies held by the engine
// in either order.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "RulesFixture.h"
#include "game/hud/DashHelp.h"

using namespace vostrelka;
using namespace vostrelka::testing;
using BT = BodyTypes;

namespace {

// Any colour but white will do: it has to show up in the outcome text, where it reads 3366cc in
// lower-case hex.
constexpr std::uint32_t VASE_COLOR = 0x3366CC;
constexpr std::uint32_t WHITE = 0xFFFFFF;

// The order matters. The values index the name arrays below, and the table test lists its
// directions and flags in the same order as its rows and columns.
enum class Dir { Top, Front, Below, TopFront };
enum class Flag { None, Dashing, Tripping, Invincible, Shield };

const char* dirName(Dir d) {
  const char* n[] = {"top", "front", "below", "top-and-front"};
  return n[static_cast<int>(d)];
}
const char* flagName(Flag f) {
  const char* n[] = {"none", "dashing", "tripping", "invincible", "savedByShield"};
  return n[static_cast<int>(f)];
}

// The normal from the thing to the hero.
phys::Vec2 normalOf(Dir d) {
  // y grows downwards, so a hero standing on the thing gives a normal of -1 in y. The corner case
  // splits a unit vector evenly, about -0.707 on each axis.
  switch (d) {
    case Dir::Top: return {0, -1};
    case Dir::Front: return {-1, 0};
    case Dir::Below: return {0, 1};
    case Dir::TopFront: return {-std::sqrt(0.5), -std::sqrt(0.5)};
  }
  return {};
}

// None and Invincible change nothing here; invincibility is handed to build when the world is
// made.
void setFlag(BaseWorld& w, Flag f) {
  if (f == Flag::Dashing) w.heroDashing = true;
  if (f == Flag::Tripping) w.heroTripping = true;
  if (f == Flag::Shield) w.heroSavedByShield = true;
}

}  // namespace

class CollisionRules : public RulesFixture {
 protected:
  // What one contact did, in words: the answer ("accept" or "ignore"),
  // then "explode<kind>" (with "-dash" when the hero dashed, and the colour
  // when it is not white), "slow", "trip", "boom" and "mark" as they
  // happened.
  std::string hardOutcome(phys::CbType type, Dir dir, Flag flag) {
    build("survive", {}, flag == Flag::Invincible);
    phys::BodyPtr object = BodyPool::getBody(*world->space, 400, world->worldFloorY - 100, 100, 100, type);
    // Only the vase gets a colour. The other kinds keep theirs, and the table expects no colour in
    // their outcome, so it must be white.
    if (type == BT::BREAKABLE) userData(*object).color = VASE_COLOR;
    setFlag(*world, flag);
    // Cleared after the build and just before the contact, so that the counts below hear only what
    // the handler plays.
    sounds.clear();
    // The handler is called directly with the object first, the hero second and the normal
    // pointing from the object to the hero. No physics step runs, so the direction is exactly the
    // one asked for.
    const phys::Answer a = world->onCollisionHard({object, world->heroBody, normalOf(dir)});
    // No frame runs in this helper, so the effects layer is told by hand to bring out the
    // explosions before they are read.
    world->layerEffects->addExlposions();
    std::ostringstream out;
    out << (a == phys::Answer::Accept ? "accept" : "ignore");
    for (const auto& e : world->effects().explosions) {
      EXPECT_EQ(e.body, object);
      out << " explode" << e.type << (e.dashing ? "-dash" : "");
      // The hex setting sticks to the stream, so it is switched back to decimal before the next
      // number is written.
      if (e.color != WHITE) out << "-" << std::hex << e.color << std::dec;
    }
    if (world->heroSlowing) out << " slow";
    if (soundCount("trip")) out << " trip";
    if (!world->effects().booms.empty()) out << " boom";
    if (userData(*object).ignore) out << " mark";
    // The sound of a break follows its kind.
    if (!world->effects().explosions.empty()) {
      EXPECT_EQ(soundCount(type == BT::BREAKABLE ? "explode_vase" : "explode"), 1);
    }
    // The table calls this helper sixty times within one test, so each world is disposed and
    // released before the next is built.
    world->dispose();
    world.reset();
    return out.str();
  }
};

// {breakable, unbreakable, rolling} x {top, front, below, top-and-front} x
// the hero's flags; the first matching rule decides.
TEST_F(CollisionRules, HardObjectTable) {
  const Flag flags[] = {Flag::None, Flag::Dashing, Flag::Tripping, Flag::Invincible, Flag::Shield};
  const Dir dirs[] = {Dir::Top, Dir::Front, Dir::Below, Dir::TopFront};
  struct Kind {
    const char* name;
    phys::CbType type;
    const char* expect[4][5];  // [direction][flag]
  };
  // A vase breaks whatever the direction or flag, and never holds the hero up. Only the slowing
  // and the dash suffix vary.
  const char* vase = "ignore explode0-3366cc mark";
  // Slowing needs a contact from the front or from below, with no flag or only the shield save
  // set. A corner counts as the top for a vase and does not slow.
  const char* vaseHit = "ignore explode0-3366cc slow mark";
  const char* vaseDash = "ignore explode0-dash-3366cc mark";
  // For the two solid kinds a dash wins over direction and breaks the object even from above.
  // Otherwise the top is accepted as ground, and a corner counts as a frontal hit, unlike with the
  // vase. A hero who is tripping or just saved passes through without a mark, so the object stays
  // whole. For example, unbreakable, front, invincible gives "ignore explode1 mark": broken, but
  // with no dash suffix.
  const Kind kinds[] = {
      {"breakable",
       BT::BREAKABLE,
       {{vase, vaseDash, vase, vase, vase},
        {vaseHit, vaseDash, vase, vase, vaseHit},
        {vaseHit, vaseDash, vase, vase, vaseHit},
        {vase, vaseDash, vase, vase, vase}}},
      {"unbreakable",
       BT::UNBREAKABLE,
       {{"accept", "ignore explode1-dash mark", "accept", "accept", "accept"},
        {"ignore trip boom mark", "ignore explode1-dash mark", "ignore", "ignore explode1 mark", "ignore"},
        {"ignore", "ignore explode1-dash mark", "ignore", "ignore explode1 mark", "ignore"},
        {"ignore trip boom mark", "ignore explode1-dash mark", "ignore", "ignore explode1 mark", "ignore"}}},
      {"rolling",
       BT::ROLLING,
       {{"accept", "ignore explode2-dash mark", "accept", "accept", "accept"},
        {"ignore trip boom mark", "ignore explode2-dash mark", "ignore", "ignore explode2 mark", "ignore"},
        {"ignore", "ignore explode2-dash mark", "ignore", "ignore explode2 mark", "ignore"},
        {"ignore trip boom mark", "ignore explode2-dash mark", "ignore", "ignore explode2 mark", "ignore"}}},
  };
  for (const auto& k : kinds)
    for (int d = 0; d < 4; ++d)
      for (int f = 0; f < 5; ++f)
        EXPECT_EQ(hardOutcome(k.type, dirs[d], flags[f]), k.expect[d][f])
            << k.name << ", " << dirName(dirs[d]) << ", " << flagName(flags[f]);
}

TEST_F(CollisionRules, HardObjectsAreIgnoredOnceDealtWithOrWhenTheRunIsOver) {
  struct Case {
    const char* name;
    std::function<void(BaseWorld&, phys::Body&)> set;
  };
  const Case cases[] = {
      {"object already dealt with", [](BaseWorld&, phys::Body& o) { userData(o).ignore = true; }},
      {"challenge ended", [](BaseWorld& w, phys::Body&) { w.worldChallengeEnded = true; }},
      {"hero dead", [](BaseWorld& w, phys::Body&) { w.heroDead = true; }},
  };
  for (const auto& c : cases) {
    // The vase would break and slow the hero, the block would trip him, so between them the two
    // kinds cover the effects that must stay away.
    for (phys::CbType type : {BT::BREAKABLE, BT::UNBREAKABLE}) {
      build("survive", {});
      auto object = BodyPool::getBody(*world->space, 400, world->worldFloorY - 100, 100, 100, type);
      c.set(*world, *object);
      sounds.clear();
      // A frontal contact is used because it has consequences for both kinds when nothing stands
      // in the way.
      EXPECT_EQ(world->onCollisionHard({object, world->heroBody, normalOf(Dir::Front)}), phys::Answer::Ignore)
          << c.name;
      world->layerEffects->addExlposions();
      EXPECT_TRUE(world->effects().explosions.empty()) << c.name;
      EXPECT_TRUE(sounds.empty()) << c.name;
      EXPECT_FALSE(world->heroSlowing || world->heroTripping) << c.name;
      world->dispose();
      world.reset();
    }
  }
}

// ---------------------------------------------------------------- enemies

TEST_F(CollisionRules, EnemyTable) {
  using Set = std::function<void(RulesFixture&, BaseWorld&)>;
  struct Case {
    const char* name;
    Dir dir;
    Set set;
    const char* enemyAnimation;  // "" when the enemy is left alone
    // A hit enemy is not always a counted kill: a plain frontal hit plays die1 and scores nothing,
    // while the same hit on a full bar scores one.
    int kills;                   // counted kills after the contact
    bool bounce;                 // the hero bounces up at 900
    bool tripped;                // heroTripping afterwards
    bool saved;                  // heroSavedByShield afterwards
  };
  const Set none = [](RulesFixture&, BaseWorld&) {};
  const Set dashing = [](RulesFixture&, BaseWorld& w) { w.heroDashing = true; };
  const Case cases[] = {
      {"stomp", Dir::Top, none, "die2", 1, true, false, false},
      {"stomp on a corner", Dir::TopFront, none, "die2", 1, true, false, false},
      {"dash into it", Dir::Front, dashing, "die2", 1, false, false, false},
      {"dash over it", Dir::Top, dashing, "die2", 1, false, false, false},
      {"frontal hit", Dir::Front, none, "die1", 0, false, true, false},
      {"frontal hit on a full bar", Dir::Front, [](RulesFixture& f, BaseWorld&) { f.fillPowerBar(); }, "die1", 1,
       false, false, true},
      {"frontal hit just after a shield save", Dir::Front,
       [](RulesFixture&, BaseWorld& w) { w.heroSavedByShield = true; }, "die1", 0, false, false, true},
      {"from below", Dir::Below, none, "", 0, false, false, false},
      {"while tripping", Dir::Top, [](RulesFixture&, BaseWorld& w) { w.heroTripping = true; }, "", 0, false, true,
       false},
      {"enemy dealt with", Dir::Top,
       [](RulesFixture&, BaseWorld& w) { userData(*w.enemiesBodyActive[0]).ignore = true; }, "", 0, false, false,
       false},
      {"challenge ended", Dir::Top, [](RulesFixture&, BaseWorld& w) { w.worldChallengeEnded = true; }, "", 0, false,
       false, false},
      {"hero dead", Dir::Front, [](RulesFixture&, BaseWorld& w) { w.heroDead = true; }, "", 0, false, false, false},
  };
  for (const auto& c : cases) {
    // The kill challenge is needed because the floating counters checked below appear in it and
    // not in survive.
    build("kill", {});
    world->startRunning();
    world->addEnemy(400, true);
    ASSERT_EQ(world->enemiesBodyActive.size(), 1u);
    phys::BodyPtr enemy = world->enemiesBodyActive[0];
    skel::ArmaturePtr armature = userData(*enemy).armature;
    ASSERT_TRUE(armature);
    const std::string before = armature->animation().lastAnimationName();
    // The two speeds are chosen to be told apart from any result: a struck enemy drops from 150 to
    // 0, and the hero's 300 downwards either stays or becomes the bounce of -900.
    enemy->setVelocity({150, 0});
    world->heroBody->setVelocityY(300);
    // Runs after the enemy is added, since one case marks that enemy as dealt with and needs it in
    // the active list.
    c.set(*this, *world);
    sounds.clear();
    // The answer is Ignore in every row, even for a stomp, so the physics never pushes hero and
    // enemy apart. The bounce comes from the handler setting the velocity.
    EXPECT_EQ(world->onCollisionEnemy({enemy, world->heroBody, normalOf(c.dir)}), phys::Answer::Ignore) << c.name;
    // An empty animation name means the enemy is left alone; then its animation and speed must be
    // the ones it had before the contact.
    const bool dealt = *c.enemyAnimation != 0;
    EXPECT_EQ(armature->animation().lastAnimationName(), dealt ? c.enemyAnimation : before) << c.name;
    if (dealt) {
      EXPECT_TRUE(userData(*enemy).ignore) << c.name;
      EXPECT_EQ(enemy->velocity().x, 0) << c.name;
    } else {
      EXPECT_EQ(enemy->velocity().x, 150) << c.name;
    }
    EXPECT_EQ(world->enemiesKilled, c.kills) << c.name;
    EXPECT_EQ(hud->killCount(), c.kills) << c.name;
    EXPECT_EQ(static_cast<int>(world->effects().enemyCounts.size()), c.kills) << c.name;
    if (c.bounce) {
      EXPECT_EQ(world->heroBody->velocity().y, -900) << c.name;
      EXPECT_TRUE(world->heroJumping && !world->heroFalling) << c.name;
      EXPECT_EQ(world->heroArmature->animation().lastAnimationName(), "jump") << c.name;
      EXPECT_EQ(soundCount("jump"), 0) << c.name << ": a stomp makes no jump sound";
    } else {
      EXPECT_EQ(world->heroBody->velocity().y, 300) << c.name;
    }
    EXPECT_EQ(world->heroTripping, c.tripped) << c.name;
    EXPECT_EQ(world->heroSavedByShield, c.saved) << c.name;
    // Two rows end with the saved flag, but one of them began with it. The kill tells them apart:
    // only the save that happens in this contact spends the bar.
    if (c.saved && c.kills) {
      EXPECT_FALSE(hud->powerBar().full()) << c.name << ": the bar is spent";
    }
    int deaths = 0;
    // The name is drawn at random from three, so the common prefix is counted instead of one exact
    // name.
    for (const auto& s : sounds) deaths += s.name.starts_with("enemy_death_0");
    EXPECT_EQ(deaths, dealt ? 1 : 0) << c.name;
    world->dispose();
    world.reset();
  }
}

TEST_F(CollisionRules, KillsOutsideKillShowNoFloatingCounter) {
  build("survive", {});
  world->addEnemy(400, true);
  world->onCollisionEnemy({world->enemiesBodyActive[0], world->heroBody, normalOf(Dir::Top)});
  // The kill itself still counts outside the kill challenge; only the number floating over the
  // enemy is left out.
  EXPECT_EQ(world->enemiesKilled, 1);
  EXPECT_TRUE(world->effects().enemyCounts.empty());
}

TEST_F(CollisionRules, DeathSoundsAreTheThreeNamesAtRandom) {
  build("kill", {});
  std::map<std::string, int> seen;
  for (int i = 0; i < 90; ++i) {
    world->addEnemy(400 + i, true);
    // Clearing on every pass makes sounds[0] the sound of this one death.
    sounds.clear();
    // The last argument is the volume. At zero the sound is still requested, which is why one
    // entry is expected on even passes as well.
    world->killEnemy(world->enemiesBodyActive.back(), BaseWorld::ANIMATION_ENEMY_EXPLODE, i % 2 ? 1 : 0);
    ASSERT_EQ(sounds.size(), 1u);
    ++seen[sounds[0].name];
    EXPECT_EQ(sounds[0].volume, i % 2 ? 1 : 0);
  }
  ASSERT_EQ(seen.size(), 3u);
  // Ninety draws average thirty for each name, so asking for more than fifteen leaves wide room
  // for chance.
  for (const char* n : {"enemy_death_01", "enemy_death_02", "enemy_death_03"}) EXPECT_GT(seen[n], 15) << n;
}

// ---------------------------------------------------------------- pick-ups

TEST_F(CollisionRules, TheTenthCoinFillsTheBarAndShowsTheShield) {
  build("survive", {});
  auto coin = [&](int i) { return BodyPool::getBody(*world->space, 300 + 50 * i, 500, 40, 40, BT::COIN); };
  // Pick-ups are passed with an empty normal, as the rule for them does not depend on the
  // direction of the contact.
  for (int i = 0; i < 9; ++i) world->onSensorCollectable({coin(i), world->heroBody, {}});
  EXPECT_EQ(hud->coins(), 9);
  EXPECT_FALSE(world->heroCharged);
  EXPECT_EQ(soundCount("coin"), 9);
  for (const auto& s : sounds) EXPECT_EQ(s.volume, 0.4);
  auto tenth = coin(9);
  world->onSensorCollectable({tenth, world->heroBody, {}});
  EXPECT_TRUE(hud->powerBar().full());
  EXPECT_TRUE(world->heroCharged);
  EXPECT_EQ(soundCount("shield_on"), 1);
  EXPECT_EQ(world->effects().coins.size(), 10u);
  // The effect takes over the coin's own display, so the picture that flies off is the one that
  // was lying on the course.
  EXPECT_EQ(world->effects().coins.back(), userData(*tenth).display);
  // The same coin met again counts nothing.
  world->onSensorCollectable({tenth, world->heroBody, {}});
  // Meeting the tenth coin again leaves the count, the sounds and the flying coins at ten, so a
  // sensor reported twice is harmless to the score.
  EXPECT_EQ(hud->coins(), 10);
  EXPECT_EQ(soundCount("coin"), 10);
  EXPECT_EQ(world->effects().coins.size(), 10u);
  // A coin while the shield shows counts; the shield stays as it is.
  world->onSensorCollectable({coin(10), world->heroBody, {}});
  // The counter goes on past ten with the bar full, and the shield sound is not played a second
  // time.
  EXPECT_EQ(hud->coins(), 11);
  EXPECT_EQ(soundCount("shield_on"), 1);
}

TEST_F(CollisionRules, ATokenFillsTheBarAtOnce) {
  struct Case {
    const char* name;
    std::function<void(BaseWorld&)> set;
    bool shield;
  };
  const Case cases[] = {
      {"running", [](BaseWorld&) {}, true},
      {"with the shield up", [](BaseWorld& w) { w.heroCharged = true; }, true},
  };
  for (const auto& c : cases) {
    build("survive", {});
    c.set(*world);
    sounds.clear();
    auto token = BodyPool::getBody(*world->space, 300, 500, 60, 60, BT::DYK);
    world->onSensorCollectable({token, world->heroBody, {}});
    EXPECT_TRUE(world->dykCollected) << c.name;
    EXPECT_TRUE(hud->powerBar().full()) << c.name;
    // The token fills the bar without passing through the coin counter, so a full bar does not
    // imply ten coins.
    EXPECT_EQ(hud->coins(), 0) << c.name;
    EXPECT_EQ(world->heroCharged, c.shield) << c.name;
    ASSERT_FALSE(sounds.empty()) << c.name;
    // Only the first sound is compared, because raising the shield may add its own after it.
    EXPECT_EQ(sounds[0].name, "coin_dyk") << c.name;
    EXPECT_EQ(sounds[0].volume, 1.5) << c.name;
    world->onSensorCollectable({token, world->heroBody, {}});
    EXPECT_EQ(soundCount("coin_dyk"), 1) << c.name;
    world->dispose();
    world.reset();
  }
}

TEST_F(CollisionRules, NothingPickedUpCountsOnceTheRunIsDecidedAndTheDashHintGoes) {
  struct Case {
    const char* name;
    std::function<void(BaseWorld&)> decide;
  };
  // The three ways a run is decided: a trip, which comes before any result, and gameOver with
  // false for the fall and true for the finish.
  const Case cases[] = {
      {"tripped", [](BaseWorld& w) { w.trip(nullptr, true); }},
      {"fallen", [](BaseWorld& w) { w.gameOver(false); }},
      {"past the finish", [](BaseWorld& w) { w.gameOver(true); }},
  };
  for (const auto& c : cases) {
    for (phys::CbType type : {BT::COIN, BT::DYK}) {
      SCOPED_TRACE(std::string(c.name) + (type == BT::COIN ? " coin" : " token"));
      build("survive", {});
      game->offerDashHelp();
      ASSERT_TRUE(game->dashHelp);
      // One coin short of a full bar: the next would fill it and ask for a
      // dash.
      for (int i = 0; i < 9; ++i) hud->addCoin();
      c.decide(*world);
      ASSERT_TRUE(world->runOver());
      sounds.clear();
      auto pickup = BodyPool::getBody(*world->space, 300, 500, 40, 40, type);
      world->onSensorCollectable({pickup, world->heroBody, {}});
      // Nine stays nine. Had the pick-up counted, a tenth coin or the token would have filled the
      // bar, raised the shield and called up the dash hint.
      EXPECT_EQ(hud->coins(), 9);
      EXPECT_FALSE(hud->powerBar().full());
      EXPECT_FALSE(world->dykCollected);
      EXPECT_FALSE(world->heroCharged);
      EXPECT_TRUE(world->effects().coins.empty());
      EXPECT_EQ(soundCount("coin") + soundCount("coin_dyk"), 0);
      EXPECT_FALSE(game->dashHelp->displayed());
      world->dispose();
      world.reset();
      // The hint hangs on the game, which outlives the world released above, so it is disposed
      // separately before the next pass offers a new one.
      game->dashHelp->dispose();
    }
  }
  // A hint already showing goes when the run is decided.
  for (bool finished : {false, true}) {
    SCOPED_TRACE(finished ? "finish" : "fall");
    build("survive", {});
    game->offerDashHelp();
    // A full bar is what brings an offered hint into view, so it has to be showing before the run
    // is decided.
    fillPowerBar();
    ASSERT_TRUE(game->dashHelp->displayed());
    world->gameOver(finished);
    EXPECT_FALSE(game->dashHelp->displayed());
    world->dispose();
    world.reset();
    game->dashHelp->dispose();
  }
}

// ---------------------------------------------------------------- real physics

class CollisionGeometry : public RulesFixture, public ::testing::WithParamInterface<bool> {};

// Each geometry is met with the hero added to the space before the object
// and after it, so the engine holds the pair in either order; the contact
// direction, and so every decision, stays the same.
TEST_P(CollisionGeometry, MeetingsInRealPhysics) {
  const bool heroLast = GetParam();
  enum Kind { Run, Land, JumpUnder };
  struct Case {
    const char* name;
    Kind kind;
    phys::CbType type;
    int w, h;
    // The hero is 120 tall, so a block of height 100 at dy 20 has its foot on the floor line, as
    // does a vase of 80 at dy 40.
    double dx, dy;  // the object's top-left from the hero's
    const char* expect;
  };
  // The hero starts at x 150 with its feet on the floor line and runs at 500.
  const Case cases[] = {
      {"runs into a block", Run, BT::UNBREAKABLE, 100, 100, 300, 20, "trip boom mark"},
      {"runs into a vase", Run, BT::BREAKABLE, 60, 80, 300, 40, "explode0 slow mark"},
      {"runs into a rolling log", Run, BT::ROLLING, 100, 100, 350, 70, "trip boom mark"},
      {"lands on a block", Land, BT::UNBREAKABLE, 1000, 60, -100, 0, "stands"},
      {"jumps up under a block", JumpUnder, BT::UNBREAKABLE, 600, 20, 0, -60, "passes"},
  };
  for (const auto& c : cases) {
    phys::BodyPtr object;
    build("survive", [&](BaseWorld& w) {
      floor(w, -500, 5000);
      const double hx = w.heroBody->x(), hy = w.heroBody->y();
      if (c.kind == Land) {
        // A low block on the floor, the hero in the air above it.
        object = BodyPool::getBody(*w.space, hx + c.dx, w.worldFloorY - c.h, c.w, c.h, c.type);
        // Positions are top-left corners: the block's height, the hero's 120 and a gap of 150 are
        // taken off the floor line, so his feet start 150 above the block.
        w.heroBody->setPosition({hx, w.worldFloorY - c.h - 120 - 150.0});
      } else {
        object = BodyPool::getBody(*w.space, hx + c.dx, hy + c.dy, c.w, c.h, c.type);
      }
      if (heroLast) {
        // Leaving the space and entering it again puts the hero behind the object in the order of
        // adding, without moving either of them.
        w.heroBody->setSpace(nullptr);
        w.heroBody->setSpace(w.space.get());
      }
    });
    world->startRunning();
    if (c.kind == JumpUnder) touch(disp::touch_phase::BEGAN);
    // Height grows as y falls, so the highest point is the smallest y, and the huge start value
    // gives way on the first frame.
    double highest = 1e9;
    // Fifty frames are about 0.83 s, or some 416 of running, enough to reach objects placed 300
    // and 350 ahead.
    for (int i = 0; i < 50; ++i) {
      frames(1);
      highest = std::min(highest, world->heroBody->y());
    }
    std::ostringstream out;
    for (const auto& e : world->effects().explosions) out << " explode" << e.type;
    if (soundCount("trip")) out << " trip";
    if (!world->effects().booms.empty()) out << " boom";
    if (world->heroSlowing) out << " slow";
    if (userData(*object).ignore) out << " mark";
    std::string got = out.str();
    // Every word is written with a space before it, so the first character is dropped to match the
    // expected text.
    if (!got.empty()) got.erase(0, 1);
    const std::string where = std::string(c.name) + (heroLast ? " (hero added last)" : " (hero added first)");
    if (c.kind == Land) {
      EXPECT_EQ(got, "") << where;
      // The landed hero must rest with his feet on the block's top edge: his y plus 120 equals the
      // block's y, within 1.
      EXPECT_NEAR(world->heroBody->y(), object->y() - 120, 1) << where;
      got = "stands";
    } else if (c.kind == JumpUnder) {
      EXPECT_EQ(got, "") << where;
      // Feet above the block's top mean that he went up through it from below, which the rules
      // allow by ignoring contacts from that side.
      EXPECT_LT(highest + 120, object->y()) << where << ": the hero's feet rise above the block";
      got = "passes";
    }
    EXPECT_EQ(got, c.expect) << where;
    // Sent in every case, also where no touch began, so that the next world does not start with
    // the jump still held.
    touch(disp::touch_phase::ENDED);
    world->dispose();
    world.reset();
    // The sounds are counted over a whole pass, so a trip left from this one would show up in the
    // next case's outcome.
    sounds.clear();
  }
}

// Runs the test twice, with false for the hero added first and true for the hero added last.
INSTANTIATE_TEST_SUITE_P(BothOrders, CollisionGeometry, ::testing::Bool());
