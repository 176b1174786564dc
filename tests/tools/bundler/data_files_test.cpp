// The XML data files: the committed content holds every field the game
// reads, and the data step's checks reject broken files.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <set>
#include <string>

#include "data_validate.h"
#include "step.h"

namespace fs = std::filesystem;

namespace {

// Tests the data files from two sides. The first tests parse the committed files and check fields,
// ranges and links directly, without relying on the validator alone; the last one builds small
// documents in memory, breaks one thing in each, and looks for the expected message from
// bundler::validateDataFile. The tests share only this folder and the two helpers below, so they
// can run in any order. A new required attribute has to be added both to the table of needs and to
// the generated documents, or the two sides drift apart.
const fs::path kData = fs::path(VK_SOURCE_DIR) / "content" / "data";

// EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
// returns a string. A failed read is reported with its path, and the caller goes on with whatever
// bytes were read.
std::string readText(const fs::path& p) {
  std::vector<std::uint8_t> b;
  EXPECT_TRUE(bundler::readFile(p, b)) << p;
  return std::string(b.begin(), b.end());
}

// Accepts a string only if the conversion uses up all of it. As a whole number "12px" stops after
// 2 of 4 characters and "1.5" after 1 of 3, so both fail; as a decimal "1.5" passes. Leading
// spaces are accepted, since the standard conversions skip them.
bool isNumber(const char* s, bool whole) {
  std::string t(s);
  if (t.empty()) return false;
  std::size_t used = 0;
  try {
    if (whole) std::stol(t, &used);
    else std::stod(t, &used);
  } catch (...) {
    // The conversions throw both when no digits are found and when the value is out of range, so
    // an overflowing number is refused as well.
    return false;
  }
  return used == t.size();
}

TEST(DataFiles, CommittedFilesPassTheChecks) {
  int files = 0;
  for (const auto& p : bundler::listFiles(kData)) {
    // The notes kept beside the data are not a data file; everything else in the folder goes to
    // the validator under its own file name.
    if (p.filename() == "README.md") continue;
    ++files;
    for (const auto& e : bundler::validateDataFile(p.filename().string(), readText(p))) ADD_FAILURE() << p << ": " << e;
  }
  // An empty or wrong folder would otherwise pass without a single check.
  EXPECT_GE(files, 4);
}

// Reads the document the way the game does: empire by name, challenge
// element by id, then the first <challenge> whose star matches.
TEST(DataFiles, EveryChallengeAndStarHasTheFieldsTheGameReads) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(readText(kData / "challenges-config.xml").c_str()));
  std::vector<std::string> order;
  for (auto e : doc.document_element().children("empire")) order.push_back(e.attribute("name").value());
  // The count and the set work together: with china listed twice and rome left out there are still
  // five entries, but only four different names.
  EXPECT_EQ(order.size(), 5u);
  EXPECT_EQ(std::set<std::string>(order.begin(), order.end()),
            (std::set<std::string>{"china", "egypt", "india", "maya", "rome"}));

  struct Need {
    const char* challenge;
    std::vector<std::pair<const char*, bool>> fields;  // attribute, whole number
  };
  // Lists the numeric attributes of each challenge kind. hideBreakables is common to all three and
  // is not a number, so it is checked apart, further down.
  const Need needs[] = {
      {"champion", {{"length", false}, {"sectionsType", true}, {"championSpeed", true}}},
      {"kill", {{"length", false}, {"sectionsType", true}, {"enemiesToKill", true}, {"enemiesTotal", true},
                {"enemiesRandomSpeedIncrease", true}}},
      {"survive", {{"length", false}, {"sectionsType", true}, {"enemiesTotal", true},
                   {"enemiesRandomSpeedIncrease", true}, {"enemiesStandingOdds", false}}},
  };
  for (auto empire : doc.document_element().children("empire")) {
    SCOPED_TRACE(empire.attribute("name").value());
    EXPECT_TRUE(isNumber(empire.attribute("starsToUnlock").value(), true));
    // A missing attribute reads as an empty string, so this catches an absent name as well as a
    // blank one.
    EXPECT_STRNE(empire.attribute("coinAsset").value(), "");
    for (const auto& need : needs) {
      // Starts again for each challenge kind, so lengths are compared only between stars of the
      // same kind. Starting from 0 also requires the first star to have a positive length.
      double prevLength = 0;
      for (int star = 1; star <= 3; ++star) {
        SCOPED_TRACE(std::string(need.challenge) + " star " + std::to_string(star));
        // Returns the first match in document order, so a second element with the same star would
        // not be looked at.
        auto node = empire.child(need.challenge).find_child_by_attribute("challenge", "star", std::to_string(star).c_str());
        ASSERT_TRUE(node);
        for (const auto& [attr, whole] : need.fields) {
          EXPECT_TRUE(isNumber(node.attribute(attr).value(), whole)) << attr << "=\"" << node.attribute(attr).value() << "\"";
        }
        std::string hide = node.attribute("hideBreakables").value();
        // Only these exact spellings pass; "True", "1" or a missing attribute fail.
        EXPECT_TRUE(hide == "true" || hide == "false");
        double length = node.attribute("length").as_double();
        EXPECT_GT(length, prevLength) << "a higher star is a longer run";
        prevLength = length;
        if (std::string(need.challenge) == "champion") {
          // The comparison is strict: 499 passes, while 500 would only tie with the hero.
          EXPECT_LT(node.attribute("championSpeed").as_int(), 500) << "the hero (500 px/s) must be able to win";
        }
        if (std::string(need.challenge) == "kill") {
          // Equal numbers are allowed; the player then has to defeat every enemy of the run.
          EXPECT_LE(node.attribute("enemiesToKill").as_int(), node.attribute("enemiesTotal").as_int());
        }
      }
    }
  }
}

