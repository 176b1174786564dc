#include "player.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "game/engine/BaseWorld.h"
#include "liking.h"
#include "pressables.h"

namespace monkey {

namespace {
constexpr int kAgain = 30;  // percent of presses that go to the last one pressed, when it is there
constexpr int kWell = 70;   // percent of runs played well
// One frame in so many of a run played well gives something else: about
// one run in ten, as what can be pressed there is mostly the pause button,
// whose dialog often ends the run.
constexpr int kAsideInWell = 20000;
constexpr double kFrame = 1.0 / 60;
}  // namespace

bool Player::beforeFrame(const View& view) {
  const bool well = view.playing && playsWell(view);
  if (!well) finger_.lift();  // the run is over or covered: the hand that played it lets go
  bool input = finger_.down();
  // (A stroke begun before the run is finished first.)
  if (well && !(input && !finger_.led())) return playWell(view);
  finger_.beforeFrame();
  if (finger_.down()) return true;
  if (input) {  // a short rest after every stroke
    rest(2, 12);
    return true;
  }
  if (restFrames_ > 0) {
    --restFrames_;
    return false;
  }
  choose(view);
  return true;
}

void Player::choose(const View& view) {
  if (!view.framework) return anywhere(view);  // the splash, before the stage
  if (view.playing) return inRun(view);
  onScreen(view);
}

void Player::onScreen(const View& view) {
  // Mostly waits for the curtain, as what it covers takes no presses.
  if (view.changing && between(0, 3) > 0) return rest(5, 20);
  const int pick = between(0, 99);
  if (pick < 78) {
    if (!pressSomething(view)) anywhere(view);
  } else if (pick < 87) {
    anywhere(view);
  } else if (pick < 93) {  // transitions, countdowns and clips run out
    rest(20, 90);
  } else if (pick < 97) {
    if (view.answersBack) finger_.backKey();
    rest(10, 40);
  } else {
    cornerFigure(view);
  }
}

// Anything but play is rare in a run: the pause button ends it half the
// time, and the run should mostly go on to its result.
void Player::inRun(const View& view) {
  const double h = view.framework->stage()->stageHeight();
  const int pick = between(0, 999);
  if (pick < 994) {
    // On the run itself, away from the buttons at its edges.
    const disp::Point at = somewhere(view, 0.08 * view.framework->stage()->stageWidth(), 0.2 * h, 0.05 * h);
    const int kind = between(0, 99);
    if (kind < 45) tap(view, at);
    else if (kind < 75) hold(view, at, 15, 90);
    else swipe(view, at, between(4, 10), true);
  } else if (pick < 997) {
    rest(10, 60);
  } else if (pick < 998) {
    if (!pressSomething(view)) anywhere(view);
  } else if (pick < 999) {
    anywhere(view);
  } else if (view.answersBack) {
    finger_.backKey();
  }
}

// Whether the run under way is played well: drawn once for each run.
bool Player::playsWell(const View& view) {
  if (!view.world) return false;
  if (run_.lock() != view.world) {
    run_ = view.world;
    well_ = between(0, 99) < kWell;
    bot_ = runbot::Bot();
  }
  return well_;
}

// The runbot's player gives the presses, from the moment the run moves;
// now and then something else comes in (the pause button, the back key),
// when its finger is up.
bool Player::playWell(const View& view) {
  if (!view.world->worldScrolling) return false;
  if (!finger_.down() && between(1, kAsideInWell) == 1) {
    if (between(0, 1) == 0 && pressSomething(view)) return true;
    if (view.answersBack) finger_.backKey();
    return true;
  }
  const auto gestures = bot_.decide(*view.world, view.hud, kFrame);
  for (const auto& g : gestures) {
    const disp::Point at = toDevice(view, {g.x, g.y});
    if (g.kind == runbot::Gesture::Down) finger_.put(at);
    else if (g.kind == runbot::Gesture::Move) finger_.moveTo(at);
    else finger_.lift();
  }
  return finger_.led() || !gestures.empty();
}

// Among what can be pressed now. Often the same thing again, as a child
// does (a row opens on one tap and launches on the next; a switch may
// need two); else half the time any of it, half the time weighted towards
// what was pressed least, so that the one small button of a screen is
// reached as surely as its large ones. Either way what a child likes
// weighs more.
bool Player::pressSomething(const View& view) {
  const auto found = findPressables(*view.framework->stage(), random_);
  if (found.empty()) return false;
  const Pressable* again = nullptr;
  for (const auto& p : found)
    if (p.key == lastPressed_) again = &p;
  const bool novelty = between(0, 1) == 0;
  std::vector<double> weights;
  for (const auto& p : found) weights.push_back(liking(*p.object) * (novelty ? 1.0 / (1 + pressed_[p.key]) : 1.0));
  const Pressable& p = again && between(0, 99) < kAgain
                           ? *again
                           : found[std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(random_)];
  ++pressed_[p.key];
  lastPressed_ = p.key;
  const int kind = between(0, 99);
  if (kind < 75) tap(view, p.at);
  else if (kind < 85) hold(view, p.at, 20, 90);
  else swipe(view, p.at, between(6, 14), true);
  return true;
}

void Player::anywhere(const View& view) {
  const disp::Point at = somewhere(view);
  const int kind = between(0, 99);
  if (kind < 50) {
    tap(view, at);
  } else if (kind < 70) {
    hold(view, at, 20, 120);
  } else if (kind < 85) {
    swipe(view, at, between(4, 14), kind < 80);
  } else {  // a slow drag with a turn or two
    std::vector<disp::Point> corners{at};
    for (int k = between(1, 3); k > 0; --k) corners.push_back(somewhere(view));
    along(view, corners, between(8, 25));
  }
}

void Player::cornerFigure(const View& view) {
  const disp::Point tl(0.25, 0.25), tr(0.75, 0.25), br(0.75, 0.75), bl(0.25, 0.75);
  std::vector<disp::Point> corners;
  for (const auto& c : {tl, tr, br, bl, tl, bl, br, tr, tl}) {
    const auto& s = *view.framework->stage();
    corners.emplace_back(c.x * s.stageWidth() + real(-20, 20), c.y * s.stageHeight() + real(-20, 20));
  }
  along(view, corners, between(4, 8));
}

void Player::tap(const View& view, disp::Point at) {
  finger_.press({{toDevice(view, at)}, between(1, 6)});
}

void Player::hold(const View& view, disp::Point at, int lo, int hi) {
  finger_.press({{toDevice(view, at)}, between(lo, hi)});
}

// Mostly along an axis, as the game's gestures go.
void Player::swipe(const View& view, disp::Point from, int frames, bool axis) {
  const double size = view.framework ? view.framework->stage()->stageWidth() : runtime_.screenWidth();
  const double length = real(0.08, 0.6) * size;
  const double angle = axis ? between(0, 3) * std::numbers::pi / 2 : real(0, 2 * std::numbers::pi);
  const disp::Point to(from.x + std::cos(angle) * length, from.y + std::sin(angle) * length);
  along(view, {from, to}, frames);
}

void Player::along(const View& view, const std::vector<disp::Point>& corners, int framesEach) {
  Stroke s;
  s.path.push_back(toDevice(view, corners.front()));
  for (std::size_t k = 1; k < corners.size(); ++k)
    for (int f = 1; f <= framesEach; ++f) {
      const double t = double(f) / framesEach;
      const disp::Point& a = corners[k - 1];
      const disp::Point& b = corners[k];
      s.path.push_back(toDevice(view, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}));
    }
  s.holdFrames = between(0, 3);
  finger_.press(std::move(s));
}

disp::Point Player::toDevice(const View& view, disp::Point p) const {
  return view.framework ? view.framework->stageToDevice().transform(p) : p;
}

// A point of the stage (of the device screen before there is one), inside
// the given margins.
disp::Point Player::somewhere(const View& view, double marginX, double top, double bottom) {
  const double w = view.framework ? view.framework->stage()->stageWidth() : runtime_.screenWidth();
  const double h = view.framework ? view.framework->stage()->stageHeight() : runtime_.screenHeight();
  return {real(marginX, w - marginX), real(top, h - bottom)};
}

}  // namespace monkey
