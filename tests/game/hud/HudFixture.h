#pragma once
// The HUD tests' set-up: a headless 1024 x 768 runtime over the built
// bundle with the essentials, the interface and the "empire_summary"
// pictures loaded once for the whole program, a stand-in game scene with the
// challenge fields the HUD reads, and the run clock advanced by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/Assets.h"
#include "assets/AssetsLoader.h"
#include "core/Config.h"
#include "game/engine/BaseWorld.h"
#include "game/hud/DashHelp.h"
#include "game/hud/HUD.h"
#include "game/hud/HUDPowerBar.h"
#include "managers/EmpiresManager.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "platform/display/scene_graph.h"
#include "platform/runtime/runtime.h"
#include "states/scene/Game.h"
#include "bundle_game.h"
#include "test_support.h"
#include "utils/PositionHelper.h"

namespace vostrelka::testing {

inline constexpr double FRAME = 1.0 / 60;

class HudFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(vktest::startBundleGame(runtime_, framework_, {"empire_summary"})) << "bundle not loaded from " VK_BUNDLE_DIR;
  }
  static void TearDownTestSuite() { vktest::stopBundleGame(runtime_, framework_); }

  void SetUp() override {
    ASSERT_TRUE(Assets::getAtlas(Assets::ATLAS_UI)) << "no ui atlas";
    Game::resetJuggler();
    SaveManager::close();
    SaveManager::eraseAll();
  }
  void TearDown() override {
    if (hud) hud->removeFromParent(true);
    hud.reset();
    if (game) game->dispose();
    game.reset();
    EmpiresManager::currentSceneEmpire = {};
    Game::resetJuggler();
    SaveManager::close();
  }

  // A game scene of `challenge` with its world and HUD.
  HUD& build(const std::string& challenge, double length = 10000, int toKill = 5, bool tutorial = false) {
    EmpiresManager::currentSceneEmpire = [this] { return empire; };
    game = std::make_shared<Game>();
    game->challenge = challenge;
    game->challengeLength = length;
    game->challengeEnemiesToKill = toKill;
    game->tutorialMode = tutorial;
    game->world = std::make_shared<BaseWorld>(game.get(), challenge);
    hud = HUD::create(game.get(), challenge);
    game->gameHUD = hud;
    return *hud;
  }
  // Advances the run clock by `seconds` in frames.
  void run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += FRAME) Game::juggler->advanceTime(FRAME);
  }
  const HUDPowerBar& bar() const { return hud->powerBar(); }

  std::string empire = "egypt";
  std::shared_ptr<Game> game;
  std::shared_ptr<HUD> hud;
  static inline rt::Runtime* runtime_ = nullptr;
  static inline disp::SceneGraph* framework_ = nullptr;
};

}  // namespace vostrelka::testing
