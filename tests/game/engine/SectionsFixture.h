#pragma once
// The level sections' test set-up: a 1024 x 768 stage, a stand-in game
// scene with the challenge fields the sections read, a world that is only
// constructed (its space, floor line and element atlas set by hand), section
// data written as AMF 3 and registered as a data file, a small factoid file,
// and an element atlas whose pieces all have different widths, so a placed
// picture tells its name by its size.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "core/Config.h"
#include "game/engine/BaseSections.h"
#include "game/engine/BaseWorld.h"
#include "game/utils/BodyPool.h"
#include "game/utils/BodyTypes.h"
#include "managers/DyksManager.h"
#include "managers/SaveManager.h"
#include "platform/display/texture_atlas.h"
#include "platform/physics/space.h"
#include "platform/value/amf3.h"
#include "states/scene/Game.h"
#include "test_support.h"
#include "utils/RandomNumber.h"

namespace vostrelka::testing {

// One section record as the data file holds it.
inline val::Value record(const std::string& name, int type, const std::string& ground) {
  return val::Value::object({{"name", name},
                             {"type", type},
                             {"ground", ground},
                             {"background", val::Value::array()},
                             {"platforms", val::Value::array()},
                             {"coins", val::Value::array()},
                             {"dyk", val::Value::array()},
                             {"objects", val::Value::array()}});
}

inline val::Value item(double x, double y, const std::string& name = "", bool flipped = false) {
  auto v = val::Value::object({{"x", x}, {"y", y}});
  if (!name.empty()) v["name"] = name;
  if (flipped) v["flipped"] = true;
  return v;
}

// Pieces of the test atlas: name -> (width, height). Tiles are given as the
// game sees them once trimmed (ground 362, pitfall 211).
inline const std::map<std::string, std::pair<int, int>>& pieces() {
  static const std::map<std::string, std::pair<int, int>> p = {
      {"ground_tile", {362, 120}},      {"pitfall_tile", {211, 120}},       {"pit_tile", {211, 121}},
      {"ground_pit_tile", {211, 122}},  {"pit_left_end", {41, 120}},        {"pit_right_end", {42, 120}},
      {"pit_left_cap", {41, 121}},      {"pit_right_cap", {42, 121}},       {"ground_pit_left", {43, 120}},
      {"ground_right", {211, 123}},     {"ground_left_cap", {44, 120}},     {"ground_right_cap", {45, 120}},
      {"ground_tile_wall", {362, 90}},  {"ground_left_cap_wall", {46, 90}}, {"ground_right_cap_wall", {47, 90}},
      {"wall_tile", {363, 100}},        {"wall_broken_tile", {364, 100}},   {"pit_wall_left_end", {48, 110}},
      {"pit_wall_right_end", {49, 110}}, {"pit_skull_tile", {201, 50}},     {"pitfall_bones", {202, 50}},
      {"pitfall_spikes", {203, 50}},    {"ground_pit_tile_skull", {204, 50}}, {"platform_left_end", {40, 50}},
      {"platform_tile", {121, 50}},     {"platform_right_end", {41, 51}},   {"platform_left_cap", {40, 50}},
      {"platform_right_cap", {41, 51}}, {"vase1", {50, 70}},                {"box", {80, 80}},
      {"rolling_big", {90, 90}},        {"palm", {150, 300}},               {"lantern", {60, 160}},
      {"inter_vase1", {51, 70}},        {"inter_rock_block", {81, 80}},     {"inter_boulder", {91, 91}},
      {"common/coin_1", {40, 40}},      {"common/coin_2", {40, 40}},        {"common/coinDYK_1", {60, 60}},
      {"common/coinDYK_2", {60, 60}},
  };
  return p;
}

inline disp::TextureAtlasPtr testAtlas() {
  auto a = disp::TextureAtlas::create(disp::Texture::empty(2048, 2048));
  int x = 0, y = 0;
  for (const auto& [name, size] : pieces()) {
    if (x + size.first > 2048) x = 0, y += 200;
    a->addRegion(name, {double(x), double(y), double(size.first), double(size.second)});
    x += size.first;
  }
  return a;
}

// The piece an image shows, told by its size.
inline std::string pieceOf(const disp::Image& img) {
  for (const auto& [name, size] : pieces())
    if (img.texture() && img.texture()->width() == size.first && img.texture()->height() == size.second) return name;
  return "?";
}

class SectionsFixture : public ::testing::Test {
 protected:
  static constexpr int FLOOR_Y = 668;

  void SetUp() override {
    Config::stageWidth = 1024;
    Config::stageHeight = 768;
    Config::mobileHeight = false;
    Game::resetJuggler();
    BodyPool::reset();
    SaveManager::close();
    SaveManager::eraseAll();
    DyksManager::resetForTests();
    Assets::registerBinary("factoids", bytesOf(R"(<factoids><empire name="egypt">)"
                                               R"(<factoid type="a" id="1">One.</factoid>)"
                                               R"(<factoid type="b" id="2">Two.</factoid>)"
                                               R"(</empire></factoids>)"));
    RandomNumber::r.setSeed(7);
  }
  void TearDown() override {
    if (sections) sections->dispose();
    sections.reset();
    world.reset();
    game.reset();
    BodyPool::reset();
    Assets::destroyForTests();
    DyksManager::resetForTests();
    SaveManager::close();
    Game::resetJuggler();
    Config::reset();
  }

  static std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

  // The game scene and the world of a run (not built: no hero, no layers).
  void makeWorld(const std::string& challenge, double length, int sectionsType = 3, bool tutorial = false,
                 int star = 2) {
    game = std::make_shared<Game>();
    game->empire = "egypt";
    game->challenge = challenge;
    game->star = star;
    game->challengeLength = length;
    game->challengeSectionsType = sectionsType;
    game->tutorialMode = tutorial;
    world = std::make_shared<BaseWorld>(game.get(), challenge);
    world->space = std::make_unique<phys::Space>(phys::Vec2{0, 5000});
    world->worldFloorY = FLOOR_Y;
    world->atlasElements = testAtlas();
  }
  void setData(const std::string& asset, std::initializer_list<val::Value> records) {
    Assets::registerBinary(asset, val::amf3::write(val::Value::array(std::vector<val::Value>(records))));
  }

  std::shared_ptr<Game> game;
  std::shared_ptr<BaseWorld> world;
  std::shared_ptr<BaseSections> sections;
};

}  // namespace vostrelka::testing
