// The state machine on a scripted harness: recording scenes, a loader that
// completes on demand and the manual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "CoreHarness.h"
#include "native/LocalyticsSession.h"
#include "platform/display/image.h"
#include "platform/display/texture.h"
#include "states/menu/DebugMenu.h"
#include "states/scene/Game.h"

namespace vostrelka::testing {
namespace {

using Strings = std::vector<std::string>;

// The tests share one pattern: enter() brings the machine to a starting state, changeState()
// answers at once whether a request is accepted, and the frames run by settle() or stepUntil()
// carry the change out. The hooks in log_, the loader's calls and the tracker's events are then
// compared as whole lists, so an extra or reordered entry fails as surely as an absent one.
class StateMachine : public MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    recordAll();
  }
  // Compares whole entries, so "home:revealed" does not count "home:revealed (removed)"; a test
  // that wants neither has to ask for both.
  int count(const std::string& entry) const { return static_cast<int>(std::count(log_.begin(), log_.end(), entry)); }
  bool logged(const std::string& entry) const { return count(entry) > 0; }
  // Steps until `pred` holds (at most `max` frames).
  template <typename P>
  void stepUntil(P pred, int max = 300) {
    // The predicate is tested before each frame, so a condition that already holds costs no step.
    // With autoComplete on, the loader is completed ahead of each frame; a test that wants to stop
    // inside a load turns it off first.
    for (int i = 0; i < max && !pred(); ++i) {
      if (loader->autoComplete) loader->complete();
      step();
    }
    // Tells a condition that was met from a loop that ran out of frames. A failed ASSERT leaves
    // just this helper, so the calling test still runs its next lines.
    ASSERT_TRUE(pred());
  }
};

TEST_F(StateMachine, FirstChangeClosesOverTheSplashThenLoadsEssentialsInterfaceAndScene) {
  // Holds each load open until the test calls complete(), which makes the points between the three
  // loads observable.
  loader->autoComplete = false;
  ASSERT_TRUE(StateManager::changeState("story"));
  EXPECT_TRUE(sm->changingState);
  EXPECT_EQ(sm->curtains->mapEmpire(), "");
  step(5);
  EXPECT_EQ(root->numChildren(), 1) << "the splash stays while the curtain closes";
  // Five frames in, the curtain is still closing, so neither the splash nor the loader may have
  // been touched.
  EXPECT_TRUE(loader->calls.empty());
  stepUntil([&] { return loader->pending != nullptr; });
  EXPECT_FALSE(sm->curtains->areOpen());
  EXPECT_EQ(root->numChildren(), 0) << "the splash goes when the essentials load";
  EXPECT_EQ(loader->calls, Strings{"essentials"});
  loader->complete();
  stepUntil([&] { return loader->pending != nullptr; });
  EXPECT_EQ(loader->calls, (Strings{"essentials", "ui"}));
  loader->complete();
  stepUntil([&] { return loader->pending != nullptr; });
  EXPECT_EQ(loader->calls, (Strings{"essentials", "ui", "scene:story"}));
  // With the scene's own assets still pending, not even the constructor of the story has run;
  // "story:new" can appear after the third complete() at the earliest.
  EXPECT_TRUE(log_.empty());
  loader->complete();
  settle();
  EXPECT_EQ(log_, (Strings{"story:new", "story:opening", "story:revealed"}));
  EXPECT_EQ(tracker->eventNames(), Strings{"Scene story"});
  EXPECT_EQ(StateManager::stateName(), "story");
  EXPECT_EQ(StateManager::currentSceneName(), "story");
  EXPECT_EQ(StateManager::currentScene(), StateManager::currentState());
  EXPECT_EQ(StateManager::currentScene()->parent(), Layers::uiBottom().get());
  EXPECT_TRUE(Layers::uiBottom()->visible());
  EXPECT_TRUE(sm->curtains->areOpen());
}

