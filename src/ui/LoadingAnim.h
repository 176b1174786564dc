#pragma once
// The animated loading word of the closed curtain: the word picture and
// three dots under it that pulse one after the other. It counts frames,
// not time: each step of its juggler moves the pulse on by one frame.
#include <array>
#include <memory>

#include "platform/anim/animatable.h"
#include "platform/display/image.h"
#include "platform/display/sprite.h"

namespace vostrelka {

class LoadingAnim : public disp::Sprite, public anim::IAnimatable {
 public:
  // The word and dot bitmaps built into the game (double resolution with
  // retina graphics).
  LoadingAnim();

  // Dot i's alpha = 0.8 + cos((count - 20 i) / 10) / 2 (drawn at most 1).
  void advanceTime(double seconds) override;

  int i = 0;      // loop index
  int count = 0;  // frames stepped
  std::array<disp::ImagePtr, 3> dots;
};

}  // namespace vostrelka
