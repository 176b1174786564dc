#pragma once
// The real game (game_session.h) taken through the state machine to the
// screens around the runs, as a player comes to them on a first launch:
//   home: after the story, the home screen; Play tapped and the camera move
//     to the empire cards ended (the view a player chooses an empire in).
//   summary: from there, the empire summary of one empire (what a card
//     asks for), its guide's introduction spoken and the challenge rows
//     open over the backdrop and the factoid list.
// Each waits a further second so that the entrance tweens have ended.
#include <memory>
#include <stdexcept>
#include <string>

#include "core/StateManager.h"
#include "game_session.h"
#include "states/scene/EmpireSummary.h"
#include "states/scene/EmpiresSelect.h"

namespace runbench {

// ---- the only places that look into the scenes, so that a change of a
// scene's insides is mended here only

// The home screen's Play button, when the home view offers it.
inline const disp::DisplayObject* homePlayButton(const vostrelka::EmpiresSelect& home) {
  return home.playListening() ? home.playButton().get() : nullptr;
}
// Whether the camera has reached the empire cards (the home button is live).
inline bool homeShowsCards(const vostrelka::EmpiresSelect& home) { return home.menuListening(); }
// Whether the summary's reaction has started and every challenge row is open.
inline bool summaryRowsOpen(const vostrelka::EmpireSummary& summary) {
  if (!summary.reactionStarted() || summary.challengeBtns().empty()) return false;
  for (const auto& row : summary.challengeBtns())
    if (!row->showingInstructions()) return false;
  return true;
}

class ScreenVisit {
 public:
  // Throws std::runtime_error when a screen does not come up within a
  // simulated minute. An empty empire stops at the home screen.
  ScreenVisit(rt::Options o, const std::string& empire) : session_(std::move(o)) {
    if (!toCards()) throw std::runtime_error("the home screen's empire cards did not come up");
    if (!empire.empty() && !toSummary(empire))
      throw std::runtime_error("the summary of " + empire + " did not come up");
    for (int i = 0; i < 60; ++i) session_.step();  // the last tweens of the entrance
  }

  rt::Runtime& runtime() { return session_.runtime(); }
  disp::SceneGraph& framework() { return session_.framework(); }
  void step() { session_.step(); }

 private:
  template <typename Scene>
  static std::shared_ptr<Scene> current() {
    return std::dynamic_pointer_cast<Scene>(vostrelka::StateManager::currentScene());
  }

  bool toCards() {
    using vostrelka::EmpiresSelect;
    using vostrelka::StateManager;
    if (!session_.enter(StateManager::SCENE_HOME)) return false;
    // Play is offered once the home view's entrance has set it up.
    const disp::DisplayObject* play = nullptr;
    if (!session_.stepUntil([&] {
          auto home = current<EmpiresSelect>();
          return home && (play = homePlayButton(*home)) != nullptr;
        }))
      return false;
    for (int i = 0; i < 60; ++i) session_.step();  // the layers faded in
    session_.tap(*play);
    return session_.stepUntil([&] {
      auto home = current<EmpiresSelect>();
      return home && homeShowsCards(*home);
    });
  }

  bool toSummary(const std::string& empire) {
    using vostrelka::EmpireSummary;
    using vostrelka::StateManager;
    if (!session_.enter(StateManager::SCENE_EMPIRE_SUMMARY, val::Value::object({{"empire", empire}}))) return false;
    return session_.stepUntil([&] {
      auto summary = current<EmpireSummary>();
      return summary && summaryRowsOpen(*summary);
    });
  }

  GameSession session_;
};

}  // namespace runbench
