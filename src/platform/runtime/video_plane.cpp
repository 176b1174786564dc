#include "platform/runtime/video_plane.h"

#include <SDL2/SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/runtime/bounded_read.h"
#include "platform/runtime/listener_list.h"
#include "platform/runtime/render_thread.h"
#include "platform/runtime/trace.h"

namespace fs = std::filesystem;

namespace rt {
namespace {

// Pictures decoded ahead of the one shown (each is width x height x 4 bytes).
constexpr size_t kQueueDepth = 3;
// Larger pictures are refused rather than allocated.
constexpr int kMaxSide = 4096;
// A picture never waits longer than this after the one before it: a file
// with a wild time stamp cannot hold the plane on one picture for hours.
constexpr double kMaxGapSeconds = 1.0;
// Packets the decoder may refuse before the file counts as undecodable.
constexpr int kMaxBadPackets = 64;

std::string avError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {0};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

struct Frame {
  double pts = 0;
  double duration = 0;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// One open file: demuxer, video decoder, converter to RGBA.
class Decoder {
 public:
  ~Decoder() {
    if (sws_) sws_freeContext(sws_);
    if (frame_) av_frame_free(&frame_);
    if (packet_) av_packet_free(&packet_);
    if (codec_) avcodec_free_context(&codec_);
    if (format_) avformat_close_input(&format_);
  }

  bool open(const fs::path& file, std::string& why) {
    // The stream traces its own failures, once, with the reason.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    AVDictionary* opts = nullptr;
    // Local files only: a container can name other resources.
    av_dict_set(&opts, "protocol_whitelist", "file", 0);
    int rc = avformat_open_input(&format_, file.c_str(), nullptr, &opts);
    av_dict_free(&opts);
    if (rc < 0) {
      why = avError(rc);
      return false;
    }
    if ((rc = avformat_find_stream_info(format_, nullptr)) < 0) {
      why = avError(rc);
      return false;
    }
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec) {
      why = "no video stream";
      return false;
    }
    AVStream* st = format_->streams[stream_];
    codec_ = avcodec_alloc_context3(codec);
    if (!codec_ || avcodec_parameters_to_context(codec_, st->codecpar) < 0) {
      why = "codec parameters";
      return false;
    }
    codec_->thread_count = 1;
    if ((rc = avcodec_open2(codec_, codec, nullptr)) < 0) {
      why = avError(rc);
      return false;
    }
    if (codec_->width <= 0 || codec_->height <= 0 || codec_->width > kMaxSide || codec_->height > kMaxSide) {
      why = "picture size " + std::to_string(codec_->width) + "x" + std::to_string(codec_->height);
      return false;
    }
    timeBase_ = av_q2d(st->time_base);
    AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    frameSeconds_ = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 25;
    if (!(frameSeconds_ > 0.001 && frameSeconds_ < kMaxGapSeconds)) frameSeconds_ = 1.0 / 25;
    startTs_ = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    return packet_ && frame_;
  }

  // 1: a picture in `out`; 0: the end; -1: the file cannot be decoded.
  int next(Frame& out) {
    for (;;) {
      int rc = avcodec_receive_frame(codec_, frame_);
      if (rc == 0) return convert(out) ? 1 : -1;
      if (rc == AVERROR_EOF) return 0;
      if (rc != AVERROR(EAGAIN)) return -1;
      if (flushing_) return 0;
      rc = av_read_frame(format_, packet_);
      if (rc < 0) {
        // The end, or a file cut short: hand over what was decoded.
        avcodec_send_packet(codec_, nullptr);
        flushing_ = true;
        continue;
      }
      if (packet_->stream_index == stream_ && avcodec_send_packet(codec_, packet_) < 0 &&
          ++badPackets_ > kMaxBadPackets) {
        av_packet_unref(packet_);
        return -1;
      }
      av_packet_unref(packet_);
    }
  }

