/*
 * Follows the stage events: being added runs init(), which wires a stream to a video plane, and
 * being removed runs destroy(). The end of the film, an error and a tap all meet in handOver(),
 * where skipped_ lets only the first through to the stage set-up. Tokens and pointers are zeroed
 * as they are released, so destroy() may run again from the destructor.
 */
#include "ui/SplashVideo.h"

#include <cmath>

#include "core/Config.h"
#include "core/Vostrelka.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

SplashVideo::SplashVideo() {
  setName("splash");
  added_ = addEventListener(disp::events::ADDED_TO_STAGE, [this](disp::Event&) { init(); });
  removed_ = addEventListener(disp::events::REMOVED_FROM_STAGE, [this](disp::Event&) { destroy(); });
}

SplashVideo::~SplashVideo() { destroy(); }

rt::StageVideo::ViewPort SplashVideo::viewPortFor(int sw, int sh) {
  rt::StageVideo::ViewPort vp;
  if (sw <= 0 || sh <= 0) return vp;
  // A screen narrower than 16:9 keeps its height: 1024 x 768 gives width ceil(1365.3) = 1366 and x
  // = -171, so both sides overflow equally.
  if (static_cast<double>(sw) / sh < ASPECT) {
    vp.height = sh;
    vp.width = std::ceil(sh * ASPECT);
  } else {
    vp.width = sw;
    vp.height = std::ceil(sw / ASPECT);
  }
  vp.x = std::trunc((sw - vp.width) / 2);
  vp.y = std::trunc((sh - vp.height) / 2);
  return vp;
}

void SplashVideo::init() {
  rt::Runtime* runtime = rt::Runtime::current();
  if (!runtime || ns_ || skipped_) return;
  runtime_ = runtime;
  // The runtime may go first (tests): forget it then.
  shutdown_ = runtime->addShutdownHook([this] {
    ns_.reset();
    video_.reset();
    runtime_ = nullptr;
    // These tokens belong to the runtime that is going, so destroy() must not hand them back
    // later.
    statusToken_ = mouseDown_ = shutdown_ = 0;
  });
  mouseDown_ = runtime->addEventListener("mouseDown", [this](rt::NativeEvent&) { skip(); });
  if (runtime->stageVideos().empty()) {
    rt::trace("[SplashVideo] no video plane: no splash");
    // On the next frame, like the stream's own failures, so that the
    // start-up steps keep their order.
    std::weak_ptr<disp::DisplayObject> weak = sharedSelf();
    // The splash may be gone before the posted call runs, hence the weak reference; if a tap came
    // first, handOver() returns at once.
    runtime->post([weak] {
      if (auto self = std::static_pointer_cast<SplashVideo>(weak.lock())) self->handOver();
    });
    return;
  }
  ns_ = std::make_shared<rt::NetStream>(*runtime);
  // Listening starts before play(), so that an early failure is heard too.
  statusToken_ = ns_->addStatusListener([this](rt::NetStatusEvent& e) { onStatus(e); });
  video_ = runtime->stageVideos()[0];
  video_->setViewPort(viewPortFor(Config::nativeWidth, Config::nativeHeight));
  video_->attachNetStream(ns_);
  ns_->setBackBufferTime(BACK_BUFFER_TIME);
  ns_->setBufferTime(BUFFER_TIME);
  rt::tracef("[SplashVideo] play ", VIDEO);
  ns_->play(VIDEO);
}

void SplashVideo::skip() {
  if (!skipped_) handOver();
}

void SplashVideo::onStatus(const rt::NetStatusEvent& e) {
  if (skipped_) return;
  if (e.code == rt::NetStream::PLAY_STOP) {
    handOver();
  } else if (e.level == "error") {
    rt::tracef("[SplashVideo] ", e.code, ": no splash");
    handOver();
  }
}

void SplashVideo::handOver() {
  if (skipped_) return;
  // Set before the stream is closed, so a status event raised by the closing cannot start a second
  // hand-over.
  skipped_ = true;
  closeStream();
  if (runtime_ && mouseDown_) runtime_->removeEventListener(mouseDown_);
  mouseDown_ = 0;
  if (Vostrelka::instance) Vostrelka::instance->initStage();
}

void SplashVideo::closeStream() {
  if (ns_) {
    if (statusToken_) ns_->removeStatusListener(statusToken_);
    ns_->close();
  }
  statusToken_ = 0;
  // The plane is cleared only while it still carries this stream; one attached by other code
  // stays.
  if (video_ && video_->netStream() == ns_) video_->attachNetStream(nullptr);
  ns_.reset();
  video_.reset();
}

void SplashVideo::destroy() {
  removeEventListener(added_);
  removeEventListener(removed_);
  added_ = removed_ = 0;
  if (runtime_) {
    if (mouseDown_) runtime_->removeEventListener(mouseDown_);
    if (shutdown_) runtime_->removeShutdownHook(shutdown_);
  }
  mouseDown_ = shutdown_ = 0;
  closeStream();
  runtime_ = nullptr;
}

}  // namespace vostrelka
