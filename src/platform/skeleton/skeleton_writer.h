#pragma once
// Writes SkeletonData in the skeleton XML format (README.md). The output is
// deterministic (same data, same bytes): items in their data order, numbers
// in their shortest exact form, attributes with default values left out.
#include <string>

#include "platform/skeleton/skeleton_data.h"

namespace skel {

std::string writeSkeletonXml(const SkeletonData& data);

}  // namespace skel
