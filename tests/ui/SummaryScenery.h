#pragma once
// Set-up of the summary backdrop, guide and next-empire tab tests: the
// pictures they look up (empty, of known sizes; the scenery's as the bundle
// draws them, but India's city one point wider, so that ceil and round
// differ) and the guides'
// skeletons as the bundle builder wrote them.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "SummaryWidgets.h"
#include "platform/skeleton/factory.h"
#include "platform/skeleton/skeleton_parser.h"
#include "platform/skeleton/world_clock.h"
#include "ui/levelsummary/EmpireSummaryEnvironment.h"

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

class SceneryFixture : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    for (const auto& [empire, scenery] : sceneryPictures()) {
      Pictures p = {{"environment/sky", {64, 640}}, {"environment/ground", {64, 130}},
                    {"environment/wall", {1600, 180}}, {"characters/male/shadow", {160, 30}},
                    {"empire_to_unlock", {200, 160}}};
      for (const auto& [name, size] : scenery) p["environment/" + name] = size;
      for (const auto& [name, size] : guidePictures()) p["characters/male/" + name] = size;
      addAtlas(empire + "_summary", p);
      loadGuide(empire);
    }
    addAtlas("empire_summary", {{"bt/banner", {230, 90}}, {"bt/txt_nextEmpire", {200, 34}},
                                {"bt/txt_newEmpireUnlocked", {210, 60}}, {"bt/icon_star", {40, 40}},
                                {"bt/icon_lock", {70, 80}}, {"bt/icon_unlocked", {90, 90}},
                                {"bt/btn_red_sm", {100, 100}}, {"bt/btn_red_sm_shadow", {100, 100}},
                                {"bt/icon_home", {64, 64}}, {"bt/txt_x3", {60, 36}}, {"bt/txt_x4", {61, 36}},
                                {"bt/txt_x5", {62, 36}}, {"bt/txt_x6", {63, 36}}, {"trophy_time", {80, 96}},
                                {"trophy_skull", {80, 96}}, {"trophy_runner", {80, 96}}});
    skel::WorldClock::clock.clear();
  }
  void TearDown() override {
    EmpireSummaryEnvironment::drawWholeFn = nullptr;
    EmpireSummaryEnvironment::drawDecimalFn = nullptr;
    VOControl::resetForTests();
    skel::WorldClock::clock.clear();
    WidgetFixture::TearDown();
  }

  // The guide's skeleton from the built bundle, with its pictures left
  // empty (they are drawn by the bundle; here only the bones count).
  static void loadGuide(const std::string& empire) {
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

  static std::string last(const skel::ArmaturePtr& a) { return a ? a->animation().lastAnimationName() : "(none)"; }
};

}  // namespace vostrelka::testing
