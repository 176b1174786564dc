// Level section sources: every empire's file becomes AMF 3 section records
// that read back as the game expects, and broken sections are refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

#include "levels_source.h"
#include "platform/value/amf3.h"
#include "step.h"

namespace fs = std::filesystem;
using bundler::levels::parseSource;
using bundler::levels::Source;
using bundler::levels::ChallengeRun;
using bundler::levels::Section;
using bundler::levels::checkChallenges;
using bundler::levels::checkFairness;
using bundler::levels::poolFor;
using json = nlohmann::json;

namespace {

// Each name serves three times: as the stem of the JSON file, as the empire parseSource expects
// inside it, and as the key for objectNames.
const char* kEmpires[] = {"china", "egypt", "india", "maya", "rome"};

// A failed read is recorded with EXPECT because ASSERT needs a void function. The caller then goes
// on with whatever bytes there are.
std::string readText(const fs::path& p) {
  std::vector<std::uint8_t> b;
  EXPECT_TRUE(bundler::readFile(p, b)) << p;
  return std::string(b.begin(), b.end());
}

// AMF 3 has separate markers for integers and doubles, so a whole number may come back as either:
// 3 and 3.0 pass, 3.5 does not. The cast needs a double within the range of int.
bool isWholeNumber(const val::Value& v) { return v.isInt() || (v.isDouble() && v.toNumber() == static_cast<int>(v.toNumber())); }

// Splits a ground text at its commas: "3,1,2" gives {3, 1, 2}, and an empty text gives an empty
// list. std::stoi throws on a part that does not begin with a number, which ends the test as a
// failure.
std::vector<int> profile(const std::string& ground) {
  std::vector<int> out;
  std::stringstream ss(ground);
  std::string part;
  while (std::getline(ss, part, ',')) out.push_back(std::stoi(part));
  return out;
}

// Checks one list of a section record: every item is an object, holds a number under each given
// key and, when named is set, a name that is not empty. An empty list passes. An ASSERT here
// leaves only this helper, so the calling test continues with its own checks.
void expectItems(const val::Value& list, std::initializer_list<const char*> numbers, bool named, const char* what) {
  ASSERT_TRUE(list.isArray()) << what;
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto item = list[i];
    ASSERT_TRUE(item.isObject()) << what;
    for (const char* k : numbers) EXPECT_TRUE(item[k].isNumber()) << what << "." << k;
    if (named) {
      EXPECT_TRUE(item["name"].isString() && !item["name"].asString().empty()) << what;
    }
  }
}

