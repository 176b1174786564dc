#include "platform/audio/mp3_length.h"

#include <string_view>

namespace audio {

double Mp3Length::milliseconds() const {
  if (sampleRate <= 0) return 0;
  long long samples = static_cast<long long>(frames) * samplesPerFrame - encoderDelay - padding;
  if (samples < 0) samples = 0;
  return static_cast<double>(samples) * 1000.0 / sampleRate;
}

namespace {

bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

std::optional<Mp3Length> measureMp3(std::span<const std::uint8_t> bytes, std::string* error) {
  static const int bitrates[2][16] = {
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},  // MPEG-1 layer III
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};     // MPEG-2/2.5 layer III
  static const int rates[3] = {44100, 48000, 32000};
  Mp3Length info;
  std::size_t pos = 0;
  std::size_t end = bytes.size();
  // ID3v2 at the start: "ID3", version, flags, 4 syncsafe size bytes.
  if (end >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
    std::size_t size = (std::size_t(bytes[6] & 0x7F) << 21) | (std::size_t(bytes[7] & 0x7F) << 14) |
                       (std::size_t(bytes[8] & 0x7F) << 7) | std::size_t(bytes[9] & 0x7F);
    pos = 10 + size + ((bytes[5] & 0x10) ? 10 : 0);
  }
  // ID3v1 at the end: "TAG" + 125 bytes.
  if (end >= pos + 128 && bytes[end - 128] == 'T' && bytes[end - 127] == 'A' && bytes[end - 126] == 'G') end -= 128;
  bool first = true;
  int taggedFrames = 0;  // the Xing/Info tag's own count, when it has one
  // Once whole frames have been read, what cannot be read after them is a
  // damaged tail: the frames before it still play.
  const char* tail = nullptr;
  auto stop = [&](const char* why) {
    if (info.frames == 0) return fail(error, why);
    tail = why;
    return true;
  };
  while (pos < end) {
    const std::uint8_t* h = bytes.data() + pos;
    if (pos + 4 > end) {
      if (!stop("trailing bytes after the last frame")) return std::nullopt;
      break;
    }
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) {
      if (!stop("not an MPEG audio frame")) return std::nullopt;
      break;
    }
    int version = (h[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    int layer = (h[1] >> 1) & 3;    // 1 = layer III
    int brIndex = h[2] >> 4;
    int srIndex = (h[2] >> 2) & 3;
    int pad = (h[2] >> 1) & 1;
    if (version == 1 || layer != 1 || brIndex == 0 || brIndex == 15 || srIndex == 3) {
      if (!stop("not a layer III frame")) return std::nullopt;
      break;
    }
    bool mpeg1 = version == 3;
    int rate = rates[srIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
    int kbps = bitrates[mpeg1 ? 0 : 1][brIndex];
    int spf = mpeg1 ? 1152 : 576;
    int channels = (h[3] >> 6) == 3 ? 1 : 2;
    std::size_t size = static_cast<std::size_t>(spf / 8 * kbps * 1000 / rate + pad);
    if (info.sampleRate && (info.sampleRate != rate || info.samplesPerFrame != spf)) {
      if (!stop("frames of different formats")) return std::nullopt;
      break;
    }
    if (pos + size > end) {
      if (!stop("truncated frame")) return std::nullopt;
      break;
    }
    info.sampleRate = rate;
    info.samplesPerFrame = spf;
    info.channels = channels;
    bool tag = false;
    if (first) {
      // A Xing/Info frame sits right after the side information.
      std::size_t at = 4 + (mpeg1 ? (channels == 1 ? 17 : 32) : (channels == 1 ? 9 : 17));
      if (at + 8 <= size) {
        std::string_view word(reinterpret_cast<const char*>(h) + at, 4);
        tag = word == "Info" || word == "Xing";
        if (tag) {
          std::uint32_t flags = (std::uint32_t(h[at + 4]) << 24) | (std::uint32_t(h[at + 5]) << 16) |
                                (std::uint32_t(h[at + 6]) << 8) | h[at + 7];
          if ((flags & 1) && at + 12 <= size)
            taggedFrames = static_cast<int>(((std::uint32_t(h[at + 8]) << 24) | (std::uint32_t(h[at + 9]) << 16) |
                                             (std::uint32_t(h[at + 10]) << 8) | h[at + 11]) &
                                            0x7FFFFFFF);
          std::size_t lame = at + 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) +
                             ((flags & 8) ? 4 : 0);
          // The LAME extension: 9 bytes of encoder name, then 12 more, then
          // 12 bits of delay and 12 bits of padding.
          if (lame + 24 <= size && (h[lame] == 'L' || h[lame] == 'G')) {
            const std::uint8_t* d = h + lame + 21;
            info.encoderDelay = (d[0] << 4) | (d[1] >> 4);
            info.padding = ((d[1] & 0x0F) << 8) | d[2];
          }
        }
      }
      first = false;
    }
    if (!tag) ++info.frames;
    pos += size;
  }
  if (info.frames == 0) {
    fail(error, "no audio frames");
    return std::nullopt;
  }
  info.wholeBytes = pos;
  info.restBytes = end - pos;
  if (tail) info.rest = tail;
  // The encoder's padding sits at the end of its last frame: a stream cut
  // short has lost it (the tag's count, when there is one, tells a cut at a
  // frame boundary too; it may or may not count the tag frame itself).
  if (std::string_view(info.rest) == "truncated frame" || (taggedFrames > 0 && info.frames + 1 < taggedFrames))
    info.padding = 0;
  return info;
}

}  // namespace audio
