#include "trace_problems.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace monkey {

namespace {

constexpr std::string_view kProblemWords[] = {
    "missing",       "refus",          "not loaded",   "cannot",           "could not",    "not found",
    "failed",        "malformed",      "unreadable",   "not registered",   "no sound",     "no native sound",
    "no texture",    "no atlas region", "no child armature", "no skeleton data", "has no armature",
    "no lip-sync track", "no glyph sheet", "no world for", "built no object", "out of range",
    "unknown transition", "no tweenable property", "is not followed"};

// Requests made while a change is under way are dropped by design; a lost
// run is reported as "failed" by the result dialog and in its analytics
// record.
constexpr std::string_view kExpected[] = {"dropped: a change is under way", ": failed, coins ", "tagevent \""};

}  // namespace

bool isProblemLine(std::string_view line) {
  std::string lower(line);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (auto e : kExpected)
    if (lower.find(e) != std::string::npos) return false;
  for (auto w : kProblemWords)
    if (lower.find(w) != std::string::npos) return true;
  return false;
}

}  // namespace monkey