// The files of the groups a change will load are read ahead when it is
// accepted, while the curtain is still open, before any load has started;
// the loads still start only behind the closed curtain and the shown
// loader, in their order, and what was read ahead and not loaded is let go
// when the change is over. A change that loads nothing reads nothing ahead.
TEST_F(StateMachine, AChangeReadsAheadWhatItWillLoadWhileTheCurtainCloses) {
  using ReadAhead = FakeLoader::ReadAhead;
  // One change and what it should cost. `groups` is the comma-separated list expected to be read
  // ahead, while `loads` holds the loader calls in order, including the unloading of the list
  // before.
  struct Case {
    const char* from;  // "": from where the case before left (none for the first)
    val::Value fromVars;
    const char* to;
    val::Value toVars;
    bool forceReload;
    std::string groups;  // read ahead ("" for none)
    Strings loads;
  };
  // The order of the rows matters, because a row with an empty `from` goes on from the state the
  // row above reached. The third runs Rome's game straight from Rome's summary, whose assets
  // already cover it, and the last rebuilds home by force with its list still loaded.
  const Case cases[] = {
      {"", {}, "story", {}, false, "essentials,ui,story", {"essentials", "ui", "scene:story"}},
      {"home", {}, "empireSummary", empire("rome"), false, "game,rome_game,empire_summary,rome_summary",
       {"unloadScene", "scene:game,rome_game,empire_summary,rome_summary"}},
      {"", {}, "game", run("rome", "kill", 1), false, "", {}},
      {"empireSummary", empire("egypt"), "home", {}, false, "ui_empires,home",
       {"unloadScene", "scene:ui_empires,home"}},
      {"", {}, "home", {}, true, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    if (*c.from) enter(c.from, c.fromVars);
    // Cleared after enter(), so that files read ahead on the way to the starting state are not
    // taken for those of the change under test.
    loader->readAheads.clear();
    ASSERT_TRUE(StateManager::changeState(c.to, c.toVars, c.forceReload));
    if (c.groups.empty()) {
      settle();
      // Checked after the change is over, so it also rules out the closing entry with an empty
      // group list: nothing was read ahead, so nothing is let go.
      EXPECT_TRUE(loader->readAheads.empty());
    } else {
      // The number beside the groups is how many loader calls had been made by then. For home to
      // Rome's summary the entries are the four groups with 0, then an empty list with 2, after
      // unloadScene and the scene load.
      EXPECT_EQ(loader->readAheads, (std::vector<ReadAhead>{{c.groups, 0}}));
      EXPECT_TRUE(sm->curtains->areOpen()) << "read ahead before the curtain has closed";
      step(5);
      EXPECT_TRUE(loader->calls.empty()) << "no load starts before the curtain has closed";
      settle();
      EXPECT_EQ(loader->readAheads, (std::vector<ReadAhead>{{c.groups, 0}, {"", c.loads.size()}}))
          << "let go once the change is over";
    }
    EXPECT_EQ(loader->calls, c.loads);
    EXPECT_EQ(StateManager::stateName(), c.to);
    // The next row may expect no loads without calling enter() first, so the calls of this row
    // must not be left in the log.
    clearLogs();
  }
}

TEST_F(StateMachine, SummaryToGameOfOneEmpireLoadsNothing) {
  enter("empireSummary", empire("egypt"));
  auto summary = StateManager::currentScene();
  ASSERT_TRUE(StateManager::changeState("game", run("egypt", "kill", 2)));
  EXPECT_EQ(sm->curtains->mapEmpire(), "") << "no map: the assets are already loaded";
  settle();
  EXPECT_TRUE(loader->calls.empty());
  // The old scene gets its exiting hook in two passes here, against three when a change has to
  // unload and load. Its dispose comes before "game:new", so the two scenes are never both live as
  // far as the hooks show.
  EXPECT_EQ(log_, (Strings{"empireSummary:exiting", "empireSummary:paused", "empireSummary:exiting",
                           "empireSummary:dispose", "game:new", "game:opening", "game:revealed"}));
  ASSERT_EQ(tracker->calls().size(), 1u);
  const auto& event = tracker->calls()[0];
  EXPECT_EQ(event.name, "Scene game");
  // The order of the keys is compared too, not just their presence.
  EXPECT_EQ(event.parameters.keys(), (Strings{"empire", "challenge", "star"}));
  EXPECT_EQ(event.parameters.getString("empire"), "egypt");
  EXPECT_EQ(event.parameters.getString("challenge"), "kill");
  EXPECT_EQ(event.parameters.getInt("star"), 2);
  EXPECT_EQ(StateManager::currentGameWorldClass().name, "EgyptWorld");
  // The local pointer keeps the summary alive past its dispose, which is what allows its parent to
  // be read here.
  EXPECT_EQ(summary->parent(), nullptr);
}

// The software renderer's pictures of a scene go with it, even when the
// next scene keeps the loaded list (a summary and the run of its empire):
// the same pose shown again by the next scene is made anew.
TEST_F(StateMachine, ALeftSceneTakesItsPicturesAlong) {
  enter("empireSummary", empire("egypt"));
  auto tex = disp::Texture::fromColor(40, 20, 0xFF3366CC);
  // Each call makes a new image with the same texture, angle and position. A picture kept from the
  // first one would therefore fit the second, and this is how a leftover would show itself.
  auto turned = [&] {
    auto img = disp::Image::create(tex);
    img->setRotation(0.4);
    img->setPosition(300, 300);
    return img;
  };
  StateManager::currentScene()->addChild(turned());
  step();
  // Without a picture made for the first image, the comparisons below would prove nothing.
  ASSERT_GE(framework->pictures().size(), 1);
  // The test holds `tex` itself throughout, so a later drop in the count cannot come from that
  // texture going away.
  const int liveWithSummary = disp::Texture::liveRootCount();
  ASSERT_TRUE(StateManager::changeState("game", run("egypt", "kill", 2)));
  settle();
  EXPECT_TRUE(loader->calls.empty()) << "the list stays loaded";
  EXPECT_LT(disp::Texture::liveRootCount(), liveWithSummary) << "the summary's picture let go";
  StateManager::currentScene()->addChild(turned());
  // Read after the change has settled and just before the one frame that draws the second image,
  // so the difference of 1 belongs to that image: made anew, not found again.
  const auto made = framework->pictures().made();
  step();
  EXPECT_EQ(framework->pictures().made(), made + 1);
}

TEST_F(StateMachine, SummaryToHomeUnloadsLoadsAndExitsInThreePasses) {
  enter("empireSummary", empire("egypt"));
  ASSERT_TRUE(StateManager::changeState("home"));
  settle();
  // The old list is unloaded before the new one is requested, and both happen within the one
  // change.
  EXPECT_EQ(loader->calls, (Strings{"unloadScene", "scene:ui_empires,home"}));
  // The summary's sceneExiting runs in each of the three passes, the last
  // one after it has been taken off its layer.
  EXPECT_EQ(log_, (Strings{"empireSummary:exiting", "empireSummary:paused", "empireSummary:exiting",
                           "empireSummary:dispose", "empireSummary:exiting", "home:new", "home:opening",
                           "home:revealed"}));
  ASSERT_EQ(tracker->calls().size(), 1u);
  EXPECT_EQ(tracker->calls()[0].name, "Scene home");
  // A scene without variables reports undefined parameters, not an empty object.
  EXPECT_TRUE(tracker->calls()[0].parameters.isUndefined());
}

TEST_F(StateMachine, HomeToRomeSummaryClosesOverTheMap) {
  enter("home");
  // The map's pictures (the interface atlas) are loaded by now.
  addEmptyAtlas("ui", {{"map/common/map_book", {900, 420}}, {"map/rome/map", {120, 90}}});
  // The map is picked as the request is accepted, since mapEmpire() is read before a frame has
  // run. That is why the atlas has to be in place before this call.
  ASSERT_TRUE(StateManager::changeState("empireSummary", empire("rome")));
  EXPECT_EQ(sm->curtains->mapEmpire(), "rome");
  settle();
  EXPECT_EQ(loader->calls, (Strings{"unloadScene", "scene:game,rome_game,empire_summary,rome_summary"}));
  ASSERT_EQ(tracker->calls().size(), 1u);
  EXPECT_EQ(tracker->calls()[0].name, "Scene empireSummary");
  EXPECT_EQ(tracker->calls()[0].parameters.keys(), Strings{"empire"});
  EXPECT_EQ(tracker->calls()[0].parameters.getString("empire"), "rome");
  EXPECT_EQ(sm->curtains->mapEmpire(), "") << "the map leaves when the curtain opens";
}

TEST_F(StateMachine, TheCurrentStateIsRebuiltOnlyWhenForced) {
  enter("home");
  // Holding the old scene keeps its address from being reused, so the comparison of pointers after
  // the rebuild can be relied on.
  auto before = StateManager::currentScene();
  // Asking for the state already shown returns false and leaves changingState unset, so no curtain
  // moves. The third argument below is what turns the same request into a rebuild.
  EXPECT_FALSE(StateManager::changeState("home"));
  EXPECT_FALSE(sm->changingState);
  ASSERT_TRUE(StateManager::changeState("home", val::Value(), true));
  settle();
  EXPECT_TRUE(loader->calls.empty()) << "same list: nothing unloaded or loaded";
  EXPECT_NE(StateManager::currentScene(), before);
  EXPECT_EQ(count("home:new"), 1);
  EXPECT_EQ(count("home:dispose"), 1);
  EXPECT_EQ(tracker->eventNames(), Strings{"Scene home"});
}

TEST_F(StateMachine, RequestsDuringAChangeAreDroppedNotQueued) {
  enter("story");
  ASSERT_TRUE(StateManager::changeState("home"));
  EXPECT_FALSE(StateManager::changeState("end")) << "second request in the same frame";
  // Ten frames on, the change to home is still running, so the second refusal covers a request in
  // mid-change and not just one in the frame of the first.
  step(10);
  EXPECT_FALSE(StateManager::changeState("end"));
  settle();
  // Sixty more frames give a request that had been queued after all the time to start and be
  // noticed.
  step(60);
  EXPECT_EQ(StateManager::stateName(), "home");
  EXPECT_FALSE(logged("end:new"));
  EXPECT_TRUE(traced("[StateManager] change to \"end\" dropped: a change is under way"));
}

TEST_F(StateMachine, DebugMenuOpensOverTheHiddenSceneAndClosingRebuildsIt) {
  enter("home");
  auto home = StateManager::currentScene();
  ASSERT_TRUE(StateManager::changeState("debug"));
  // Waits for changingState alone, as the curtain does not open again under a menu. The forty
  // frames after it would reveal an opening that merely came late.
  stepUntil([&] { return !sm->changingState; });
  step(40);
  EXPECT_FALSE(sm->curtains->areOpen()) << "the curtain stays closed under the menu";
  EXPECT_FALSE(Layers::uiBottom()->visible());
  EXPECT_EQ(home->parent(), Layers::uiBottom().get()) << "the scene stays in the hidden layer";
  auto menu = std::dynamic_pointer_cast<DebugMenu>(StateManager::currentState());
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->parent(), Layers::uiTop().get());
  EXPECT_EQ(StateManager::stateName(), "debug");
  // The menu becomes the current state but not the current scene; the two names part here, and
  // closing the menu uses the scene's name to know what to rebuild.
  EXPECT_EQ(StateManager::currentSceneName(), "home");
  EXPECT_TRUE(tracker->eventNames().empty()) << "no scene view for a menu";
  // The hidden scene has been through its exiting and paused hooks but has not been disposed of;
  // that waits until the menu closes.
  EXPECT_EQ(log_, (Strings{"home:exiting", "home:paused", "home:exiting"}));
  EXPECT_TRUE(static_cast<bool>(StageManager::backFunctionModal));

  // Closing starts a new change within this call: changingState is set and the back function of
  // the menu is gone before the next frame.
  menu->onClose();
  EXPECT_TRUE(sm->changingState);
  EXPECT_FALSE(static_cast<bool>(StageManager::backFunctionModal));
  settle();
  EXPECT_EQ(menu->parent(), nullptr);
  EXPECT_EQ(Layers::uiTop()->numChildren(), 0);
  EXPECT_TRUE(loader->calls.empty());
  EXPECT_NE(StateManager::currentScene(), home);
  EXPECT_EQ(StateManager::stateName(), "home");
  // The log has not been cleared since the menu opened, so its first three entries are those
  // checked above. Closing adds one dispose and a fresh home, with no second round of exiting.
  EXPECT_EQ(log_, (Strings{"home:exiting", "home:paused", "home:exiting", "home:dispose", "home:new",
                           "home:opening", "home:revealed"}));
  EXPECT_EQ(tracker->eventNames(), Strings{"Scene home"});
}

