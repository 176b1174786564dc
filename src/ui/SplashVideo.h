#pragma once
// STAND-IN: the splash in place of the video: a black screen on the native
// display list. Once on the stage, the first tap or two seconds (the end of
// the video) call Vostrelka::initStage(); when it leaves the stage it drops
// its tap listener and its timer.
#include "platform/display/sprite.h"
#include "platform/runtime/runtime.h"

namespace vostrelka {

class SplashVideo : public disp::Sprite {
 public:
  static constexpr double VIDEO_MS = 2000;
  static inline const char* const VIDEO = "videos/dorvas_h.mov";

  SplashVideo();
  ~SplashVideo() override;

 private:
  void onAddedToStage();
  void onRemovedFromStage();
  void finish();
  rt::Token tap_ = 0, timer_ = 0;
};

}  // namespace vostrelka
