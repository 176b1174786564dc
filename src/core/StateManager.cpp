/*
 * Moves the game from one scene or menu to the next behind a closed curtain. changeState() accepts
 * a request and starts _changeState(), which works in passes: each does the first step still
 * missing, such as closing the curtain or loading a queue, hands itself on as the callback and
 * returns. The last pass builds the new object; a menu ends the change there, a scene through
 * sceneIsReady() one frame later. changingState turns further requests away meanwhile, and serial_
 * voids callbacks left from earlier changes. The layers must exist before init(), which stores
 * them in the state table.
 */
#include "core/StateManager.h"

#include <cmath>

#include "core/Delay.h"
#include "core/Layers.h"
#include "core/LoaderSeam.h"
#include "core/StageManager.h"
#include "core/Vostrelka.h"
#include "game/china/ChinaWorld.h"
#include "game/egypt/EgyptWorld.h"
#include "game/india/IndiaWorld.h"
#include "game/maya/MayaWorld.h"
#include "game/rome/RomeWorld.h"
#include "managers/EmpiresManager.h"
#include "managers/Tracking.h"
#include "platform/display/scene_graph.h"
#include "platform/display/texture.h"
#include "platform/runtime/memory.h"
#include "platform/runtime/trace.h"
#include "states/menu/DebugMenu.h"
#include "states/scene/EmpireSummary.h"
#include "states/scene/EmpiresSelect.h"
#include "states/scene/End.h"
#include "states/scene/Game.h"
#include "states/scene/Story.h"
#include "ui/Curtains.h"
#include "states/menu/MenuBase.h"