// The committed sources, written as the step writes them and read back with
// the game's reader.
TEST(LevelSections, EveryEmpireReadsBackAsSectionRecords) {
  for (const char* empire : kEmpires) {
    SCOPED_TRACE(empire);
    Source source;
    std::vector<std::string> errors;
    fs::path file = fs::path(VK_SOURCE_DIR) / "content" / "levels" / (std::string(empire) + ".json");
    // Stops this test for all remaining empires when one source fails to parse, since the counts
    // below would mean nothing.
    ASSERT_TRUE(parseSource(readText(file), file.string(), empire, source, errors)) << (errors.empty() ? "" : errors[0]);

    auto bytes = val::amf3::write(bundler::levels::toRecords(source));
    auto back = val::amf3::read(bytes);
    ASSERT_TRUE(back.ok()) << back.error;
    // The reader stops after one value, so an offset short of the size would mean trailing bytes
    // behind the array.
    EXPECT_EQ(back.offset, bytes.size()) << "the file holds nothing but the array";
    ASSERT_TRUE(back.value.isArray());

    int starts = 0, ends = 0, dyks = 0, ordinary = 0;
    const auto& objects = bundler::levels::objectNames(empire);
    for (std::size_t i = 0; i < back.value.size(); ++i) {
      auto r = back.value[i];
      ASSERT_TRUE(r.isObject());
      std::string name = r["name"].asString();
      SCOPED_TRACE(name);
      ASSERT_TRUE(isWholeNumber(r["type"]));
      int type = r["type"].toInt();
      ASSERT_TRUE(r["ground"].isString());
      auto g = profile(r["ground"].asString());
      ASSERT_FALSE(g.empty());
      bool pit = false;
      // Ground runs and pitfalls alternate, beginning with a run: even entries are runs and odd
      // entries pitfalls. In "3,1,2" the 1 is a pitfall one tile wide. A 0 at an odd place does
      // not count as a pitfall.
      for (std::size_t k = 0; k < g.size(); ++k) {
        if (k % 2) {
          pit = pit || g[k] > 0;
          EXPECT_LE(g[k], 3) << "a pitfall wider than three tiles cannot be jumped";
        } else {
          EXPECT_GE(g[k], 1);
        }
      }
      expectItems(r["background"], {"x", "y"}, true, "background");
      // The flag is checked on its own because expectItems knows only numbers and names.
      for (std::size_t k = 0; k < r["background"].size(); ++k) EXPECT_TRUE(r["background"][k]["flipped"].isBool());
      expectItems(r["platforms"], {"x", "level", "size"}, false, "platforms");
      for (std::size_t k = 0; k < r["platforms"].size(); ++k) {
        int level = r["platforms"][k]["level"].toInt();
        EXPECT_TRUE(level == 1 || level == 2);
      }
      expectItems(r["coins"], {"x", "y"}, false, "coins");
      expectItems(r["dyk"], {"x", "y"}, false, "dyk");
      expectItems(r["objects"], {"x", "y"}, true, "objects");
      // An obstacle name must be among the empire's own object names; one that is valid for
      // another empire is not enough.
      for (std::size_t k = 0; k < r["objects"].size(); ++k) {
        auto n = r["objects"][k]["name"].asString();
        EXPECT_NE(std::find(objects.begin(), objects.end(), n), objects.end()) << n << " has no body type in " << empire;
      }
      // The name is looked at before the type, so the first and last sections stay out of the DYK
      // and ordinary counts whatever type they carry. Neither may hold a pitfall.
      if (name == "start" || name == "end") {
        (name == "start" ? starts : ends)++;
        EXPECT_FALSE(pit);
      } else if (type == 4) {
        // A type 4 section carries exactly one token, while an ordinary one carries none and needs
        // at least one coin.
        ++dyks;
        EXPECT_EQ(r["dyk"].size(), 1u);
      } else {
        ++ordinary;
        EXPECT_TRUE(type >= 1 && type <= 3);
        EXPECT_EQ(r["dyk"].size(), 0u);
        EXPECT_GT(r["coins"].size(), 0u);
      }
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    // These two minimums are the ones parseSource enforces, as the test that removes sections from
    // the Maya set shows.
    EXPECT_GE(dyks, 3);
    EXPECT_GE(ordinary, 12);
  }
}

// Placement shorthands: "stand" puts the item's bottom on the floor or on a
// platform level; a coin row expands to single coins.
TEST(LevelSections, StandAndRowsBecomePlainPositions) {
  // A shipped file serves as the base because parseSource judges the whole set: a document with
  // the probe section alone would lack its start, its end and the required number of other
  // sections.
  json doc = json::parse(readText(fs::path(VK_SOURCE_DIR) / "content" / "levels" / "rome.json"));
  json section = {{"name", "probe"},
                  {"type", 1},
                  {"ground", "3,1,2"},
                  {"background", {{{"name", "column"}, {"x", 10}, {"stand", 1}, {"flipped", true}}}},
                  {"platforms", json::array()},
                  {"coins", {{{"x", 100}, {"y", -60}, {"count", 3}, {"dx", 40}}}},
                  {"dyk", json::array()},
                  {"objects", {{{"name", "wheel"}, {"x", 400}, {"stand", 0}, {"lift", 5}}}}};
  // Standing needs the picture's height, so both probe items get a [width, height] entry here.
  // Setting it also fixes the numbers below, whatever sizes the shipped file holds.
  doc["sizes"]["column"] = {80, 260};
  doc["sizes"]["wheel"] = {90, 90};
  doc["sections"].push_back(section);
  Source source;
  std::vector<std::string> errors;
  ASSERT_TRUE(parseSource(doc.dump(), "rome.json", "rome", source, errors)) << (errors.empty() ? "" : errors[0]);
  auto records = bundler::levels::toRecords(source);
  // The probe was pushed last and the records keep the order of the sections, so it is the last
  // record.
  auto r = records[records.size() - 1];
  EXPECT_EQ(r["ground"].asString(), "3,1,2");
  // The floor is at y 0 and y grows downwards. Platform level 1 lies 140 px up and the column is
  // 260 px tall, so its top comes to -400.
  EXPECT_EQ(r["background"][0]["y"].toNumber(), -260 - 140);
  EXPECT_TRUE(r["background"][0]["flipped"].asBool());
  ASSERT_EQ(r["coins"].size(), 3u);
  // The row starts at x 100 and steps by 40, which puts its third coin at 100 + 2 x 40 = 180.
  EXPECT_EQ(r["coins"][2]["x"].toNumber(), 180);
  // The wheel is 90 px tall and lifted by 5 px from the floor, so its top is at -95.
  EXPECT_EQ(r["objects"][0]["y"].toNumber(), -95);
  // A ground tile is 361 px wide and a pitfall tile 210 px: 1083 + 210 + 722 = 2015 px.
  EXPECT_EQ(source.sections.back().width(), 3 * 361 + 210 + 2 * 361);

  // A platform over a three-tile pitfall makes it passable.
  doc["sections"].back()["ground"] = {2, 3, 2};
  // The pitfall now runs from 722 to 1352 px, and the platform at x 800 begins inside it. The
  // obstacle is taken out so that only the bridge decides the result.
  doc["sections"].back()["objects"] = json::array();
  doc["sections"].back()["platforms"] = {{{"x", 800}, {"level", 1}, {"size", 3}}};
  // Emptied so that a message shown on failure comes from the second parse.
  errors.clear();
  Source bridged;
  EXPECT_TRUE(parseSource(doc.dump(), "rome.json", "rome", bridged, errors)) << (errors.empty() ? "" : errors[0]);
}

TEST(LevelSections, BrokenSectionsAreRejectedNamingFileAndSection) {
  // The base has to be a file that parses without errors, so that a refusal can come only from the
  // patch.
  const json base = json::parse(readText(fs::path(VK_SOURCE_DIR) / "content" / "levels" / "egypt.json"));
  struct Case {
    const char* what;
    // A null value stands for removing the key, which is how the missing "type" is made.
    json patch;         // merged into the section named "sand_road"
    const char* message;
  };
  // Ground is given both as an array and as text, as both forms are accepted. In the case of the
  // obstacle over a pit, ground {2, 1, 2} has its pitfall from 722 to 932 px, so x 740 with
  // "stand" 0 has no floor under it.
  const Case cases[] = {
      {"pitfall too wide", {{"ground", {3, 4, 3}}}, "a pitfall must be 1 to 3 tiles"},
      {"empty ground run", {{"ground", "3,1,0,1,3"}}, "a ground run must be 1 to 30 tiles"},
      {"three tiles unbridged", {{"ground", {3, 3, 3}}}, "needs a platform over it"},
      {"ends in a pit", {{"ground", {3, 1}}}, "must begin and end with a ground run"},
      {"ground not numbers", {{"ground", "3,x"}}, "is not a whole number"},
      {"type out of range", {{"type", 7}}, "\"type\" must be a whole number from 1 to 4"},
      {"type missing", {{"type", nullptr}}, "has no \"type\""},
      {"unknown obstacle", {{"objects", {{{"name", "vase1"}, {"x", 100}, {"y", -70}}}}}, "not an obstacle of egypt"},
      {"obstacle over a pit", {{"ground", {2, 1, 2}}, {"objects", {{{"name", "inter_vase1"}, {"x", 740}, {"stand", 0}}}}},
       "does not stand on a ground run"},
      {"coin outside", {{"coins", {{{"x", 5000}, {"y", -60}}}}}, "lies outside the section"},
      {"platform level", {{"platforms", {{{"x", 100}, {"level", 3}, {"size", 2}}}}}, "\"level\" must be a whole number from 1 to 2"},
      {"token outside a DYK section", {{"dyk", {{{"x", 100}, {"y", -100}}}}}, "only a DYK section (type 4)"},
      {"DYK section without token", {{"type", 4}}, "carries exactly one token"},
      {"misspelt list", {{"platfroms", json::array()}}, "unknown key \"platfroms\""},
      {"stand without size", {{"background", {{{"name", "nowhere"}, {"x", 10}, {"stand", 0}}}}}, "needs the size of \"nowhere\""},
      {"picture without a size", {{"background", {{{"name", "nowhere"}, {"x", 10}, {"y", -100}}}}}, "add its [width, height] to \"sizes\""},
      {"both y and stand", {{"coins", {{{"x", 10}, {"y", -60}, {"stand", 0}}}}}, "give either \"y\" or \"stand\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json doc = base;
    bool patched = false;
    for (auto& s : doc["sections"]) {
      if (s["name"] != "sand_road") continue;
      for (auto it = c.patch.begin(); it != c.patch.end(); ++it) {
        // A patched key replaces the old value whole; lists are not joined. The rest of the
        // section stays as shipped, so a case may raise further errors beside the expected one.
        if (it.value().is_null()) s.erase(it.key());
        else s[it.key()] = it.value();
      }
      patched = true;
    }
    // Without this guard, renaming the section in the shipped file would leave the document
    // unpatched, and the failures after it would point at the parser instead.
    ASSERT_TRUE(patched);
    Source source;
    std::vector<std::string> errors;
    EXPECT_FALSE(parseSource(doc.dump(), "levels/egypt.json", "egypt", source, errors));
    bool found = false;
    for (const auto& e : errors) {
      // The message must begin with the file and the word "section" and must also name the
      // section, so an author can find the place. Any one of the errors may be the match.
      found = found || (e.find(c.message) != std::string::npos && e.find("levels/egypt.json: section") == 0 &&
                        e.find("\"sand_road\"") != std::string::npos);
    }
    EXPECT_TRUE(found) << "expected \"" << c.message << "\" for section \"sand_road\"; got "
                       << (errors.empty() ? "nothing" : errors.front());
  }
}

// What keeps a course fair at every draw: each case breaks one rule in one
// section of Egypt's course, which holds every rule as shipped.
TEST(LevelSections, UnfairSectionsAreRefusedAndTheShippedCoursesAreFair) {
  for (const char* empire : kEmpires) {
    SCOPED_TRACE(empire);
    Source source;
    std::vector<std::string> errors;
    fs::path file = fs::path(VK_SOURCE_DIR) / "content" / "levels" / (std::string(empire) + ".json");
    // Fairness is judged on a parsed source and is a separate step: parseSource alone accepts
    // sections that checkFairness refuses.
    ASSERT_TRUE(parseSource(readText(file), file.string(), empire, source, errors));
    EXPECT_TRUE(checkFairness(source, file.string(), errors)) << (errors.empty() ? "" : errors[0]);
  }
  const json base = json::parse(readText(fs::path(VK_SOURCE_DIR) / "content" / "levels" / "egypt.json"));
  // Builds a block standing on the floor. The expected heights below rest on its being 60 px tall:
  // lifted by 60 its top is at 120, lifted by 20 at 80.
  auto rock = [](int x) { return json{{"name", "inter_rock_block"}, {"x", x}, {"stand", 0}}; };
  auto boulder = [](int x) { return json{{"name", "inter_boulder"}, {"x", x}, {"stand", 0}}; };
  // One broken rule per case. Around the pitfall of [3,1,5], one ground tile reaches back to 722
  // and on to 1654, so blocks at 800 and 1500 are both too near. In [6] the last 500 px begin at
  // 1666; a block at 1650 breaks that rule by reaching past its own x.
  struct Case {
    const char* what;
    json section;  // "ground" and "objects", and "platforms" when given
    const char* message;
  };
  // Ground [6] is 2166 px wide; [3,1,5] has its pitfall at 1083 to 1293.
  const Case cases[] = {
      {"obstacle in the run-in", {{"ground", {6}}, {"objects", {rock(300)}}}, "keep the first 400 px"},
      {"obstacle in the run-out", {{"ground", {6}}, {"objects", {rock(1650)}}}, "and the last 500 px"},
      {"obstacle right before a pitfall", {{"ground", {3, 1, 5}}, {"objects", {rock(800)}}},
       "within a ground tile of a pitfall"},
      {"obstacle right after a pitfall", {{"ground", {3, 1, 5}}, {"objects", {rock(1500)}}},
       "within a ground tile of a pitfall"},
      {"rolling obstacle without a pitfall", {{"ground", {6}}, {"objects", {boulder(1000)}}},
       "only on the last ground run of a section with a pitfall"},
      {"rolling obstacle before the pitfall", {{"ground", {5, 1, 5}}, {"objects", {boulder(600)}}},
       "only on the last ground run"},
      {"short run-up to a wide pitfall", {{"ground", {2, 2, 4}}, {"objects", json::array()}},
       "a pitfall of 2 tiles (entry 1) needs at least 3 ground tiles"},
      {"short landing after a wide pitfall", {{"ground", {3, 2, 2}}, {"objects", json::array()}},
       "needs at least 3 ground tiles before and after"},
      {"one tile between pitfalls", {{"ground", {3, 1, 1, 1, 3}}, {"objects", json::array()}},
       "the ground run between two pitfalls (entry 2) needs at least 2 tiles"},
      {"two obstacles close on flat ground", {{"ground", {6}}, {"objects", {rock(600), rock(1200)}}},
       "stand closer than 1000 px"},
      // A stack counts once (no "closer" error), but its top counts.
      {"two stacked blocks on flat ground",
       {{"ground", {6}}, {"objects", {rock(900), {{"name", "inter_rock_block"}, {"x", 900}, {"stand", 0}, {"lift", 60}}}}},
       "the pile at x 900 stands 120 px tall"},
      {"a block lifted to 80 px", {{"ground", {6}}, {"objects", {{{"name", "inter_rock_block"}, {"x", 900}, {"stand", 0}, {"lift", 20}}}}},
       "stands 80 px tall"},
      {"platform without pitfalls", {{"ground", {6}}, {"objects", json::array()}, {"platforms", {{{"x", 800}, {"level", 2}, {"size", 2}}}}},
       "a section without pitfalls has no platforms"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json doc = base;
    for (auto& s : doc["sections"]) {
      if (s["name"] != "sand_road") continue;
      // Emptied before the case is applied, because the shipped platforms belong to the shipped
      // ground and could break a rule of their own over the new one. A case that brings
      // "platforms" sets them again in the next loop, so the order matters.
      s["platforms"] = json::array();
      for (auto it = c.section.begin(); it != c.section.end(); ++it) s[it.key()] = it.value();
    }
    Source source;
    std::vector<std::string> errors;
    // The parser has to accept every case; otherwise the test would prove nothing about the
    // fairness rules.
    ASSERT_TRUE(parseSource(doc.dump(), "levels/egypt.json", "egypt", source, errors)) << errors.front();
    EXPECT_FALSE(checkFairness(source, "levels/egypt.json", errors));
    bool found = false;
    // The expected prefix holds the section's number as well as its name, so moving this section
    // within Egypt's file changes the text that is looked for.
    for (const auto& e : errors)
      found = found || (e.find(c.message) != std::string::npos && e.find("levels/egypt.json: section 2 \"sand_road\"") == 0);
    EXPECT_TRUE(found) << "expected \"" << c.message << "\"; got " << (errors.empty() ? "nothing" : errors.front());
    // Exactly one error shows that the rules do not overlap: a stack, for example, is reported for
    // its height and not also as two obstacles standing too close.
    EXPECT_EQ(errors.size(), 1u) << "only the broken rule: " << (errors.empty() ? "" : errors.back());
  }
  // Vases break as the hero runs into them, so a tall one is no pile; a
  // tall pile over pitfall ground is for "champion" and "survive", which
  // meet it where enemies are rarer.
  const json fair[] = {
      {{"ground", {6}}, {"objects", {{{"name", "inter_vase_cat"}, {"x", 900}, {"stand", 0}}}}},
      {{"ground", {5, 1, 5}}, {"objects", {rock(600), {{"name", "inter_rock_block"}, {"x", 600}, {"stand", 0}, {"lift", 60}}}}},
  };
  // The second section has its pitfall from 1805 to 2015 px. The 120 px pile at 600 is past the
  // run-in and well short of the tile before the pitfall, so only the height rule could object,
  // and that one applies to flat ground.
  for (const auto& section : fair) {
    SCOPED_TRACE(section.dump());
    json doc = base;
    for (auto& s : doc["sections"])
      if (s["name"] == "sand_road") {
        // Same order as above: clear the shipped platforms first, then lay the section's keys over
        // the rest.
        s["platforms"] = json::array();
        for (auto it = section.begin(); it != section.end(); ++it) s[it.key()] = it.value();
      }
    Source source;
    std::vector<std::string> errors;
    ASSERT_TRUE(parseSource(doc.dump(), "levels/egypt.json", "egypt", source, errors));
    EXPECT_TRUE(checkFairness(source, "levels/egypt.json", errors)) << errors.front();
  }
}

TEST(LevelSections, TheSetMustGiveEveryRunWhatItNeeds) {
  const json base = json::parse(readText(fs::path(VK_SOURCE_DIR) / "content" / "levels" / "maya.json"));
  // Drops the sections the predicate picks and returns the first error of the parse, so the
  // expected message must come first in the list. The predicates read "name" and "type" from a
  // const section, where nlohmann's operator[] requires the key to exist.
  auto without = [&](auto drop) {
    json doc = base;
    json kept = json::array();
    for (const auto& s : doc["sections"]) {
      if (!drop(s)) kept.push_back(s);
    }
    doc["sections"] = kept;
    Source source;
    std::vector<std::string> errors;
    EXPECT_FALSE(parseSource(doc.dump(), "maya.json", "maya", source, errors));
    return errors.empty() ? std::string() : errors.front();
  };
  EXPECT_NE(without([](const json& s) { return s["name"] == "start"; }).find("exactly one section named \"start\""),
            std::string::npos);
  EXPECT_NE(without([](const json& s) { return s["name"] == "end"; }).find("\"end\""), std::string::npos);
  EXPECT_NE(without([](const json& s) { return s["type"] == 4; }).find("at least 3 DYK sections"), std::string::npos);
  // Dropping types 2 and 3 leaves type 1 as the only ordinary kind, and that alone is fewer than
  // twelve.
  EXPECT_NE(without([](const json& s) { return s["type"] == 2 || s["type"] == 3; }).find("at least 12 ordinary sections"),
            std::string::npos);

  Source source;
  std::vector<std::string> errors;
  // JSON that breaks off must come back as an error naming the file, not as an exception.
  EXPECT_FALSE(parseSource("{\"empire\": \"maya\", \"sections\": [", "maya.json", "maya", source, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("maya.json: not valid JSON"), std::string::npos);
  errors.clear();
  // The document itself is valid; only the empire asked for differs from the one it states.
  EXPECT_FALSE(parseSource(base.dump(), "maya.json", "rome", source, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("\"empire\" must be \"rome\""), std::string::npos);
}

}  // namespace

namespace {

TEST(LevelSections, EveryStarOfEveryChallengeKeepsEnoughToDraw) {
  const json base = json::parse(readText(fs::path(VK_SOURCE_DIR) / "content" / "levels" / "maya.json"));
  const std::vector<ChallengeRun> runs = {{"champion", 1, 1}, {"kill", 1, 1}, {"survive", 3, 3}};
  // Parses first, then gathers the challenge problems in the same list. The parse has to succeed
  // and leave the list empty for the returned errors to be about challenges alone.
  auto check = [&](const json& doc) {
    Source source;
    std::vector<std::string> errors;
    EXPECT_TRUE(parseSource(doc.dump(), "maya.json", "maya", source, errors)) << errors.front();
    checkChallenges(source, runs, "maya.json", errors);
    return errors;
  };
  EXPECT_TRUE(check(base).empty());
  // Type-1 sections with pitfalls gone: the first stars draw only flat ones.
  json noPits = base;
  json kept = json::array();
  for (const auto& s : base["sections"]) {
    const auto& g = s["ground"];
    // Needs the array form of "ground". A JSON text has size 1, so this loop would find no pitfall
    // in it and the section would be kept.
    bool pit = false;
    for (std::size_t i = 1; i < g.size(); i += 2) pit = pit || g[i].get<int>() > 0;
    if (!(s["type"] == 1 && pit)) kept.push_back(s);
  }
  noPits["sections"] = kept;
  // The reduced set still parses, so the lack is one that only checkChallenges sees.
  auto errors = check(noPits);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("sections of type 1: needs at least 2 of them with pitfalls"), std::string::npos)
      << errors[0];

  // The champion's rule, counted on across sections: a 2-tile pitfall after
  // an odd count of single-tile ones is left out, and not in "survive".
  Source source;
  // Built by hand because parseSource refuses ground that ends in a pitfall, as {3, 1} does.
  Section a, b;
  a.name = "a", a.type = 1, a.ground = {3, 1};
  b.name = "b", b.type = 1, b.ground = {0, 2, 3};
  source.sections = {a, b};
  // Section a brings one single-tile pitfall, an odd count, which is carried on to b; its 2-tile
  // pitfall is then left out and a alone remains. With the two in another order the count would
  // differ.
  EXPECT_EQ(poolFor(source, {"champion", 1, 1}).ordinary.size(), 1u);
  EXPECT_EQ(poolFor(source, {"kill", 1, 1}).ordinary.size(), 0u);
  // The same two sections both stay in this pool, so the parity rule belongs to the run and not to
  // the sections.
  EXPECT_EQ(poolFor(source, {"survive", 1, 1}).ordinary.size(), 2u);
}

}  // namespace
