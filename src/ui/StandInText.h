#pragma once
// STAND-IN helper of the stand-in screens: a caption in the first bitmap
// font that is registered, or a plain bar where no font is registered yet.
#include <cstdint>
#include <string>

#include "platform/display/display_object.h"

namespace vostrelka {

class StandInText {
 public:
  static inline const char* const FONTS[] = {"Populaire55", "HelveticaRounded25", "Bowlby17"};
  // A width x height caption showing `text` (centred).
  static disp::DisplayObjectPtr create(const std::string& text, double width, double height,
                                       std::uint32_t color = 0xFFFFFF);
};

}  // namespace vostrelka
