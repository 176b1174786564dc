/*
 * Checks one data file and returns its problems as messages, an empty list meaning accepted.
 * validateDataFile parses the XML and picks a validator by file name; the validators walk the tree
 * and append to one shared error list instead of stopping at the first fault. The challenge and
 * factoid checks both go through empireElements, which reports unknown, repeated and missing
 * empires and passes on the rest. Small attribute readers do the range checks and word their own
 * messages.
 */
#include "data_validate.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace bundler {
namespace {

using Errors = std::vector<std::string>;

// Labels an element for messages with whichever of the three attributes it has, for example
// <challenge star="2">.
std::string where(const pugi::xml_node& n) {
  std::string s = "<";
  s += n.name();
  for (const char* key : {"name", "star", "id"}) {
    auto a = n.attribute(key);
    if (a) s += std::string(" ") + key + "=\"" + a.value() + "\"";
  }
  return s + ">";
}

// The number must fill the whole string: "12x", " 12" and "+12" fail, and so does a value too
// large for long.
bool parseInt(std::string_view s, long& out) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// strtod needs a terminated string, hence the copy. isfinite turns away "inf", "nan" and
// overflowing input such as "1e999", which strtod accepts.
bool parseNumber(std::string_view s, double& out) {
  if (s.empty()) return false;
  std::string copy(s);
  char* end = nullptr;
  out = std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size() && std::isfinite(out);
}

// Reads an integer attribute within [lo, hi]; reports and returns false otherwise.
bool intAttr(const pugi::xml_node& n, const char* key, long lo, long hi, long& out, Errors& errors) {
  auto a = n.attribute(key);
  if (!a) {
    errors.push_back(where(n) + ": missing attribute '" + key + "'");
    return false;
  }
  // On a range failure out already holds the rejected value, so callers must go by the return
  // value or the error list.
  if (!parseInt(a.value(), out) || out < lo || out > hi) {
    errors.push_back(where(n) + ": attribute '" + key + "' must be a whole number from " + std::to_string(lo) +
                     " to " + std::to_string(hi) + ", not \"" + a.value() + "\"");
    return false;
  }
  return true;
}

// Keeps limits readable in messages: 3000 prints as "3000", where std::to_string would add six
// decimals.
std::string shortNumber(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

bool numberAttr(const pugi::xml_node& n, const char* key, double lo, double hi, double& out, Errors& errors) {
  auto a = n.attribute(key);
  if (!a) {
    errors.push_back(where(n) + ": missing attribute '" + key + "'");
    return false;
  }
  if (!parseNumber(a.value(), out) || out < lo || out > hi) {
    errors.push_back(where(n) + ": attribute '" + key + "' must be a number from " + shortNumber(lo) + " to " +
                     shortNumber(hi) + ", not \"" + a.value() + "\"");
    return false;
  }
  return true;
}

bool isKnownEmpire(std::string_view name) {
  const auto& e = knownEmpires();
  return std::find(e.begin(), e.end(), name) != e.end();
}

// The empire elements of a root, each named once by a known id; every known
// empire must be present.
std::vector<pugi::xml_node> empireElements(const pugi::xml_node& root, Errors& errors) {
  std::vector<pugi::xml_node> out;
  std::set<std::string> seen;
  for (auto e : root.children("empire")) {
    std::string name = e.attribute("name").value();
    if (!isKnownEmpire(name)) {
      errors.push_back(where(e) + ": unknown empire name \"" + name + "\"");
      continue;
    }
    // Only the first element of a name is passed on, so a repeated one gets this message and no
    // further checks.
    if (!seen.insert(name).second) {
      errors.push_back(where(e) + ": empire listed twice");
      continue;
    }
    out.push_back(e);
  }
  for (const auto& name : knownEmpires()) {
    if (!seen.count(name)) errors.push_back("empire \"" + name + "\" is missing");
  }
  return out;
}

void validateChallenges(const pugi::xml_node& root, Errors& errors) {
  for (auto e : empireElements(root, errors)) {
    long stars = 0;
    intAttr(e, "starsToUnlock", 0, 9, stars, errors);
    if (std::string(e.attribute("coinAsset").value()).empty()) {
      errors.push_back(where(e) + ": missing attribute 'coinAsset'");
    }
    for (const char* challenge : {"champion", "kill", "survive"}) {
      auto c = e.child(challenge);
      if (!c) {
        errors.push_back(where(e) + ": missing element <" + challenge + ">");
        continue;
      }
      // Sorting by star lets the loop below compare stars in rising order whatever their order in
      // the file. emplace keeps the first of two equal stars.
      std::map<long, pugi::xml_node> byStar;
      for (auto s : c.children("challenge")) {
        long star = 0;
        if (!intAttr(s, "star", 1, 3, star, errors)) continue;
        if (!byStar.emplace(star, s).second) {
          errors.push_back(where(e) + " <" + challenge + ">: star " + std::to_string(star) + " listed twice");
        }
      }
      // These hold the last star that had no errors of its own. If star 2 is broken, star 3 is
      // compared with star 1.
      double prevLength = 0;
      long prevType = 0;
      for (long star = 1; star <= 3; ++star) {
        auto it = byStar.find(star);
        if (it == byStar.end()) {
          errors.push_back(where(e) + " <" + challenge + ">: star " + std::to_string(star) + " is missing");
          continue;
        }
        auto s = it->second;
        std::string ctx = where(e) + " <" + challenge + "> ";
        // Errors of this star alone: an empty list shows that its values can be used for the
        // comparison below, and the messages get their context prefix at the end.
        Errors local;
        double length = 0, odds = 0;
        long type = 0, v = 0, total = 0, toKill = 0;
        // Enemies are spaced (length - 2 stage widths) / enemiesTotal apart, so a
        // run must be well over two screens long.
        numberAttr(s, "length", 3000, 1e7, length, local);
        intAttr(s, "sectionsType", 1, 3, type, local);
        std::string hide = s.attribute("hideBreakables").value();
        if (hide != "true" && hide != "false") {
          local.push_back(where(s) + ": attribute 'hideBreakables' must be \"true\" or \"false\"");
        }
        if (std::string(challenge) == "champion") {
          intAttr(s, "championSpeed", 100, 499, v, local);
        } else {
          intAttr(s, "enemiesTotal", 1, 1000, total, local);
          intAttr(s, "enemiesRandomSpeedIncrease", 0, 299, v, local);
          if (std::string(challenge) == "kill") {
            // total stays 0 when enemiesTotal is missing, and the comparison is then skipped, so
            // one mistake does not bring a second, misleading message.
            if (intAttr(s, "enemiesToKill", 1, 1000, toKill, local) && total > 0 && toKill > total) {
              local.push_back(where(s) + ": enemiesToKill is more than enemiesTotal");
            }
          } else {
            numberAttr(s, "enemiesStandingOdds", 0, 1, odds, local);
          }
        }
        if (local.empty()) {
          // Equal values pass. The previous values move on even after a failure: with lengths
          // 5000, 4000 and 4500 only star 2 is reported.
          if (length < prevLength || type < prevType) {
            local.push_back(where(s) + ": a higher star must not be shorter or easier than the one before");
          }
          prevLength = length;
          prevType = type;
        }
        for (auto& m : local) errors.push_back(ctx + m);
      }
    }
  }
}

void validateFactoids(const pugi::xml_node& root, Errors& errors) {
  // Declared outside the empire loop because ids must be unique across the whole file, not just
  // within one empire.
  std::set<std::string> ids;
  for (auto e : empireElements(root, errors)) {
    int count = 0;
    for (auto f : e.children("factoid")) {
      ++count;
      std::string ctx = where(e) + " factoid " + std::to_string(count) + ": ";
      std::string type = f.attribute("type").value();
      std::string id = f.attribute("id").value();
      if (!isValidId(type)) errors.push_back(ctx + "attribute 'type' must be letters, digits, '_' or '-'");
      long n = 0;
      // Each test relies on the one before, and an id gets at most one message. The sign test is
      // needed because '-' is a valid id character, so "-5" passes isValidId.
      if (!isValidId(id)) {
        errors.push_back(ctx + "attribute 'id' must be letters, digits, '_' or '-', not \"" + id + "\"");
      } else if (!parseInt(id, n) || n < 0) {
        errors.push_back(ctx + "attribute 'id' must be a whole number (the game reads it as one), not \"" + id + "\"");
      } else if (!ids.insert(id).second) {
        errors.push_back(ctx + "id " + id + " is used twice (ids name the voice-over, so they are unique)");
      }
      std::string text = f.text().get();
      // Text made only of spaces or line breaks counts as empty, as does an element with no text.
      if (text.find_first_not_of(" \t\r\n") == std::string::npos) errors.push_back(ctx + "the fact text is empty");
    }
    if (count == 0) errors.push_back(where(e) + ": no factoid");
  }
}

void checkStoreLinks(const pugi::xml_node& parent, const std::string& ctx, Errors& errors) {
  for (const char* store : {"apple", "google", "amazon"}) {
    auto s = parent.child(store);
    std::string link = s.attribute("link").value();
    if (!s) {
      errors.push_back(ctx + ": missing element <" + store + ">");
    } else if (link.rfind("https://", 0) != 0 || link.size() <= 8 ||
               link.find_first_of(" \t\r\n\"'<>") != std::string::npos) {
      errors.push_back(ctx + " <" + store + ">: 'link' must be a plain https:// address, not \"" + link + "\"");
    }
  }
}

void validateApps(const pugi::xml_node& root, Errors& errors) {
  auto own = root.child("vostrelka");
  if (!own) {
    errors.push_back("missing element <vostrelka>");
  } else {
    checkStoreLinks(own, "<vostrelka>", errors);
  }
  auto more = root.child("moreapps");
  // Without any app there is nothing left to check, so this returns, while a missing <vostrelka>
  // above does not stop the other checks.
  if (!more || !more.child("app")) {
    errors.push_back("missing element <moreapps> with at least one <app>");
    return;
  }
  int i = 0;
  for (auto app : more.children("app")) checkStoreLinks(app, "<moreapps> app " + std::to_string(++i), errors);
}

}  // namespace

// Adding a name here makes it required in both the challenge and the factoid file, since
// empireElements reports each absent one.
const std::vector<std::string>& knownEmpires() {
  static const std::vector<std::string> e = {"china", "egypt", "india", "maya", "rome"};
  return e;
}

bool isValidId(std::string_view id) {
  if (id.empty()) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    // The cast matters: std::isalnum is undefined for negative values, which bytes of non-ASCII
    // text can be where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

std::vector<std::string> validateDataFile(std::string_view fileName, std::string_view text) {
  Errors errors;
  pugi::xml_document doc;
  auto result = doc.load_buffer(text.data(), text.size());
  // A file that does not parse gets this one message, as the tree may be incomplete and further
  // errors would mislead.
  if (!result) {
    errors.push_back(std::string("not well-formed XML: ") + result.description() + " at byte " +
                     std::to_string(result.offset));
    return errors;
  }
  auto root = doc.document_element();
  // Names are matched exactly. A file that fits none of these branches is accepted once it parses
  // as XML.
  if (fileName == "challenges-config.xml") {
    validateChallenges(root, errors);
  } else if (fileName == "factoids.xml") {
    validateFactoids(root, errors);
  } else if (fileName == "apps.xml") {
    validateApps(root, errors);
  } else if (fileName.ends_with(".pex") && std::string_view(root.name()) != "particleEmitterConfig") {
    errors.push_back("the root element of a particle file must be <particleEmitterConfig>");
  }
  return errors;
}

}  // namespace bundler
