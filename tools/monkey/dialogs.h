#pragma once
// The dialogs standing on the stage now, by the names the monkey reports:
// pause, instructions, countdown, result, factoid, web, crossPromo, debug,
// map.
#include <string_view>
#include <vector>

#include "platform/display/display_object.h"

namespace monkey {

// The names of the dialogs in `root`'s tree (each once, topmost last).
std::vector<std::string_view> openDialogs(const disp::DisplayObject& root);

}  // namespace monkey
