// The pause dialog: its entrance (resume and quit live at once, the other
// three after 0.76 s), resume's timeline and "onResume" once, the routes of
// quit, home and replay, the back key (also after the instructions have
// been over it), the silent opening of a system pause and its event.
#include <gtest/gtest.h>

#include "ModalHarness.h"
#include "ui/modal/GameInstructionsModal.h"
#include "ui/modal/PauseModal.h"

namespace vostrelka::testing {
namespace {

class PauseTest : public ModalFixture {
 protected:
  PauseModalPtr open(bool animateIntro = true) {
    auto d = std::make_shared<PauseModal>("rome", "kill", 2, true, 12, 1, animateIntro);
    resumes = 0;
    d->addEventListener(PauseModal::ON_RESUME, [this, raw = d.get()](disp::Event&) {
      ++resumes;
      EXPECT_TRUE(raw->parent()) << "still a child while its owner handles it";
    });
    Layers::uiTop()->addChild(d);
    return d;
  }
  // The three buttons that wait for the entrance.
  static bool lateButtonsOn(const PauseModal& d) {
    return d.instructionsButton()->enabled() && d.homeButton()->enabled() && d.replayButton()->enabled();
  }
  int resumes = 0;
};

TEST_F(PauseTest, EntranceKeepsThreeButtonsOffUntilTheLastArrival) {
  auto d = open();
  EXPECT_EQ(d->resumeButton()->y(), 768) << "below the stage in its first frame";
  EXPECT_LT(d->backdrop()->y(), 0);
  step(2);  // transitionIn
  EXPECT_EQ(sounds, std::vector<std::string>{"black_overlay"});
  EXPECT_FALSE(lateButtonsOn(*d));
  EXPECT_TRUE(d->resumeButton()->enabled() && d->quitButton()->enabled()) << "never disabled";
  pass(0.7);
  EXPECT_FALSE(lateButtonsOn(*d));
  pass(0.1);
  EXPECT_TRUE(lateButtonsOn(*d));
  EXPECT_EQ(d->replayButton()->y(), d->replayButton()->destY);
  EXPECT_DOUBLE_EQ(d->title()->y(), d->title()->destY + 0.5);
  // The resting layout: centred, then offset.
  EXPECT_EQ(d->homeButton()->destX, static_cast<int>(std::floor((1024 - 130) / 2.0 - 170 + 0.5)));
  EXPECT_EQ(d->quitButton()->destY, static_cast<int>(std::floor((768 - d->quitButton()->height()) / 2.0 + 45 + 0.5)));
  EXPECT_EQ(events("Modal pause"), 1);
  EXPECT_EQ(lastParameters("Modal pause"), R"({"empire":"rome"})");
}

TEST_F(PauseTest, ResumeLeavesOnItsTimelineAndReportsOnce) {
  auto d = open();
  step(2);
  sounds.clear();
  d->onClose();
  pass(0.1);
  d->onClose();  // again before it has gone
  EXPECT_FALSE(StageManager::backFunctionModal) << "the back key no longer resumes";
  pass(0.55);
  EXPECT_EQ(soundCount("black_overlay_close"), 0);
  pass(0.1);  // 0.2 + 0.5
  EXPECT_EQ(soundCount("black_overlay_close"), 1);
  pass(0.1);
  EXPECT_EQ(soundCount("black_overlay_close"), 2) << "the second departure's sound falls due at 0.8 s";
  EXPECT_EQ(resumes, 0);
  pass(0.1);  // 0.95 s
  EXPECT_EQ(resumes, 1);
  EXPECT_FALSE(d->parent());
  EXPECT_FALSE(d->jugglerAttached());
  pass(1);
  EXPECT_EQ(resumes, 1) << "the second departure never completes";
  EXPECT_EQ(soundCount("black_overlay_close"), 2);
}

TEST_F(PauseTest, QuitHomeAndReplayAskForTheirStateAtOnce) {
  struct Case {
    void (PauseModal::*press)();
    const char* state;
    const char* vars;
  };
  for (Case c : {Case{&PauseModal::onNext, "empireSummary", R"({"empire":"rome"})"},
                 Case{&PauseModal::onHome, "home", R"({"__undefined":true})"},
                 Case{&PauseModal::onReplay, "game", R"({"empire":"rome","challenge":"kill","star":2})"}}) {
    SCOPED_TRACE(c.state);
    auto d = open(false);
    ((*d).*c.press)();
    EXPECT_TRUE(sm->changingState);
    EXPECT_EQ(sm->wantedStateName, c.state);
    EXPECT_EQ(json(sm->wantedStateVars), c.vars);
    EXPECT_TRUE(d->parent()) << "the dialog goes with the game scene";
    d->removeFromParent(true);
    StateManager::reset();
    StateManager::init();
    sm = StateManager::instance;
  }
}

TEST_F(PauseTest, ASystemPauseShowsAtOnceSilentlyAndTheBackKeyResumes) {
  auto d = open(false);
  EXPECT_TRUE(lateButtonsOn(*d));
  EXPECT_EQ(d->replayButton()->y(), d->replayButton()->destY);
  EXPECT_DOUBLE_EQ(d->backdrop()->y(), 0);
  step(3);
  EXPECT_TRUE(sounds.empty());
  back();
  pass(1);
  EXPECT_EQ(resumes, 1);
}

TEST_F(PauseTest, TheBackKeyResumesAgainOnceTheInstructionsHaveClosed) {
  auto d = open(false);
  d->onInstructions();
  ASSERT_EQ(d->numChildren(), 8u);
  auto instructions = std::dynamic_pointer_cast<GameInstructionsModal>(d->getChildAt(7));
  ASSERT_TRUE(instructions) << "added last, on top";
  EXPECT_FALSE(instructions->skipButton());
  pass(1);
  back();  // closes the instructions, not the pause
  EXPECT_TRUE(instructions->closing());
  pass(1.5);
  EXPECT_FALSE(instructions->parent());
  EXPECT_EQ(resumes, 0);
  EXPECT_FALSE(sm->changingState) << "no state change from the instructions";
  ASSERT_TRUE(StageManager::backFunctionModal) << "given back to the pause dialog";
  back();
  pass(1);
  EXPECT_EQ(resumes, 1);
}

TEST_F(PauseTest, TheGamePausesInTheDialogAndResumesFromIt) {
  enter("game", run("rome", "kill", 2));
  auto game = std::dynamic_pointer_cast<Game>(StateManager::currentScene());
  ASSERT_TRUE(game);
  EXPECT_TRUE(game->countdownModal()) << "the countdown runs first";
  back();  // the scene's back key pauses
  ASSERT_TRUE(game->pauseModal());
  EXPECT_FALSE(framework->juggler()->contains(Game::juggler.get()));
  EXPECT_EQ(events("Modal pause"), 1);
  back();  // the dialog's back key resumes
  pass(1);
  EXPECT_FALSE(game->pauseModal());
  EXPECT_FALSE(game->paused());
  EXPECT_TRUE(framework->juggler()->contains(Game::juggler.get()));
  // Once the run is over (its result on the way) a pause opens nothing.
  game->gameOver(true);
  game->onPause();
  EXPECT_FALSE(game->pauseModal());
  EXPECT_EQ(game->pauseCount(), 1);
}

}  // namespace
}  // namespace vostrelka::testing
