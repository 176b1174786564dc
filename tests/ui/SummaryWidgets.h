/*
 * Lets widgets be built without the real bundle: atlases hold just names and sizes, while the
 * sparkle and challenge data are read from the content folder. Set-up registers these on top of
 * the UI fixture and then resets the two managers; tear-down resets them again before the base is
 * taken down. Tests move time with `run`, which steps the runtime that the base fixture provides.
 */
#pragma once
// Set-up shared by the tests of the summary's and home screen's widgets:
// the pictures they look up (empty, of the bundle's sizes), the sparkle's
// configuration from the content folder, the challenge and factoid data.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "UiHarness.h"
#include "managers/DyksManager.h"
#include "managers/EmpiresManager.h"

namespace vostrelka::testing {

class WidgetFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    addAtlas("ui", {{"starParticle", {32, 32}}});
    addAtlas("empire_summary", {{"star_on", {40, 40}},           {"star_off", {40, 40}},
                                {"txt_race", {130, 26}},         {"txt_time", {130, 26}},
                                {"txt_survive", {130, 26}},      {"trophy_time", {80, 96}},
                                {"trophy_skull", {80, 96}},      {"trophy_runner", {80, 96}},
                                {"dyk/dyk_Large_coin", {440, 440}}, {"dyk/txt_unfound", {280, 70}},
                                {"bt/close_btn1_up", {70, 70}},  {"bt/arrow_btn1_up", {80, 80}},
                                {"bt/arrow_btn2_up", {80, 80}},  {"bt/pagination_active", {18, 18}},
                                {"bt/pagination_inactive", {18, 18}}, {"factoid_new", {60, 28}}});
    addAtlas("egypt_summary", {{"bt/btn_challenge", {300, 100}},
                               {"bt/btn_challenge_shadow", {300, 24}},
                               {"bt/instructionsPanel", {290, 100}},
                               {"bt/instructionsGo", {130, 64}},
                               {"bt/factoid_btn1_up", {100, 100}},
                               {"bt/factoid_btn1_down", {100, 100}},
                               {"bt/factoid_icon_pyramid", {64, 64}},
                               {"bt/factoid_icon_cat", {64, 64}},
                               {"bt/factoid_icon_nile", {64, 64}}});
    Assets::registerBinary("starParticlePEX", contentFile("data/starParticlePEX.pex"));
    Assets::registerBinary("challenges-config", contentFile("data/challenges-config.xml"));
    // Reset at both ends of a test, so that neither manager carries state in from an earlier test
    // or out to a later one.
    EmpiresManager::resetForTests();
    DyksManager::resetForTests();
  }
  void TearDown() override {
    EmpiresManager::resetForTests();
    DyksManager::resetForTests();
    UiFixture::TearDown();
  }

  // Reads the file's bytes unchanged. A path that cannot be opened gives an empty vector and no
  // error, so a wrong name shows up only where the data is used.
  static std::vector<std::uint8_t> contentFile(const std::string& path) {
    std::ifstream in(std::string(VK_SOURCE_DIR) + "/content/" + path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  // Advances the main juggler by `seconds` in frames of 1/60 s.
  void run(double seconds) {
    // Rounded to the nearest frame: 0.33 s is 19.8 frames and runs as 20.
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) runtime->step(1.0 / 60);
  }
};

}  // namespace vostrelka::testing
