#pragma once
// What a PNG file says about itself before any pixel is decoded: enough to
// refuse a picture whose pixels would not fit in memory, however small the
// file (a few kilobytes of PNG can claim gigabytes of pixels).
#include <cstdint>
#include <optional>
#include <span>

namespace disp {

struct PngSize {
  std::uint32_t width = 0, height = 0;
};

// The width and height of the IHDR chunk, or nothing when the bytes do not
// start like a PNG (signature, then IHDR) or claim an empty picture.
std::optional<PngSize> pngSize(std::span<const std::uint8_t> bytes);

// Why the chunks after the signature are not whole (nullptr when every
// chunk fits in the bytes, up to IEND). A chunk claiming more bytes than
// are left, or a file ending without IEND, is refused here: the decoder
// would read on past the end, skipping a claimed gigabyte and checking its
// CRC over nothing, seconds of work for a file of a hundred bytes.
const char* pngChunkFault(std::span<const std::uint8_t> bytes);

// The largest picture the display kit decodes: twice the side and twice the
// pixels of the largest atlas of the bundle (8192 px wide, 17 million
// pixels), so that its pixels (4 bytes each) still fit in memory.
inline constexpr std::uint32_t kMaxPictureSide = 16384;
inline constexpr std::uint64_t kMaxPicturePixels = 32ull * 1024 * 1024;

}  // namespace disp
