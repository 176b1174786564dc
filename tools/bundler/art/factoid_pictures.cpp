/*
 * Checks that each factoid in the XML has an icon region in its empire's summary atlas, and that
 * no two factoids show the same picture. Problems are collected as text rather than stopping at
 * the first, so one run reports them all.
 */
#include "art/factoid_pictures.h"

#include <pugixml.hpp>

namespace bundler {

std::vector<std::string> factoidPictureProblems(const std::filesystem::path& factoidsFile,
                                                const std::map<std::string, std::vector<RegionSource>>& atlases) {
  std::vector<std::string> problems;
  // An absent file counts as having no factoids, whereas one that fails to parse is itself a
  // problem.
  if (!std::filesystem::exists(factoidsFile)) return problems;
  pugi::xml_document doc;
  if (!doc.load_file(factoidsFile.c_str())) return {"cannot read " + factoidsFile.string()};
  std::map<std::string, std::string> shownBy;  // picture -> the factoid showing it
  for (auto empire : doc.child("factoids").children("empire")) {
    std::string atlasName = std::string(empire.attribute("name").value()) + "_summary";
    // A missing atlas is not reported here; each of its factoids then fails below as having no
    // region.
    auto atlas = atlases.find(atlasName);
    for (auto factoid : empire.children("factoid")) {
      std::string who = "factoid " + std::string(factoid.attribute("id").value());
      std::string region = "bt/factoid_icon_" + std::string(factoid.attribute("type").value());
      const RegionSource* icon = nullptr;
      if (atlas != atlases.end())
        for (const auto& r : atlas->second)
          if (r.name == region) icon = &r;
      if (!icon) {
        problems.push_back(who + ": atlas '" + atlasName + "' has no region '" + region + "'");
      } else if (icon->picture.empty()) {
        problems.push_back(who + ": '" + region + "' shows no picture (it needs an \"emoji\" or \"picture\" layer)");
      } else if (auto [it, fresh] = shownBy.emplace(icon->picture, who); !fresh) {
        // `emplace` keeps the first holder, so a third use is also reported against the first. The
        // map spans all empires.
        problems.push_back(who + ": '" + region + "' shows the same picture as " + it->second + " (" +
                           icon->picture + ")");
      }
    }
  }
  return problems;
}

}  // namespace bundler
