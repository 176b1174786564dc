/*
 * Turns one empire's JSON level source into sections, judges whether they can be played, and
 * writes them out as records. parseSource checks shape and ranges and fills a Source;
 * checkFairness, poolFor, checkChallenges and toRecords then work on that Source and count on the
 * rules it enforced, such as a ground list of odd length. Messages go to a vector owned by the
 * caller, and the checks report success by comparing its size before and after, so earlier
 * messages in it do no harm. Heights grow upwards as negative y, with the floor at 0.
 */
#include "levels_source.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "data_validate.h"

namespace bundler::levels {
namespace {

using json = nlohmann::json;
using Sizes = std::map<std::string, std::pair<double, double>>;

// Where a check reports to. The error list is shared by reference, while "where" and "ok" belong
// to one Ctx: parseSource makes one for the file and one per section, so a failing section does
// not clear the flag of its neighbours.
struct Ctx {
  std::vector<std::string>& errors;
  std::string where;
  bool ok = true;
  void fail(const std::string& what) {
    errors.push_back(where + ": " + what);
    ok = false;
  }
};

// A float without a fraction counts as whole: 3 and 3.0 pass, 3.5 does not. Other JSON types give
// false.
bool isWhole(const json& j) { return j.is_number_integer() || (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()); }

// A number member; `required` reports its absence.
bool number(Ctx& c, const json& obj, const char* key, double& out, bool required, const std::string& what) {
  // "out" is written only on success, so a default set by the caller survives an absent or bad
  // key.
  auto it = obj.find(key);
  if (it == obj.end()) {
    if (required) c.fail(what + " has no \"" + key + "\"");
    return false;
  }
  if (!it->is_number() || !std::isfinite(it->get<double>())) {
    c.fail(what + ": \"" + key + "\" must be a number");
    return false;
  }
  out = it->get<double>();
  return true;
}

// Builds on number(), which has already reported an absent or non-numeric key when it returns
// false. For "level" with the range 1 to 2, 2.0 is stored as 2, while 2.5 and 3 are refused. The
// cast comes after the range check, so the value fits an int.
bool wholeIn(Ctx& c, const json& obj, const char* key, int lo, int hi, int& out, bool required, const std::string& what) {
  double d = 0;
  if (!number(c, obj, key, d, required, what)) return false;
  if (!isWhole(obj.at(key)) || d < lo || d > hi) {
    c.fail(what + ": \"" + key + "\" must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return false;
  }
  out = static_cast<int>(d);
  return true;
}

// The lookups elsewhere ask for keys by name and would pass over a misspelt optional key in
// silence; this reports every such key.
void onlyKeys(Ctx& c, const json& obj, std::initializer_list<const char*> allowed, const std::string& what) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; })) {
      c.fail(what + ": unknown key \"" + it.key() + "\"");
    }
  }
}

// y from "y", or from "stand" (0 floor, 1-2 platform levels) and the item's height, minus "lift".
bool placeY(Ctx& c, const json& it, const std::string& sizeName, const Sizes& sizes, double& y, const std::string& what) {
  bool hasY = it.contains("y"), hasStand = it.contains("stand");
  // Equal flags mean both keys or neither, and both cases are refused: the height must come from
  // exactly one source.
  if (hasY == hasStand) {
    c.fail(what + ": give either \"y\" or \"stand\"");
    return false;
  }
  if (hasY) return number(c, it, "y", y, true, what);
  int stand = 0;
  if (!wholeIn(c, it, "stand", 0, 2, stand, true, what)) return false;
  auto s = sizes.find(sizeName);
  if (s == sizes.end()) {
    c.fail(what + ": \"stand\" needs the size of \"" + sizeName + "\" in \"sizes\"");
    return false;
  }
  double lift = 0;
  if (it.contains("lift") && !number(c, it, "lift", lift, true, what)) return false;
  // y is the item's top edge, so its height is taken off as well as the level. An item 100 px high
  // with "stand" 0 and "lift" 20 gets y -120; "stand" 1 raises it by one more kPlatformLevel.
  y = -s->second.second - kPlatformLevel * stand - lift;
  return true;
}