TEST_F(StateMachine, RefusesRequestsTheTableCannotServe) {
  enter("story");
  struct Case {
    const char* name;
    val::Value vars;
    const char* why;
  };
  // The checks run from the name to the empire to the challenge and star, and the first to fail
  // gives the reason: a game with a good challenge and star but no empire is refused for its
  // empire. The star has to be a whole number from 1 to 3, so 0, 4, 1.5 and "x" are all turned
  // down.
  const Case cases[] = {
      {"shop", val::Value(), "not a state"},
      {"", val::Value(), "not a state"},
      {"empireSummary", val::Value(), "no known empire"},
      {"empireSummary", empire("atlantis"), "no known empire"},
      {"game", val::Value::object({{"challenge", "kill"}, {"star", 1}}), "no known empire"},
      {"game", empire("egypt"), "no valid challenge and star"},
      {"game", run("egypt", "race", 1), "no valid challenge and star"},
      {"game", run("egypt", "kill", 0), "no valid challenge and star"},
      {"game", run("egypt", "kill", 4), "no valid challenge and star"},
      {"game", val::Value::object({{"empire", "egypt"}, {"challenge", "kill"}, {"star", 1.5}}),
       "no valid challenge and star"},
      {"game", val::Value::object({{"empire", "egypt"}, {"challenge", "kill"}, {"star", "x"}}),
       "no valid challenge and star"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.why);
    // Several rows expect the same text, so a line left by an earlier row would let a later one
    // pass.
    traces.clear();
    EXPECT_FALSE(StateManager::changeState(c.name, c.vars));
    EXPECT_FALSE(sm->changingState);
    EXPECT_TRUE(traced(std::string("refused state \"") + c.name + "\": " + c.why));
  }
  // Thirty idle frames show that a refused request is not carried out later either. The valid one
  // that follows uses star 3, the top of the range.
  step(30);
  EXPECT_EQ(StateManager::stateName(), "story");
  EXPECT_TRUE(sm->curtains->areOpen());
  EXPECT_TRUE(StateManager::changeState("game", run("maya", "survive", 3))) << "a valid request still runs";
  settle();
  EXPECT_EQ(StateManager::currentGameWorldClass().name, "MayaWorld");
}

