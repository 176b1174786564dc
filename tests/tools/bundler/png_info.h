#pragma once
// Reads the size and chunk names of PNG bytes, for checks on built pictures.
#include <cstdint>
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
    at += 12 + len;
  }
  info.ok = !info.chunks.empty() && info.chunks.front() == "IHDR" && info.chunks.back() == "IEND";
  return info;
}

}  // namespace bundler_test
