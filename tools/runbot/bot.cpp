#include "bot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Config.h"
#include "game/engine/BaseSections.h"
#include "game/engine/BaseWorld.h"
#include "game/hud/HUD.h"
#include "game/utils/BodyTypes.h"
#include "game/utils/BodyUserData.h"

namespace runbot {

using vostrelka::BodyTypes;

namespace {

constexpr double HERO_W = 60;
// A held jump rises for about 0.45 s and lands about 0.73 s after the
// press; the bot keeps the finger down until the hero falls.
constexpr double HOLD = 0.5;
constexpr double TAP = 1.0 / 30;

struct Segment {
  double left, right;
};

// The floor runs the player sees: the level's ground bodies, left to right.
std::vector<Segment> floors(const vostrelka::BaseWorld& w) {
  std::vector<Segment> out;
  if (!w.layerSections) return out;
  for (const auto& list : w.layerSections->bodiesUsed)
    for (const auto& b : list)
      if (b->hasCbType(BodyTypes::FLOOR) && b->shapeCount() > 0)
        out.push_back({b->x(), b->x() + b->shape(0).width()});
  std::sort(out.begin(), out.end(), [](const Segment& a, const Segment& b) { return a.left < b.left; });
  return out;
}

// Whether some floor lies under level x.
bool floorAt(const std::vector<Segment>& f, double x) {
  return std::any_of(f.begin(), f.end(), [x](const Segment& s) { return s.left <= x && x <= s.right; });
}

// The level x of the near edge of the next pitfall after the floor run
// under level x `at` (a gap before the next run), or +inf when none shows.
double nextPit(std::vector<Segment> f, double at) {
  std::vector<Segment> runs;
  for (const auto& s : f) {
    if (!runs.empty() && s.left <= runs.back().right + 2) runs.back().right = std::max(runs.back().right, s.right);
    else runs.push_back(s);
  }
  for (std::size_t i = 0; i + 1 < runs.size(); ++i)
    if (runs[i].right >= at) return runs[i].right;
  return INFINITY;
}

}  // namespace

std::vector<Gesture> Bot::decide(const vostrelka::BaseWorld& w, const vostrelka::HUD* hud, double dt) {
  std::vector<Gesture> out;
  if (!w.heroBody || !w.worldScrolling || w.heroDead || w.worldChallengeEnded) {
    if (down_) out.push_back({Gesture::Up, 400, 400});
    down_ = swiping_ = false;
    return out;
  }
  const double hx = w.heroBody->x(), hy = w.heroBody->y();
  const double vy = w.heroBody->velocity().y;
  const double front = hx + HERO_W;
  const double screenX = hx - w.scrollCurrent;  // where the finger goes does not matter
  const double fx = std::clamp(screenX + 200, 100.0, vostrelka::Config::stageWidth - 200.0);
  const double fy = vostrelka::Config::stageHeight / 2.0;
  const bool onGround = std::abs(vy) < 1e-6 && hy <= w.worldFloorY - 120 + 1;
  sinceDash_ += dt;

  // A finger already down: finish the swipe, or release the jump.
  if (down_) {
    held_ += dt;
    if (swiping_) {
      out.push_back({Gesture::Move, fx + 120, fy});
      out.push_back({Gesture::Up, fx + 120, fy});
      down_ = swiping_ = false;
      sinceDash_ = 0;
    } else if (held_ >= holdFor_ || (held_ > 0.1 && vy > 0)) {
      out.push_back({Gesture::Up, fx, fy});
      down_ = false;
    }
    return out;
  }

  auto press = [&](double hold) {
    out.push_back({Gesture::Down, fx, fy});
    down_ = true;
    held_ = 0;
    holdFor_ = hold;
  };

  const auto f = floors(w);
  const double pit = nextPit(f, hx + HERO_W / 2);

  // The dash just ended over a pitfall: the one jump left in the air.
  if (!onGround && sinceDash_ > 0.8 && sinceDash_ < 1.2 && !floorAt(f, hx + HERO_W / 2) && vy >= 0) {
    press(HOLD);
    return out;
  }
  if (!onGround) return out;

  // A pitfall ahead: jump at its edge, holding for height and length.
  if (pit - front < 25 && pit - front > -40) {
    press(HOLD);
    return out;
  }

  // The nearest enemy ahead that is still in play.
  const phys::Body* enemy = nullptr;
  for (const auto& b : w.enemiesBodyActive) {
    const auto& u = vostrelka::userData(*b);
    if (u.ignore || b->x() + 60 < front - 20) continue;
    if (!enemy || b->x() < enemy->x()) enemy = b.get();
  }
  double enemySpeed = 0;
  if (enemy) {
    if (haveEnemy_) enemySpeed = (enemy->x() - lastEnemyX_) / std::max(dt, 1e-6);
    lastEnemyX_ = enemy->x();
    haveEnemy_ = true;
  } else {
    haveEnemy_ = false;
  }

  // A full bar: dash when the ground ahead is clear of pitfalls for a while
  // (the dash is level, but it ends in the air).
  const bool full = hud && hud->powerBar().full() && !hud->powerBar().draining();
  if (full && pit - front > 250) {
    out.push_back({Gesture::Down, fx, fy});
    down_ = true;
    swiping_ = true;
    held_ = 0;
    return out;
  }

  // An enemy ahead: jump so as to come down on it.
  if (enemy && enemy->y() > w.worldFloorY - 130) {
    const double rel = std::max(100.0, w.heroVelocity - enemySpeed);
    const double gap = enemy->x() - front;
    const double at = rel * 0.63 - 60;
    if (gap <= at && gap > 0) press(HOLD);
  }
  (void)TAP;
  return out;
}

}  // namespace runbot
