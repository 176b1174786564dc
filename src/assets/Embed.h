#pragma once
// Data built into the game: the asset manifest and the four bitmaps of the
// loading animation (the loading word and its dot, at standard and double
// resolution).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vostrelka {

class Embed {
 public:
  static inline const std::string LOADING = "LOADING";
  static inline const std::string LOADING_2X = "LOADING_2X";
  static inline const std::string LOADING_DOT = "LOADING_DOT";
  static inline const std::string LOADING_DOT_2X = "LOADING_DOT_2X";

  // The manifest's text, as bytes (a new copy each call).
  static std::vector<std::uint8_t> ASSETS_DICTIONNARY_XML();
  // The PNG bytes of one of the bitmaps above (empty for another name).
  static std::span<const unsigned char> bitmap(const std::string& name);
};

}  // namespace vostrelka
