#pragma once
// Data built into the executable by the bundle builder: the asset manifest's
// text and the pictures of the loading animation.
#include <span>
#include <string_view>

namespace vostrelka::embed_data {

struct Bitmap {
  std::string_view name;  // "LOADING", "LOADING_2X", "LOADING_DOT", "LOADING_DOT_2X"
  std::span<const unsigned char> png;  // PNG file bytes
};

// The asset manifest (XML text).
std::string_view manifestXml();

// Every embedded bitmap.
std::span<const Bitmap> bitmaps();

// The bitmap of that name, or nullptr.
const Bitmap* bitmap(std::string_view name);

}  // namespace vostrelka::embed_data
