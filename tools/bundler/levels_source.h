#pragma once
// Level section sources (content/levels/<empire>.json): parsing, checking,
// and conversion into the records the game reads from
// levels/<empire>-sections.dat (one AMF 3 array of section records).
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/value.h"

namespace bundler::levels {

constexpr int kGroundTile = 361;   // px of one ground tile
constexpr int kPitfallTile = 210;  // px of one pitfall tile
constexpr int kPlatformLevel = 140;

struct Item {  // a decoration, coin, token or obstacle
  std::string name;  // empty for coins and tokens
  double x = 0, y = 0;
  bool flipped = false;
};

struct Platform {
  double x = 0;
  int level = 1;
  int size = 0;
};

struct Section {
  std::string name;
  int type = 0;
  std::vector<int> ground;  // ground runs and pitfalls, alternating, in tiles
  std::vector<Item> background, coins, dyk, objects;
  std::vector<Platform> platforms;

  int width() const;
  bool hasPitfall() const;
};

struct Source {
  std::string empire;
  std::vector<Section> sections;
};

// The obstacle names that the empire's world turns into bodies.
const std::vector<std::string>& objectNames(std::string_view empire);

// Parses and checks one source file. `label` names the file in messages;
// `empire` is the empire the file must describe. Every problem is appended
// to `errors` as "<label>: section <n> "<name>": <what>"; returns true when
// there is none.
bool parseSource(std::string_view text, const std::string& label, const std::string& empire, Source& out,
                 std::vector<std::string>& errors);

// The section records, in file order, as the game reads them.
val::Value toRecords(const Source& source);

}  // namespace bundler::levels
