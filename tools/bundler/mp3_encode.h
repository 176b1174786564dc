#pragma once
// MP3 encoding of synthesised sounds (LAME) and a reader of MP3 frame
// headers, used to check an encoded file's length.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace audio {

// Encodes mono float samples (-1..1) at `rate` Hz as constant-bit-rate MP3
// with a LAME "Info" frame first (encoder delay and padding, for gapless
// loops) and no ID3 tag; the bytes depend only on the samples.
// Returns an empty vector and sets `error` on failure.
std::vector<std::uint8_t> encodeMp3(std::span<const float> samples, int rate, int kbps, std::string& error);

struct Mp3Info {
  int frames = 0;  // audio frames, not counting a Xing/Info tag frame
  bool tagFrame = false;
  int sampleRate = 0;
  int samplesPerFrame = 0;
  double seconds() const { return sampleRate ? static_cast<double>(frames) * samplesPerFrame / sampleRate : 0.0; }
};

// Walks the MPEG audio frames of `bytes` from the start. Returns false when
// the data is not a clean sequence of layer III frames.
bool readMp3Frames(std::span<const std::uint8_t> bytes, Mp3Info& info);

}  // namespace audio