// Both spellings, the list [4,1,3] and the text "4,1,3", give the same vector. Even entries are
// ground runs and odd entries pitfalls, counted in tiles, and the rest of the file relies on that
// alternation. An unreadable entry empties the result, whereas one out of range is reported but
// kept.
std::vector<int> parseGround(Ctx& c, const json& g) {
  std::vector<int> out;
  if (g.is_string()) {
    std::stringstream ss(g.get<std::string>());
    std::string part;
    while (std::getline(ss, part, ',')) {
      try {
        std::size_t used = 0;
        int n = std::stoi(part, &used);
        // stoi skips leading blanks and stops at the first character it cannot use, so the rest of
        // the part is checked here: "3 " passes and "3x" is thrown to the handler below, which
        // also catches numbers too big for an int.
        if (part.find_first_not_of(" \t", used) != std::string::npos) throw std::invalid_argument(part);
        out.push_back(n);
      } catch (const std::exception&) {
        c.fail("\"ground\": \"" + part + "\" is not a whole number");
        return {};
      }
    }
  } else if (g.is_array()) {
    for (const auto& n : g) {
      if (!n.is_number() || !isWhole(n)) {
        c.fail("\"ground\" entries must be whole numbers");
        return {};
      }
      out.push_back(n.get<int>());
    }
  } else {
    c.fail("\"ground\" must be a list of tile counts or a text such as \"4,1,3\"");
    return {};
  }
  if (out.empty()) c.fail("\"ground\" is empty");
  // An even count would end on a pitfall. checkSectionFairness reads the entries on both sides of
  // each pitfall without a bounds check, so this rule must hold for every section that is kept.
  if (!out.empty() && out.size() % 2 == 0) c.fail("\"ground\" must begin and end with a ground run");
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i % 2 == 0 && (out[i] < 1 || out[i] > 30)) {
      c.fail("\"ground\": a ground run must be 1 to 30 tiles, so that every pitfall can be jumped (entry " +
             std::to_string(i) + " is " + std::to_string(out[i]) + ")");
    } else if (i % 2 == 1 && (out[i] < 1 || out[i] > 3)) {
      c.fail("\"ground\": a pitfall must be 1 to 3 tiles wide (entry " + std::to_string(i) + " is " +
             std::to_string(out[i]) + ")");
    }
  }
  return out;
}

// [from, to) spans of the ground runs.
std::vector<std::pair<int, int>> groundSpans(const std::vector<int>& ground) {
  std::vector<std::pair<int, int>> spans;
  int x = 0;
  for (std::size_t i = 0; i < ground.size(); ++i) {
    // Tiles of ground and of pitfall differ in width, so positions must be summed entry by entry.
    // With G and P for the two widths, {4,1,3} gives the spans [0, 4G) and [4G+P, 7G+P).
    int w = ground[i] * (i % 2 == 0 ? kGroundTile : kPitfallTile);
    if (i % 2 == 0) spans.emplace_back(x, x + w);
    x += w;
  }
  return spans;
}

