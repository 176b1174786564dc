#pragma once
// The world tests' set-up: a headless 1024 x 768 runtime on the manual
// clock (no bundle: no armature or picture is found, which the world must
// survive), a game scene with the challenge fields set by the test, a HUD
// whose power bar the test fills, recorded sound effects and music, a
// seeded shared generator, and a level made of ground profiles the test
// chooses. The run clock is advanced by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/SoundSeam.h"
#include "core/StateManager.h"
#include "assets/Assets.h"
#include "game/engine/BaseEffects.h"
#include "game/engine/BaseSections.h"
#include "game/engine/BaseWorld.h"
#include "game/hud/HUD.h"
#include "game/utils/BodyPool.h"
#include "game/utils/BodyUserData.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "platform/display/scene_graph.h"
#include "platform/display/touch.h"
#include "platform/runtime/runtime.h"
#include "platform/skeleton/factory.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/world_clock.h"
#include "states/scene/Game.h"
#include "test_support.h"
#include "utils/RandomNumber.h"

namespace vostrelka::testing {

inline constexpr double FRAME = 1.0 / 60;

// A HUD whose bar is full when the test says so; it records what the world
// reports.
class FakeHud : public HUD {
 public:
  FakeHud(Game* game, std::string challenge) : HUD(game, std::move(challenge)) {}
  bool isDashable(bool forDash) override {
    spent.push_back(forDash);
    if (!full) return false;
    full = false;
    return true;
  }
  bool addCoin() override { return full; }
  bool addDYK() override { return full = true; }
  void setDistance(int distance, int championDistance) override {
    ++distances;
    lastDistance = distance;
    lastChampionDistance = championDistance;
  }
  void addEnemiesKilled() override { ++kills; }
  bool full = false;
  std::vector<bool> spent;
  int distances = 0, lastDistance = 0, lastChampionDistance = 0, kills = 0;
};

// Sections of the profiles the test gives (ground tiles at even places,
// pitfall tiles at odd ones), repeated; the first screen is flat.
class ProfileSections : public BaseSections {
 public:
  ProfileSections(BaseWorld& w, std::vector<int> profile) : BaseSections(w), profile_(std::move(profile)) {
    groundTileWidth = 361;
    pitfallTileWidth = 210;
    init();
  }

 protected:
  // Floor bodies only (no pictures): one per run of ground tiles, ending at
  // the near edge of the pitfall after it.
  std::int32_t generateSectionGround(const std::vector<std::int32_t>& d, disp::Sprite&, int index,
                                     std::int32_t offset) override {
    std::int32_t x = 0;
    for (std::size_t j = 0; j < d.size(); ++j) {
      if (d[j] <= 0) continue;
      if (j % 2) {
        x += d[j] * pitfallTileWidth;
        continue;
      }
      const std::int32_t width = d[j] * groundTileWidth;
      const bool pitAfter = j + 1 < d.size() && d[j + 1] > 0;
      addBodyGround(index, static_cast<std::int32_t>(globalOffset) + offset + x, width, pitAfter);
      x += width;
    }
    return x;
  }
  std::int32_t generateSection(disp::Sprite& screen, int index, std::int32_t offset) override {
    if (globalOffset == 0) return generateSectionGround({3}, screen, index, offset);
    return generateSectionGround(profile_, screen, index, offset);
  }

 private:
  std::vector<int> profile_;
};

class TestWorld : public BaseWorld {
 public:
  TestWorld(Game* game, std::string challenge, std::vector<int> profile)
      : BaseWorld(game, std::move(challenge)), profile_(std::move(profile)) {
    heroArmatureAsset = "test-hero";
    enemyArmatureAsset = "test-enemy";
    championArmatureAsset = "test-champion";
    init();
  }
  void initLayerSections() override {
    layerSections = std::make_shared<ProfileSections>(*this, profile_);
    addChild(layerSections);
  }
  void scrollEmpireLayers(double diff) override { empireScrolled += diff; }
  double empireScrolled = 0;