TEST_F(StateMachine, ASceneReplacedWhileTheCurtainOpensGetsNoRevealedHook) {
  enter("story");
  ASSERT_TRUE(StateManager::changeState("home"));
  // Stops in the stretch between the two hooks: home has had its opening, but the curtain is not
  // fully open and its revealed hook is still due.
  stepUntil([&] { return logged("home:opening"); });
  EXPECT_FALSE(sm->curtains->areOpen());
  // Something else still holds the scene (as a pending closure might).
  auto home = StateManager::currentScene();
  // Accepted while the curtain is still opening.
  ASSERT_TRUE(StateManager::changeState("end"));
  settle();
  EXPECT_FALSE(logged("home:revealed")) << "the removed home scene got its sceneRevealed";
  // The recording scene may mark a hook that reaches it off its layer, and logged() matches whole
  // entries, so this form is ruled out separately.
  EXPECT_FALSE(logged("home:revealed (removed)"));
  EXPECT_EQ(count("end:revealed"), 1);
  EXPECT_TRUE(logged("home:dispose"));
  EXPECT_EQ(StateManager::stateName(), "end");
  EXPECT_TRUE(sm->curtains->areOpen());
}

TEST_F(StateMachine, AStaleOpeningIsSkippedWhenAChangeFollowsTheReadyFrame) {
  enter("story");
  ASSERT_TRUE(StateManager::changeState("home"));
  // changingState drops before the opening hook has run, which leaves a short gap where a new
  // request is accepted while home's opening is still outstanding. The request to "end" is made in
  // that gap.
  stepUntil([&] { return !sm->changingState; });
  EXPECT_FALSE(logged("home:opening"));
  ASSERT_TRUE(StateManager::changeState("end"));
  settle();
  EXPECT_FALSE(logged("home:opening"));
  EXPECT_FALSE(logged("home:revealed"));
  // Exactly one opening: the one left over from home must not be passed on to the scene that
  // replaced it.
  EXPECT_EQ(count("end:opening"), 1);
  EXPECT_EQ(count("end:revealed"), 1);
  EXPECT_TRUE(Layers::uiBottom()->visible());
}

