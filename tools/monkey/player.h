#pragma once
// The monkey's choices, as a child's at the screen: most presses go to
// what can be pressed now (those pressed least so far first), the rest are
// taps, holds, drags and swipes anywhere, pauses, now and then the back key
// and the drag around the screen's four quarters that the home screen
// reads as its developer switch. What it presses it picks by what a child
// likes (liking.h). During a run it plays until the run has its result:
// some of its runs with presses, holds and swipes anywhere on the run, the
// others (most) well, as the runbot's player does, so that it wins and
// reaches what winning opens.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "bot.h"
#include "finger.h"
#include "platform/display/scene_graph.h"

namespace vostrelka {
class BaseWorld;
class HUD;
}  // namespace vostrelka

namespace monkey {

// What the player is told about the screen before it chooses.
struct View {
  const disp::SceneGraph* framework = nullptr;  // set once the game's stage runs
  bool playing = false;       // a run under way, no dialog over it
  bool changing = false;      // the state machine is between two states
  bool answersBack = false;   // the back key would be answered (not leave the game)
  // The run's world and its HUD, while playing.
  std::shared_ptr<const vostrelka::BaseWorld> world;
  const vostrelka::HUD* hud = nullptr;
};

class Player {
 public:
  Player(rt::Runtime& runtime, std::uint32_t seed) : runtime_(runtime), finger_(runtime), random_(seed) {}

  // This frame's input, before it runs. True when some was given.
  bool beforeFrame(const View& view);

 private:
  void choose(const View& view);
  void onScreen(const View& view);
  void inRun(const View& view);
  bool playsWell(const View& view);
  bool playWell(const View& view);
  bool pressSomething(const View& view);
  void anywhere(const View& view);
  void cornerFigure(const View& view);
  void rest(int lo, int hi) { restFrames_ = between(lo, hi); }

  // Strokes from stage points.
  void tap(const View& view, disp::Point at);
  void hold(const View& view, disp::Point at, int lo, int hi);
  void swipe(const View& view, disp::Point from, int frames, bool axis);
  void along(const View& view, const std::vector<disp::Point>& corners, int framesEach);
  disp::Point toDevice(const View& view, disp::Point p) const;
  disp::Point somewhere(const View& view, double marginX = 0, double top = 0, double bottom = 0);

  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }

  rt::Runtime& runtime_;
  Finger finger_;
  std::mt19937 random_;
  int restFrames_ = 0;
  bool wasDown_ = false;
  std::map<std::string, int> pressed_;  // presses per pressable key
  std::string lastPressed_;
  // The run under way, and whether it is played well.
  std::weak_ptr<const vostrelka::BaseWorld> run_;
  bool well_ = false;
  runbot::Bot bot_;
};

}  // namespace monkey
