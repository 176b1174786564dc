/*
 * Maps an empire id to the name of its summary atlas through a fixed table, ignoring the case of
 * ASCII letters.
 */
#include "ui/levelsummary/SummaryAtlas.h"

#include <map>

#include "assets/Assets.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

std::string summaryAtlasName(const std::string& empireID, std::string_view who) {
  static const std::map<std::string, const std::string*, std::less<>> kAtlases = {
      {"CHINA", &Assets::ATLAS_CHINA_SUMMARY}, {"EGYPT", &Assets::ATLAS_EGYPT_SUMMARY},
      {"INDIA", &Assets::ATLAS_INDIA_SUMMARY}, {"MAYA", &Assets::ATLAS_MAYA_SUMMARY},
      {"ROME", &Assets::ATLAS_ROME_SUMMARY}};
  std::string upper;
  // Only a to z are raised, whatever the locale: "maya" and "Maya" both find "MAYA", and other
  // characters pass unchanged.
  for (char c : empireID) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  auto it = kAtlases.find(upper);
  if (it == kAtlases.end()) {
    rt::tracef("[", who, "] no summary atlas for the empire \"", empireID, "\"");
    return {};
  }
  return *it->second;
}

}  // namespace vostrelka
