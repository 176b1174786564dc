#include "ui/SplashVideo.h"

#include "core/Vostrelka.h"
#include "platform/display/quad.h"
#include "platform/display/stage.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

SplashVideo::SplashVideo() {
  setName("splash");
  addEventListener(disp::events::ADDED_TO_STAGE, [this](disp::Event&) { onAddedToStage(); });
  addEventListener(disp::events::REMOVED_FROM_STAGE, [this](disp::Event&) { onRemovedFromStage(); });
}

SplashVideo::~SplashVideo() { onRemovedFromStage(); }

void SplashVideo::onAddedToStage() {
  rt::Runtime* runtime = rt::Runtime::current();
  if (!runtime || timer_) return;
  // The video plane, letterboxed 16:9 and centred: black here.
  double w = runtime->screenWidth(), h = runtime->screenHeight();
  removeChildren(0, -1, true);
  addChild(disp::Quad::create(w, h, 0x000000));
  rt::tracef("[SplashVideo] play ", VIDEO);
  tap_ = runtime->addEventListener("touchBegin", [this](rt::NativeEvent&) { finish(); });
  timer_ = runtime->setTimeout(VIDEO_MS, [this] {
    timer_ = 0;
    rt::trace("[SplashVideo] NetStream.Play.Stop");
    finish();
  });
}

void SplashVideo::finish() {
  if (auto* runtime = rt::Runtime::current()) {
    if (tap_) runtime->removeEventListener(tap_);
  }
  tap_ = 0;
  if (Vostrelka::instance) Vostrelka::instance->initStage();
}

void SplashVideo::onRemovedFromStage() {
  if (auto* runtime = rt::Runtime::current()) {
    if (tap_) runtime->removeEventListener(tap_);
    if (timer_) runtime->clearTimer(timer_);
  }
  tap_ = timer_ = 0;
}

}  // namespace vostrelka
