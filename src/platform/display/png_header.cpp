#include "platform/display/png_header.h"

namespace disp {

std::optional<PngSize> pngSize(std::span<const std::uint8_t> b) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 33) return std::nullopt;
  for (int i = 0; i < 8; ++i)
    if (b[i] != sig[i]) return std::nullopt;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
  auto be32 = [&](std::size_t o) {
    return (std::uint32_t(b[o]) << 24) | (std::uint32_t(b[o + 1]) << 16) | (std::uint32_t(b[o + 2]) << 8) |
           std::uint32_t(b[o + 3]);
  };
  PngSize s{be32(16), be32(20)};
  if (s.width == 0 || s.height == 0) return std::nullopt;
  return s;
}

}  // namespace disp