 private:
  bool convert(Frame& out) {
    const int w = frame_->width, h = frame_->height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
      av_frame_unref(frame_);
      return false;
    }
    sws_ = sws_getCachedContext(sws_, w, h, static_cast<AVPixelFormat>(frame_->format), w, h, AV_PIX_FMT_RGBA,
                                SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) {
      av_frame_unref(frame_);
      return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {w * 4, 0, 0, 0};
    sws_scale(sws_, frame_->data, frame_->linesize, 0, h, dst, dstStride);
    // Time stamps: from the stream start, never backwards, never a long gap.
    double pts = lastPts_ < 0 ? 0 : lastPts_ + frameSeconds_;
    if (frame_->best_effort_timestamp != AV_NOPTS_VALUE) {
      double stamped = static_cast<double>(frame_->best_effort_timestamp - startTs_) * timeBase_;
      if (std::isfinite(stamped)) pts = stamped;
    }
    double floor = lastPts_ < 0 ? 0 : lastPts_;
    pts = std::clamp(pts, floor, floor + kMaxGapSeconds);
    lastPts_ = pts;
    out.pts = pts;
    out.duration = frameSeconds_;
    av_frame_unref(frame_);
    return true;
  }

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  SwsContext* sws_ = nullptr;
  int stream_ = -1;
  double timeBase_ = 0, frameSeconds_ = 1.0 / 25, lastPts_ = -1;
  int64_t startTs_ = 0;
  int badPackets_ = 0;
  bool flushing_ = false;
};

}  // namespace

// ------------------------------------------------------------------ stream

struct NetStream::Impl {
  Runtime* runtime = nullptr;
  Token frameToken = 0, shutdownToken = 0;
  double bufferTime = 0.1, backBufferTime = 30;
  ListenerList<NetStatusEvent> listeners;
  std::deque<NetStatusEvent> pending;  // delivered at the next frame
  int dispatching = 0;  // a listener may drop the last reference meanwhile

  enum class State { Idle, Playing, Ended };
  State state = State::Idle;
  std::string path;
  bool started = false;  // the first picture is shown; the clock runs
  double clock = 0, shownUntil = 0;
  std::uint64_t decoded = 0;
  std::optional<Picture> picture;
  std::uint64_t serial = 0;

  // Shared with the worker.
  std::unique_ptr<Decoder> decoder;
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<Frame> queue;
  bool done = false, failed = false, stop = false;
  std::thread worker;

  bool manual() const { return runtime && runtime->options().manualClock; }

  void queueStatus(const char* code, const char* level = "status") { pending.push_back({code, level}); }

  void stopWorker() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    cv.notify_all();
    if (worker.joinable()) worker.join();
    decoder.reset();
    queue.clear();
    done = failed = stop = false;
  }

  void startWorker() {
    worker = std::thread([this] {
      for (;;) {
        {
          std::unique_lock lock(mutex);
          cv.wait(lock, [&] { return stop || queue.size() < kQueueDepth; });
          if (stop) return;
        }
        Frame f;
        int r = decoder->next(f);
        std::lock_guard lock(mutex);
        if (r == 1) {
          queue.push_back(std::move(f));
        } else {
          done = true;
          failed = r < 0;
          return;
        }
      }
    });
  }

  // Under the manual clock the main thread decodes just ahead of the clock.
  void decodeAhead() {
    while (!done && queue.size() < 2) {
      Frame f;
      int r = decoder->next(f);
      if (r == 1) {
        queue.push_back(std::move(f));
      } else {
        done = true;
        failed = r < 0;
      }
    }
  }

  void onFrame(double dt) {
    if (state == State::Playing) advance(dt);
    deliver();
  }

