#pragma once
// What can be pressed on the screen now: every object of the stage's tree
// that listens for touches and that a finger at some point of it would
// really reach (the topmost object hit there is it or one of its
// children), so buttons under a dialog or outside the stage are left out.
#include <random>
#include <string>
#include <vector>

#include "platform/display/geom.h"
#include "platform/display/stage.h"

namespace monkey {

struct Pressable {
  const disp::DisplayObject* object = nullptr;
  disp::Point at;           // a point that reaches it (stage points)
  disp::Rectangle bounds;   // its bounds on the stage, cut to the stage
  std::string key;          // the same object on later looks: its class and place
};

// Tries the centre of each candidate first, then a few points of it drawn
// from `random`.
std::vector<Pressable> findPressables(disp::Stage& stage, std::mt19937& random);

}  // namespace monkey
