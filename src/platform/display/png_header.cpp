/*
 * Reads a PNG's size and walks its chunk list from the raw bytes, without decoding pixels or
 * checking CRCs. The two functions are independent, but pngChunkFault skips the signature
 * unchecked, so pngSize is the one that tells whether the bytes are a PNG.
 */
#include "platform/display/png_header.h"

#include <cstring>

namespace disp {

namespace {

constexpr std::size_t kSignatureBytes = 8;
// A chunk's length, type and CRC around its data.
constexpr std::size_t kChunkFrameBytes = 12;

// Big-endian; the caller makes sure that o + 4 bytes exist.
std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t o) {
  return (std::uint32_t(b[o]) << 24) | (std::uint32_t(b[o + 1]) << 16) | (std::uint32_t(b[o + 2]) << 8) |
         std::uint32_t(b[o + 3]);
}

}  // namespace

std::optional<PngSize> pngSize(std::span<const std::uint8_t> b) {
  static const std::uint8_t sig[kSignatureBytes] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The signature's 8 bytes plus a whole IHDR chunk, 12 + 13, so the fixed offsets below are in
  // range.
  if (b.size() < 33) return std::nullopt;
  for (std::size_t i = 0; i < kSignatureBytes; ++i)
    if (b[i] != sig[i]) return std::nullopt;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
  PngSize s{be32(b, 16), be32(b, 20)};
  if (s.width == 0 || s.height == 0) return std::nullopt;
  return s;
}

const char* pngChunkFault(std::span<const std::uint8_t> b) {
  for (std::size_t at = kSignatureBytes; at < b.size();) {
    if (b.size() - at < kChunkFrameBytes) break;
    const std::uint64_t length = be32(b, at);
    // Subtracting from what is left, at least 12 here, cannot wrap, whereas adding a huge length
    // to at could.
    if (length > b.size() - at - kChunkFrameBytes) return "a chunk runs past the end of the file";
    if (std::memcmp(&b[at + 4], "IEND", 4) == 0) return nullptr;
    at += kChunkFrameBytes + static_cast<std::size_t>(length);
  }
  return "the file ends before its IEND chunk";
}

}  // namespace disp