TEST_F(StateMachine, MusicPausesInEveryPassStopsWithTheSceneAndResumesWhenReady) {
  enter("empireSummary", empire("egypt"));
  StateManager::playBackgroundMusic("summary");
  StateManager::playBackgroundMusic("summary2");
  EXPECT_EQ(music_, Strings{"summary.stop"}) << "a new loop stops the previous one";
  music_.clear();
  ASSERT_TRUE(StateManager::changeState("game", run("egypt", "champion", 1)));
  settle();
  // This change loads nothing and makes two passes, hence two pauses before the stop.
  EXPECT_EQ(music_, (Strings{"summary2.pause", "summary2.pause", "summary2.stop"}));
  EXPECT_EQ(StateManager::backgroundMusic(), nullptr);

  // A loop started while the new scene is built resumes when it is ready.
  enter("home");
  StateManager::playBackgroundMusic("home");
  music_.clear();
  // Replaces the factory of "end" with one that starts a loop while the scene is being built. The
  // loop of home must be stopped before that, and the new one must survive the rest of the change,
  // so the list ends with end.resume and holds no end.stop.
  sm->statesProperties["end"]._class = [this] {
    StateManager::playBackgroundMusic("end");
    return std::make_shared<RecordingScene>(&log_, "end", 0u);
  };
  ASSERT_TRUE(StateManager::changeState("end"));
  settle();
  EXPECT_EQ(music_, (Strings{"home.pause", "home.pause", "home.stop", "end.resume"}));
}

