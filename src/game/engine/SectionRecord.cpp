/*
 * Turns one loosely typed record of section data into plain C++ fields, with zeros and empty lists
 * in place of malformed parts. fromValue drives the reading: it takes the name and type itself,
 * passes the ground text to parseGround and the item lists to items, and reads the platforms in
 * its own loop. parseGround relies on truncInt to bring each number into the 32-bit range.
 */
#include "game/engine/SectionRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vostrelka {

std::int32_t truncInt(double v) {
  // These checks must come before the cast: converting a NaN or an out-of-range double to an
  // integer is undefined behaviour in C++.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

namespace {

std::vector<SectionItem> items(const val::Value& list, bool named) {
  std::vector<SectionItem> out;
  if (!list.isArray()) return out;
  out.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const val::Value e = list[i];
    SectionItem it;
    if (named) it.name = e.getString("name");
    it.flipped = e["flipped"].toBoolean();
    it.x = e.getNumber("x");
    it.y = e.getNumber("y");
    if (!std::isfinite(it.x)) it.x = 0;
    if (!std::isfinite(it.y)) it.y = 0;
    out.push_back(std::move(it));
  }
  return out;
}

}  // namespace

std::vector<std::int32_t> SectionRecord::parseGround(const std::string& text) {
  std::vector<std::int32_t> out;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    const std::string part = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    const std::int32_t n = truncInt(val::stringToNumber(part));
    // A negative count becomes 0 but keeps its place, since dropping it would swap ground and
    // pitfall for the runs after it: "4,-1,3" gives 4, 0, 3.
    out.push_back(n > 0 ? n : 0);
    // Tested after the push, so the part behind the last comma is kept too.
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return out;
}

SectionRecord SectionRecord::fromValue(const val::Value& v) {
  SectionRecord r;
  r.name = v["name"].isString() ? v["name"].asString() : std::string();
  const val::Value type = v["type"];
  if (type.isNumber() && !std::isnan(type.toNumber())) r.type = type.toNumber();
  const val::Value ground = v["ground"];
  r.ground = parseGround(ground.isNullish() ? std::string() : ground.toString());
  r.background = items(v["background"], true);
  r.coins = items(v["coins"], false);
  r.dyk = items(v["dyk"], false);
  r.objects = items(v["objects"], true);
  const val::Value platforms = v["platforms"];
  if (platforms.isArray()) {
    for (std::size_t i = 0; i < platforms.size(); ++i) {
      const val::Value p = platforms[i];
      SectionPlatform sp;
      sp.x = p.getNumber("x");
      if (!std::isfinite(sp.x)) sp.x = 0;
      sp.level = p["level"].toInt();
      sp.size = std::max(0, p["size"].toInt());
      r.platforms.push_back(sp);
    }
  }
  return r;
}

}  // namespace vostrelka
