#pragma once
// The length of an MP3 stream computed from its frame headers, without
// decoding and without an audio device.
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
  int padding = 0;          // samples, likewise
  // Playing time in milliseconds, without the encoder delay and padding.
  double milliseconds() const;
};

// Walks the layer III frames of `bytes` (an ID3v2 tag at the start and an
// ID3v1 tag at the end are skipped). Nothing, with `error` set, when the
// data is not a clean sequence of frames of one format.
std::optional<Mp3Length> measureMp3(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

}  // namespace audio
