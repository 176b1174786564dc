#pragma once
// The animation kit's bases as the display kit uses them.
#include "platform/anim/animatable.h"
#include "platform/anim/tweenable.h"

namespace disp {

using Tweenable = anim::Tweenable;
using AnimatableBase = anim::IAnimatable;

}  // namespace disp