 private:
  std::vector<int> profile_;
};

// A hero skeleton "test-hero" with the run's animations (six frames each at
// 24 fps, "run" for ever) and the head and dash-trail child armatures; "run"
// carries the frame labels "blinkA" and "" (an empty one).
inline void registerTestHero() {
  auto data = std::make_shared<skel::SkeletonData>("test-hero", 24);
  auto& hero = data->addArmature("test-hero");
  hero.addBone("root");
  hero.addBone("head", "root");
  hero.addBone("dashFX", "root");
  hero.addSlot("head", "head").armature("test-head", "default");
  hero.addSlot("dashFX", "dashFX").armature("test-dash");
  for (const char* a : {"stand", "jump", "fall", "trip1", "trip2", "trip3", "trip5", "charge"})
    hero.addAnimation(a, 6).key("root", 0, {.y = 0}).key("root", 6, {.y = 1});
  auto& run = hero.addAnimation("run", 6, {.playTimes = 0});
  run.key("root", 0, {.y = 0}).key("root", 6, {.y = 1});
  run.label(2, "blinkA").label(4, "");
  auto& head = data->addArmature("test-head");
  head.addBone("h");
  for (const char* a : {"default", "scream", "blink"}) head.addAnimation(a, 6, {.playTimes = 0}).key("h", 0, {.y = 0});
  auto& dash = data->addArmature("test-dash");
  dash.addBone("d");
  for (const char* a : {"show", "end"}) dash.addAnimation(a, 6).key("d", 0, {.y = 0});
  auto factory = skel::Factory::create();
  factory->addSkeletonData(data, "test-hero");
  Assets::registerBinary("test-registry", {});
  Assets::instance->_assetsCollection["test-hero"] = factory;
}

class WorldFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Config::stageWidth = 1024;
    Config::stageHeight = 768;
    runtime_ = new rt::Runtime(vktest::headlessOptions(1024, 768));
    framework_ = new disp::SceneGraph(*runtime_, 1024, 768);
    framework_->start();
  }
  static void TearDownTestSuite() {
    delete framework_;
    delete runtime_;
    framework_ = nullptr;
    runtime_ = nullptr;
    Config::reset();
  }

  void SetUp() override {
    Config::stageWidth = 1024;
    Config::stageHeight = 768;
    Config::mobileHeight = false;
    Game::resetJuggler();
    SaveManager::close();
    SaveManager::eraseAll();
    RandomNumber::r.setSeed(1234);
    sounds.clear();
    music.clear();
    touch_.reset();
    // A bare state machine: it plays the music through the seam (the game's
    // own change to "end" is refused: it has no states).
    StateManager::instance = std::make_shared<StateManager>();
    SoundSeam::playSFXFn = [this](const std::string& name, double volume, int loop) {
      sounds.push_back(name + "@" + fmt(volume));
      (void)loop;
    };
    SoundSeam::playMusicFn = [this](const std::string& m, double volume, double, double) -> ISoundLoopPtr {
      music.push_back(m + "@" + fmt(volume));
      return nullptr;
    };
  }
  void TearDown() override {
    if (game) game->dispose();
    world.reset();
    game.reset();
    hud.reset();
    Game::resetJuggler();
    skel::WorldClock::clock.clear();
    BodyPool::reset();
    SoundSeam::reset();
    StateManager::reset();
    Assets::destroyForTests();
    SaveManager::close();
  }

  static std::string fmt(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }

  // A run of `challenge` on a level of `profile` (flat by default).
  TestWorld& build(const std::string& challenge, std::vector<int> profile = {4}, double length = 20000) {
    game = std::make_shared<Game>();
    game->challenge = challenge;
    game->challengeLength = length;
    game->challengeEnemiesToKill = toKill;
    game->challengeEnemiesTotal = enemiesTotal;
    game->challengeChampionSpeed = championSpeed;
    game->challengeEnemiesStandingOdds = standingOdds;
    hud = std::make_shared<FakeHud>(game.get(), challenge);
    game->gameHUD = hud;
    world = std::make_shared<TestWorld>(game.get(), challenge, std::move(profile));
    game->world = world;
    game->addChild(world);
    Game::juggler->add(world);
    std::weak_ptr<BaseWorld> w = world;
    game->addEventListener(disp::events::TOUCH, [w](disp::Event& e) {
      if (auto wl = w.lock()) wl->onTouch(e);
    });
    return *world;
  }
  // Frames of the run clock (the world and every timer of the run).
  void run(double seconds, double frame = FRAME) {
    for (double t = 0; t < seconds - 1e-9; t += frame) Game::juggler->advanceTime(frame);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) Game::juggler->advanceTime(FRAME);
  }
  // Runs until the hero stands on the ground again (at most 3 s).
  void land() {
    for (int i = 0; i < 180 && world->heroJumping; ++i) frames(1);
  }

  // A finger at stage (x, y) through the game scene's touch listener; the
  // touch object lives on between phases, as the stage's does.
  void finger(const char* phase, double x, double y) {
    if (!touch_ || touch_->phase == disp::touch_phase::ENDED) {
      touch_ = std::make_shared<disp::Touch>();
      touch_->id = ++touchIds_;
      touch_->setTarget(game);
    }
    touch_->phase = phase;
    touch_->globalX = x;
    touch_->globalY = y;
    disp::TouchEvent e({touch_});
    game->dispatchEvent(e);
  }
  void press(double x = 500, double y = 400) { finger(disp::touch_phase::BEGAN, x, y); }
  void release() { finger(disp::touch_phase::ENDED, touch_ ? touch_->globalX : 0, touch_ ? touch_->globalY : 0); }
  void moveBy(double dx, double dy) { finger(disp::touch_phase::MOVED, touch_->globalX + dx, touch_->globalY + dy); }

  double heroX() const { return world->heroBody->x(); }
  double heroY() const { return world->heroBody->y(); }
  double vy() const { return world->heroBody->velocity().y; }
  double standY() const { return world->worldFloorY - 120.0; }
  int count(const std::string& sound) const {
    int n = 0;
    for (const auto& s : sounds) n += s == sound;
    return n;
  }

  std::int32_t toKill = 5, enemiesTotal = 0, championSpeed = 450;
  double standingOdds = 0;
  std::shared_ptr<Game> game;
  std::shared_ptr<TestWorld> world;
  std::shared_ptr<FakeHud> hud;
  std::vector<std::string> sounds, music;
  disp::TouchPtr touch_;
  int touchIds_ = 0;
  static inline rt::Runtime* runtime_ = nullptr;
  static inline disp::SceneGraph* framework_ = nullptr;
};

}  // namespace vostrelka::testing
