#pragma once
// The collision-rule and enemy tests' set-up: a headless 1024 x 768 runtime
// over the built bundle with the interface and Egypt's run assets loaded
// once for the whole program; per test a stand-in game scene with a real
// HUD, and a world on a level the test lays out itself (floor, platforms,
// objects, pick-ups from the body pool), whose effects layer records what
// it is asked to do. Sounds are recorded, the shared generator is seeded,
// and the run clock (Game::juggler, which drives the world) moves by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "assets/AssetsLoader.h"
#include "core/Config.h"
#include "core/SoundSeam.h"
#include "game/engine/BaseEffects.h"
#include "game/engine/BaseWorld.h"
#include "game/hud/HUD.h"
#include "game/utils/BodyPool.h"
#include "game/utils/BodyTypes.h"
#include "game/utils/BodyUserData.h"
#include "managers/EmpiresManager.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "platform/display/scene_graph.h"
#include "platform/display/text_field.h"
#include "platform/display/touch.h"
#include "platform/runtime/runtime.h"
#include "platform/skeleton/world_clock.h"
#include "states/scene/Game.h"
#include "bundle_game.h"
#include "test_support.h"
#include "utils/PositionHelper.h"
#include "utils/RandomNumber.h"

namespace vostrelka::testing {

inline constexpr double FRAME = 1.0 / 60;

// An effects layer that records each request (and still takes an exploded
// object's or a coin's display away, as the real one does).
class RecordingEffects : public BaseEffects {
 public:
  using BaseEffects::BaseEffects;
  struct Explosion {
    phys::BodyPtr body;
    int type;
    bool dashing;
    std::uint32_t color;
  };
  void addExplosion(const phys::BodyPtr& body, int type, bool dashing, std::uint32_t color) override {
    explosions.push_back({body, type, dashing, color});
    BaseEffects::addExplosion(body, type, dashing, color);
  }
  void addBoomAnimation(const phys::BodyPtr& body) override { booms.push_back(body); }
  void addEnemyCount(const phys::BodyPtr& body) override { enemyCounts.push_back(body); }
  void animateAndRemoveCoin(const disp::DisplayObjectPtr& display) override {
    coins.push_back(display);
    BaseEffects::animateAndRemoveCoin(display);
  }
  std::vector<Explosion> explosions;
  std::vector<phys::BodyPtr> booms, enemyCounts;
  std::vector<disp::DisplayObjectPtr> coins;
};

// A world with Egypt's figures on a level laid out by the test (called
// while the world is built, before its first zero-length step).
class RulesWorld : public BaseWorld {
 public:
  using Layout = std::function<void(BaseWorld&)>;
  RulesWorld(Game* game, std::string challenge, Layout layout)
      : BaseWorld(game, std::move(challenge)), layout_(std::move(layout)) {
    heroArmatureAsset = "boy-egypt";
    enemyArmatureAsset = "egypt-mummy";
    championArmatureAsset = "egypt-champion";
    atlasElements = Assets::getAtlas("egypt_elements");
    layerEffectsClass = [](BaseWorld& w) -> std::shared_ptr<BaseEffects> {
      return std::make_shared<RecordingEffects>(w);
    };
    init();
  }
  void initLayerSections() override {
    if (layout_) layout_(*this);
  }
  RecordingEffects& effects() { return static_cast<RecordingEffects&>(*layerEffects); }

