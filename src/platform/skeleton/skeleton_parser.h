#pragma once
// Reads the skeleton XML format (README.md) into SkeletonData.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/skeleton_data.h"

namespace skel {

struct ParseResult {
  SkeletonDataPtr data;               // nullptr on error
  std::string error;                  // why the file could not be used
  std::vector<std::string> warnings;  // repaired or ignored parts
  bool ok() const { return data != nullptr; }
};

// Parses the text of a skeleton file. Malformed XML, another root element or
// a file without armatures give an error result (and a trace line); parts
// that cannot be used are repaired or skipped with a warning (also traced),
// so one bad key does not lose the whole skeleton.
ParseResult parseSkeletonXml(std::string_view xml);
// The same over the bytes of a loaded file.
inline ParseResult parseSkeletonXml(std::span<const std::uint8_t> bytes) {
  return parseSkeletonXml(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace skel