namespace vostrelka {

std::shared_ptr<StateManager> StateManager::instance;

namespace {

// Wraps construction in a function, so the table can name a state's class without building the
// object before a change needs it.
template <typename T>
std::function<StateObjectPtr()> classOf() {
  return [] { return std::static_pointer_cast<disp::DisplayObjectContainer>(std::make_shared<T>()); };
}

// Pairs a world's name with a function that builds it for a given game and challenge.
template <typename W>
GameWorldClass worldOf(const char* name) {
  return {name, [](Game& game, const std::string& challenge) -> std::shared_ptr<BaseWorld> {
            return std::make_shared<W>(&game, challenge);
          }};
}

const char* const EMPIRES[] = {"egypt", "rome", "maya", "china", "india"};
const char* const CHALLENGES[] = {"champion", "kill", "survive"};

}  // namespace

std::shared_ptr<StateManager> StateManager::init() {
  if (instance) return instance;
  instance = std::make_shared<StateManager>();
  instance->initStatesProperties();
  instance->curtains = Curtains::create();
  if (Layers::uiCurtains()) Layers::uiCurtains()->addChild(instance->curtains);
  else rt::trace("[StateManager] no curtain layer: the curtain is not shown");
  // Evaluated at each call, so it follows the scene's variables as they change.
  EmpiresManager::currentSceneEmpire = [] { return sceneVars().getString("empire"); };
  return instance;
}

void StateManager::initStatesProperties() {
  StateProperties game{classOf<Game>(), Layers::uiBottom(), STATE_TYPE_SCENE, nullptr, {}, {}};
  StateProperties summary{classOf<EmpireSummary>(), Layers::uiBottom(), STATE_TYPE_SCENE, nullptr, {}, {}};
  for (const char* e : EMPIRES) {
    std::string id = e;
    // The summary and the game of one empire share one list object.
    auto list = std::make_shared<const AssetList>(AssetList{"game", id + "_game", "empire_summary", id + "_summary"});
    // Lists are compared by pointer later on. Going from Egypt's game to Egypt's summary therefore
    // finds the loaded list equal to the wanted one and unloads nothing; two separate lists with
    // the same names would force a reload.
    game._assetsByEmpire[id] = list;
    summary._assetsByEmpire[id] = list;
  }
  game._gameWorld = {{"egypt", worldOf<EgyptWorld>("EgyptWorld")},
                     {"rome", worldOf<RomeWorld>("RomeWorld")},
                     {"maya", worldOf<MayaWorld>("MayaWorld")},
                     {"china", worldOf<ChinaWorld>("ChinaWorld")},
                     {"india", worldOf<IndiaWorld>("IndiaWorld")}};
  statesProperties[SCENE_GAME] = std::move(game);
  statesProperties[SCENE_HOME] = {classOf<EmpiresSelect>(), Layers::uiBottom(), STATE_TYPE_SCENE,
                                  std::make_shared<const AssetList>(AssetList{"ui_empires", "home"}), {}, {}};
  statesProperties[SCENE_STORY] = {classOf<Story>(), Layers::uiBottom(), STATE_TYPE_SCENE,
                                   std::make_shared<const AssetList>(AssetList{"story"}), {}, {}};
  statesProperties[SCENE_END] = {classOf<End>(), Layers::uiBottom(), STATE_TYPE_SCENE,
                                 std::make_shared<const AssetList>(AssetList{"end_screen"}), {}, {}};
  statesProperties[SCENE_EMPIRE_SUMMARY] = std::move(summary);
  statesProperties[MENU_DEBUG] = {classOf<DebugMenu>(), Layers::uiTop(), STATE_TYPE_MENU,
                                  std::make_shared<const AssetList>(), {}, {}};
}

// ---------------------------------------------------------------- requests

bool StateManager::refuse(const std::string& name, const val::Value& vars) const {
  // Requests are checked before any member changes, since the passes look the wanted name up with
  // at(), which throws for an unknown one.
  auto it = statesProperties.find(name);
  if (it == statesProperties.end()) {
    rt::tracef("[StateManager] refused state \"", name, "\": not a state");
    return true;
  }
  if (name == SCENE_GAME || name == SCENE_EMPIRE_SUMMARY) {
    std::string empire = vars.isObject() ? vars.getString("empire") : "";
    if (!it->second._assetsByEmpire.count(empire)) {
      rt::tracef("[StateManager] refused state \"", name, "\": no known empire");
      return true;
    }
  }
  if (name == SCENE_GAME) {
    // The variables are known to be an object here: anything else gave an empty empire and was
    // refused above.
    std::string challenge = vars.getString("challenge");
    bool known = false;
    for (const char* c : CHALLENGES) known = known || challenge == c;
    val::Value star = vars.get("star");
    // A missing star becomes NAN, which equals nothing and so fails the test below; a value such
    // as 2.5 fails it too.
    double s = star.isNullish() ? NAN : star.toNumber();
    if (!known || !(s == 1 || s == 2 || s == 3)) {
      rt::tracef("[StateManager] refused state \"", name, "\": no valid challenge and star");
      return true;
    }
  }
  return false;
}

// True means that the change was accepted, not that it has finished. Only names are compared, so
// going from one empire's game to another's needs forceReload.
bool StateManager::changeState(const std::string& name, const val::Value& vars, bool forceReload) {
  if (!instance) {
    rt::tracef("[StateManager] change to \"", name, "\" before init: ignored");
    return false;
  }
  StateManager& s = *instance;
  if (s.changingState) {
    rt::tracef("[StateManager] change to \"", name, "\" dropped: a change is under way");
    return false;
  }
  if (name == s.currentStateName && !forceReload) return false;
  if (s.refuse(name, vars)) return false;
  rt::tracef("[StateManager] change to ", name);
  // Set before anything is called, so that a request made from a leaving scene's hook is dropped
  // instead of starting a second change inside this one.
  s.changingState = true;
  // From here on, callbacks guarded during earlier changes do nothing.
  ++s.serial_;
  s.wantedStateName = name;
  s.wantedStateVars = vars;
  // Keeps the machine alive to the end of this call even if a hook resets the singleton.
  auto keep = instance;
  // Comes before the first pass, which may start the curtain closing, to make use of that time.
  s.readAheadForChange();
  s._changeState();
  return true;
}

// The loads of a change may start only once the curtain has closed and the
// loading indicator has faded in; the files they will ask for are read
// meanwhile, so that the loads find them ready.
void StateManager::readAheadForChange() {
  LoaderSeam& loader = LoaderSeam::current();
  std::vector<std::string> groups;
  if (!loader.essentialsLoaded()) groups.push_back("essentials");
  if (!loader.uiLoaded()) groups.push_back("ui");
  const AssetListPtr wantedAssets = getWantedAssets();
  // A menu loads no scene groups. For a scene they are read when the list differs from the loaded
  // one or the scene queue is not loaded.
  if (statesProperties.at(wantedStateName)._type == STATE_TYPE_SCENE && wantedAssets &&
      (wantedAssets != loadedAssets || !loader.sceneLoaded()))
    groups.insert(groups.end(), wantedAssets->begin(), wantedAssets->end());
  if (groups.empty()) return;
  loader.readAhead(groups);
  readAheadHeld_ = true;
}

void StateManager::letGoOfReadAhead() {
  // The flag avoids a call to the loader when this change had nothing to read ahead.
  if (!readAheadHeld_) return;
  readAheadHeld_ = false;
  LoaderSeam::current().readAhead({});
}

// The address rules out a machine that reset() has dropped or replaced, the number a change that a
// later one has overtaken.
bool StateManager::current(std::uint64_t serial) const { return instance.get() == this && serial_ == serial; }

// Binds a step to the change under way when it is made: a callback made under serial 4 does
// nothing once changeState() has moved to 5. The weak pointer keeps a pending callback from
// holding a dropped machine alive.
std::function<void()> StateManager::guarded(void (StateManager::*fn)()) {
  std::weak_ptr<StateManager> weak = weak_from_this();
  std::uint64_t serial = serial_;
  return [weak, serial, fn] {
    auto self = weak.lock();
    if (self && self->current(serial)) ((*self).*fn)();
  };
}

// Null when the name or the empire is unknown; the game and the summary choose their list by
// empire, other states have a fixed one.
AssetListPtr StateManager::getWantedAssets() const {
  auto it = statesProperties.find(wantedStateName);
  if (it == statesProperties.end()) return nullptr;
  if (wantedStateName == SCENE_GAME || wantedStateName == SCENE_EMPIRE_SUMMARY) {
    auto e = it->second._assetsByEmpire.find(wantedStateVars.getString("empire"));
    return e == it->second._assetsByEmpire.end() ? nullptr : e->second;
  }
  return it->second._assets;
}

// ---------------------------------------------------------------- one pass

void StateManager::_changeState() {
  // Every pass starts again from the top and recognises finished steps by their results, such as a
  // shut curtain or a loaded queue, so the order of the tests is the order of the change. The
  // local reference protects the pass from a hook that resets the singleton.
  auto keep = shared_from_this();
  LoaderSeam& loader = LoaderSeam::current();
  const StateProperties& wanted = statesProperties.at(wantedStateName);

  // Only paused here: a loop that clearScene() does not stop plays on from sceneIsReady().
  if (currentBackgroundMusic) currentBackgroundMusic->pause();
  SceneHooks::call(_currentState, SceneHook::Exiting);

  AssetListPtr wantedAssets = getWantedAssets();
  std::string mapEmpire;
  // Set only when the request names an empire whose assets are not the loaded ones; Egypt's game
  // to Egypt's summary leaves it empty.
  if (wantedStateVars.isObject() && !wantedStateVars.getString("empire").empty() && wantedAssets != loadedAssets)
    mapEmpire = wantedStateVars.getString("empire");

  auto next = guarded(&StateManager::_changeState);

  // A change accepted while the curtain is still opening closes it again,
  // so the old screen never leaves in view.
  const bool curtainUp = curtains->areOpen() || curtains->opening();
  // With an empire to pass on but no essentials yet, this step is put off: the essentials load
  // first, and the pass after them closes the curtain with the empire's name.
  if (curtainUp && (loader.essentialsLoaded() || mapEmpire.empty())) {
    curtains->closeCurtains(guarded(&StateManager::curtainClosed), mapEmpire);
    // The back key must not run the leaving screen's handler while the curtain closes.
    StageManager::backFunction = {};
    return;
  }

  if (!loader.essentialsLoaded()) {
    // The first change: the splash goes.
    if (Vostrelka::instance) Vostrelka::instance->removeChildren(0, -1, true);
    if (!mapEmpire.empty()) {
      loader.loadEssentials(next);
    } else {
      // The loader is looked up when the indicator calls back, not captured, because another one
      // may have been installed by then.
      curtains->showLoader([next] { LoaderSeam::current().loadEssentials(next); });
    }
    return;
  }

  // A scene is built and prepared on this hidden layer; sceneOpening() shows it again.
  if (Layers::uiBottom()) Layers::uiBottom()->setVisible(false);

  if (!loader.uiLoaded()) {
    if (Layers::uiBottom()) Layers::uiBottom()->removeChildren(0, -1, true);
    curtains->showLoader([next] { LoaderSeam::current().loadUI(next); });
    return;
  }

  if (!currentStateName.empty() && currentStateProperties && currentStateProperties->_type == STATE_TYPE_MENU) {
    // Clears currentStateName as well, so the next pass does not come in here again.
    clearMenu(next);
    return;
  }

  if (wanted._type == STATE_TYPE_SCENE) {
    // clearScene() empties _currentScene, so later passes of this change skip it. The assets stay
    // when both states share one list, and the scene can then be built without a load.
    if (_currentScene) clearScene(loadedAssets != wantedAssets);
    if (!loader.sceneLoaded()) {
      // Recorded before the load, so that the pass after it finds the wanted list to be the loaded
      // one.
      loadedAssets = wantedAssets;
      AssetList groups = loadedAssets ? *loadedAssets : AssetList{};
      curtains->showLoader([next, groups] { LoaderSeam::current().loadScene(next, groups); });
      return;
    }
    val::Value params;
    if (wantedStateName == SCENE_GAME) {
      params = val::Value::object();
      params["empire"] = wantedStateVars.get("empire");
      params["challenge"] = wantedStateVars.get("challenge");
      params["star"] = wantedStateVars.get("star");
    } else if (wantedStateName == SCENE_EMPIRE_SUMMARY) {
      params = val::Value::object();
      params["empire"] = wantedStateVars.get("empire");
    }
    if (Tracking::tracker) Tracking::tracker->logEvent("Scene " + wantedStateName, params);
  }

  // The name and the variables are in place before the object is built, so its constructor can
  // already ask for them, for instance through currentGameWorldClass().
  currentStateName = wantedStateName;
  currentStateProperties = &wanted;
  currentStateVars = wantedStateVars;
  if (wanted._type == STATE_TYPE_SCENE) {
    currentSceneVars = wantedStateVars;
    _currentSceneName = wantedStateName;
    _currentScene = _currentState;  // the previous object; sceneIsReady installs the new one
  }
  rt::tracef("[StateManager] state ", currentStateName);

  StateObjectPtr object = wanted._class ? wanted._class() : nullptr;
  if (!object) {
    rt::tracef("[StateManager] state \"", currentStateName, "\" built no object");
    // An empty sprite keeps _currentState non-null for the code that follows.
    object = disp::Sprite::create();
  }
  // Assigned before the object joins its layer, so that code run by the adding finds it through
  // currentState().
  _currentState = object;
  if (wanted._container) wanted._container->addChild(object);

  if (wanted._type == STATE_TYPE_SCENE) {
    // Until the curtain opens on it, each frame goes through the scene's
    // drawing out of sight, so that its first frame in sight finds its
    // pictures made and its atlases decoded.
    disp::SceneGraph* graph = disp::SceneGraph::current();
    if (graph && wanted._container && !wanted._container->visible()) graph->prepareOutOfSight(wanted._container);
    return;  // sceneIsReady ends the change
  }
  // A menu sends no ready signal, so its change ends in this pass.
  letGoOfReadAhead();
  curtains->hideLoader();
  changingState = false;
}

void StateManager::curtainClosed() {
  // The old scene is paused only now that the curtain hides it, and then the next pass goes on
  // with the change.
  SceneHooks::call(_currentScene, SceneHook::Paused);
  _changeState();
}

void StateManager::clearScene(bool unloadAssets) {
  // Stopping and dropping the loop leaves sceneIsReady() nothing to resume unless new music has
  // been started by then.
  if (currentBackgroundMusic) {
    currentBackgroundMusic->stop();
    currentBackgroundMusic.reset();
  }
  // The object stays valid: _currentState may still refer to it, and the
  // later passes of this change call its hooks.
  if (_currentScene) _currentScene->removeFromParent(true);
  // Follows the removal above, so the scene is off the display before its assets go.
  if (unloadAssets) LoaderSeam::current().unloadScene();
  _currentSceneName.clear();
  _currentScene.reset();
  // What the scene showed is not drawn again: its pictures go, and the
  // freed memory goes back to the system before the next scene loads.
  if (disp::SceneGraph* framework = disp::SceneGraph::current()) framework->releasePictures();
  disp::Texture::letGoPixelsDecodedOnFirstUse();
  // Last, because it gives back what the steps before it have freed.
  rt::releaseFreedMemory();
}

void StateManager::clearMenu(std::function<void()> callback) {
  // Cleared before the menu closes: the callback is the next pass, and with the name still set
  // that pass would try to close the menu again.
  currentStateName.clear();
  currentStateProperties = nullptr;
  auto menu = std::dynamic_pointer_cast<MenuBase>(_currentState);
  if (menu) {
    menu->close(std::move(callback));
  } else {
    // A state that is not a MenuBase has no closing of its own, so it is taken off and the change
    // goes on at once.
    if (_currentState) _currentState->removeFromParent(true);
    if (callback) callback();
  }
}

// ---------------------------------------------------------------- ready

void StateManager::sceneIsReady() {
  if (!instance) return;
  StateManager& s = *instance;
  // Without this test a late or repeated signal would open the curtain outside a change.
  if (!s.changingState) {
    rt::trace("[StateManager] sceneIsReady outside a change: ignored");
    return;
  }
  // The collection hint has no counterpart here.
  if (s.currentBackgroundMusic) s.currentBackgroundMusic->resume();
  // changingState stays set until the next frame, so no other request can get in between.
  Delay::callNextFrame(s.guarded(&StateManager::_sceneIsReady));
}

void StateManager::_sceneIsReady() {
  // The new object now replaces the previous one, which the last pass had left in _currentScene.
  _currentSceneName = currentStateName;
  _currentScene = _currentState;
  // The loading's and the building's temporaries are gone by now.
  rt::releaseFreedMemory();
  rt::tracef("[StateManager] ", currentStateName, " ready");
  letGoOfReadAhead();
  curtains->hideLoader(guarded(&StateManager::sceneOpening));
  // Requests are accepted again from here, even before the curtain opens; one that comes in raises
  // serial_ and so cancels the pending sceneOpening().
  changingState = false;
}

void StateManager::sceneOpening() {
  // A change accepted since the scene was ready runs without this opening.
  if (Layers::uiBottom()) Layers::uiBottom()->setVisible(true);
  // Taken before the hook, because a request made by the hook changes it.
  const std::uint64_t serial = serial_;
  SceneHooks::call(_currentState, SceneHook::Opening);
  // A change accepted by the hook runs behind the closed curtain; this
  // opening is no longer wanted.
  if (!current(serial)) return;
  if (SceneHooks::has(_currentState, SceneHook::Revealed)) {
    std::weak_ptr<StateManager> weak = weak_from_this();
    // Held weakly, so that a curtain still opening does not keep a replaced scene alive.
    std::weak_ptr<disp::DisplayObjectContainer> target = _currentState;
    curtains->openCurtains([weak, target, serial] {
      auto self = weak.lock();
      auto object = target.lock();
      // Only to the state still shown: a change accepted while the curtain
      // was opening has replaced (and removed) it.
      if (self && object && self->current(serial) && self->_currentState == object)
        SceneHooks::call(object, SceneHook::Revealed);
    });
  } else {
    curtains->openCurtains();
  }
}

// ---------------------------------------------------------------- music

void StateManager::playBackgroundMusic(const std::string& music, double volume, double transition, double start) {
  if (!instance) return;
  StateManager& s = *instance;
  // The old loop stops before the new one starts, so the machine holds one loop at a time.
  if (s.currentBackgroundMusic) s.currentBackgroundMusic->stop();
  s.currentBackgroundMusic = SoundSeam::playMusic(music, volume, transition, start);
}

// ---------------------------------------------------------------- getters

val::Value StateManager::stateVars() { return instance ? instance->currentStateVars : val::Value(); }
// Differs from stateVars() while a menu is the state: only a scene's pass writes these, so the
// last scene's values remain.
val::Value StateManager::sceneVars() { return instance ? instance->currentSceneVars : val::Value(); }
StateObjectPtr StateManager::currentState() { return instance ? instance->_currentState : nullptr; }
StateObjectPtr StateManager::currentScene() { return instance ? instance->_currentScene : nullptr; }
std::string StateManager::currentSceneName() { return instance ? instance->_currentSceneName : std::string(); }
std::string StateManager::stateName() { return instance ? instance->currentStateName : std::string(); }
ISoundLoopPtr StateManager::backgroundMusic() {
  return instance ? instance->currentBackgroundMusic : nullptr;
}
bool StateManager::isChanging() { return instance && instance->changingState; }

// Goes by the scene's empire, so "rome" gives RomeWorld; without a machine or a known empire the
// result is an empty GameWorldClass.
GameWorldClass StateManager::currentGameWorldClass() {
  if (!instance) return {};
  auto it = instance->statesProperties.find(SCENE_GAME);
  if (it == instance->statesProperties.end()) return {};
  auto w = it->second._gameWorld.find(instance->currentSceneVars.getString("empire"));
  return w == it->second._gameWorld.end() ? GameWorldClass{} : w->second;
}

void StateManager::reset() {
  if (instance) {
    if (instance->curtains) instance->curtains->removeFromParent(true);
    // The state and the scene can be one and the same object, or two in the middle of a change, so
    // both are taken off.
    if (instance->_currentState) instance->_currentState->removeFromParent(true);
    if (instance->_currentScene) instance->_currentScene->removeFromParent(true);
    if (instance->currentBackgroundMusic) instance->currentBackgroundMusic->stop();
  }
  // Callbacks still pending find that the machine is gone or no longer the instance, and do
  // nothing.
  instance.reset();
}

}  // namespace vostrelka
