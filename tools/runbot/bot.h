#pragma once
// The runbot's player: it looks at what a player sees of a run (the hero,
// the ground ahead with its pitfalls, the enemies, whether the power bar is
// full) and answers with finger gestures in stage units, as a finger would.
// It writes nothing into the world.
#include <vector>

namespace vostrelka {
class BaseWorld;
class HUD;
}  // namespace vostrelka

namespace runbot {

struct Gesture {
  enum Kind { Down, Move, Up } kind;
  double x, y;  // stage units
};

class Bot {
 public:
  // The gestures for this frame (often none).
  std::vector<Gesture> decide(const vostrelka::BaseWorld& world, const vostrelka::HUD* hud, double dt);

 private:
  bool down_ = false;
  double held_ = 0;       // seconds the finger has been down
  double holdFor_ = 0;    // how long this press is held
  bool swiping_ = false;  // a swipe right is under way
  double sinceDash_ = 1e9;
  double lastEnemyX_ = 0, lastHeroX_ = 0;
  bool haveEnemy_ = false;
};

}  // namespace runbot
