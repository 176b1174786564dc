// The story scene under the state machine: the panels' poses and entry,
// paging by the arrows and by swipes at the strict angle and distance
// limits (one page per touch), the skip in every phase (it always leads
// on, the case of a page that landed while the first panel was still
// coming in included), the exit ripple and the return to the built state.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "CoreHarness.h"
#include "bundle_game.h"
#include "touch.h"
#include "states/scene/Story.h"
#include "core/LoaderSeam.h"
#include "managers/Tracking.h"
#include <filesystem>

namespace vostrelka::testing {
namespace {

constexpr double PI = std::numbers::pi;

class StoryTest : public MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    SoundSeam::playSFXFn = [this](const std::string& name, double, int) { sounds.push_back(name); };
    addEmptyAtlas("story", {{"bg", {512, 384}},
                            {"panel1", {600, 430}},
                            {"panel2", {600, 430}},
                            {"panel3", {600, 430}},
                            {"panel4", {600, 430}},
                            {"panel5", {600, 430}},
                            {"bt/btn_red_sm", {220, 100}},
                            {"bt/btn_red_sm_shadow", {220, 100}},
                            {"bt/txt_skip", {170, 70}},
                            {"bt/txt_go", {170, 70}},
                            {"bt/arrow_btn1_up", {90, 90}},
                            {"bt/arrow_btn1_down", {90, 90}},
                            {"bt/arrow_btn2_up", {90, 90}},
                            {"bt/arrow_btn2_down", {90, 90}}});
  }
  // Enters the story, then starts its entry again from the built state, so
  // that the entry's clock starts now (the curtain took a few frames).
  StoryPtr open() {
    enter("story");
    auto story = std::dynamic_pointer_cast<Story>(StateManager::currentScene());
    EXPECT_TRUE(story);
    if (!story) return story;
    story->sceneResuming();
    story->sceneOpening();
    sounds.clear();
    return story;
  }

 public:
  // Steps whole frames for `seconds`.
  void pass(double seconds) { step(static_cast<int>(std::lround(seconds * 60))); }

 protected:
  void finger(const char* type, double stageX, double stageY) { vktest::finger(*runtime, type, stageX, stageY); }
  // One touch from (x0, y0) moved by (dx, dy) in `moves` equal moves.
  void drag(double dx, double dy, int moves = 1, double x0 = 512, double y0 = 120) {
    finger("touchBegin", x0, y0);
    for (int i = 1; i <= moves; ++i) finger("touchMove", x0 + dx * i / moves, y0 + dy * i / moves);
    finger("touchEnd", x0 + dx, y0 + dy);
    step();
  }
  void tapOn(const disp::DisplayObject& o) {
    const auto c = vktest::centreOf(o);
    finger("touchBegin", c.x, c.y);
    finger("touchEnd", c.x, c.y);
    step();
  }
  int soundCount(const std::string& name) const {
    int n = 0;
    for (const auto& s : sounds) n += s == name;
    return n;
  }
  static bool atRest(const TweeningSprite& p) {
    return p.x() == p.destX && p.y() == p.destY && std::abs(p.rotation() - p.destRotation) < 1e-9;
  }
  static bool atStart(const TweeningSprite& p) {
    return p.x() == p.origX && p.y() == p.origY && std::abs(p.rotation() - p.origRotation) < 1e-9;
  }
  // The exit has been asked for home and the machine has taken the story down.
  void expectLeavesForHome(const StoryPtr& story) {
    ASSERT_TRUE(story->exiting());
    pass(1.6);
    settle();
    EXPECT_EQ(StateManager::stateName(), "home");
  }

  std::vector<std::string> sounds;
};

