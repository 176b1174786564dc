#pragma once
// Reads the skeleton XML format (README.md) into SkeletonData.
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

}  // namespace skel