// Keeps going after most failures so that one pass reports as much as possible. "out" may
// therefore be half filled; c.ok tells the caller whether it may be used.
void parseSection(Ctx& c, const json& s, const Sizes& sizes, const std::string& empire, Section& out) {
  if (!s.is_object()) {
    c.fail("a section must be an object");
    return;
  }
  onlyKeys(c, s, {"name", "type", "ground", "background", "platforms", "coins", "dyk", "objects"}, "section");
  if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty()) {
    c.fail("\"name\" must be a non-empty text");
  } else {
    out.name = s["name"];
  }
  wholeIn(c, s, "type", 1, 4, out.type, true, "section");
  if (!s.contains("ground")) {
    c.fail("section has no \"ground\"");
  } else {
    out.ground = parseGround(c, s["ground"]);
  }
  // Needs the ground parsed first. When the ground could not be read the width is 0, and the items
  // below are then reported as lying outside as well.
  int width = out.width();
  // An absent list is allowed and gives null without a message; a value of another type gives null
  // with one.
  auto list = [&](const char* key) -> const json* {
    auto it = s.find(key);
    if (it == s.end()) return nullptr;
    if (!it->is_array()) {
      c.fail(std::string("\"") + key + "\" must be a list");
      return nullptr;
    }
    return &*it;
  };
  // Only the left edge is tested here, so a picture may hang over the section's right end.
  auto inside = [&](double x, const std::string& what) {
    if (x < 0 || x >= width) c.fail(what + ": x " + std::to_string(static_cast<int>(x)) + " lies outside the section (0 to " +
                                     std::to_string(width) + ")");
  };

  if (auto l = list("background")) {
    int i = 0;
    for (const auto& it : *l) {
      std::string what = "background " + std::to_string(++i);
      if (!it.is_object()) { c.fail(what + " must be an object"); continue; }
      onlyKeys(c, it, {"name", "x", "y", "stand", "lift", "flipped"}, what);
      Item item;
      if (!it.contains("name") || !it["name"].is_string() || it["name"].get<std::string>().empty()) {
        c.fail(what + ": \"name\" must be a texture name");
        continue;
      }
      item.name = it["name"];
      what += " \"" + item.name + "\"";
      if (it.contains("flipped")) {
        if (!it["flipped"].is_boolean()) c.fail(what + ": \"flipped\" must be true or false");
        else item.flipped = it["flipped"];
      }
      // placeY already demands a size for an item placed by "stand"; the lookup in "sizes" below
      // catches pictures placed by "y".
      if (number(c, it, "x", item.x, true, what) && placeY(c, it, item.name, sizes, item.y, what)) {
        inside(item.x, what);
        // The sizes table is what the element atlas draws: every picture used is in it.
        if (!sizes.count(item.name)) c.fail(what + ": add its [width, height] to \"sizes\"");
        out.background.push_back(item);
      }
    }
  }
  if (auto l = list("platforms")) {
    int i = 0;
    for (const auto& it : *l) {
      std::string what = "platform " + std::to_string(++i);
      if (!it.is_object()) { c.fail(what + " must be an object"); continue; }
      onlyKeys(c, it, {"x", "level", "size"}, what);
      Platform p;
      bool good = number(c, it, "x", p.x, true, what);
      // "good" stands on the right of && so that the call is made even after an earlier field
      // failed, and every bad field gets its own message. Swapping the operands would hide the
      // later ones.
      good = wholeIn(c, it, "level", 1, 2, p.level, true, what) && good;
      good = wholeIn(c, it, "size", 0, 20, p.size, true, what) && good;
      if (good) {
        inside(p.x, what);
        out.platforms.push_back(p);
      }
    }
  }
  // Coins and tokens; "count", "dx" and "dy" write a row of them.
  auto pickups = [&](const char* key, const char* sizeName, std::vector<Item>& into) {
    auto l = list(key);
    if (!l) return;
    int i = 0;
    for (const auto& it : *l) {
      // The key is compared as a std::string because comparing two const char pointers would test
      // addresses, not text.
      std::string what = std::string(key == std::string("coins") ? "coin" : "token") + " " + std::to_string(++i);
      if (!it.is_object()) { c.fail(what + " must be an object"); continue; }
      onlyKeys(c, it, {"x", "y", "stand", "lift", "count", "dx", "dy"}, what);
      Item first;
      int count = 1;
      // These defaults apply to a row that gives only "count": the next item stands 50 px further
      // right at the same height.
      double dx = 50, dy = 0;
      bool good = number(c, it, "x", first.x, true, what);
      good = placeY(c, it, sizeName, sizes, first.y, what) && good;
      if (it.contains("count")) good = wholeIn(c, it, "count", 1, 50, count, true, what) && good;
      if (it.contains("dx")) good = number(c, it, "dx", dx, true, what) && good;
      if (it.contains("dy")) good = number(c, it, "dy", dy, true, what) && good;
      if (!good) continue;
      // Writes the row out as single items: x 100 with "count" 3 and the default step gives 100,
      // 150 and 200. Position and height are checked for each copy, as the step may carry a later
      // one out of bounds.
      for (int k = 0; k < count; ++k) {
        Item item{"", first.x + k * dx, first.y + k * dy, false};
        inside(item.x, what);
        if (item.y > 0 || item.y < -700) c.fail(what + ": y must be from -700 (high above the floor) to 0 (the floor)");
        into.push_back(item);
      }
    }
  };
  pickups("coins", "coin", out.coins);
  pickups("dyk", "dyk", out.dyk);

  // For an unknown empire this list is empty, so each named obstacle is refused below.
  const auto& names = objectNames(empire);
  auto spans = groundSpans(out.ground);
  if (auto l = list("objects")) {
    int i = 0;
    for (const auto& it : *l) {
      std::string what = "object " + std::to_string(++i);
      if (!it.is_object()) { c.fail(what + " must be an object"); continue; }
      onlyKeys(c, it, {"name", "x", "y", "stand", "lift"}, what);
      Item item;
      if (!it.contains("name") || !it["name"].is_string()) {
        c.fail(what + ": \"name\" must be an obstacle name");
        continue;
      }
      item.name = it["name"];
      what += " \"" + item.name + "\"";
      if (std::find(names.begin(), names.end(), item.name) == names.end()) {
        std::string known;
        for (const auto& n : names) known += (known.empty() ? "" : ", ") + n;
        c.fail(what + ": not an obstacle of " + empire + " (" + known + ")");
        continue;
      }
      if (!number(c, it, "x", item.x, true, what) || !placeY(c, it, item.name, sizes, item.y, what)) continue;
      if (!sizes.count(item.name)) {
        c.fail(what + ": add its [width, height] to \"sizes\"");
        continue;
      }
      double w = sizes.at(item.name).first;
      // The whole width must fit into one run, and touching the run's end is allowed: on a run
      // from 0 to 1000, an obstacle 100 px wide passes at x 900 and fails at 901.
      bool overGround = std::any_of(spans.begin(), spans.end(), [&](const auto& sp) {
        return item.x >= sp.first && item.x + w <= sp.second;
      });
      if (!overGround) c.fail(what + " at x " + std::to_string(static_cast<int>(item.x)) + " does not stand on a ground run");
      // The width is taken from "sizes" and kept on the item because checkSectionFairness measures
      // clearances without having that table.
      item.width = w;
      out.objects.push_back(item);
    }
  }

  // Three tiles (570 px of gap) are out of reach of a held jump: such a
  // pitfall needs a platform over it.
  {
    int x = 0;
    for (std::size_t i = 0; i < out.ground.size(); ++i) {
      int w = out.ground[i] * (i % 2 == 0 ? kGroundTile : kPitfallTile);
      if (i % 2 == 1 && out.ground[i] >= 3) {
        // A platform reaches from p.x to p.x + 80 + 120 * size, and any overlap with the gap is
        // enough; full cover is not asked. For a gap that begins at 1000, a platform at 700 of
        // size 2 ends at 1020 and counts, while size 1 ends at 900 and does not.
        bool bridged = std::any_of(out.platforms.begin(), out.platforms.end(), [&](const Platform& p) {
          return p.x < x + w && p.x + 80 + 120 * p.size > x;
        });
        if (!bridged) c.fail("\"ground\": a pitfall of 3 tiles (entry " + std::to_string(i) + ") needs a platform over it");
      }
      x += w;
    }
  }
  // The token count is taken after rows were written out, so one entry with "count" 2 makes two
  // tokens and fails.
  if (out.type == 4 && out.dyk.size() != 1) c.fail("a DYK section (type 4) carries exactly one token in \"dyk\"");
  if (out.type != 4 && !out.dyk.empty()) c.fail("only a DYK section (type 4) may carry a token");
  if ((out.name == "start" || out.name == "end") && out.hasPitfall()) {
    c.fail("the \"" + out.name + "\" section must have no pitfall");
  }
}

