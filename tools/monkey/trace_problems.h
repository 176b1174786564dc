#pragma once
// Which of the game's trace lines are problems for a soak: the ones that
// say something was missing, refused or failed, except the few the
// monkey's own play causes by design.
#include <string_view>

namespace monkey {

bool isProblemLine(std::string_view line);

}  // namespace monkey
