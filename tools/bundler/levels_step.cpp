// Step "levels": turns content/levels/<empire>.json into
// levels/<empire>-sections.dat, one AMF 3 array of section records.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "data_validate.h"
#include "levels_source.h"
#include "platform/value/amf3.h"
#include "step.h"

// Turns each empire's level source into the records file the game loads, and fails the step when a
// source breaks a rule. A JSON file is read, parsed, checked against the challenge runs and for
// fairness, then encoded, read back and written. A file that fails is reported and counted and the
// loop goes on, so one run can show the problems of several files. An unreadable challenge config
// ends the step at once, since the later checks depend on it.
BUNDLE_STEP(levelsStep, "levels", "check the level sections and write them as AMF 3 (content/levels -> levels/)") {
  int failures = 0;
  std::set<std::string> done;
  // The runs each empire's sections must serve.
  pugi::xml_document config;
  const auto configPath = ctx.content / "data" / "challenges-config.xml";
  if (!config.load_file(configPath.c_str())) {
    std::fprintf(stderr, "levels: cannot read %s\n", configPath.c_str());
    return 1;
  }
  auto runsOf = [&](const std::string& empire) {
    std::vector<bundler::levels::ChallengeRun> runs;
    for (auto e : config.child("challenges").children("empire")) {
      if (empire != e.attribute("name").as_string()) continue;
      for (auto c : e.children())
        for (auto star : c.children("challenge"))
          runs.push_back({c.name(), star.attribute("star").as_int(), star.attribute("sectionsType").as_int()});
    }
    return runs;
  };
  for (const auto& path : bundler::listFiles(ctx.content / "levels", ".json")) {
    std::string empire = path.stem().string();
    const auto& known = bundler::knownEmpires();
    if (std::find(known.begin(), known.end(), empire) == known.end()) {
      std::fprintf(stderr, "levels: %s: the file name must be an empire id\n", path.c_str());
      ++failures;
      continue;
    }
    std::vector<std::uint8_t> bytes;
    if (!bundler::readFile(path, bytes)) {
      std::fprintf(stderr, "levels: cannot read %s\n", path.c_str());
      ++failures;
      continue;
    }
    bundler::levels::Source source;
    std::vector<std::string> errors;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The chain stops at the first failing check: a source that does not parse is not passed on,
    // and errors then holds that check's messages alone.
    if (!bundler::levels::parseSource(text, path.string(), empire, source, errors) ||
        !bundler::levels::checkChallenges(source, runsOf(empire), path.string(), errors) ||
        !bundler::levels::checkFairness(source, path.string(), errors)) {
      for (const auto& e : errors) std::fprintf(stderr, "levels: %s\n", e.c_str());
      ++failures;
      continue;
    }
    auto amf = val::amf3::write(bundler::levels::toRecords(source));
    auto back = val::amf3::read(amf);
    // Reading the bytes back catches an encoding that is no array or has lost a section before the
    // output file is touched.
    if (!back.ok() || !back.value.isArray() || back.value.size() != source.sections.size()) {
      std::fprintf(stderr, "levels: %s: the AMF 3 encoding does not read back (%s)\n", path.c_str(), back.error.c_str());
      ++failures;
      continue;
    }
    if (!bundler::writeFileIfChanged(ctx.out / "levels" / (empire + "-sections.dat"), amf)) ++failures;
    done.insert(empire);
  }
  for (const auto& e : bundler::knownEmpires()) {
    // A source that failed above is absent from done as well, so this report is made only while
    // failures is zero; otherwise it would call a present file missing.
    if (!done.count(e) && !failures) {
      std::fprintf(stderr, "levels: no sections for %s (content/levels/%s.json)\n", e.c_str(), e.c_str());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
