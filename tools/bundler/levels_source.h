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
  double width = 0;  // obstacles: from "sizes"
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

// One star of one challenge, as the challenge data sets it.
struct ChallengeRun {
  std::string challenge;  // "champion", "kill" or "survive"
  int star = 0;
  int sectionsType = 0;
};

// Which sections a run of `run` draws from and which may be its factoid
// section, by the game's own rules ("kill" drops every pitfall, "champion"
// pitfalls of 3 tiles and a 2-tile one after an odd count of single-tile
// pitfalls, counted across sections in file order).
struct RunPool {
  std::vector<const Section*> ordinary, dyk;
};
RunPool poolFor(const Source& source, const ChallengeRun& run);

// The checks of the whole set against the empire's challenges: every
// difficulty a challenge uses has sections with and without pitfalls, every
// star's run keeps several sections to draw and three factoid sections.
// Problems are appended to `errors` as "<label>: <what>"; true when none.
bool checkChallenges(const Source& source, const std::vector<ChallengeRun>& runs, const std::string& label,
                     std::vector<std::string>& errors);

// The rules that keep a course fair whatever the draw (sections follow each
// other at random and enemies appear anywhere), section by section: clear
// run-outs at both ends and around pitfalls, a rolling obstacle only where
// it rolls towards a pitfall, room on both sides of a two-tile pitfall and
// between two pitfalls, and, in the sections "kill" runs draw (no
// pitfalls), obstacles well apart, low piles and no platforms. Problems
// are appended to `errors` as "<label>: section <n> "<name>": <what>"; true when none.
bool checkFairness(const Source& source, const std::string& label, std::vector<std::string>& errors);

// The section records, in file order, as the game reads them.
val::Value toRecords(const Source& source);

}  // namespace bundler::levels
