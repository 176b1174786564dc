#pragma once
// The summary backdrops' pictures (empty, of the bundle's sizes; India's
// city one point wider, so that ceil and round differ) and the guides'
// skeletons as the bundle builder wrote them: shared by the backdrop and
// guide tests and the summary scene's tests.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "assets/Assets.h"
#include "platform/skeleton/factory.h"
#include "platform/skeleton/skeleton_parser.h"

namespace vostrelka::testing {

using Pictures = std::map<std::string, std::pair<int, int>>;

// Scenery sizes per empire (as content/art/<empire>_summary.backdrop.json draws them).
inline const std::map<std::string, Pictures>& sceneryPictures() {
  static const std::map<std::string, Pictures> kPictures = {
      {"egypt", {{"bg_clouds", {1400, 120}}, {"clouds", {900, 150}}, {"dune_back", {700, 160}},
                 {"dune_front", {800, 140}}, {"statue", {220, 260}}, {"pillar", {90, 300}}}},
      {"china", {{"clouds", {900, 150}}, {"mountain_back", {900, 300}}, {"mountain_front", {600, 260}},
                 {"outpost", {260, 240}}, {"statue", {140, 180}}, {"rubble", {300, 120}}}},
      {"india", {{"clouds", {900, 150}}, {"hills", {1000, 200}}, {"city", {701, 220}}, {"tajmahal", {360, 300}}}},
      {"maya", {{"clouds", {1000, 160}}, {"temple_trees", {1400, 420}}, {"fog", {800, 80}}, {"palmtree", {200, 320}}}},
      {"rome", {{"clouds", {1000, 150}}, {"city", {1200, 220}}, {"colosseum", {360, 220}}, {"pillar", {90, 300}}}}};
  return kPictures;
}

// The guide's pictures (content/art/<empire>_summary.guide.json).
inline const Pictures& guidePictures() {
  static const Pictures kPictures = [] {
    Pictures p = {{"legs", {80, 112}},      {"torso", {120, 134}},   {"arm", {36, 112}}, {"head", {120, 124}},
                  {"hat", {150, 90}},       {"eye_white", {30, 36}}, {"eyelid", {32, 38}}, {"pupil", {14, 16}},
                  {"brow", {34, 10}}};
    for (const char* m : {"frown", "smile", "Ai", "constants", "E", "FV", "L", "O", "UWQ"})
      p[std::string("mouth_") + m] = {48, 34};
    return p;
  }();
  return kPictures;
}

// Every picture of an empire's summary atlas that its backdrop, guide and
// next-empire tab look up.
inline Pictures backdropPictures(const std::string& empire) {
  Pictures p = {{"environment/sky", {64, 640}}, {"environment/ground", {64, 130}},
                {"environment/wall", {1600, 180}}, {"characters/male/shadow", {160, 30}},
                {"empire_to_unlock", {200, 160}}};
  for (const auto& [name, size] : sceneryPictures().at(empire)) p["environment/" + name] = size;
  for (const auto& [name, size] : guidePictures()) p["characters/male/" + name] = size;
  return p;
}

// The guide's skeleton from the built bundle, with its pictures from the
// empire's summary atlas as registered (here only the bones count).
inline void loadSummaryGuide(const std::string& empire) {
  const std::string name = empire + "-summary-male";
  std::ifstream in(std::string(VK_BUNDLE_DIR) + "/skeletons/" + name + ".xml");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  auto parsed = skel::parseSkeletonXml(text);
  ASSERT_TRUE(parsed.data) << name << ": " << parsed.error;
  auto factory = skel::Factory::create();
  factory->addSkeletonData(parsed.data, name);
  factory->addTextureAtlas(Assets::getAtlas(empire + "_summary", "characters/male/"), name);
  Assets::instance->_assetsCollection[name] = factory;
}

}  // namespace vostrelka::testing
