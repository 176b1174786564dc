/*
 * Turns pictures drawn by a Cairo callback into the bytes of a finished movie. encodeVideo checks
 * the spec, sets up muxer and encoder, then draws each picture on one reused surface, converts it
 * to YUV 4:2:0 and hands it to drain, which moves finished packets from encoder to muxer. The
 * header has to be written before the first packet, and the trailer after a null frame has flushed
 * the encoder. The output passes through a temporary file, read back once the Encoding has closed
 * it.
 */
#include "video_encode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace bundler {
namespace {

std::string avError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {0};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

// Everything one encoding holds; freed in reverse order.
struct Encoding {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* sws = nullptr;
  bool opened = false;
  ~Encoding() {
    if (sws) sws_freeContext(sws);
    if (packet) av_packet_free(&packet);
    if (frame) av_frame_free(&frame);
    if (codec) avcodec_free_context(&codec);
    if (format) {
      // Freeing the context does not close its pb, so this comes first, and only if avio_open
      // succeeded.
      if (opened) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
};

// Sends one picture (nullptr: the end) and writes the packets it yields.
bool drain(Encoding& e, AVStream* st, AVFrame* frame, std::string& error) {
  // The loop below empties the encoder after each send, so the next send is not refused for want
  // of room.
  int rc = avcodec_send_frame(e.codec, frame);
  if (rc < 0) {
    error = "encoder: " + avError(rc);
    return false;
  }
  for (;;) {
    rc = avcodec_receive_packet(e.codec, e.packet);
    // Both are normal ends: EAGAIN asks for another picture, EOF follows the null frame once
    // everything is out.
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
    if (rc < 0) {
      error = "encoder: " + avError(rc);
      return false;
    }
    // The encoder counts in 1/fps, the muxer in the stream's own unit. With 25 fps and a stream
    // unit of 1/12800, a timestamp of 3 becomes 3 * 512 = 1536.
    av_packet_rescale_ts(e.packet, e.codec->time_base, st->time_base);
    e.packet->stream_index = st->index;
    // The call takes over the packet's data and leaves the packet blank, so one AVPacket serves
    // the whole film.
    rc = av_interleaved_write_frame(e.format, e.packet);
    if (rc < 0) {
      error = "muxer: " + avError(rc);
      return false;
    }
  }
}

}  // namespace

std::vector<std::uint8_t> encodeVideo(const VideoSpec& spec, const DrawFrame& draw, std::string& error) {
  // Sizes must be even because 4:2:0 stores colour at half width and half height: 960x540 has
  // colour planes of 480x270.
  if (spec.width <= 0 || spec.height <= 0 || spec.width % 2 || spec.height % 2 || spec.fps <= 0 || spec.frames <= 0) {
    error = "bad video size, rate or length";
    return {};
  }
  // The muxer writes to a file (it seeks back to finish the header).
  char tmpl[] = "/tmp/vostrelka-video-XXXXXX";
  // mkstemp creates the file and writes the chosen name into tmpl, which therefore has to be a
  // writable array. The descriptor is not needed, since avio_open opens the file by name.
  int fd = mkstemp(tmpl);
  if (fd < 0) {
    error = "cannot create a temporary file";
    return {};
  }
  close(fd);
  const std::string tmp = tmpl;
  // Declared outside the block below, so on every return path the file is deleted after the
  // Encoding has closed it.
  struct Remove {
    std::string path;
    ~Remove() { std::remove(path.c_str()); }
  } remover{tmp};

  {
    // The block ends the Encoding's life before the file is read: closing pb writes out what is
    // still buffered.
    Encoding e;
    int rc = avformat_alloc_output_context2(&e.format, nullptr, "mov", tmp.c_str());
    if (rc < 0 || !e.format) {
      error = "muxer: " + avError(rc);
      return {};
    }
    e.format->flags |= AVFMT_FLAG_BITEXACT;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) {
      error = "no MPEG-4 encoder";
      return {};
    }
    AVStream* st = avformat_new_stream(e.format, nullptr);
    e.codec = avcodec_alloc_context3(codec);
    if (!st || !e.codec) {
      error = "out of memory";
      return {};
    }
    e.codec->width = spec.width;
    e.codec->height = spec.height;
    e.codec->time_base = AVRational{1, spec.fps};
    e.codec->framerate = AVRational{spec.fps, 1};
    e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    e.codec->bit_rate = spec.bitRate;
    e.codec->gop_size = spec.fps;
    e.codec->max_b_frames = 0;
    e.codec->thread_count = 1;
    e.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    // Has to be set before avcodec_open2. The encoder then puts its headers in extradata, which
    // avcodec_parameters_from_context copies to the stream.
    if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = avcodec_open2(e.codec, codec, nullptr)) < 0) {
      error = "encoder: " + avError(rc);
      return {};
    }
    // Only a hint: avformat_write_header may choose another time base, which is why drain reads it
    // from the stream for each packet.
    st->time_base = e.codec->time_base;
    st->avg_frame_rate = e.codec->framerate;
    avcodec_parameters_from_context(st->codecpar, e.codec);
    if ((rc = avio_open(&e.format->pb, tmp.c_str(), AVIO_FLAG_WRITE)) < 0) {
      error = "cannot write: " + avError(rc);
      return {};
    }
    e.opened = true;
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "fflags", "+bitexact", 0);
    rc = avformat_write_header(e.format, &opts);
    // Options the muxer did not take are left in opts, so it is freed whether or not the header
    // was written.
    av_dict_free(&opts);
    if (rc < 0) {
      error = "muxer: " + avError(rc);
      return {};
    }

    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    if (!e.frame || !e.packet) {
      error = "out of memory";
      return {};
    }
    e.frame->format = AV_PIX_FMT_YUV420P;
    e.frame->width = spec.width;
    e.frame->height = spec.height;
    if (av_frame_get_buffer(e.frame, 0) < 0) {
      error = "out of memory";
      return {};
    }
    // Cairo's ARGB32 is a 32-bit word in native byte order; on a little-endian machine its bytes
    // lie as B, G, R, A.
    e.sws = sws_getContext(spec.width, spec.height, AV_PIX_FMT_BGRA, spec.width, spec.height, AV_PIX_FMT_YUV420P,
                           SWS_BILINEAR | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
    // A failure here sets no message; the loop is skipped and the general text further down fills
    // an empty error.
    bool ok = e.sws && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    for (int i = 0; ok && i < spec.frames; ++i) {
      cairo_t* cr = cairo_create(surface);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_paint(cr);
      draw(cr, i);
      cairo_destroy(cr);
      // Cairo may hold back drawing, so the surface is flushed before its pixels are read
      // directly.
      cairo_surface_flush(surface);
      // The encoder may still hold a reference to the last picture's buffers; this gives the frame
      // fresh ones in that case instead of overwriting them.
      if (av_frame_make_writable(e.frame) < 0) {
        error = "out of memory";
        ok = false;
        break;
      }
      const uint8_t* src[4] = {cairo_image_surface_get_data(surface), nullptr, nullptr, nullptr};
      int srcStride[4] = {cairo_image_surface_get_stride(surface), 0, 0, 0};
      sws_scale(e.sws, src, srcStride, 0, spec.height, e.frame->data, e.frame->linesize);
      // Counted in units of 1/fps: at 25 fps, picture 50 stands at 2 s.
      e.frame->pts = i;
      ok = drain(e, st, e.frame, error);
    }
    cairo_surface_destroy(surface);
    if (ok) ok = drain(e, st, nullptr, error);
    if (!ok) {
      if (error.empty()) error = "cannot convert the pictures";
      return {};
    }
    if ((rc = av_write_trailer(e.format)) < 0) {
      error = "muxer: " + avError(rc);
      return {};
    }
  }
  std::ifstream in(tmp, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) error = "the muxer wrote nothing";
  return bytes;
}

}  // namespace bundler