  void advance(double dt) {
    if (manual()) decodeAhead();
    bool finished = false, broken = false;
    {
      std::unique_lock lock(mutex, std::defer_lock);
      if (!manual()) lock.lock();
      if (started) clock += std::max(0.0, dt);
      // Pictures that are due; the newest of them is shown.
      bool popped = false;
      while (!queue.empty() && (!started || queue.front().pts <= clock)) {
        Frame& f = queue.front();
        if (!started) {
          started = true;
          clock = f.pts;
          queueStatus(BUFFER_FULL);
        }
        if (!picture) picture.emplace();
        picture->width = f.width;
        picture->height = f.height;
        picture->rgba.swap(f.rgba);
        picture->serial = ++serial;
        shownUntil = f.pts + f.duration;
        ++decoded;
        queue.pop_front();
        popped = true;
      }
      if (popped && !manual()) cv.notify_one();
      if (done && queue.empty() && (!started || clock + 1e-9 >= shownUntil)) {
        finished = true;
        broken = failed || decoded == 0;
      }
    }
    if (finished) {
      state = State::Ended;
      stopWorker();
      if (broken) {
        tracef("[NetStream] cannot decode '", path, "'");
        queueStatus(PLAY_FAILED, "error");
      } else {
        queueStatus(PLAY_STOP);
      }
    }
  }

  void deliver() {
    // A listener may close the stream (which empties `pending`) or play again.
    while (!pending.empty()) {
      NetStatusEvent e = pending.front();
      pending.pop_front();
      ++dispatching;
      listeners.dispatch("netStatus", e);
      --dispatching;
    }
  }

  void close() {
    stopWorker();
    state = State::Idle;
    started = false;
    clock = shownUntil = 0;
    decoded = 0;
    picture.reset();
    pending.clear();
  }

  void release() {
    close();
    listeners.clear();
    runtime = nullptr;
    frameToken = shutdownToken = 0;
  }
};

NetStream::NetStream(Runtime& runtime) : impl_(std::make_unique<Impl>()) {
  Impl* m = impl_.get();
  m->runtime = &runtime;
  m->frameToken = runtime.onFrame([m](double dt) { m->onFrame(dt); });
  m->shutdownToken = runtime.addShutdownHook([m] { m->release(); });
}

NetStream::~NetStream() {
  Impl& m = *impl_;
  Runtime* runtime = m.runtime;
  if (runtime) {
    runtime->removeFrame(m.frameToken);
    runtime->removeShutdownHook(m.shutdownToken);
  }
  m.release();
  // Destroyed by one of its own listeners: the dispatch still runs on the
  // state, which goes at the next frame (it has nothing left to deliver).
  if (m.dispatching > 0 && runtime) {
    std::shared_ptr<Impl> later(impl_.release());
    runtime->post([later] {});
  }
}

void NetStream::setBufferTime(double seconds) { impl_->bufferTime = std::max(0.0, seconds); }
double NetStream::bufferTime() const { return impl_->bufferTime; }
void NetStream::setBackBufferTime(double seconds) { impl_->backBufferTime = std::max(0.0, seconds); }
double NetStream::backBufferTime() const { return impl_->backBufferTime; }
bool NetStream::playing() const { return impl_->state == Impl::State::Playing; }
double NetStream::time() const { return impl_->started ? impl_->clock : 0; }
const NetStream::Picture* NetStream::picture() const { return impl_->picture ? &*impl_->picture : nullptr; }

Token NetStream::addStatusListener(std::function<void(NetStatusEvent&)> fn) { return impl_->listeners.add("netStatus", std::move(fn)); }
void NetStream::removeStatusListener(Token token) { impl_->listeners.remove(token); }