// ---- deactivation and activation with the game scene

class Lifecycle : public StateMachine {
 protected:
  // The swap follows the recording set-up, so that "game" is built as the real class while the
  // other states keep their recording scenes. The tests need its pause state and its juggler.
  void SetUp() override {
    StateMachine::SetUp();
    // The real game scene (with its stand-in world).
    sm->statesProperties["game"]._class = [] { return std::make_shared<Game>(); };
  }
  // The event is handled within dispatchEvent(), so the tests can check its effects right after
  // send() without stepping a frame.
  void send(const char* type) {
    rt::NativeEvent e;
    e.type = type;
    runtime->dispatchEvent(e);
  }
};

TEST_F(Lifecycle, DeactivationPausesAShownGameAndActivationRestoresTheRest) {
  enter("empireSummary", empire("egypt"));
  ASSERT_TRUE(StateManager::changeState("game", run("egypt", "champion", 1)));
  settle();
  auto game = std::dynamic_pointer_cast<Game>(StateManager::currentState());
  ASSERT_TRUE(game);
  // A running game has its own juggler inside the framework's; pausing takes it out, which is how
  // the tests tell a frozen run from a live one.
  EXPECT_TRUE(framework->juggler()->contains(Game::juggler.get()));
  send("deactivate");
  EXPECT_TRUE(game->paused());
  EXPECT_TRUE(game->pausedBySystem());
  EXPECT_FALSE(framework->isStarted());
  EXPECT_EQ(SoundSeam::masterVolume(), 0);
  EXPECT_FALSE(StageManager::appForeground);
  EXPECT_FALSE(framework->juggler()->contains(Game::juggler.get()));
  send("activate");
  EXPECT_TRUE(framework->isStarted());
  EXPECT_EQ(SoundSeam::masterVolume(), 1);
  EXPECT_TRUE(StageManager::appForeground);
  EXPECT_TRUE(game->paused()) << "the player resumes the game in its dialog";
  // One pause for the whole round trip: coming back to the foreground does not pause the game a
  // second time.
  EXPECT_EQ(game->pauseCount(), 1);
}

TEST_F(Lifecycle, AGamePausedBeforeItsCurtainOpensStaysFrozen) {
  enter("empireSummary", empire("egypt"));
  ASSERT_TRUE(StateManager::changeState("game", run("egypt", "champion", 1)));
  // Catches the game as soon as it has become the current state, with the change still under way
  // and the curtain not yet open.
  stepUntil([&] { return std::dynamic_pointer_cast<Game>(StateManager::currentState()) != nullptr; });
  auto game = std::dynamic_pointer_cast<Game>(StateManager::currentState());
  EXPECT_TRUE(sm->changingState);
  send("deactivate");
  send("activate");
  EXPECT_TRUE(game->paused());
  settle();
  EXPECT_EQ(StateManager::currentScene(), game);
  EXPECT_TRUE(game->paused());
  // The opening would normally set the game's juggler going, so it has to respect a pause that
  // came before it.
  EXPECT_FALSE(framework->juggler()->contains(Game::juggler.get())) << "the opening restarted a paused run";
}