// The table is optional: without it the result is empty, and the items that need a size report
// that themselves. A bad entry is reported and left out, the others are kept.
Sizes parseSizes(Ctx& c, const json& doc) {
  Sizes sizes;
  auto it = doc.find("sizes");
  if (it == doc.end()) return sizes;
  if (!it->is_object()) {
    c.fail("\"sizes\" must map texture names to [width, height]");
    return sizes;
  }
  for (auto s = it->begin(); s != it->end(); ++s) {
    const auto& v = s.value();
    // The array and its length are tested before v[0] and v[1] are read; the order of these
    // conditions matters.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() || v[0].get<double>() <= 0 ||
        v[1].get<double>() <= 0) {
      c.fail("\"sizes\": \"" + s.key() + "\" must be [width, height] in pixels");
      continue;
    }
    sizes[s.key()] = {v[0].get<double>(), v[1].get<double>()};
  }
  return sizes;
}

// Writes whole values as integers, so 120.0 becomes 120 while 120.5 stays a double. The bound of
// 1e9 keeps the cast within the range of an int.
val::Value num(double d) {
  if (std::floor(d) == d && std::fabs(d) < 1e9) return val::Value(static_cast<int>(d));
  return val::Value(d);
}

}  // namespace

int Section::width() const {
  int w = 0;
  for (std::size_t i = 0; i < ground.size(); ++i) w += ground[i] * (i % 2 == 0 ? kGroundTile : kPitfallTile);
  return w;
}

