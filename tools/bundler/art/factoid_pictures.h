#pragma once
// Each factoid is shown by a picture of its own: the tile and the page of a
// factoid use "bt/factoid_icon_<type>" of the "<empire>_summary" atlas.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "art/atlas.h"

namespace bundler {

// One line per factoid of `factoidsFile` whose icon is missing, shows no
// picture (only words or plain shapes), or shows the same picture as
// another factoid's. No file: nothing to check.
std::vector<std::string> factoidPictureProblems(const std::filesystem::path& factoidsFile,
                                                const std::map<std::string, std::vector<RegionSource>>& atlases);

}  // namespace bundler