TEST_F(Lifecycle, DeactivationElsewhereOnlyStopsAndMutes) {
  enter("home");
  send("deactivate");
  EXPECT_FALSE(framework->isStarted());
  EXPECT_EQ(SoundSeam::masterVolume(), 0);
  EXPECT_FALSE(StageManager::appForeground);
  auto juggler = framework->juggler();
  double before = juggler->elapsedTime();
  step(10);
  // Exact equality is meant: while the framework is stopped, ten frames must add nothing at all to
  // the juggler's time.
  EXPECT_EQ(juggler->elapsedTime(), before) << "logic is frozen in the background";
  send("activate");
  EXPECT_TRUE(framework->isStarted());
  EXPECT_EQ(SoundSeam::masterVolume(), 1);
}

TEST_F(Lifecycle, DeactivationDuringAChangeNeverPausesTheRemovedGame) {
  enter("empireSummary", empire("egypt"));
  ASSERT_TRUE(StateManager::changeState("game", run("egypt", "champion", 1)));
  settle();
  auto game = std::dynamic_pointer_cast<Game>(StateManager::currentState());
  ASSERT_TRUE(game);
  // With the load held open, the change stops between the removal of the game and the building of
  // home, the one stretch in which currentState() is a scene that has left the stage.
  loader->autoComplete = false;
  ASSERT_TRUE(StateManager::changeState("home"));
  stepUntil([&] { return loader->pending != nullptr; });
  // The game is off its layer; the machine still refers to it.
  EXPECT_EQ(game->parent(), nullptr);
  EXPECT_EQ(StateManager::currentState(), game);
  send("deactivate");
  // The lifecycle handler must therefore look beyond currentState(): being a Game is not enough to
  // be paused.
  EXPECT_EQ(game->pauseCount(), 0);
  send("activate");
  loader->complete();
  settle();
  EXPECT_EQ(StateManager::stateName(), "home");
}

// The scene events reach the analytics service (the iOS stand-in) with their
// parameters as text attributes, in the catalogue's order; a menu reports
// nothing, and entering the same scene again reports it again.
TEST_F(StateMachine, SceneEventsReachTheAnalyticsServiceAsTheCatalogueSays) {
  using Attributes = native::LocalyticsSession::Attributes;
  auto& analytics = native::LocalyticsSession::sharedLocalyticsSession();
  enter("home");
  // The service is one shared object that may already hold events, so the test counts from here
  // and not from zero.
  const size_t before = analytics.events().size();
  struct Case {
    std::string state;
    val::Value vars;
    bool forced;
    std::string event;
    // Tells an event sent without attributes from one sent with an empty set, which the map alone
    // could not do.
    bool hasAttributes;
    Attributes attributes;
  };
  const Case cases[] = {
      {"empireSummary", empire("rome"), false, "Scene empireSummary", true, {{"empire", "rome"}}},
      {"game", run("rome", "kill", 2), false, "Scene game", true,
       {{"empire", "rome"}, {"challenge", "kill"}, {"star", "2"}}},
      {"game", run("rome", "kill", 2), true, "Scene game", true,
       {{"empire", "rome"}, {"challenge", "kill"}, {"star", "2"}}},
      {"end", val::Value(), false, "Scene end", false, {}},
      {"story", val::Value(), false, "Scene story", false, {}},
  };
  size_t expected = before;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    ASSERT_TRUE(StateManager::changeState(c.state, c.vars, c.forced));
    settle();
    ASSERT_EQ(analytics.events().size(), ++expected);
    EXPECT_EQ(analytics.events().back().name, c.event);
    EXPECT_EQ(analytics.events().back().hasAttributes, c.hasAttributes);
    EXPECT_EQ(analytics.events().back().attributes, c.attributes);
  }
  ASSERT_TRUE(StateManager::changeState("debug"));
  stepUntil([&] { return !sm->changingState; });
  EXPECT_EQ(analytics.events().size(), expected) << "the debug menu is not reported";
}

}  // namespace
}  // namespace vostrelka::testing
