#pragma once
// The length of an MP3 stream computed from its frame headers, without
// decoding and without an audio device.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace audio {

struct Mp3Length {
  int frames = 0;           // audio frames (a Xing/Info tag frame not counted)
  int sampleRate = 0;       // Hz
  int channels = 0;         // 1 or 2
  int samplesPerFrame = 0;  // 1152 (MPEG-1) or 576 (MPEG-2/2.5)
  int encoderDelay = 0;     // samples, from a LAME Info tag (0 without one)
  int padding = 0;          // samples, likewise (0 once the stream was cut short)
  std::size_t wholeBytes = 0;  // bytes up to the end of the last whole frame
  std::size_t restBytes = 0;   // bytes after it that are no whole frames (an ID3v1 tag not counted)
  const char* rest = "";       // why those bytes were not read, when there are any
  // Playing time in milliseconds, without the encoder delay and padding.
  double milliseconds() const;
};

// Walks the layer III frames of `bytes` (an ID3v2 tag at the start and an
// ID3v1 tag at the end are skipped) as far as they are whole and of one
// format; what follows (a cut frame, padding, other bytes) is left out and
// described by `restBytes` and `rest`. Nothing, with `error` set, when the
// data does not begin with at least one whole frame.
std::optional<Mp3Length> measureMp3(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

}  // namespace audio
