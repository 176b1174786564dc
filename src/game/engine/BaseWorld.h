#pragma once
// One run of a challenge: a container of the run's layers (backdrops, level
// sections, characters, effects) that is also an animatable of the game
// scene's juggler. Each frame it steps the physics, keeps the hero at its
// place on the screen by scrolling the level, the effects and the backdrops,
// and ends the run when the hero passes the finish or falls below the world.
//
// Built in two steps, because a C++ base class cannot call its subclass's
// hooks while it is being constructed: the constructor sets the initial
// values only; the empire world's constructor names its armatures, atlas
// and layer classes and then calls init(), which builds the physics space,
// the characters and the layers (calling the empire's hooks).
//
// Operations live in four files: BaseWorld.cpp (construction, frame step,
// scrolling, end of the run, teardown), BaseWorldHero.cpp (the hero's
// gestures, dash, stumble, trip and shield), BaseWorldCollisions.cpp (the
// handlers the physics step calls) and BaseWorldEnemies.cpp (enemies and the
// champion).
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animatable.h"
#include "platform/anim/delayed_call.h"
#include "platform/anim/tween.h"
#include "platform/display/event.h"
#include "platform/display/geom.h"
#include "platform/display/movie_clip.h"
#include "platform/display/sprite.h"
#include "platform/display/texture_atlas.h"
#include "platform/display/touch.h"
#include "platform/physics/body.h"
#include "platform/physics/space.h"
#include "platform/skeleton/armature.h"

namespace vostrelka {

class Game;
class BaseSections;
class BaseEffects;

class BaseWorld : public disp::Sprite, public anim::IAnimatable {
 public:
  // How an empire world names its effects layer: a maker taking the world.
  using EffectsClass = std::function<std::shared_ptr<BaseEffects>(BaseWorld&)>;

  // ---- constants (the operations use exactly these values)
  const std::int32_t SPACE_GRAVITY = 5000;
  const double HERO_JUMP_IMPULSE_START = 1800;
  const double HERO_JUMP_DOWN = 600;
  const double HERO_JUMP_IMPULSE_START_AFTER_DASH = 2200;
  const double HERO_JUMP_IMPULSE_PROGRESS = 3000;
  const double HERO_MASS = 2.0;
  const double HERO_DASH_DURATION = 0.8;
  const std::int32_t HERO_VELOCITY_TRIPPING = 350;
  const std::int32_t HERO_VELOCITY_SLOWING = 350;
  const std::int32_t HERO_VELOCITY_RUNNING = 500;
  const std::int32_t HERO_VELOCITY_DASHING = 2000;
  const double HERO_POSITION = 150;
  const std::int32_t HERO_DELTA_POSITION_RUNNING = 0;
  const std::int32_t HERO_DELTA_POSITION_TRIPPING = -50;
  const std::int32_t HERO_DELTA_POSITION_SLOWING = -50;
  const std::int32_t HERO_DELTA_POSITION_DASHING = 300;
  const std::int32_t HERO_WIDTH = 60;
  const std::int32_t HERO_HEIGHT = 120;
  const double WORLD_HERO_Y_LIMIT;  // Config::stageHeight + 100
  static inline const std::string ANIMATION_RUNNING = "run";
  static inline const std::string ANIMATION_IDLE = "stand";
  static inline const std::string ANIMATION_JUMPING = "jump";
  static inline const std::string ANIMATION_FALLING = "fall";
  static inline const std::string ANIMATION_TRIPPING = "trip3";
  static inline const std::string ANIMATION_ROLLING = "trip5";
  static inline const std::string ANIMATION_LANDING = "trip2";
  static inline const std::string ANIMATION_DASHING = "charge";
  static inline const std::string ANIMATION_SLOWING = "trip1";
  static inline const std::string ANIMATION_ENEMY_EXPLODE = "die2";
  static inline const std::string ANIMATION_ENEMY_TOUCHED = "die1";
  // The end-of-run messages.
  static inline const std::string MESSAGE_CHAMPION_AHEAD = "THE CHAMPION WAS AHEAD OF YOU";
  static inline const std::string MESSAGE_ENEMIES = "WATCH OUT FOR THOSE ENEMIES!";
  static inline const std::string MESSAGE_OBSTACLES = "WATCH OUT FOR THOSE OBSTACLES!";
  static inline const std::string MESSAGE_PITFALLS = "WATCH OUT FOR THOSE PITFALLS!";

  // Sets the initial values; does not call init().
  BaseWorld(Game* game, std::string challenge);
  ~BaseWorld() override;

  // ---- building (called by the empire world's constructor)
  void init();
  void initPhysics();
  void initCharacters();
  void initLayers();
  // Hooks of the empire worlds; empty here.
  virtual void initBackgroundLayers() {}
  virtual void initLayerSections() {}
  virtual void initForegroundLayers() {}
  virtual void scrollEmpireLayers(double diff) { (void)diff; }

  // ---- the frame and the run
  void advanceTime(double time) override;
  void startRunning();
  void scrollWorld(double diff, double time);
  void updateSectionsBodies(const phys::BodyPtr& b, int index, const std::vector<phys::BodyPtr>& vec);
  void gameOver(bool challengeEnded = false);
  void dispose() override;