bool Section::hasPitfall() const {
  // Starts at 1 and steps by 2 to visit the pitfall entries alone.
  for (std::size_t i = 1; i < ground.size(); i += 2) {
    if (ground[i] > 0) return true;
  }
  return false;
}

// Returns a reference to a static table, valid for the rest of the program, or to an empty list
// for an unknown empire. The names are tied to two helpers below: rolling() repeats each empire's
// rolling obstacle, and breakable() goes by "vase" in the name, so a change here may need one
// there.
const std::vector<std::string>& objectNames(std::string_view empire) {
  // std::less<> lets find() take the string_view directly, without building a std::string key.
  static const std::map<std::string, std::vector<std::string>, std::less<>> table = {
      {"china", {"vase1", "vase2", "vase3", "box", "box_double", "rolling_big"}},
      {"egypt", {"inter_vase1", "inter_vase2", "inter_vase3", "inter_vase_cat", "inter_vase_cat_out", "inter_rock_block",
                 "inter_boulder"}},
      {"india", {"vase1", "vase2", "vase3", "block", "block_double", "block_triple", "rolling-colomn"}},
      {"maya", {"vase_1", "vase_2", "vase_3", "rock_obstacle", "rock_obstacle_tall", "rolling_obstacle"}},
      {"rome", {"vase1", "vase2", "vase3", "rumbles", "wheel"}},
  };
  static const std::vector<std::string> none;
  auto it = table.find(empire);
  return it == table.end() ? none : it->second;
}

bool parseSource(std::string_view text, const std::string& label, const std::string& empire, Source& out,
                 std::vector<std::string>& errors) {
  std::size_t before = errors.size();
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    errors.push_back(label + ": not valid JSON: " + e.what());
    return false;
  }
  Ctx top{errors, label};
  if (!doc.is_object()) {
    top.fail("the file must hold one JSON object");
    return false;
  }
  onlyKeys(top, doc, {"empire", "sizes", "sections"}, "file");
  // A wrong empire is reported, but parsing goes on with the expected one so that the sections are
  // checked in the same pass.
  if (!doc.contains("empire") || !doc["empire"].is_string() || doc["empire"].get<std::string>() != empire) {
    top.fail("\"empire\" must be \"" + empire + "\" (the file's name)");
  }
  out.empire = empire;
  Sizes sizes = parseSizes(top, doc);
  if (!doc.contains("sections") || !doc["sections"].is_array() || doc["sections"].empty()) {
    top.fail("\"sections\" must be a non-empty list");
    return false;
  }
  int index = 0;
  std::set<std::string> names;
  for (const auto& s : doc["sections"]) {
    ++index;
    // The name is fetched ahead of parseSection because the error prefix needs it; "?" stands in
    // when there is none.
    std::string name = s.is_object() && s.contains("name") && s["name"].is_string() ? s["name"].get<std::string>() : "?";
    Ctx c{errors, label + ": section " + std::to_string(index) + " \"" + name + "\""};
    Section section;
    parseSection(c, s, sizes, empire, section);
    if (!names.insert(name).second) c.fail("the name is used by an earlier section");
    // Only sections without a failure are kept, and a repeated name counts as one.
    if (c.ok) out.sections.push_back(section);
  }

  // What every run needs from the whole set.
  int starts = 0, ends = 0, dyks = 0, dyksFlat = 0, ordinary = 0, easyFlat = 0;
  for (const auto& s : out.sections) {
    // The names are tested before the type, so "start" and "end" count neither as ordinary nor as
    // DYK sections, whatever their type.
    if (s.name == "start") ++starts;
    else if (s.name == "end") ++ends;
    else if (s.type == 4) {
      ++dyks;
      if (!s.hasPitfall()) ++dyksFlat;
    } else {
      ++ordinary;
      if (s.type == 1 && !s.hasPitfall()) ++easyFlat;
    }
  }
  // With an earlier error some sections may have been dropped and the counts would be too low, so
  // the demands on the whole set are made only when this call has reported nothing.
  if (errors.size() == before) {
    if (starts != 1) top.fail("needs exactly one section named \"start\" (has " + std::to_string(starts) + ")");
    if (ends != 1) top.fail("needs exactly one section named \"end\" (has " + std::to_string(ends) + ")");
    if (ordinary < 12) top.fail("needs at least 12 ordinary sections of types 1 to 3 (has " + std::to_string(ordinary) + ")");
    if (dyks < 3) top.fail("needs at least 3 DYK sections (type 4) (has " + std::to_string(dyks) + ")");
    // "kill" runs drop every section with a pitfall.
    if (dyksFlat < 3) top.fail("needs at least 3 DYK sections without pitfalls, for \"kill\" runs (has " + std::to_string(dyksFlat) + ")");
    if (easyFlat < 1) top.fail("needs a type-1 section without pitfalls, for \"kill\" runs at the first star");
  }
  return errors.size() == before;
}