TEST(DataFiles, EveryFactoidHasItsTypeIdAndText) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(readText(kData / "factoids.xml").c_str()));
  // Declared outside the empire loop, so an id must be unique across the whole file and not just
  // within one empire.
  std::set<std::string> ids;
  int empires = 0;
  for (auto empire : doc.document_element().children("empire")) {
    ++empires;
    SCOPED_TRACE(empire.attribute("name").value());
    int count = 0;
    for (auto f : empire.children("factoid")) {
      ++count;
      std::string id = f.attribute("id").value();
      EXPECT_TRUE(bundler::isValidId(f.attribute("type").value()));
      EXPECT_TRUE(bundler::isValidId(id)) << id;
      // A valid id may also contain letters, so being a number needs its own check: "cat" passes
      // the line above but fails here.
      EXPECT_TRUE(isNumber(id.c_str(), true)) << "the game reads the id as a number: " << id;
      EXPECT_TRUE(ids.insert(id).second) << "id " << id << " names one voice-over only";
      std::string text = f.text().get();
      // The size is in bytes, so an accented letter counts for more than one.
      EXPECT_GT(text.size(), 40u) << id;
    }
    // The minimum holds for each empire by itself; a long list in one cannot make up for a short
    // one in another.
    EXPECT_GE(count, 8);
  }
  EXPECT_EQ(empires, 5);
}

TEST(DataFiles, StoreLinksArePlainHttpsAddresses) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(readText(kData / "apps.xml").c_str()));
  auto root = doc.document_element();
  for (const char* store : {"apple", "google", "amazon"}) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. A missing element or attribute reads as an empty string and fails it.
    EXPECT_EQ(std::string(root.child("vostrelka").child(store).attribute("link").value()).rfind("https://", 0), 0u);
    // Only the first app under moreapps is looked at.
    EXPECT_EQ(std::string(root.child("moreapps").child("app").child(store).attribute("link").value()).rfind("https://", 0), 0u);
  }
}