  // ---- the hero (BaseWorldHero.cpp)
  void initHero();
  // The game scene's touch listener; a null event replays touchWanted.
  void onTouch(disp::Event* e);
  void onTouch(disp::Event& e) { onTouch(&e); }
  void stopDash();
  void setHeroVelocity(std::int32_t value, double tween = 0);
  void updateHeroPosition(std::int32_t position, anim::Transition transition = {});
  void trip(const phys::BodyPtr& body, bool fromEnemy = false);
  void slow();
  void showShield();
  void hideShield();
  void onSlowingAnimationComplete(disp::Event& e);
  void onSlowComplete();
  void onTrippingComplete(disp::Event& e);
  void onHeroAnimationComplete(disp::Event& e);
  void onHeroAnimationFrame(disp::Event& e);

  // ---- collisions and pick-ups (BaseWorldCollisions.cpp)
  phys::Answer onCollisionPlatform(const phys::Contact& c);
  void onSensorCollectable(const phys::Contact& c);
  phys::Answer onCollisionHard(const phys::Contact& c);
  phys::Answer onCollisionEnemy(const phys::Contact& c);
  void explodeObject(const phys::BodyPtr& body);
  void removeCoin(const phys::BodyPtr& body);
  void killEnemy(const phys::BodyPtr& body, const std::string& anim, double sfxVolume = 1);

  // ---- enemies and the champion (BaseWorldEnemies.cpp)
  void initChampion();
  void updateChampion(double time);
  void championStopJumping();
  void addEnemy(std::int32_t globalOffset, bool facing = false);
  void updateEnemies(const phys::BodyPtr& body, int index, const std::vector<phys::BodyPtr>& vector);

  // ---- tweened properties: heroVelocity, heroPosition, scrollBreakCoef
  bool getTweenProperty(std::string_view name, double& out) override;
  bool setTweenProperty(std::string_view name, double v) override;

  // ---- fields (the interface the sections, effects, HUD and collision
  // rules share with the world)
  Game* game;
  std::string challenge;
  std::unique_ptr<phys::Space> space;
  std::string heroArmatureAsset, enemyArmatureAsset, championArmatureAsset;
  EffectsClass layerEffectsClass;
  disp::TextureAtlasPtr atlasElements;
  disp::MovieClipPtr heroShield;
  skel::ArmaturePtr heroArmature;
  phys::BodyPtr heroBody;
  double heroLastPosition = std::numeric_limits<double>::quiet_NaN();
  double heroPosition = 0;
  bool heroJumpingInput = false, heroJumping = false, heroFalling = false, heroDashing = false,
       heroDoneDashing = false;
  std::shared_ptr<anim::DelayedCall> stopDashTimer;
  bool heroTripping = false, heroSlowing = false, heroSavedByShield = false, heroCharged = false, heroDead = false;
  bool heroInvincible = false;
  std::int32_t heroVelocity = 500;
  std::shared_ptr<anim::DelayedCall> heroSlowingDelayed;
  std::shared_ptr<anim::Tween> heroVelocityTween;
  bool heroIgnoreNextPlatform = false, heroTripFromEnemy = false;
  std::vector<skel::ArmaturePtr> enemiesPool;
  std::vector<phys::BodyPtr> enemiesBodyActive;
  std::vector<std::int32_t> enemiesBodyToDelete;
  std::int32_t enemiesKilled = 0;
  std::int32_t enemiesAddedCount = 0;
  std::int32_t enemiesSectionLength = 0;
  skel::ArmaturePtr championArmature;
  phys::BodyPtr championBody;
  bool touchBegin = false;
  disp::Point touchBeginPos, touchMovedPos;
  double touchMovedAngle = 0;
  // The live touch of a press made while falling (the stage updates it).
  disp::TouchPtr touchWanted;
  double scrollDestination = 0;
  double scrollCurrent = 0;
  double scrollBreakCoef = 1.0;
  std::shared_ptr<BaseSections> layerSections;
  std::shared_ptr<BaseEffects> layerEffects;
  disp::SpritePtr layerCharacters;
  std::int32_t worldFloorY = 0;
  std::int32_t worldChallengeEndPosition = 0;
  bool worldChallengeEnded = false;
  bool heroArrivedBeforeChampion = false;
  // A factoid token was collected in this run (read at game over).
  bool dykCollected = false;
  bool worldScrolling = false;

  // The run is decided: the finish is passed, or the hero has tripped
  // without a shield or fallen. Nothing picked up counts any more.
  bool runOver() const { return worldChallengeEnded || heroTripping || heroDead; }

 protected:
  std::weak_ptr<BaseWorld> weakSelf();
  // Plays `name` on an armature (nothing when there is none or the name is
  // empty); `atOnce` with fade-in 0, else the animation's own fade-in.
  static void play(const skel::ArmaturePtr& armature, const std::string& name, bool atOnce = false,
                   double playTimes = std::numeric_limits<double>::quiet_NaN());
  skel::ArmaturePtr heroChild(std::string_view bone) const;

 private:
  void startDash();
  // An enemy leaves the run: its armature off the clock and the stage and
  // back into enemiesPool, its body out of the space and back into the
  // body pool. The second does it for every active enemy (end of the run).
  void recycleEnemy(const phys::BodyPtr& body);
  void recycleActiveEnemies();
  // The trip's "complete" listener (one at a time).
  void listenTrippingComplete();
  disp::ListenerId slowingListener_ = 0, trippingListener_ = 0;
  bool gameOverReported_ = false;
  // The spawn spacing was no distance and stands at one screen: "survive"
  // then spawns no more than the challenge's total.
  bool enemiesSpawnCapped_ = false;
  bool disposed_ = false;
};

using BaseWorldPtr = std::shared_ptr<BaseWorld>;

}  // namespace vostrelka
