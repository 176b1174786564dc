#pragma once
// One section of an empire's level: a record of the empire's section data
// (an AMF 3 array of such records, one data asset per empire), read into
// plain fields once per run.
//
// Positions are relative to the section: x from its left edge, y from the
// floor line (negative above it). `ground` alternates ground runs (even
// places) and pitfalls (odd places), in tiles.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/value/value.h"

namespace vostrelka {

struct SectionItem {
  std::string name;  // empty for coins and the factoid token
  bool flipped = false;
  double x = 0, y = 0;
};

struct SectionPlatform {
  double x = 0;
  std::int32_t level = 0;
  std::int32_t size = 0;  // middle tiles between the two end pieces
};

struct SectionRecord {
  std::string name;
  // The difficulty, or 4 for a factoid section; none when the record has no
  // numeric type (such a record is never pooled).
  std::optional<double> type;
  std::vector<std::int32_t> ground;
  std::vector<SectionItem> background, coins, dyk, objects;
  std::vector<SectionPlatform> platforms;
  // Width in pixels from the tile counts, set when the data is filed.
  std::int32_t size = 0;

  bool isDyk() const { return type && *type == 4; }

  // Reads one record of the data. The data is trusted as the game's own, but
  // nothing in it can crash the reader: a missing list is empty, a ground
  // part that is not a number (or is negative) counts as 0.
  static SectionRecord fromValue(const val::Value& v);
  // The ground text "4,1,3" split at every ",", each part read as a number
  // (white space allowed) and truncated toward zero.
  static std::vector<std::int32_t> parseGround(const std::string& text);
};

// A double truncated toward zero into a signed 32-bit integer; NaN gives 0
// and values beyond the range stop at its ends.
std::int32_t truncInt(double v);

}  // namespace vostrelka