TEST_F(StoryTest, BuildsTheFanOffStageAndTheFirstPanelLandsAfterTheSkipButtonRises) {
  auto story = open();
  ASSERT_TRUE(story);
  EXPECT_EQ(played, std::vector<std::string>{"music@0.5"});
  EXPECT_TRUE(StageManager::backFunction.isLeaveApp());
  const auto& panels = story->panels();
  ASSERT_EQ(panels.size(), 5u);
  // Rest poses: one centre, the skip button's height / 2.5 above the middle.
  const double skipH = story->skipButton()->height();
  EXPECT_NEAR(skipH, 110 * 0.7, 1e-9) << "its face and the shadow 10 below, scaled";
  const double tilts[] = {-7, 7, 3.6, 2, 0}, starts[] = {50, -60, 40, -60, 80};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(panels[i]->destX, 512);
    EXPECT_EQ(panels[i]->destY, static_cast<int>(384 - skipH / 2.5));
    EXPECT_NEAR(panels[i]->destRotation, tilts[i] * PI / 180, 1e-12);
    EXPECT_NEAR(panels[i]->origRotation, starts[i] * PI / 180, 1e-12);
    EXPECT_EQ(panels[i]->origX, 1024 + 600);
    EXPECT_EQ(panels[i]->origY, i == 1 ? 430 : 384) << "the second starts at its own height";
  }
  EXPECT_EQ(story->prevButton()->alpha(), 0);
  EXPECT_EQ(story->nextButton()->alpha(), 1);
  // Arrows: left edge 20 from the left; right edge w + 20 from the right.
  EXPECT_DOUBLE_EQ(story->prevButton()->getBounds(nullptr).x, 20);
  EXPECT_DOUBLE_EQ(story->nextButton()->getBounds(nullptr).x, 1024 - 65 - 90 - 45);
  const int skipRest = story->skipButton()->destY;
  EXPECT_EQ(skipRest, static_cast<int>(std::floor(768 - skipH - 10 + 0.5)));

  pass(0.45);
  EXPECT_TRUE(atStart(*panels[0])) << "the entry waits half a second";
  EXPECT_EQ(soundCount("pages_transition"), 0);
  pass(0.1);
  EXPECT_EQ(soundCount("pages_transition"), 1);
  pass(1.0);
  EXPECT_TRUE(atRest(*panels[0]));
  EXPECT_EQ(story->skipButton()->y(), skipRest);
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(atStart(*panels[i]));
  EXPECT_FALSE(story->closing());
}

TEST_F(StoryTest, ArrowsPageForwardAndBackAndTheSkipTurnsIntoGoOnTheLastPanel) {
  auto story = open();
  pass(1.6);
  const auto& panels = story->panels();
  sounds.clear();
  story->onPrev();
  EXPECT_EQ(story->currentPanel(), 0);
  EXPECT_TRUE(sounds.empty()) << "nothing before the first panel";
  tapOn(*story->nextButton());
  EXPECT_EQ(story->currentPanel(), 1);
  EXPECT_EQ(story->prevButton()->alpha(), 1);
  EXPECT_EQ(soundCount("pages_transition"), 1);
  pass(1.1);
  EXPECT_TRUE(atRest(*panels[1]));
  EXPECT_TRUE(atRest(*panels[0])) << "panels in place stay";
  tapOn(*story->prevButton());
  EXPECT_EQ(story->currentPanel(), 0);
  EXPECT_EQ(story->prevButton()->alpha(), 0);
  pass(0.6);
  EXPECT_TRUE(atStart(*panels[1])) << "slid back to its start";

  for (int i = 0; i < 4; ++i) story->onNext();
  EXPECT_EQ(story->currentPanel(), 4);
  EXPECT_FALSE(story->skipSwitchedToGo());
  pass(0.45);
  EXPECT_TRUE(story->skipSwitchedToGo());
  pass(0.5);
  EXPECT_EQ(story->skipButton()->y(), story->skipButton()->destY) << "back in place as the go button";
  story->onPrev();
  pass(0.6);
  EXPECT_TRUE(story->skipSwitchedToGo()) << "it stays go when paging back";
  pass(1);
  story->onNext();
  pass(1.1);
  EXPECT_FALSE(story->closing());
  story->onNext();  // past the last panel: a skip
  EXPECT_EQ(story->currentPanel(), 4);
  EXPECT_TRUE(story->closing());
  expectLeavesForHome(story);
}