void NetStream::play(std::string_view bundlePath) {
  Impl& m = *impl_;
  m.close();
  m.path = std::string(bundlePath);
  if (!m.runtime) return;
  m.state = Impl::State::Playing;
  m.queueStatus(PLAY_START);
  auto file = m.runtime->resolveBundlePath(bundlePath);
  std::error_code ec;
  const bool found = file && fs::is_regular_file(*file, ec);
  // The film is streamed, not read whole, but one far larger than a film of
  // ours is refused all the same, as if it were missing.
  const std::uintmax_t size = found ? fs::file_size(*file, ec) : 0;
  const std::size_t limit = bundleFileLimit(bundlePath);
  if (!found || ec || size > limit) {
    if (found && !ec) tracef("[NetStream] no video '", bundlePath, "': ", overLimit(size, limit));
    else tracef("[NetStream] no video '", bundlePath, "'");
    m.state = Impl::State::Ended;
    m.queueStatus(PLAY_STREAM_NOT_FOUND, "error");
    return;
  }
  // The header is read here, so that a file that is not a video fails at
  // once; the pictures are decoded on the worker.
  auto decoder = std::make_unique<Decoder>();
  std::string why;
  if (!decoder->open(*file, why)) {
    tracef("[NetStream] cannot play '", bundlePath, "': ", why);
    m.state = Impl::State::Ended;
    m.queueStatus(PLAY_FAILED, "error");
    return;
  }
  m.decoder = std::move(decoder);
  if (!m.manual()) m.startWorker();
}

void NetStream::close() { impl_->close(); }

// ------------------------------------------------------------------ plane

StageVideo::StageVideo(Runtime& runtime) : runtime_(&runtime) {
  // A plane showing nothing leaves the clear to the layers above (a stage
  // painting every pixel saves it); one showing a picture clears first.
  layer_ = runtime.addRenderLayer(LAYER_VIDEO, [this](SDL_Renderer* r) { draw(r); }, /*settlesClear*/ true,
                                  LayerRuns::OnMainThread);
  shutdown_ = runtime.addShutdownHook([this] { release(); });
}

StageVideo::~StageVideo() {
  if (runtime_) {
    runtime_->removeRenderLayer(layer_);
    runtime_->removeShutdownHook(shutdown_);
  }
  release();
}

void StageVideo::release() {
  if (texture_)
    RenderThread::later(runtime_ ? runtime_->renderer() : nullptr, [t = texture_] { SDL_DestroyTexture(t); });
  texture_ = nullptr;
  textureW_ = textureH_ = 0;
  stream_.reset();
  runtime_ = nullptr;
}

void StageVideo::setViewPort(const ViewPort& viewPort) { viewPort_ = viewPort; }

void StageVideo::attachNetStream(std::shared_ptr<NetStream> stream) {
  stream_ = std::move(stream);
  shownSerial_ = 0;
}

void StageVideo::draw(SDL_Renderer* renderer) {
  if (!stream_ || viewPort_.width <= 0 || viewPort_.height <= 0) return;
  const NetStream::Picture* pic = stream_->picture();
  if (!pic || pic->rgba.empty()) return;
  // (the layer runs on the main thread: a plane showing nothing costs the
  // renderer's thread nothing)
  bool shows = true;
  RenderThread::run(renderer, [&] {
    if (!texture_ || textureW_ != pic->width || textureH_ != pic->height) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ =
          SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, pic->width, pic->height);
      if (!texture_) {
        tracef("[StageVideo] cannot create a texture: ", SDL_GetError());
        shows = false;
        return;
      }
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
      textureW_ = pic->width;
      textureH_ = pic->height;
      shownSerial_ = 0;
    }
    if (pic->serial != shownSerial_) {
      SDL_UpdateTexture(texture_, nullptr, pic->rgba.data(), pic->width * 4);
      shownSerial_ = pic->serial;
      ++uploads_;
    }
  });
  if (!shows) return;
  SDL_FRect dst{static_cast<float>(viewPort_.x), static_cast<float>(viewPort_.y), static_cast<float>(viewPort_.width),
                static_cast<float>(viewPort_.height)};
  if (runtime_) runtime_->settleClear(false);
  RenderThread::later(renderer, [renderer, texture = texture_, dst] { SDL_RenderCopyF(renderer, texture, nullptr, &dst); });
}

}  // namespace rt
