// The monkey's pieces that decide what it presses and what it counts as a
// problem: the search for what a finger can reach, the trace lines taken
// for problems, and the checks of a screen that stops answering and of a
// frame loop that stops.
#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/display/event.h"
#include "platform/display/quad.h"
#include "platform/display/scene_graph.h"
#include "platform/display/sprite.h"
#include "platform/display/stage.h"
#include "pressables.h"
#include "summary.h"
#include "test_support.h"
#include "trace_problems.h"
#include "watch.h"

namespace {

using disp::Quad;

// A quad that listens for touches, as a button does.
std::shared_ptr<Quad> pressable(const char* name, double x, double y, double w, double h) {
  auto q = Quad::create(w, h);
  q->setName(name);
  q->setPosition(x, y);
  q->addEventListener(disp::events::TOUCH, [](disp::Event&) {});
  return q;
}

TEST(MonkeyPressables, OnlyWhatAFingerReaches) {
  auto stage = disp::Stage::create(400, 300);
  stage->addChild(pressable("plain", 10, 10, 40, 40));
  stage->addChild(pressable("offStage", 420, 10, 40, 40));
  stage->addChild(pressable("partlyOff", 380, 100, 40, 40));
  auto hidden = disp::Sprite::create();
  hidden->setVisible(false);
  hidden->addChild(pressable("inHidden", 60, 10, 40, 40));
  stage->addChild(hidden);
  auto numb = pressable("untouchable", 110, 10, 40, 40);
  numb->setTouchable(false);
  stage->addChild(numb);
  // A dialog's backdrop over one button, and a smaller cover over the
  // middle of another: the first cannot be reached, the second at its ends.
  stage->addChild(pressable("underDialog", 10, 200, 60, 60));
  stage->addChild(pressable("middleCovered", 200, 200, 150, 40));
  auto backdrop = Quad::create(100, 100);
  backdrop->setPosition(0, 180);
  stage->addChild(backdrop);
  auto cover = Quad::create(50, 40);
  cover->setPosition(250, 200);
  stage->addChild(cover);

  std::mt19937 random(7);
  const auto found = monkey::findPressables(*stage, random);
  const struct {
    const char* name;
    bool reached;
  } cases[] = {{"plain", true},        {"offStage", false},    {"partlyOff", true},    {"inHidden", false},
               {"untouchable", false}, {"underDialog", false}, {"middleCovered", true}};
  for (const auto& c : cases) {
    const monkey::Pressable* hit = nullptr;
    for (const auto& p : found)
      if (p.object->name() == c.name) hit = &p;
    EXPECT_EQ(hit != nullptr, c.reached) << c.name;
    if (!hit) continue;
    // The point goes to the object itself, inside the stage.
    const disp::DisplayObject* at = stage->hitTest(hit->at, true);
    EXPECT_EQ(at, hit->object) << c.name;
    EXPECT_LE(hit->bounds.x + hit->bounds.width, 400) << c.name;
  }
  EXPECT_EQ(found.size(), 3u);
}

TEST(MonkeyPressables, AKeyNamesTheSameObjectOnTheNextLook) {
  auto stage = disp::Stage::create(400, 300);
  stage->addChild(pressable("a", 10, 10, 40, 40));
  stage->addChild(pressable("b", 200, 10, 40, 40));
  std::mt19937 random(1);
  const auto first = monkey::findPressables(*stage, random), second = monkey::findPressables(*stage, random);
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(first[0].key, second[0].key);
  EXPECT_NE(first[0].key, first[1].key);
}

TEST(MonkeyTraceProblems, ErrorsCountButWhatPlayCausesByDesignDoesNot) {
  const struct {
    const char* line;
    bool problem;
  } cases[] = {
      {"[Assets] missing texture \"hero\"", true},
      {"[StateManager] refused state \"x\": not a state", true},
      {"[Loader] Could Not read sounds/a.mp3", true},
      {"[Sound] no sound \"button\"", true},
      {"[StateManager] change to \"home\" dropped: a change is under way", false},
      {"[ChallengeEnd] egypt champion star 1: failed, coins +0, factoid none", false},
      {"[LocalyticsSession] tagEvent \"challenge\" {result: failed}", false},
      {"[StateManager] state home", false},
  };
  for (const auto& c : cases) EXPECT_EQ(monkey::isProblemLine(c.line), c.problem) << c.line;
}

// The problems counted so far, from the last line.
long problems(const monkey::Summary& s) {
  const std::string line = s.lastLine();
  return std::stol(line.substr(line.rfind('=') + 1));
}

class MonkeyWatch : public ::testing::Test {
 protected:
  rt::Runtime runtime{vktest::headlessOptions(64, 48)};
  monkey::Summary summary;
  monkey::Watch watch{runtime, summary};

  // `seconds` of frames on an unchanging screen.
  void frames(double seconds, const char* state, bool input, const disp::SceneGraph* framework = nullptr) {
    for (int f = 0; f < seconds * 60; ++f) {
      runtime.step(1.0 / 60);
      watch.afterFrame(state, {}, input, framework);
    }
  }
};

TEST_F(MonkeyWatch, AScreenWithoutChangeUnderInputIsOneProblem) {
  frames(monkey::Watch::kStuckSeconds - 2, "home", true);
  EXPECT_EQ(problems(summary), 0);
  frames(monkey::Watch::kStuckSeconds, "home", true);  // told once, not every frame after
  EXPECT_EQ(problems(summary), 1);
}

TEST_F(MonkeyWatch, NoInputAnotherScreenOrAMovingPictureIsNoProblem) {
  frames(monkey::Watch::kStuckSeconds + 5, "home", false);
  for (int k = 0; k < 4; ++k) frames(monkey::Watch::kStuckSeconds / 2, k % 2 ? "home" : "empireSummary", true);
  // A picture that changes every few seconds, on one screen.
  runtime.addRenderLayer(rt::LAYER_STAGE, [this](SDL_Renderer* r) {
    SDL_SetRenderDrawColor(r, static_cast<Uint8>(runtime.elapsedSeconds() / 5), 0, 0, 255);
    SDL_RenderFillRect(r, nullptr);
  });
  frames(2 * monkey::Watch::kStuckSeconds, "end", true);
  EXPECT_EQ(problems(summary), 0);
}

TEST_F(MonkeyWatch, AFrameworkThatStopsIsAProblem) {
  disp::SceneGraph framework(runtime, 64, 48);
  frames(2, "home", false, &framework);  // not started yet: the splash
  framework.start();
  frames(2, "home", false, &framework);
  EXPECT_EQ(problems(summary), 0);
  framework.stop();
  frames(monkey::Watch::kStoppedSeconds + 1, "home", false, &framework);
  EXPECT_EQ(problems(summary), 1);
}

}  // namespace