namespace {

// Clear ground at a section's ends: what the section before or after may
// ask of the hero there is over by then.
constexpr int kRunIn = 400;
constexpr int kRunOut = 500;
// Between two obstacles of a section without pitfalls: the landing from the
// first and an enemy caught beside it leave room before the second (2 s).
constexpr int kApart = 1000;
// The top of an unbreakable pile in a section without pitfalls: an enemy
// (120 px) running through a taller one cannot be stomped while inside it,
// and the jump over the pile comes down just behind it, out of reach.
constexpr int kPileTop = 70;

bool rolling(std::string_view empire, std::string_view name) {
  static const std::map<std::string, std::string, std::less<>> table = {
      {"china", "rolling_big"}, {"egypt", "inter_boulder"}, {"india", "rolling-colomn"},
      {"maya", "rolling_obstacle"}, {"rome", "wheel"}};
  auto it = table.find(empire);
  return it != table.end() && it->second == name;
}

// Every empire's breakable obstacles are its vases: the hero runs through
// them, so they make no pile to jump over.
bool breakable(std::string_view name) { return name.find("vase") != std::string_view::npos; }

// Works in two parts: rules for all sections first, then, after the early return, stricter ones
// for sections without pitfalls. It expects a section that parseSource accepted, with odd ground
// length and object widths filled in.
void checkSectionFairness(Ctx& c, const std::string& empire, const Section& s) {
  const int width = s.width();
  std::vector<std::pair<int, int>> pits;  // [from, to) of each pitfall
  std::vector<std::pair<int, int>> runs = groundSpans(s.ground);
  for (std::size_t i = 0, x = 0; i < s.ground.size(); ++i) {
    const int w = s.ground[i] * (i % 2 == 0 ? kGroundTile : kPitfallTile);
    // An odd entry lies between two ground runs, so i - 1 and i + 1 both exist. From i = 3 on, the
    // run before it also has a pitfall on its other side: in {5,1,1,1,5}, entry 2 is reported as
    // too short.
    if (i % 2 == 1) {
      pits.emplace_back(static_cast<int>(x), static_cast<int>(x) + w);
      // A held jump carries just over two tiles: the run-up and the landing
      // need a whole run of their own, whatever else stands there.
      if (s.ground[i] == 2 && (s.ground[i - 1] < 3 || s.ground[i + 1] < 3))
        c.fail("\"ground\": a pitfall of 2 tiles (entry " + std::to_string(i) +
               ") needs at least 3 ground tiles before and after it");
      // An enemy standing on a single tile between two pitfalls leaves no
      // landing to jump it from.
      if (i >= 3 && s.ground[i - 1] < 2)
        c.fail("\"ground\": the ground run between two pitfalls (entry " + std::to_string(i - 1) +
               ") needs at least 2 tiles");
    }
    x += w;
  }
  auto at = [](const Item& o) { return " at x " + std::to_string(static_cast<int>(o.x)); };
  for (std::size_t k = 0; k < s.objects.size(); ++k) {
    const Item& o = s.objects[k];
    const std::string what = "object " + std::to_string(k + 1) + " \"" + o.name + "\"" + at(o);
    // In a section 3000 px wide, an obstacle 100 px wide may stand from x 400 to x 2400, where its
    // right edge just meets the clear 500 px.
    if (o.x < kRunIn || o.x + o.width > width - kRunOut)
      c.fail(what + ": keep the first " + std::to_string(kRunIn) + " px and the last " + std::to_string(kRunOut) +
             " px of a section clear");
    // The pitfall is widened by one ground tile on each side before the overlap test; an obstacle
    // exactly one tile away passes.
    for (const auto& [from, to] : pits)
      if (o.x + o.width > from - kGroundTile && o.x < to + kGroundTile)
        c.fail(what + " stands within a ground tile of a pitfall");
    if (rolling(empire, o.name) && (pits.empty() || o.x < runs.back().first))
      c.fail(what + ": a rolling obstacle stands only on the last ground run of a section with a pitfall");
  }
  if (!pits.empty()) return;
  // "kill" draws these: every enemy running ahead of the hero must be
  // reachable where the hero catches it, beside an obstacle or anywhere else.
  std::vector<const Item*> ground;  // one per x: a stack counts once
  // Objects belong to one pile only when their x is exactly equal. The first one listed stands for
  // the pile, and its width is the one used for the distance below.
  for (const auto& o : s.objects)
    if (std::none_of(ground.begin(), ground.end(), [&](const Item* g) { return g->x == o.x; })) ground.push_back(&o);
  // The distance check compares neighbours, and the file may list objects in any order.
  std::sort(ground.begin(), ground.end(), [](const Item* a, const Item* b) { return a->x < b->x; });
  for (const Item* g : ground) {
    // Since y is the negative height of the top edge, the largest -y is the pile's top. A box at y
    // -70 passes and one at -120 fails; a vase on top adds nothing, whatever its height.
    double top = 0;
    for (const auto& o : s.objects)
      if (o.x == g->x && !breakable(o.name)) top = std::max(top, -o.y);
    if (top > kPileTop)
      c.fail("the pile at x " + std::to_string(static_cast<int>(g->x)) + " stands " +
             std::to_string(static_cast<int>(top)) + " px tall; in a section without pitfalls keep piles of " +
             "unbreakable obstacles at most " + std::to_string(kPileTop) + " px");
  }
  // Measured from the right edge of one pile to the left edge of the next: after an obstacle at x
  // 400 that is 100 px wide, the next may stand at 1500 but not at 1499.
  for (std::size_t k = 1; k < ground.size(); ++k)
    if (ground[k]->x - (ground[k - 1]->x + ground[k - 1]->width) < kApart)
      c.fail("\"" + ground[k - 1]->name + "\"" + at(*ground[k - 1]) + " and \"" + ground[k]->name + "\"" +
             at(*ground[k]) + " stand closer than " + std::to_string(kApart) + " px in a section without pitfalls");
  if (!s.platforms.empty())
    c.fail("a section without pitfalls has no platforms (an enemy under one or riding on one is out of reach)");
}

}  // namespace

