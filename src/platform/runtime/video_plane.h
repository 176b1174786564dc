#pragma once
// The video plane beneath the stage. A `NetStream` plays a video file of the
// bundle: FFmpeg (libavformat, libavcodec, libswscale) decodes it on a worker
// thread (on the main thread, in step with the frames, under the manual
// clock) and the stream reports its progress with status events. A
// `StageVideo` is one of the runtime's hardware video planes
// (`Runtime::stageVideos()`): it shows the stream attached to it in its
// viewport, at render layer LAYER_VIDEO, behind everything else.
// See README.md in this folder.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/runtime.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace rt {

// A "netStatus" event: `code` names what happened, `level` is "status" or
// "error".
struct NetStatusEvent {
  std::string code;
  std::string level;
};

class NetStream {
 public:
  static inline const char* const PLAY_START = "NetStream.Play.Start";
  static inline const char* const BUFFER_FULL = "NetStream.Buffer.Full";
  static inline const char* const PLAY_STOP = "NetStream.Play.Stop";
  // Errors: no such bundle file (or a path the bundle refuses); a file that
  // is not a video this build can decode.
  static inline const char* const PLAY_STREAM_NOT_FOUND = "NetStream.Play.StreamNotFound";
  static inline const char* const PLAY_FAILED = "NetStream.Play.Failed";

  // The picture shown now: `width` x `height` RGBA pixels, rows packed;
  // `serial` changes with every new picture.
  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t serial = 0;
  };

  explicit NetStream(Runtime& runtime);
  ~NetStream();  // closes
  NetStream(const NetStream&) = delete;
  NetStream& operator=(const NetStream&) = delete;

  // Buffer settings in seconds, kept for the caller: a local file starts
  // as soon as its first picture is decoded.
  void setBufferTime(double seconds);
  double bufferTime() const;
  void setBackBufferTime(double seconds);
  double backBufferTime() const;

  // Opens `bundlePath` and starts playing. Every status arrives on the main
  // thread at a later frame, never inside this call: "Play.Start" and, with
  // the first picture, "Buffer.Full"; "Play.Stop" once the last picture has
  // had its time; or one error. A second play() replaces the first.
  void play(std::string_view bundlePath);
  // Stops decoding (the worker is joined), drops the picture and every
  // pending status; nothing is reported afterwards. Safe to call twice and
  // from a status listener.
  void close();

  bool playing() const;
  // Seconds played since the first picture.
  double time() const;
  // The current picture; nullptr before the first and after close().
  const Picture* picture() const;

  // "netStatus" listeners (main thread).
  Token addStatusListener(std::function<void(NetStatusEvent&)> fn);
  void removeStatusListener(Token token);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

class StageVideo {
 public:
  struct ViewPort {
    double x = 0, y = 0, width = 0, height = 0;  // device pixels
  };

  // Made by the runtime (Options::stageVideoCount planes).
  explicit StageVideo(Runtime& runtime);
  ~StageVideo();
  StageVideo(const StageVideo&) = delete;
  StageVideo& operator=(const StageVideo&) = delete;

  // The rectangle the picture is stretched into; it may overflow the
  // screen (the overflow is cut off). Empty: nothing is drawn.
  void setViewPort(const ViewPort& viewPort);
  const ViewPort& viewPort() const { return viewPort_; }
  // Shows `stream` (nullptr: nothing). The plane does not keep a closed
  // stream's last picture.
  void attachNetStream(std::shared_ptr<NetStream> stream);
  const std::shared_ptr<NetStream>& netStream() const { return stream_; }
  // Pictures uploaded to the texture so far (tests, benchmarks).
  std::uint64_t uploads() const { return uploads_; }

 private:
  void draw(SDL_Renderer* renderer);
  void release();  // the runtime's shutdown hook
  Runtime* runtime_;
  Token layer_ = 0, shutdown_ = 0;
  ViewPort viewPort_;
  std::shared_ptr<NetStream> stream_;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  std::uint64_t shownSerial_ = 0, uploads_ = 0;
};

}  // namespace rt
