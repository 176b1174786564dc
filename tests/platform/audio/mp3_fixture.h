#pragma once
// Hand-made MP3 data for the audio tests: MPEG-2 layer III, 24000 Hz, mono,
// 64 kbit/s. Each frame is 192 bytes and lasts exactly 24 ms; the payload is
// silence.
#include <cstdint>
#include <vector>

namespace audiotest {

inline std::vector<std::uint8_t> frames(int n) {
  std::vector<std::uint8_t> out;
  for (int i = 0; i < n; ++i) {
    std::vector<std::uint8_t> f(192, 0);
    f[0] = 0xFF;
    f[1] = 0xF3;  // MPEG-2, layer III, no CRC
    f[2] = 0x84;  // 64 kbit/s, 24000 Hz, no padding
    f[3] = 0xC0;  // mono
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

// The same with a LAME "Info" frame first carrying `delay` and `padding`.
inline std::vector<std::uint8_t> framesWithInfo(int n, int delay, int padding) {
  std::vector<std::uint8_t> tag = frames(1);
  const std::size_t at = 4 + 9;  // after the mono MPEG-2 side information
  tag[at] = 'I', tag[at + 1] = 'n', tag[at + 2] = 'f', tag[at + 3] = 'o';
  tag[at + 7] = 0;  // no optional fields
  const std::size_t lame = at + 8;
  const char* name = "LAME3.100";
  for (int i = 0; i < 9; ++i) tag[lame + i] = static_cast<std::uint8_t>(name[i]);
  tag[lame + 21] = static_cast<std::uint8_t>(delay >> 4);
  tag[lame + 22] = static_cast<std::uint8_t>(((delay & 0xF) << 4) | (padding >> 8));
  tag[lame + 23] = static_cast<std::uint8_t>(padding & 0xFF);
  std::vector<std::uint8_t> out = tag;
  auto body = frames(n);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace audiotest