// Sections are numbered by their place in the Source, which matches the file as long as
// parseSource dropped none.
bool checkFairness(const Source& source, const std::string& label, std::vector<std::string>& errors) {
  const std::size_t before = errors.size();
  for (std::size_t i = 0; i < source.sections.size(); ++i) {
    const Section& s = source.sections[i];
    Ctx c{errors, label + ": section " + std::to_string(i + 1) + " \"" + s.name + "\""};
    checkSectionFairness(c, source.empire, s);
  }
  return errors.size() == before;
}

// Picks the sections a run can draw from. The pool holds pointers into source.sections, so the
// Source must outlive it and its section list must not change meanwhile.
RunPool poolFor(const Source& source, const ChallengeRun& run) {
  RunPool pool;
  int singlePits = 0;
  for (const auto& s : source.sections) {
    bool excluded = false;
    for (std::size_t j = 0; j < s.ground.size(); ++j) {
      const int n = s.ground[j];
      if (j % 2 == 0) {
        if (n > 0) singlePits = 0;
        continue;
      }
      // "kill" loses each section with a pitfall, "champion" those with one wider than 2 tiles;
      // {4,3,4} is out for both but stays in for "survive".
      if (n > 0 && run.challenge == "kill") excluded = true;
      if (n > 2 && run.challenge == "champion") excluded = true;
      if (n == 1) ++singlePits;
      else if (n == 2 && run.challenge != "survive" && singlePits % 2 == 1) excluded = true;
    }
    if (s.name == "start" || s.name == "end" || excluded) continue;
    // DYK sections are taken whatever the run's type limit. The limit is inclusive for the others:
    // with sectionsType 2, types 1 and 2 are drawn.
    if (s.type == 4) pool.dyk.push_back(&s);
    else if (s.type <= run.sectionsType) pool.ordinary.push_back(&s);
  }
  return pool;
}