TEST_F(StoryTest, SwipesTurnOnePagePerTouchBeyondFiftyPointsWithin45Degrees) {
  struct Case {
    const char* what;
    double dx, dy;
    int change;  // +1 next, -1 previous, 0 none
  };
  const Case cases[] = {
      {"left", -60, 0, +1},
      {"right", 60, 0, -1},
      {"left, exactly 50", -50, 0, 0},
      {"left, 51", -51, 0, +1},
      {"up", 0, -80, 0},
      {"down", 0, 80, 0},
      {"left and up, just under 45 degrees off", -80, -79, +1},
      {"left and up, just over 45 degrees off", -79, -80, 0},
      {"right and down, just under 45 degrees off", 80, 79, -1},
      {"right and down, just over 45 degrees off", 79, 80, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto story = open();
    pass(1.6);
    story->onNext();  // start from panel 1, so that both directions show
    pass(1.1);
    drag(c.dx, c.dy);
    EXPECT_EQ(story->currentPanel(), 1 + c.change);
    StateManager::changeState("home");
    settle();
  }
  auto story = open();
  pass(1.6);
  drag(-400, 0, 40);
  EXPECT_EQ(story->currentPanel(), 1) << "a long swipe turns one page";
  drag(-400, 0, 40, 700, 300);
  EXPECT_EQ(story->currentPanel(), 2) << "a new touch turns the next";
  // Far enough for the arrow's own press to be lost: one page, not two.
  drag(200, 0, 1, 40, story->prevButton()->y());
  EXPECT_EQ(story->currentPanel(), 1) << "a swipe that starts on an arrow turns pages too";
}

TEST_F(StoryTest, SkipAlwaysLeadsOnWhateverIsMoving) {
  struct Case {
    const char* what;
    std::function<void(Story&, StoryTest&)> before;  // from the start of the entry
    bool leavesAtOnce;
    double landsAfter;  // when not at once: the landing that starts the exit
  };
  const Case cases[] = {
      {"during the first panel's entry", [](Story&, StoryTest& t) { t.pass(0.2); }, false, 1.3},
      {"while browsing, nothing moving",
       [](Story& s, StoryTest& t) {
         t.pass(1.6);
         s.onNext();
         t.pass(1.1);
       },
       true, 0},
      {"while a page turns", [](Story& s, StoryTest& t) {
         t.pass(1.6);
         s.onNext();
         t.pass(0.3);
       }, false, 0.7},
      {"while a panel slides back", [](Story& s, StoryTest& t) {
         t.pass(1.6);
         s.onNext();
         t.pass(1.1);
         s.onPrev();
         t.pass(0.2);
       }, false, 0.3},
      {"after a page turned during the entry has landed, the entry still running",
       [](Story& s, StoryTest& t) {
         t.pass(0.1);
         s.onNext();
         t.pass(1.1);  // the page landed at 1.1 s; the entry lands at 1.5 s
       },
       true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto story = open();
    c.before(*story, *this);
    tapOn(*story->skipButton());
    EXPECT_TRUE(story->closing());
    EXPECT_EQ(story->exiting(), c.leavesAtOnce);
    if (!c.leavesAtOnce) {
      pass(c.landsAfter - 0.1);
      EXPECT_FALSE(story->exiting()) << "waits for the landing";
      pass(0.15);
    }
    EXPECT_EQ(soundCount("harp"), 1);
    expectLeavesForHome(story);
  }
}

TEST_F(StoryTest, SwipesAreIgnoredWhileTheExitIsPendingButTheArrowsPage) {
  auto story = open();
  pass(1.6);
  story->onNext();
  pass(0.2);
  story->onSkip();
  ASSERT_FALSE(story->exiting());
  drag(-200, 0);
  EXPECT_EQ(story->currentPanel(), 1);
  story->onNext();  // an arrow: a new page turn, whose landing starts the exit
  EXPECT_EQ(story->currentPanel(), 2);
  pass(0.85);
  EXPECT_FALSE(story->exiting()) << "the earlier turn's landing does not start it";
  pass(0.2);
  EXPECT_TRUE(story->exiting());
  story->onSkip();  // a second skip changes nothing
  EXPECT_EQ(soundCount("harp"), 1);
}

TEST_F(StoryTest, TheExitZoomsAndRipplesTheFrontPanelOnTopAndHandsOverToHome) {
  auto story = open();
  pass(1.6);
  story->onNext();
  pass(1.1);
  const auto front = story->panels()[1];
  const double tilt = front->rotation();
  story->onSkip();
  ASSERT_TRUE(story->exiting());
  EXPECT_EQ(story->getChildIndex(front.get()), story->numChildren() - 1) << "above the buttons";
  EXPECT_TRUE(story->juggler()->empty() == false);
  pass(0.9);
  EXPECT_GT(story->filterStrength(), 0.3);
  EXPECT_LT(story->filterStrength(), 0.7);
  ASSERT_TRUE(story->displacement().map()) << "the ripple's map, made while the story was shown, taken by the exit";
  EXPECT_EQ(story->displacement().map()->width, std::lround(Config::stageWidth * Config::graphicsScale));
  EXPECT_EQ(story->displacement().map()->height, std::lround(Config::stageHeight * Config::graphicsScale));
  EXPECT_NEAR(story->displacement().scaleY, story->filterStrength() * 200, 1e-9);
  EXPECT_EQ(story->displacement().scaleX, 0);
  EXPECT_EQ(StateManager::stateName(), "story");
  EXPECT_FALSE(StateManager::isChanging());
  pass(0.65);
  EXPECT_TRUE(StateManager::isChanging()) << "home is asked for at 1.5 s";
  pass(0.3);
  EXPECT_NEAR(front->scaleX(), 4, 1e-9);
  EXPECT_NEAR(front->x(), 512, 1e-9);
  EXPECT_NEAR(front->rotation(), tilt - 1, 1e-9);
  settle();
  EXPECT_EQ(StateManager::stateName(), "home");
  EXPECT_FALSE(framework->juggler()->contains(story->juggler().get())) << "its clock went with it";
}

TEST_F(StoryTest, ResumingReturnsToTheBuiltStateWithoutReplayingTheEntry) {
  auto story = open();
  pass(1.6);
  story->onNext();
  pass(0.3);
  story->sceneResuming();
  EXPECT_EQ(story->currentPanel(), 0);
  for (const auto& p : story->panels()) EXPECT_TRUE(atStart(*p));
  EXPECT_EQ(story->skipButton()->y(), 768);
  EXPECT_EQ(story->prevButton()->alpha(), 1) << "the arrows keep their state";
  pass(2);
  for (const auto& p : story->panels()) EXPECT_TRUE(atStart(*p)) << "nothing is replayed";
  story->onSkip();
  EXPECT_TRUE(story->exiting()) << "nothing moving: the skip leads on at once";
}

}  // namespace
}  // namespace vostrelka::testing

namespace vostrelka::testing {
namespace {

// Not part of the run: the story over the built bundle with the real
// loader, pictures of a panel turning and of the exit ripple written to the
// temporary folder to look at (--gtest_also_run_disabled_tests).
class StoryPicture : public StageFixture {};

TEST_F(StoryPicture, DISABLED_WritesPicturesOfThePanelsAndTheExit) {
  startBundleMachine();
  auto shot = [&](const std::string& name) { EXPECT_TRUE(vktest::writePicture(*runtime, "story-" + name)); };
  ASSERT_TRUE(StateManager::changeState("story"));
  std::shared_ptr<Story> story;
  for (int i = 0; i < 600 && !(story && !StateManager::isChanging()); ++i) {
    step();
    story = std::dynamic_pointer_cast<Story>(StateManager::currentScene());
  }
  ASSERT_TRUE(story);
  step(120);
  for (int i = 1; i < 5; ++i) {
    story->onNext();
    step(i == 4 ? 20 : 90);
    shot("panel" + std::to_string(i + 1));
  }
  step(90);
  story->onSkip();
  step(40);
  shot("exit-0.7s");
  step(30);
  shot("exit-1.2s");
}

}  // namespace
}  // namespace vostrelka::testing
