#pragma once
// A bitmap font of known sizes for text-layout tests: every capital a
// 10-point square and a space 5 points wide at size 10, lines 12 apart, so
// where each line breaks and where each letter lands is known.
#include <string>

namespace vostrelka::testing {

inline std::string squareFontXml() {
  std::string chars;
  for (char c = 'A'; c <= 'Z'; ++c)
    chars += "<char id=\"" + std::to_string(static_cast<int>(c)) +
             "\" x=\"0\" y=\"0\" width=\"10\" height=\"10\" xoffset=\"0\" yoffset=\"0\" xadvance=\"10\" page=\"0\"/>";
  chars += R"(<char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5" page="0"/>)";
  return R"(<?xml version="1.0"?><font><info face="Square" size="10"/><common lineHeight="12" base="10" scaleW="16" scaleH="16" pages="1"/><chars>)" +
         chars + "</chars></font>";
}

}  // namespace vostrelka::testing