// Checks twice over: first that each difficulty asked for has enough sections with and without
// pitfalls, then that each run's own pool is big enough after poolFor's exclusions. An empty list
// of runs passes.
bool checkChallenges(const Source& source, const std::vector<ChallengeRun>& runs, const std::string& label,
                     std::vector<std::string>& errors) {
  constexpr int kSeveral = 2;  // of each difficulty, with and without pitfalls
  constexpr int kPool = 3;     // sections a run draws from
  constexpr int kDyk = 3;      // the first star of Egypt picks the 2nd or 3rd
  const std::size_t before = errors.size();
  // A set, so that a difficulty shared by several runs is checked and reported once.
  std::set<int> types;
  for (const auto& r : runs) types.insert(r.sectionsType);
  for (int t : types) {
    int flat = 0, pits = 0;
    for (const auto& s : source.sections) {
      if (s.name == "start" || s.name == "end" || s.type != t) continue;
      (s.hasPitfall() ? pits : flat)++;
    }
    if (flat < kSeveral || pits < kSeveral)
      errors.push_back(label + ": a challenge draws sections of type " + std::to_string(t) + ": needs at least " +
                       std::to_string(kSeveral) + " of them with pitfalls and " + std::to_string(kSeveral) +
                       " without (has " + std::to_string(pits) + " and " + std::to_string(flat) + ")");
  }
  for (const auto& r : runs) {
    const RunPool pool = poolFor(source, r);
    const std::string run = "\"" + r.challenge + "\" star " + std::to_string(r.star) + " (types up to " +
                            std::to_string(r.sectionsType) + ")";
    if (static_cast<int>(pool.ordinary.size()) < kPool)
      errors.push_back(label + ": " + run + " keeps only " + std::to_string(pool.ordinary.size()) +
                       " section(s) to draw from; needs at least " + std::to_string(kPool));
    if (static_cast<int>(pool.dyk.size()) < kDyk)
      errors.push_back(label + ": " + run + " keeps only " + std::to_string(pool.dyk.size()) +
                       " DYK section(s); needs at least " + std::to_string(kDyk));
  }
  return errors.size() == before;
}

// Gives one record per section, in the Source's order. Rows of coins are already written out as
// single positions, and an obstacle's width is left out, as it served the checks alone.
val::Value toRecords(const Source& source) {
  val::Value records = val::Value::array();
  for (const auto& s : source.sections) {
    std::string ground;
    for (std::size_t i = 0; i < s.ground.size(); ++i) {
      // The ground is joined into the text form that parseGround also reads, such as "4,1,3", with
      // a comma before every entry but the first.
      if (i) ground += ',';
      ground += std::to_string(s.ground[i]);
    }
    val::Value background = val::Value::array(), platforms = val::Value::array(), coins = val::Value::array(),
               dyk = val::Value::array(), objects = val::Value::array();
    for (const auto& b : s.background) {
      background.push(val::Value::object({{"name", b.name}, {"flipped", b.flipped}, {"x", num(b.x)}, {"y", num(b.y)}}));
    }
    for (const auto& p : s.platforms) {
      platforms.push(val::Value::object({{"x", num(p.x)}, {"level", p.level}, {"size", p.size}}));
    }
    for (const auto& c : s.coins) coins.push(val::Value::object({{"x", num(c.x)}, {"y", num(c.y)}}));
    for (const auto& d : s.dyk) dyk.push(val::Value::object({{"x", num(d.x)}, {"y", num(d.y)}}));
    for (const auto& o : s.objects) {
      objects.push(val::Value::object({{"name", o.name}, {"x", num(o.x)}, {"y", num(o.y)}}));
    }
    records.push(val::Value::object({{"name", s.name},
                                     {"type", s.type},
                                     {"ground", ground},
                                     {"background", background},
                                     {"platforms", platforms},
                                     {"coins", coins},
                                     {"dyk", dyk},
                                     {"objects", objects}}));
  }
  return records;
}

}  // namespace bundler::levels
