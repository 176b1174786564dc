#pragma once
// Moves the game between its states behind the curtain. A state is a scene
// (a full screen in the bottom layer) or a menu (an overlay in the top
// layer). A change runs in passes, each started by changeState or by a
// completion callback of the curtain or the loader: the curtain closes (over
// an empire's map while that empire's graphics load), asset groups load on
// first use, the old state goes, the new one is built, and when a scene
// reports ready (StateManager::sceneIsReady) the curtain opens again.
// A request made while a change is under way is dropped, not queued.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneHooks.h"
#include "core/SoundSeam.h"
#include "platform/display/display_object_container.h"
#include "platform/display/sprite.h"
#include "platform/value/value.h"

namespace vostrelka {

class Curtains;
class BaseWorld;
class Game;

using StateObjectPtr = std::shared_ptr<disp::DisplayObjectContainer>;
using AssetList = std::vector<std::string>;
// Asset lists are compared by identity: one list object per distinct list.
using AssetListPtr = std::shared_ptr<const AssetList>;

// A world class of the game scene: its name and how to build one for a game
// and a challenge id.
struct GameWorldClass {
  std::string name;
  std::function<std::shared_ptr<BaseWorld>(Game& game, const std::string& challenge)> create;
  explicit operator bool() const { return static_cast<bool>(create); }
};

struct StateProperties {
  std::function<StateObjectPtr()> _class;  // builds the state object for each visit
  disp::SpritePtr _container;              // the layer that receives it
  std::string _type;                       // "scene" or "menu"
  AssetListPtr _assets;                    // one list (null for the per-empire states)
  std::map<std::string, AssetListPtr> _assetsByEmpire;  // "game", "empireSummary"
  std::map<std::string, GameWorldClass> _gameWorld;     // "game"
};

class StateManager : public std::enable_shared_from_this<StateManager> {
 public:
  static inline const std::string SCENE_STORY = "story";
  static inline const std::string SCENE_HOME = "home";
  static inline const std::string SCENE_EMPIRE_SUMMARY = "empireSummary";
  static inline const std::string SCENE_GAME = "game";
  static inline const std::string SCENE_END = "end";
  static inline const std::string MENU_DEBUG = "debug";
  const std::string STATE_TYPE_SCENE = "scene";
  const std::string STATE_TYPE_MENU = "menu";

  // Creates the singleton (state table, then the curtain on
  // Layers::uiCurtains) once; returns it.
  static std::shared_ptr<StateManager> init();
  static std::shared_ptr<StateManager> instance;

  // Requests a change. Dropped while a change is under way, and when `name`
  // is the current state and forceReload is false. A name that is not in the
  // table, "game" or "empireSummary" without a known "empire", and "game"
  // without a valid "challenge" and "star" are refused with a trace line.
  // True when the request was accepted.
  static bool changeState(const std::string& name, const val::Value& vars = val::Value(),
                          bool forceReload = false);
  // Called once by a scene when it is built.
  static void sceneIsReady();
  // Stops the current music loop and starts `music`, kept as the scene's loop.
  static void playBackgroundMusic(const std::string& music, double volume = 1, double transition = 1,
                                  double start = 0);

  // ---- getters
  static val::Value stateVars();
  static val::Value sceneVars();
  static StateObjectPtr currentState();
  static StateObjectPtr currentScene();
  static std::string currentSceneName();
  // The name of the state last entered (scene or menu); "" for none.
  static std::string stateName();
  static ISoundLoopPtr backgroundMusic();
  // The world class for the scene vars' "empire" (meaningful in "game").
  static GameWorldClass currentGameWorldClass();
  static bool isChanging();

  // Drops the singleton (tests, shutdown): pending passes and callbacks of
  // the old machine then do nothing.
  static void reset();

  // ---- instance state (see the header comment)
  bool changingState = false;
  std::map<std::string, StateProperties> statesProperties;
  std::string currentStateName;
  val::Value currentStateVars;
  const StateProperties* currentStateProperties = nullptr;
  StateObjectPtr _currentState;
  std::string _currentSceneName;
  val::Value currentSceneVars;
  StateObjectPtr _currentScene;
  std::string wantedStateName;
  val::Value wantedStateVars;
  ISoundLoopPtr currentBackgroundMusic;
  std::shared_ptr<Curtains> curtains;
  AssetListPtr loadedAssets;

  StateManager() = default;

 private:
  void initStatesProperties();
  bool refuse(const std::string& name, const val::Value& vars) const;
  void _changeState();
  void curtainClosed();
  void _sceneIsReady();
  void sceneOpening();
  AssetListPtr getWantedAssets() const;
  void readAheadForChange();
  void letGoOfReadAhead();
  void clearScene(bool unloadAssets);
  void clearMenu(std::function<void()> callback);
  // A callback that runs `fn` on this machine only while it is the live one
  // and no later change has been accepted.
  std::function<void()> guarded(void (StateManager::*fn)());
  bool current(std::uint64_t serial) const;
  std::uint64_t serial_ = 0;  // counts the accepted changes
  bool readAheadHeld_ = false;  // the change has files read ahead
};

}  // namespace vostrelka
