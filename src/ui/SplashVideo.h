#pragma once
// The start-up film on the native display list. Once on the stage it plays
// "videos/dorvas_h.mov" on the runtime's first video plane, 16:9 and centred
// so that it covers the screen (the overflow is cut off), and hands over to
// the stage set-up (Vostrelka::initStage) exactly once: at the end of the
// film or at the first tap. At the hand-over the stream is stopped and
// closed and its listeners go, so nothing of it plays under the game. A
// missing or undecodable film, or a device without a video plane, hands
// over on the next frame with a trace line.
#include <memory>

#include "platform/display/sprite.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/video_plane.h"

namespace vostrelka {

class SplashVideo : public disp::Sprite {
 public:
  static constexpr double ASPECT = 16.0 / 9.0;
  static inline const char* const VIDEO = "videos/dorvas_h.mov";
  static constexpr double BUFFER_TIME = 5;
  static constexpr double BACK_BUFFER_TIME = 0;

  SplashVideo();
  ~SplashVideo() override;

  // The 16:9 rectangle (device pixels) that covers a screen of sw x sh.
  static rt::StageVideo::ViewPort viewPortFor(int sw, int sh);

  bool skipped() const { return skipped_; }
  // The stream while the film plays (null before and after).
  const std::shared_ptr<rt::NetStream>& netStream() const { return ns_; }

 private:
  void init();
  void destroy();
  void skip();
  void onStatus(const rt::NetStatusEvent& e);
  void handOver();
  void closeStream();

  bool skipped_ = false;
  std::shared_ptr<rt::NetStream> ns_;
  std::shared_ptr<rt::StageVideo> video_;
  rt::Runtime* runtime_ = nullptr;
  rt::Token statusToken_ = 0, mouseDown_ = 0, shutdown_ = 0;
  disp::ListenerId added_ = 0, removed_ = 0;
};

}  // namespace vostrelka
