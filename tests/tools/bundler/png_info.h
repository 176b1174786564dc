/*
 * Walks PNG bytes in two independent ways. One steps over the chunk headers without decompressing
 * anything, and the other has cairo decode the picture through a callback that reads from memory.
 * Both report bad input through an empty or not-ok result rather than an error, so callers check
 * that before using sizes or pixels.
 */
#pragma once
// Reads the size and chunk names of PNG bytes, and their pixels, for checks
// on built pictures.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace bundler_test {

struct PngInfo {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<std::string> chunks;
};

inline PngInfo readPng(const std::vector<std::uint8_t>& b) {
  PngInfo info;
  static const std::uint8_t sig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  // 33 bytes are the 8 of the signature and the 25 of an IHDR chunk, so the size reads at offsets
  // 16 and 20 stay inside.
  if (b.size() < 33 || !std::equal(sig, sig + 8, b.begin())) return info;
  auto be32 = [&](size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           std::uint32_t(b[at + 3]);
  };
  for (size_t at = 8; at + 8 <= b.size();) {
    std::uint32_t len = be32(at);
    info.chunks.emplace_back(reinterpret_cast<const char*>(&b[at + 4]), 4);
    if (info.chunks.size() == 1 && info.chunks[0] == "IHDR") {
      info.width = static_cast<int>(be32(at + 8));
      info.height = static_cast<int>(be32(at + 12));
    }
    // The length counts the data alone; 12 adds the length, name and checksum fields. IHDR at 8
    // with 13 data bytes leads to 33.
    at += 12 + len;
  }
  info.ok = !info.chunks.empty() && info.chunks.front() == "IHDR" && info.chunks.back() == "IEND";
  return info;
}

// Decoded pixels, cairo's premultiplied ARGB words, row by row; empty when
// the bytes are not a PNG.
struct PngPixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
  // Needs x below width and y below height: with width 10, (3, 2) is word 23.
  std::uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

inline PngPixels decodePng(const std::vector<std::uint8_t>& bytes) {
  struct Reader {
    const std::vector<std::uint8_t>* bytes;
    size_t at;
  } reader{&bytes, 0};
  auto read = [](void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    if (r->bytes->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
  };
  PngPixels out;
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(read, &reader);
  const cairo_format_t format = cairo_image_surface_get_format(s);
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
      (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)) {
    out.width = cairo_image_surface_get_width(s);
    out.height = cairo_image_surface_get_height(s);
    out.argb.resize(static_cast<size_t>(out.width) * out.height);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Rows are copied one at a time because cairo's stride may be more than width * 4.
    for (int y = 0; y < out.height; ++y)
      std::memcpy(&out.argb[static_cast<size_t>(y) * out.width], data + y * cairo_image_surface_get_stride(s),
                  static_cast<size_t>(out.width) * 4);
    // RGB24 leaves the top byte undefined, so alpha is set to opaque to make words comparable.
    if (format == CAIRO_FORMAT_RGB24)
      for (auto& v : out.argb) v |= 0xff000000u;
  }
  cairo_surface_destroy(s);
  return out;
}

}  // namespace bundler_test