 private:
  Layout layout_;
};

struct Sound {
  std::string name;
  double volume;
};

class RulesFixture : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    ASSERT_TRUE(vktest::startBundleGame(runtime_, framework_, {"game", "egypt_game"})) << "bundle not loaded from " VK_BUNDLE_DIR;
  }
  static void TearDownTestSuite() { vktest::stopBundleGame(runtime_, framework_); }

  void SetUp() override {
    ASSERT_TRUE(Assets::getAtlas("egypt_elements")) << "no egypt_elements atlas";
    ASSERT_TRUE(Assets::getArmature("egypt-mummy")) << "no enemy armature";
    Game::resetJuggler();
    SaveManager::close();
    SaveManager::eraseAll();
    BodyPool::reset();
    RandomNumber::r.setSeed(7);
    SoundSeam::playSFXFn = [this](const std::string& name, double volume, int) { sounds.push_back({name, volume}); };
  }
  void TearDown() override {
    if (world) world->dispose();
    world.reset();
    if (hud) hud->removeFromParent(true);
    hud.reset();
    if (game) game->dispose();
    game.reset();
    EmpiresManager::currentSceneEmpire = {};
    skel::WorldClock::clock.clear();
    Game::resetJuggler();
    SoundSeam::reset();
    SaveManager::close();
    BodyPool::reset();
  }

  // A game scene of `challenge` with its HUD and a world on `layout`.
  RulesWorld& build(const std::string& challenge, RulesWorld::Layout layout, bool invincible = false) {
    EmpiresManager::currentSceneEmpire = [] { return std::string("egypt"); };
    SaveManager::setSetting(Settings::DEBUG_INVINCIBLE, invincible);
    game = std::make_shared<Game>();
    game->challenge = challenge;
    game->challengeLength = 100000;
    game->challengeEnemiesTotal = 10;
    game->challengeEnemiesToKill = 5;
    game->challengeEnemiesSpeedIncrease = 100;
    game->challengeChampionSpeed = 520;
    hud = HUD::create(game.get(), challenge);
    game->gameHUD = hud;
    world = std::make_shared<RulesWorld>(game.get(), challenge, std::move(layout));
    game->world = world;
    Game::juggler->add(world);
    return *world;
  }

  // Runs the run clock (and with it the world) for `n` frames.
  void frames(int n) {
    for (int i = 0; i < n; ++i) Game::juggler->advanceTime(FRAME);
  }
  // Runs until `done` holds or `limit` frames have passed; true when it holds.
  bool runUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Game::juggler->advanceTime(FRAME);
    }
    return done();
  }

  // A finger on the stage, as the game scene forwards it to the world.
  void touch(const char* phase, double x = 400, double y = 400) {
    if (!finger_ || finger_->phase == disp::touch_phase::ENDED) {
      finger_ = std::make_shared<disp::Touch>();
      finger_->id = ++fingerIds_;
    }
    if (!pad_) {
      pad_ = disp::Sprite::create();
      pad_->addEventListener(disp::events::TOUCH, [this](disp::Event& e) {
        if (world) world->onTouch(e);
      });
    }
    finger_->phase = phase;
    finger_->globalX = x;
    finger_->globalY = y;
    finger_->setTarget(pad_);
    disp::TouchEvent e({finger_});
    pad_->dispatchEvent(e);
  }
  void fillPowerBar() {
    for (int i = 0; i < 10; ++i) hud->addCoin();
  }

  int soundCount(const std::string& name) const {
    int n = 0;
    for (const auto& s : sounds) n += s.name == name;
    return n;
  }

  // The level's pieces, from the body pool.
  static phys::BodyPtr floor(BaseWorld& w, double x, double width) {
    return BodyPool::getBody(*w.space, x, w.worldFloorY, static_cast<int>(width), 500, BodyTypes::FLOOR);
  }
  // A platform whose top is `level` platform heights above the floor line.
  static phys::BodyPtr platform(BaseWorld& w, double x, double width, int level, int height = 40) {
    return BodyPool::getBody(*w.space, x, w.worldFloorY - 140.0 * level, static_cast<int>(width), height,
                             BodyTypes::PLATFORM);
  }

  std::shared_ptr<Game> game;
  std::shared_ptr<HUD> hud;
  std::shared_ptr<RulesWorld> world;
  std::vector<Sound> sounds;
  static inline rt::Runtime* runtime_ = nullptr;
  static inline disp::SceneGraph* framework_ = nullptr;

 private:
  disp::TouchPtr finger_;
  disp::SpritePtr pad_;
  int fingerIds_ = 0;
};

}  // namespace vostrelka::testing
