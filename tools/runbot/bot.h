#pragma once
// The runbot's player: it looks at what a player sees of a run (the hero,
// the ground ahead with its pitfalls, platforms, obstacles and enemies,
// whether the power bar is full) and answers with finger gestures in stage
// units, as a finger would. It writes nothing into the world.
//
// It plays as a careful child: before each jump it imagines the next two
// seconds (the jump's arc from the hero's own rules of motion) for every
// press it could make soon and for every length of hold, and picks the
// press that keeps the hero running longest, stomping the enemies it can
// (in "kill"; elsewhere a stomp is just one way past) and breaking as few
// vases as it can; then it presses in the middle of the span of frames where
// that press works, not at its last moment. When no
// single press keeps the hero going (a stomp's bounce that comes down right
// before a block), it imagines each press followed by a second one once the
// hero is on its feet again, and makes the first press of the best pair.
// A press that works on a single frame only is a gamble (the engine's hero
// is a few pixels off the imagined one): it is made only when nothing that
// works a frame earlier and later too keeps the hero going as long. After
// a stumble it imagines the slow stretch and the speed-up that follows.
// While the hero rises with the finger up (a stomp's bounce), it puts the
// finger down for as long as that carries the hero further out of trouble.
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

// What one imagined press gives.
struct Outcome {
  int survived = 0;  // frames before the hero trips or falls (the horizon when never)
  int kills = 0;
  int stumbles = 0;
  bool operator==(const Outcome&) const = default;
};

class Bot {
 public:
  // The gestures for this frame (often none).
  std::vector<Gesture> decide(const vostrelka::BaseWorld& world, const vostrelka::HUD* hud, double dt);

 private:
  bool down_ = false;
  int held_ = 0;     // frames the finger has been down
  int holdFor_ = 0;  // frames this press is held
  int frame_ = 0;
  int slowFrames_ = 0;  // frames the hero has run at a stumble's speed
  int target_ = -1;  // the frame of the planned press, or -1
  int targetHold_ = 0;
};

}  // namespace runbot
