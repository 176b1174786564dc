#pragma once
// Video files for the bundle: pictures drawn with Cairo, encoded with
// FFmpeg (MPEG-4 part 2 in a QuickTime container). Deterministic: one
// thread, bit-exact flags, no time or encoder tags, so the same pictures give
// the same bytes.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bundler {

struct VideoSpec {
  int width = 0, height = 0;  // even numbers
  int fps = 25;
  int frames = 0;
  int bitRate = 2'000'000;
};

// Draws picture `index` (0-based) of the film into `cr` (width x height).
using DrawFrame = std::function<void(cairo_t* cr, int index)>;

// The file's bytes; empty with `error` set on failure.
std::vector<std::uint8_t> encodeVideo(const VideoSpec& spec, const DrawFrame& draw, std::string& error);

}  // namespace bundler
