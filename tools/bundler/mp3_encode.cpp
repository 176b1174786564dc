/*
 * Encodes mono samples to MP3 through LAME and walks the frames of an MP3 to count them. The
 * encoder feeds blocks, flushes, then overwrites the reserved first frame with the finished Info
 * tag, and that order matters because the tag needs the totals. The reader steps from header to
 * header by computed frame size and leaves the tag frame out of its count.
 */
#include "mp3_encode.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace audio {

std::vector<std::uint8_t> encodeMp3(std::span<const float> samples, int rate, int kbps, std::string& error) {
  // The deleter closes LAME on every return path, the early error returns included.
  std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> gf(lame_init(), lame_close);
  if (!gf) {
    error = "lame_init failed";
    return {};
  }
  lame_set_num_channels(gf.get(), 1);
  lame_set_in_samplerate(gf.get(), rate);
  lame_set_out_samplerate(gf.get(), rate);
  lame_set_mode(gf.get(), MONO);
  lame_set_VBR(gf.get(), vbr_off);
  lame_set_brate(gf.get(), kbps);
  lame_set_quality(gf.get(), 5);
  // The LAME "Info" frame tells a decoder the encoder delay and padding,
  // so that players that honour it (mpg123) loop without a gap. It holds
  // only values derived from the samples and the settings.
  lame_set_bWriteVbrTag(gf.get(), 1);
  // The tag is copied to the very start of out later, so no ID3 bytes may stand before the first
  // frame.
  lame_set_write_id3tag_automatic(gf.get(), 0);
  if (lame_init_params(gf.get()) < 0) {
    error = "lame_init_params refused the settings";
    return {};
  }
  std::vector<std::uint8_t> out;
  std::vector<unsigned char> chunk;
  const std::size_t block = 8192;
  for (std::size_t at = 0; at < samples.size(); at += block) {
    std::size_t n = std::min(block, samples.size() - at);
    // LAME's worst case is 1.25 times the samples plus 7200 bytes: 8192 samples need 8192 + 2048 +
    // 7200 = 17440.
    chunk.resize(n + n / 4 + 7200);
    // Mono input: the right channel is ignored.
    int got = lame_encode_buffer_ieee_float(gf.get(), samples.data() + at, samples.data() + at, static_cast<int>(n),
                                            chunk.data(), static_cast<int>(chunk.size()));
    // Zero is a normal result, as LAME holds samples back until a frame is full; only a negative
    // value is an error.
    if (got < 0) {
      error = "lame_encode_buffer_ieee_float failed (" + std::to_string(got) + ")";
      return {};
    }
    out.insert(out.end(), chunk.begin(), chunk.begin() + got);
  }
  chunk.resize(7200);
  int got = lame_encode_flush(gf.get(), chunk.data(), static_cast<int>(chunk.size()));
  if (got < 0) {
    error = "lame_encode_flush failed";
    return {};
  }
  out.insert(out.end(), chunk.begin(), chunk.begin() + got);
  // LAME left an empty first frame for the tag: fill it in.
  std::vector<unsigned char> tag(4096);
  std::size_t tagSize = lame_get_lametag_frame(gf.get(), tag.data(), tag.size());
  if (tagSize == 0 || tagSize > tag.size() || tagSize > out.size()) {
    error = "lame_get_lametag_frame failed";
    return {};
  }
  std::copy(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(tagSize), out.begin());
  return out;
}

bool readMp3Frames(std::span<const std::uint8_t> bytes, Mp3Info& info) {
  static const int bitrates[2][16] = {
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},  // MPEG-1 layer III
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};     // MPEG-2/2.5 layer III
  static const int rates[3] = {44100, 48000, 32000};
  info = {};
  std::size_t pos = 0;
  while (pos + 4 <= bytes.size()) {
    const std::uint8_t* h = bytes.data() + pos;
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
    int version = (h[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    int layer = (h[1] >> 1) & 3;    // 1 = layer III
    int brIndex = h[2] >> 4;
    int srIndex = (h[2] >> 2) & 3;
    int padding = (h[2] >> 1) & 1;
    // Reserved values and the free-format bitrate are refused, since no frame size can be computed
    // from them.
    if (version == 1 || layer != 1 || brIndex == 0 || brIndex == 15 || srIndex == 3) return false;
    bool mpeg1 = version == 3;
    int rate = rates[srIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
    int kbps = bitrates[mpeg1 ? 0 : 1][brIndex];
    int spf = mpeg1 ? 1152 : 576;
    // At 44100 Hz and 128 kbps: 144 * 128000 / 44100 gives 417 bytes, 418 with padding.
    std::size_t size = static_cast<std::size_t>(spf / 8 * kbps * 1000 / rate + padding);
    if (info.sampleRate && (info.sampleRate != rate || info.samplesPerFrame != spf)) return false;
    info.sampleRate = rate;
    info.samplesPerFrame = spf;
    // This must precede the tag test below, which reads inside the frame.
    if (pos + size > bytes.size()) return false;
    bool tag = false;
    if (pos == 0) {
      // A Xing/Info frame sits right after the side information.
      bool mono = (h[3] >> 6) == 3;
      std::size_t at = 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
      std::string_view word(reinterpret_cast<const char*>(h) + at, at + 4 <= size ? 4 : 0);
      tag = word == "Info" || word == "Xing";
    }
    if (tag) {
      info.tagFrame = true;
    } else {
      ++info.frames;
    }
    pos += size;
  }
  // One to three stray bytes at the end leave pos short of the size and fail here, as does empty
  // input.
  return pos == bytes.size() && info.frames > 0;
}

}  // namespace audio