// Each broken file must be rejected with a message that says what is wrong.
TEST(DataFiles, BrokenFilesAreRejectedWithAClearMessage) {
  const std::string empires[] = {"china", "egypt", "india", "maya", "rome"};
  // Builds a complete valid file of five empires, three kinds and three stars, in which only
  // egypt's first kill challenge comes from the caller. Whatever the validator reports can then be
  // traced to that one element.
  auto challengeDoc = [&](const std::string& killStar1) {
    std::string s = "<c>";
    for (const auto& e : empires) {
      s += "<empire name=\"" + e + "\" starsToUnlock=\"2\" coinAsset=\"coin_gold\"><champion>";
      for (int star = 1; star <= 3; ++star) {
        // Lengths grow with the star, 9000, 10000 and 11000, to keep the generated runs in rising
        // order.
        s += "<challenge star=\"" + std::to_string(star) + "\" length=\"" + std::to_string(8000 + 1000 * star) +
             "\" sectionsType=\"" + std::to_string(star) + "\" hideBreakables=\"false\" championSpeed=\"400\"/>";
      }
      s += "</champion><kill>";
      for (int star = 1; star <= 3; ++star) {
        s += star == 1 && e == "egypt" ? killStar1
                                       : "<challenge star=\"" + std::to_string(star) + "\" length=\"" +
                                             std::to_string(8000 + 1000 * star) + "\" sectionsType=\"" + std::to_string(star) +
                                             "\" hideBreakables=\"false\" enemiesToKill=\"3\" enemiesTotal=\"5\" "
                                             "enemiesRandomSpeedIncrease=\"50\"/>";
      }
      s += "</kill><survive>";
      for (int star = 1; star <= 3; ++star) {
        s += "<challenge star=\"" + std::to_string(star) + "\" length=\"" + std::to_string(8000 + 1000 * star) +
             "\" sectionsType=\"" + std::to_string(star) +
             "\" hideBreakables=\"true\" enemiesTotal=\"5\" enemiesRandomSpeedIncrease=\"50\" enemiesStandingOdds=\"0.3\"/>";
      }
      s += "</survive></empire>";
    }
    return s + "</c>";
  };
  // Has the same values as the generated first star, so the valid case also shows that the filler
  // around the broken elements is accepted.
  const std::string goodKill =
      "<challenge star=\"1\" length=\"9000\" sectionsType=\"1\" hideBreakables=\"false\" enemiesToKill=\"3\" "
      "enemiesTotal=\"5\" enemiesRandomSpeedIncrease=\"50\"/>";
  // Works like challengeDoc, with egypt's whole content supplied by the caller. The counter
  // advances only for the other empires, giving ids 101 to 104, so they never clash with the id 7
  // used in the cases.
  auto factoids = [&](const std::string& egypt) {
    std::string s = "<f>";
    int id = 1;
    for (const auto& e : empires) {
      s += "<empire name=\"" + e + "\">" +
           (e == "egypt" ? egypt
                         : "<factoid type=\"icon\" id=\"" + std::to_string(100 + id++) + "\">A fact about " + e + ".</factoid>") +
           "</empire>";
    }
    return s + "</f>";
  };
  const char* apps =
      "<a><vostrelka><apple link=\"https://example.com/a\"/><google link=\"https://example.com/g\"/>"
      "<amazon link=\"%s\"/></vostrelka><moreapps><app><apple link=\"https://example.com/1\"/>"
      "<google link=\"https://example.com/2\"/><amazon link=\"https://example.com/3\"/></app></moreapps></a>";
  // The %s is only a marker that gets replaced here; no formatting function sees it. The link
  // under test is the amazon one of vostrelka, and the other five stay valid.
  auto appsWith = [&](const std::string& link) {
    std::string s = apps;
    return s.replace(s.find("%s"), 2, link);
  };

  struct Case {
    const char* what;
    std::string file, text, message;  // message: "" = accepted
  };
  // Each broken case keeps the neighbouring rules satisfied where it can. "no enemies" also sets
  // enemiesToKill to 0, so that it does not exceed the total. In "star out of range" the element
  // with star 4 takes the place of star 1, which is why the expected message speaks of star 1.
  const Case cases[] = {
      {"valid challenges", "challenges-config.xml", challengeDoc(goodKill), ""},
      {"missing attribute", "challenges-config.xml",
       challengeDoc("<challenge star=\"1\" length=\"9000\" sectionsType=\"1\" hideBreakables=\"false\" enemiesTotal=\"5\" "
                    "enemiesRandomSpeedIncrease=\"50\"/>"),
       "missing attribute 'enemiesToKill'"},
      {"non-numeric value", "challenges-config.xml",
       challengeDoc("<challenge star=\"1\" length=\"long\" sectionsType=\"1\" hideBreakables=\"false\" enemiesToKill=\"3\" "
                    "enemiesTotal=\"5\" enemiesRandomSpeedIncrease=\"50\"/>"),
       "attribute 'length' must be a number"},
      {"star out of range", "challenges-config.xml",
       challengeDoc("<challenge star=\"4\" length=\"9000\" sectionsType=\"1\" hideBreakables=\"false\" enemiesToKill=\"3\" "
                    "enemiesTotal=\"5\" enemiesRandomSpeedIncrease=\"50\"/>"),
       "star 1 is missing"},
      {"run too short for the enemy spacing", "challenges-config.xml",
       challengeDoc("<challenge star=\"1\" length=\"1500\" sectionsType=\"1\" hideBreakables=\"false\" enemiesToKill=\"3\" "
                    "enemiesTotal=\"5\" enemiesRandomSpeedIncrease=\"50\"/>"),
       "attribute 'length' must be a number from 3000"},
      {"no enemies", "challenges-config.xml",
       challengeDoc("<challenge star=\"1\" length=\"9000\" sectionsType=\"1\" hideBreakables=\"false\" enemiesToKill=\"0\" "
                    "enemiesTotal=\"0\" enemiesRandomSpeedIncrease=\"50\"/>"),
       "attribute 'enemiesTotal' must be a whole number from 1"},
      {"more kills than enemies", "challenges-config.xml",
       challengeDoc("<challenge star=\"1\" length=\"9000\" sectionsType=\"1\" hideBreakables=\"false\" enemiesToKill=\"9\" "
                    "enemiesTotal=\"5\" enemiesRandomSpeedIncrease=\"50\"/>"),
       "enemiesToKill is more than enemiesTotal"},
      {"not well-formed", "challenges-config.xml", "<c><empire name=\"egypt\"></c>", "not well-formed XML"},
      {"valid factoids", "factoids.xml", factoids("<factoid type=\"cat\" id=\"7\">Cats were loved.</factoid>"), ""},
      {"id with a space", "factoids.xml", factoids("<factoid type=\"cat\" id=\"7 8\">Cats.</factoid>"),
       "attribute 'id' must be letters, digits"},
      {"id with a path", "factoids.xml", factoids("<factoid type=\"cat\" id=\"../x\">Cats.</factoid>"),
       "attribute 'id' must be letters, digits"},
      {"id not a number", "factoids.xml", factoids("<factoid type=\"cat\" id=\"cat\">Cats.</factoid>"),
       "must be a whole number"},
      {"id twice", "factoids.xml",
       factoids("<factoid type=\"cat\" id=\"7\">Cats.</factoid><factoid type=\"sun\" id=\"7\">Sun.</factoid>"),
       "is used twice"},
      {"missing type", "factoids.xml", factoids("<factoid id=\"7\">Cats.</factoid>"), "attribute 'type'"},
      {"empty text", "factoids.xml", factoids("<factoid type=\"cat\" id=\"7\"> </factoid>"), "the fact text is empty"},
      {"no factoid", "factoids.xml", factoids(""), "no factoid"},
      {"valid apps", "apps.xml", appsWith("https://example.com/z"), ""},
      {"link not https", "apps.xml", appsWith("javascript:alert(1)"), "must be a plain https:// address"},
      {"link with a quote", "apps.xml", appsWith("https://example.com/&quot;x"), "must be a plain https:// address"},
      {"particle root", "spark.pex", "<emitter/>", "particleEmitterConfig"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The file name is only passed along with the text; nothing is read from disk, so spark.pex
    // need not exist.
    auto errors = bundler::validateDataFile(c.file, c.text);
    // Accepted cases must be handled before the search below, because an empty string is found in
    // any message and would let a wrongly rejected file pass.
    if (c.message.empty()) {
      for (const auto& e : errors) ADD_FAILURE() << e;
      continue;
    }
    bool found = false;
    // The message is matched as a fragment and may stand anywhere in the list, so further errors
    // caused by the same break do no harm.
    for (const auto& e : errors) found = found || e.find(c.message) != std::string::npos;
    // The first message is added to help diagnosis, but only if there is one, since front() on an
    // empty vector is undefined.
    EXPECT_TRUE(found) << "expected \"" << c.message << "\" among " << errors.size() << " message(s)"
                       << (errors.empty() ? "" : ": " + errors.front());
  }
}

}  // namespace
