#pragma once
// The summary atlas of an empire (Assets::ATLAS_<EMPIRE>_SUMMARY), found by
// the empire id; empty for an id that is not an empire (trace line naming
// `who`).
#include <string>
#include <string_view>

namespace vostrelka {

std::string summaryAtlasName(const std::string& empireID, std::string_view who);

}  // namespace vostrelka
