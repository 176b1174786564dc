#pragma once
// What the voice-over player drives on the host it is bound to: the host's
// armatures (its body and the child armatures of its head) and the three
// behaviour switches of its own animation timer. The empire-summary
// environment implements it.
#include "platform/skeleton/armature.h"

namespace vostrelka {

class IVOHost {
 public:
  virtual ~IVOHost() = default;

  // Cancels the host's pending idle or talking action.
  virtual void stopAnimation() = 0;
  // Starts random talking gestures, repeating until stopAnimation or
  // animationLookRegular.
  virtual void newTalkingAction(bool first = false) = 0;
  // Back to the idle look and the idle timer.
  virtual void animationLookRegular() = 0;

  skel::ArmaturePtr heroArmature;  // the body
  skel::ArmaturePtr eyeBrows;
  skel::ArmaturePtr eyes;
  skel::ArmaturePtr mouth;
  skel::ArmaturePtr pupil1;
  skel::ArmaturePtr pupil2;
};

}  // namespace vostrelka
