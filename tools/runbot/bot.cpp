#include "bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Config.h"
#include "game/engine/BaseSections.h"
#include "game/engine/BaseWorld.h"
#include "game/hud/HUD.h"
#include "game/utils/BodyTypes.h"
#include "game/utils/BodyUserData.h"
#include "states/scene/Game.h"

namespace runbot {

using vostrelka::BodyTypes;

namespace {

// The hero's rules of motion as a player learns them by playing.
constexpr double DT = 1.0 / 60;
constexpr double GRAVITY = 5000;
constexpr double HOLD_LIFT = 3000;   // while a jump is held and still rising
constexpr double JUMP = 900;         // the press
constexpr double JUMP_AFTER_DASH = 1100;
constexpr double DASH_SPEED = 2000;
constexpr int DASH_FRAMES = 48;
constexpr double RUN_SPEED = 500;
constexpr double STUMBLE_SPEED = 350;
constexpr int STUMBLE_FRAMES = 48;
// After a stumble the hero speeds up to a run again over 0.6 s.
constexpr double RECOVERY = (RUN_SPEED - STUMBLE_SPEED) / 0.6;
constexpr double HERO_W = 60, HERO_H = 120;
constexpr double ENEMY_W = 60, ENEMY_H = 120;
// How far a body standing on the ground may sink into it between steps.
constexpr double SINK = 16;
constexpr double MARGIN = 4;
constexpr double ROLLING_MARGIN = 20;
constexpr double STOMP_MARGIN = 8;
// A hero that only drops onto an enemy (off the edge of a block as tall as
// the enemy) meets its side in the engine: a stomp needs a real fall.
constexpr double STOMP_SPEED = 600;

constexpr int HORIZON = 120;     // frames imagined ahead
constexpr int MAX_WAIT = 56;     // the latest press considered, in frames from now
constexpr std::array<int, 9> HOLDS = {1, 5, 10, 15, 21, 30, 40, 50, 60};
constexpr int BUCKET = 6;        // frames of survival that count as the same
// A second press: frames after the first one's landing, and its holds.
constexpr std::array<int, 8> AGAIN_AFTER = {0, 3, 6, 9, 12, 18, 24, 30};
constexpr std::array<int, 4> AGAIN_HOLDS = {1, 10, 21, 40};

// A rolling object is a disc: the engine's contact with it is seldom
// straight down, so it counts as a side hit wherever it is touched.
enum class Kind { Floor, Platform, Solid, Vase, Rolling };

struct Box {
  double l, t, r, b;
  Kind kind;
  double vx = 0;
  bool gone = false;
};

struct Enemy {
  double x, y, speed, vy;
  bool dead = false;
};

// What the screen shows near the hero.
struct Scene {
  std::vector<Box> boxes;
  std::vector<Enemy> enemies;
  double floorY = 0;
  // Where the next enemies appear: one a stage width ahead each time the
  // hero passes the next of these x (none when `spawns` is 0).
  double nextSpawn = 0, spawnEvery = 0, spawnAhead = 0, spawnSpread = 0;
  int spawns = 0;
  bool spawnStanding = false;  // an enemy may also appear standing
};

struct Plan {
  int pressAt = -1;  // frame of the press, -1 for none
  int hold = 0;      // frames the finger stays down
  bool dash = false; // a swipe right at frame 0
  // A second press, at this frame or, when the hero is still in the air
  // then, as soon as it is on its feet again (-1 for none).
  int againAt = -1;
  int againHold = 0;
};

bool overlaps(double l1, double r1, double l2, double r2) { return r1 > l2 + 0.5 && l1 < r2 - 0.5; }

Scene look(const vostrelka::BaseWorld& w) {
  Scene s;
  s.floorY = w.worldFloorY;
  const double hx = w.heroBody->x();
  const double from = hx - 200, to = hx + 2600;
  if (w.layerSections) {
    for (const auto& list : w.layerSections->bodiesUsed)
      for (const auto& b : list) {
        if (b->shapeCount() == 0 || b->hasCbType(BodyTypes::COIN) || b->hasCbType(BodyTypes::DYK)) continue;
        double l = b->x(), t = b->y(), r = l + b->shape(0).width(), bo = t + b->shape(0).height();
        if (b->shape(0).radius() > 0) {
          // A rolling object: a disc around its origin.
          const double rad = b->shape(0).radius();
          l = b->x() - rad, t = b->y() - rad, r = b->x() + rad, bo = b->y() + rad;
        }
        if (r < from || l > to) continue;
        Kind k;
        if (b->hasCbType(BodyTypes::FLOOR)) k = Kind::Floor;
        else if (b->hasCbType(BodyTypes::PLATFORM)) k = Kind::Platform;
        else if (b->hasCbType(BodyTypes::ROLLING)) k = Kind::Rolling;
        else if (b->hasCbType(BodyTypes::UNBREAKABLE)) k = Kind::Solid;
        else if (b->hasCbType(BodyTypes::BREAKABLE)) k = Kind::Vase;
        else continue;
        if (k != Kind::Floor && k != Kind::Platform && vostrelka::userData(*b).ignore) continue;
        s.boxes.push_back({l, t, r, bo, k, b->hasCbType(BodyTypes::ROLLING) ? b->velocity().x : 0});
      }
  }
  if (w.challenge != "champion" && w.enemiesSectionLength > 0) {
    s.spawnEvery = w.enemiesSectionLength;
    s.spawnAhead = vostrelka::Config::stageWidth;
    s.nextSpawn = vostrelka::Config::stageWidth + double(w.enemiesSectionLength) * w.enemiesAddedCount;
    s.spawns = 1000;
    if (w.challenge == "kill") s.spawns = w.game ? std::max(0, w.game->challengeEnemiesTotal - w.enemiesAddedCount) : 0;
    if (w.game) {
      s.spawnSpread = w.game->challengeEnemiesSpeedIncrease;
      s.spawnStanding = w.challenge == "survive" && w.game->challengeEnemiesStandingOdds > 0;
    }
  }
  for (const auto& b : w.enemiesBodyActive) {
    const auto& u = vostrelka::userData(*b);
    if (u.ignore || b->x() + ENEMY_W < from || b->x() > to) continue;
    s.enemies.push_back({b->x(), b->y(), u.speed, b->velocity().y});
  }
  return s;
}

struct Hero {
  double x, y, vx, vy;
  bool jumping, falling, doneDashing;
  int dashing = 0;    // frames of dash left
  int stumbling = 0;  // frames of stumble left
};

// The highest top among `boxes` that a body falling from `prevBottom` to
// `bottom` between `l` and `r` comes down on, or +inf.
double landing(const std::vector<Box>& boxes, double l, double r, double prevBottom, double bottom, bool platforms,
               double sink) {
  double top = INFINITY;
  for (const auto& b : boxes) {
    if (b.gone || b.kind == Kind::Vase || b.kind == Kind::Solid || b.kind == Kind::Rolling ||
        (b.kind == Kind::Platform && !platforms))
      continue;
    if (!overlaps(l, r, b.l, b.r)) continue;
    // The engine pushes two boxes apart along their shallower overlap: a
    // corner that overlaps less sideways than downwards meets the side.
    const double across = std::min(r, b.r) - std::max(l, b.l);
    if (across < bottom - b.t + 2) continue;
    if (prevBottom <= b.t + sink && bottom >= b.t) top = std::min(top, b.t);
  }
  return top;
}

Outcome imagine(Hero h, Scene s, const Plan& p, int horizon, bool trace = false, int* landed = nullptr) {
  Outcome o;
  int againFrom = -1;  // the frame the second press was made
  for (int i = 0; i < horizon; ++i) {
    if (trace) std::fprintf(stderr, "     sim i=%d x=%.1f y=%.1f vx=%.0f vy=%.1f\n", i, h.x, h.y, h.vx, h.vy);
    // The finger.
    if (p.dash && i == 0) {
      h.dashing = DASH_FRAMES;
      h.vx = DASH_SPEED;
      h.vy = 0;
      h.jumping = h.falling = false;
    }
    if (i == p.pressAt && (!h.jumping || h.doneDashing || h.dashing > 0)) {
      const bool strong = h.doneDashing || h.dashing > 0;
      if (h.dashing > 0) {
        h.dashing = 0;
        h.vx = 500;
      }
      h.vy = strong ? -JUMP_AFTER_DASH : -JUMP;
      h.doneDashing = false;
      h.jumping = true;
      h.falling = false;
    }
    if (p.againAt >= 0 && againFrom < 0 && i >= p.againAt && !h.jumping && h.dashing == 0) {
      againFrom = i;
      h.vy = -JUMP;
      h.jumping = true;
      h.falling = false;
    }
    const bool holding = (p.pressAt >= 0 && i >= p.pressAt && i < p.pressAt + p.hold) ||
                         (againFrom >= 0 && i >= againFrom && i < againFrom + p.againHold);
    if (holding && !h.falling) h.vy -= HOLD_LIFT * DT;
    if (!h.falling && h.vy > 1) h.jumping = h.falling = true;
    // The motion: the engine moves with the velocity the frame set, then
    // adds the frame's gravity.
    if (h.dashing > 0) h.vy = 0;
    const double py = h.y;
    h.x += h.vx * DT;
    h.y += h.vy * DT;
    if (h.dashing > 0) {
      if (--h.dashing == 0) {
        h.doneDashing = true;
        h.vx = 500;
      }
    } else {
      h.vy += GRAVITY * DT;
    }
    if (h.stumbling > 0) --h.stumbling;
    else if (h.dashing == 0 && h.vx < RUN_SPEED) h.vx = std::min(RUN_SPEED, h.vx + RECOVERY * DT);
    for (auto& b : s.boxes)
      if (b.vx != 0) {
        b.l += b.vx * DT;
        b.r += b.vx * DT;
      }
    // An enemy about to appear (a stage width ahead, so only a dash reaches
    // it soon): it drops in from the top of the screen and runs, or (in some
    // challenges) stands; every one of these is imagined at once.
    if (p.dash && s.spawns > 0 && h.x > s.nextSpawn) {
      // Its speed is not known before it runs: the slowest, middle and fastest.
      for (double f : {0.0, 0.5, 1.0}) s.enemies.push_back({h.x + s.spawnAhead, 0, 200 + f * s.spawnSpread, 0});
      if (s.spawnStanding) s.enemies.push_back({h.x + s.spawnAhead, s.floorY - ENEMY_H, 0, 0});
      s.nextSpawn += s.spawnEvery;
      --s.spawns;
    }
    for (std::size_t e = 0; e < s.enemies.size(); ++e) {
      auto& en = s.enemies[e];
      if (en.dead) continue;
      en.x += en.speed * DT;
      const double prevB = en.y + ENEMY_H;
      en.y += en.vy * DT;
      en.vy += GRAVITY * DT;
      const double top = landing(s.boxes, en.x, en.x + ENEMY_W, prevB, en.y + ENEMY_H, true, SINK);
      if (top < INFINITY) {
        en.y = top - ENEMY_H;
        en.vy = 0;
      }
    }
    // Where the step left the hero before anything stopped it: the engine
    // meets the enemies there, in the same step as a landing.
    const double freeY = h.y;
    // The ground, platforms and the tops of hard objects.
    if (h.vy >= 0) {
      // Only a hero already on its feet may have sunk a little into the ground;
      // one coming down lands only from above the top.
      const double top = landing(s.boxes, h.x, h.x + HERO_W, py + HERO_H, h.y + HERO_H, h.dashing == 0,
                                 h.jumping ? 1 : SINK);
      if (top < INFINITY) {
        if (landed && *landed < 0 && h.jumping && i > p.pressAt && p.pressAt >= 0) *landed = i;
        h.y = top - HERO_H;
        h.vy = 0;
        h.jumping = h.falling = h.doneDashing = false;
      }
    }
    // Obstacles. The engine pushes two boxes apart along their shallower
    // overlap: a corner that overlaps less sideways than downwards is a
    // side hit.
    for (auto& b : s.boxes) {
      if (b.gone || b.kind == Kind::Floor || b.kind == Kind::Platform) continue;
      const double ox = std::min(h.x + HERO_W, b.r) - std::max(h.x, b.l);
      const double oy = std::min(h.y + HERO_H, b.b) - std::max(h.y, b.t);
      const bool front = h.x + HERO_W / 2 < (b.l + b.r) / 2;
      if (ox <= 0.5 || oy <= 0.5) {
        // The engine already reacts to boxes that touch: a margin keeps
        // clear of the side of a hard one.
        // A rolling object's speed changes as it rolls: a wider berth.
        const double wide = b.kind == Kind::Rolling ? ROLLING_MARGIN : MARGIN;
        const double mx = ox + 2 * wide, my = oy + 2 * MARGIN;
        if (b.kind != Kind::Vase && h.dashing == 0 && mx > 0 && my > 0 && (my > mx || b.kind == Kind::Rolling) &&
            front && !(h.y + HERO_H <= b.t + 0.5)) {
          o.survived = i;
          return o;
        }
        continue;
      }
      const bool vertical = oy + 2 <= ox;
      const bool above = h.y + HERO_H / 2 < (b.t + b.b) / 2;
      if (b.kind == Kind::Vase) {
        b.gone = true;
        if (h.dashing == 0 && !(vertical && above)) {
          ++o.stumbles;
          h.vx = STUMBLE_SPEED;
          h.stumbling = STUMBLE_FRAMES;
        }
      } else if (h.dashing > 0) {
        b.gone = true;
      } else if (b.kind == Kind::Rolling) {
        o.survived = i;
        return o;
      } else if (vertical && above) {
        if (h.vy >= 0) {
          h.y = b.t - HERO_H;
          h.vy = 0;
          h.jumping = h.falling = h.doneDashing = false;
        }
      } else if (!vertical && front) {
        o.survived = i;
        return o;
      }
    }
    // Enemies, told apart the same way: from above a stomp, from the side a trip.
    for (auto& en : s.enemies) {
      if (en.dead) continue;
      const double hy = std::max(h.y, freeY);
      const double ox = std::min(h.x + HERO_W, en.x + ENEMY_W) - std::max(h.x, en.x);
      const double oy = std::min(hy + HERO_H, en.y + ENEMY_H) - std::max(hy, en.y);
      const bool front = h.x + HERO_W / 2 < en.x + ENEMY_W / 2;
      const bool above = h.y + HERO_H / 2 < en.y + ENEMY_H / 2;
      if (ox <= 0.5 || oy <= 0.5) {
        const double mx = ox + 2 * MARGIN, my = oy + 2 * MARGIN;
        if (h.dashing == 0 && mx > 0 && my > 0 && my > mx && front && !(h.y + HERO_H <= en.y + 0.5)) {
          o.survived = i;
          return o;
        }
        continue;
      }
      // A stomp on the enemy's very corner is a trip as often as not (the
      // engine's positions differ from these by a few pixels): only a
      // clear one counts.
      const bool vertical = oy + 2 + STOMP_MARGIN <= ox && h.vy >= STOMP_SPEED;
      if (h.dashing > 0) {
        en.dead = true;
        ++o.kills;
      } else if (vertical && above) {
        en.dead = true;
        ++o.kills;
        h.vy = -JUMP;
        h.jumping = true;
        h.falling = false;
      } else if (!vertical && front) {
        o.survived = i;
        return o;
      }
    }
    // A pitfall.
    if (h.y + HERO_H > s.floorY + 8) {
      o.survived = i;
      return o;
    }
  }
  o.survived = horizon;
  return o;
}

// Whether `a` is a better outcome than `b`: longer on its feet first (in
// steps of a tenth of a second), then more kills (where kills are what the
// run asks for), then fewer stumbles.
int compare(const Outcome& a, const Outcome& b, bool kills = true) {
  const int sa = a.survived / BUCKET, sb = b.survived / BUCKET;
  if (sa != sb) return sa < sb ? -1 : 1;
  if (kills && a.kills != b.kills) return a.kills < b.kills ? -1 : 1;
  if (a.stumbles != b.stumbles) return a.stumbles > b.stumbles ? -1 : 1;
  return 0;
}

}  // namespace

std::vector<Gesture> Bot::decide(const vostrelka::BaseWorld& w, const vostrelka::HUD* hud, double) {
  std::vector<Gesture> out;
  ++frame_;
  // A stumble keeps the hero slow for a while, then it speeds up again:
  // how much of the slow stretch is left.
  slowFrames_ = w.heroVelocity == int(STUMBLE_SPEED) ? slowFrames_ + 1 : 0;
  const int stumbling = slowFrames_ > 0 ? std::max(1, STUMBLE_FRAMES - slowFrames_) : 0;
  const double fy = vostrelka::Config::stageHeight / 2.0;
  const double fx = vostrelka::Config::stageWidth / 2.0;
  if (!w.heroBody || !w.worldScrolling || w.heroDead || w.worldChallengeEnded || w.heroTripping) {
    if (down_) out.push_back({Gesture::Up, fx, fy});
    down_ = false;
    target_ = -1;
    return out;
  }
  // A finger already down: release it when the hold is over.
  if (down_) {
    if (std::getenv("RUNBOT_BOT_DEBUG"))
      std::fprintf(stderr, "f=%d held hero x=%.1f y=%.1f vy=%.1f\n", frame_, w.heroBody->x(), w.heroBody->y(),
                   w.heroBody->velocity().y);
    // Once the hero falls the finger lifts nothing any more: up, so that
    // the next press is free to come.
    if (++held_ >= holdFor_ || w.heroFalling) {
      out.push_back({Gesture::Up, fx, fy});
      down_ = false;
    }
    return out;
  }
  const bool onGround = !w.heroJumping && !w.heroDashing;
  const bool airJump = w.heroDoneDashing && w.heroJumping;
  // Rising with the finger up (a stomp's bounce, a press let go early): a
  // finger put down now lifts the hero further, as a longer hold would, and
  // carries a bounce over what comes next (a block, the next enemy).
  if (!w.heroDashing && !airJump && w.heroJumping && !w.heroFalling && w.heroBody->velocity().y < 0) {
    const Scene scene = look(w);
    const bool killsCount = w.challenge == "kill";
    const Hero hero{w.heroBody->x(), w.heroBody->y(), double(w.heroVelocity), w.heroBody->velocity().y, true, false,
                    false, 0, stumbling};
    // Each hold (none too) with the best press after its landing: a bounce
    // that lands short of a pitfall and then jumps it beats one that falls
    // into it later.
    auto withAfter = [&](int h) {
      const Plan first{0, h, false};
      int landed = -1;
      Outcome best = imagine(hero, scene, first, HORIZON, false, &landed);
      if (landed >= 0)
        for (int d : AGAIN_AFTER)
          for (int h2 : AGAIN_HOLDS) {
            const Outcome o = imagine(hero, scene, Plan{0, h, false, landed + d, h2}, HORIZON);
            if (compare(o, best, killsCount) > 0) best = o;
          }
      return best;
    };
    Outcome best = withAfter(0);
    int hold = 0;
    for (int h : HOLDS) {
      const Outcome o = withAfter(h);
      if (compare(o, best, killsCount) > 0) {
        best = o;
        hold = h;
      }
    }
    if (hold > 0) {
      out.push_back({Gesture::Down, fx, fy});
      down_ = true;
      held_ = 0;
      holdFor_ = hold;
      target_ = -1;
      return out;
    }
  }
  if (w.heroDashing || !(onGround || airJump)) {
    if (std::getenv("RUNBOT_BOT_DEBUG")) {
      std::fprintf(stderr, "f=%d air hero x=%.1f y=%.1f vy=%.1f\n", frame_, w.heroBody->x(), w.heroBody->y(),
                   w.heroBody->velocity().y);
      for (const auto& b : w.enemiesBodyActive)
        std::fprintf(stderr, "   enemy x=%.0f y=%.0f ignore=%d\n", b->x(), b->y(), int(vostrelka::userData(*b).ignore));
      for (const auto& b : look(w).boxes)
        if (b.kind == Kind::Rolling) std::fprintf(stderr, "   rolling l=%.0f t=%.0f vx=%.0f\n", b.l, b.t, b.vx);
    }
    target_ = -1;
    return out;
  }

  const Scene scene = look(w);
  // Only "kill" counts the enemies stomped; elsewhere a stomp is one way past.
  const bool killsCount = w.challenge == "kill";
  auto cmp = [killsCount](const Outcome& a, const Outcome& b) { return compare(a, b, killsCount); };
  static const bool debug = std::getenv("RUNBOT_BOT_DEBUG") != nullptr;
  if (debug) {
    std::fprintf(stderr, "f=%d hero x=%.1f y=%.1f vy=%.1f v=%d jump=%d\n", frame_, w.heroBody->x(), w.heroBody->y(),
                 w.heroBody->velocity().y, w.heroVelocity, w.heroJumping);
    for (const auto& b : scene.boxes)
      if (b.kind != Kind::Floor || b.l > w.heroBody->x() - 100)
        std::fprintf(stderr, "   box k=%d l=%.0f t=%.0f r=%.0f b=%.0f vx=%.0f\n", int(b.kind), b.l, b.t, b.r, b.b, b.vx);
    for (const auto& e : scene.enemies)
      std::fprintf(stderr, "   enemy x=%.0f y=%.0f s=%.0f vy=%.0f\n", e.x, e.y, e.speed, e.vy);
  }
  const auto v = w.heroBody->velocity();
  Hero hero{w.heroBody->x(), w.heroBody->y(), double(w.heroVelocity), v.y, w.heroJumping, w.heroFalling,
            w.heroDoneDashing, 0, stumbling};
  // A hard landing sinks the hero into the ground for a few frames while
  // the engine pushes it back: imagine it standing on what it stands on.
  if (onGround) {
    double best = INFINITY;
    for (const auto& b : scene.boxes)
      if ((b.kind == Kind::Floor || b.kind == Kind::Platform || b.kind == Kind::Solid) &&
          overlaps(hero.x, hero.x + HERO_W, b.l, b.r) && std::abs(hero.y + HERO_H - b.t) < 32 &&
          std::abs(hero.y + HERO_H - b.t) < std::abs(hero.y + HERO_H - best))
        best = b.t;
    if (best < INFINITY) hero.y = best - HERO_H;
  }
  auto press = [&](int hold) {
    out.push_back({Gesture::Down, fx, fy});
    down_ = true;
    held_ = 0;
    holdFor_ = hold;
    target_ = -1;
    if (hold <= 0) {
      out.push_back({Gesture::Up, fx, fy});
      down_ = false;
    }
  };

  // A full bar: dash when the next moments are safe that way.
  const bool full = hud && hud->powerBar().full() && !hud->powerBar().draining();
  double known = 0;  // the end of the level generated so far
  for (const auto& b : scene.boxes)
    if (b.kind == Kind::Floor) known = std::max(known, b.r);
  if (full && onGround && hero.x + DASH_SPEED * DASH_FRAMES * DT + 700 < known) {
    Plan dash;
    dash.dash = true;
    const Outcome d = imagine(hero, scene, dash, HORIZON + DASH_FRAMES);
    // Safe when the hero lands well by itself, or when the jump left after
    // the dash works over many frames (a sixth of a second), not just a few.
    bool safe = d.survived == HORIZON + DASH_FRAMES;
    for (int hold : {10, 21, 30}) {
      for (int k = DASH_FRAMES - 1, run = 0; !safe && k < DASH_FRAMES + 24; ++k) {
        Plan again = dash;
        again.pressAt = k;
        again.hold = hold;
        run = imagine(hero, scene, again, HORIZON + DASH_FRAMES).survived == HORIZON + DASH_FRAMES ? run + 1 : 0;
        safe = run >= 10;
      }
    }
    if (debug) {
      std::fprintf(stderr, "   dash survived=%d safe=%d next=%.0f every=%.0f n=%d\n", d.survived, int(safe), scene.nextSpawn, scene.spawnEvery, scene.spawns);
      imagine(hero, scene, dash, HORIZON + DASH_FRAMES, true);
    }
    if (safe) {
      out.push_back({Gesture::Down, fx, fy});
      out.push_back({Gesture::Move, fx + 120, fy});
      out.push_back({Gesture::Up, fx + 120, fy});
      target_ = -1;
      return out;
    }
  }

  // Every press of the next frames, with every hold, against no press.
  const Outcome none = imagine(hero, scene, Plan{}, HORIZON);
  std::array<std::array<Outcome, MAX_WAIT + 1>, HOLDS.size()> table;
  Outcome best = none;
  for (std::size_t h = 0; h < HOLDS.size(); ++h)
    for (int k = 0; k <= MAX_WAIT; ++k) {
      table[h][k] = imagine(hero, scene, Plan{k, HOLDS[h], false}, HORIZON);
      if (cmp(table[h][k], best) > 0) best = table[h][k];
    }
  // No single press keeps the hero going (a stomp's bounce or a landing
  // right before the next thing): each press followed by a second one
  // once it is back on its feet.
  if (best.survived / BUCKET < HORIZON / BUCKET) {
    Outcome twice = best;
    decltype(table) table2 = table;
    for (std::size_t h = 0; h < HOLDS.size(); ++h)
      for (int k = 0; k <= MAX_WAIT; ++k) {
        int landed = -1;
        imagine(hero, scene, Plan{k, HOLDS[h], false}, HORIZON, false, &landed);
        if (landed < 0) continue;
        for (int d : AGAIN_AFTER)
          for (int h2 : AGAIN_HOLDS) {
            const Outcome o = imagine(hero, scene, Plan{k, HOLDS[h], false, landed + d, h2}, HORIZON);
            if (cmp(o, table2[h][k]) > 0) table2[h][k] = o;
          }
        if (cmp(table2[h][k], twice) > 0) twice = table2[h][k];
      }
    if (cmp(twice, best) > 0) {
      table = table2;
      best = twice;
    }
  }
  // A press that works on a single frame only is a gamble: the engine's
  // hero is a few pixels off the imagined one (a hard landing sinks it, a
  // corner is met a step earlier). What works a frame earlier and later
  // too is preferred, unless only a gamble keeps the hero going as long.
  {
    decltype(table) sure = table;
    Outcome sureBest = none;
    for (std::size_t h = 0; h < HOLDS.size(); ++h)
      for (int k = 0; k <= MAX_WAIT; ++k) {
        for (int kk : {k - 1, k + 1})
          if (kk >= 0 && kk <= MAX_WAIT && cmp(table[h][kk], sure[h][k]) < 0) sure[h][k] = table[h][kk];
        if (cmp(sure[h][k], sureBest) > 0) sureBest = sure[h][k];
      }
    if (sureBest.survived / BUCKET == best.survived / BUCKET) {
      table = sure;
      best = sureBest;
    }
  }
  if (cmp(none, best) == 0) {
    target_ = -1;
    return out;
  }
  // The planned press still works: keep it.
  const int planned = target_ - frame_;
  if (target_ >= 0 && planned >= 0 && planned <= MAX_WAIT) {
    const auto h = std::find(HOLDS.begin(), HOLDS.end(), targetHold_) - HOLDS.begin();
    if (h < static_cast<long>(HOLDS.size()) && cmp(table[h][planned], best) == 0) {
      if (planned == 0) {
        if (debug) imagine(hero, scene, Plan{0, targetHold_, false}, HORIZON, true);
        press(targetHold_);
      }
      return out;
    }
  }
  // Otherwise the hold whose span of good frames is widest, pressed in its
  // middle.
  int bestLen = 0, bestMid = 0, bestHold = HOLDS[0];
  for (std::size_t h = 0; h < HOLDS.size(); ++h) {
    int k = 0;
    while (k <= MAX_WAIT && cmp(table[h][k], best) != 0) ++k;
    int end = k;
    while (end <= MAX_WAIT && cmp(table[h][end], best) == 0) ++end;
    if (end - k > bestLen) {
      bestLen = end - k;
      bestMid = (k + end - 1) / 2;
      bestHold = HOLDS[h];
    }
  }
  if (debug)
    std::fprintf(stderr, "   plan best survived=%d kills=%d stumbles=%d none=%d/%d len=%d mid=%d hold=%d\n", best.survived,
                 best.kills, best.stumbles, none.survived, none.kills, bestLen, bestMid, bestHold);
  if (bestLen == 0) return out;
  target_ = frame_ + bestMid;
  targetHold_ = bestHold;
  if (bestMid == 0) press(bestHold);
  return out;
}

}  // namespace runbot
