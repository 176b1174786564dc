#pragma once
// The real game (game_session.h) driven through the state machine into the
// run of one empire until the countdown has gone and the world scrolls: the
// scene a player sees during a run, with its armatures, effects and HUD. It
// writes nothing into the world.
//
// The debug setting in the session's scratch save folder makes the hero
// invincible, so that a run without input lasts as long as it is measured.
#include <memory>
#include <stdexcept>
#include <string>

#include "core/StateManager.h"
#include "game/engine/BaseWorld.h"
#include "game_session.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "states/scene/Game.h"
#include "utils/RandomNumber.h"

namespace runbench {

// Whether the run's countdown has gone and the world is moving. The one
// place that looks into the game scene, so that a change of the scene's
// insides is mended here only.
inline bool runIsGoing(const std::shared_ptr<vostrelka::Game>& game) {
  return game && game->world && game->world->worldScrolling;
}

class GameRun {
 public:
  static rt::Options options(int width, int height, bool accelerated, const std::string& bundleDir) {
    return GameSession::options(width, height, accelerated, bundleDir);
  }

  // Throws std::runtime_error when the runtime cannot start or the run does
  // not begin within a simulated minute.
  GameRun(rt::Options o, const std::string& empire, const std::string& challenge, int star) : session_(std::move(o)) {
    if (!enter(empire, challenge, star))
      throw std::runtime_error("the run of " + empire + " " + challenge + " " + std::to_string(star) +
                               " did not start");
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  rt::Runtime& runtime() { return session_.runtime(); }
  disp::SceneGraph& framework() { return session_.framework(); }
  const std::shared_ptr<vostrelka::Game>& game() const { return game_; }

  void step() { session_.step(); }

 private:
  bool enter(const std::string& empire, const std::string& challenge, int star) {
    using vostrelka::StateManager;
    vostrelka::SaveManager::setSetting(vostrelka::Settings::DEBUG_INVINCIBLE, true);
    vostrelka::RandomNumber::r.setSeed(1);
    if (!StateManager::changeState(StateManager::SCENE_GAME,
                                   val::Value::object({{"empire", empire}, {"challenge", challenge}, {"star", star}})))
      return false;
    return session_.stepUntil([&] {
      game_ = std::dynamic_pointer_cast<vostrelka::Game>(StateManager::currentScene());
      return runIsGoing(game_);
    });
  }

  GameSession session_;  // declared first: it goes last, after the scene
  std::shared_ptr<vostrelka::Game> game_;
};

}  // namespace runbench
