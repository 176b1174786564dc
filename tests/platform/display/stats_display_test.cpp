// The statistics display: shown over the stage only while the framework's
// showStats is on, sized to the screen, with the figures of the frames.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/display/quad.h"
#include "platform/display/scene_graph.h"
#include "platform/display/stats_display.h"
#include "platform/runtime/runtime.h"
#include "test_support.h"

namespace {

// Tests choose their own screen size, so the runtime and graph are made by start() in the test
// body instead of in a SetUp().
class StatsDisplay : public ::testing::Test {
 protected:
  // A test that starts twice must call TearDown() in between: assigning a new runtime destroys the
  // old one, and the old graph was built on it.
  void start(int width, int height) {
    runtime = std::make_unique<rt::Runtime>(vktest::headlessOptions(width, height));
    graph = std::make_unique<disp::SceneGraph>(*runtime, width, height);
    graph->start();
    graph->stage()->addChild(disp::Quad::create(width, height, 0xFF0000));  // a red scene
  }
  // The graph goes before the runtime it was built on. Resetting an empty pointer does nothing, so
  // a test may call this itself and the framework's own call afterwards is harmless.
  void TearDown() override {
    graph.reset();
    runtime.reset();
  }
  // The screen's pixel after the last frame.
  std::array<int, 3> pixel(int x, int y) {
    const auto file = vktest::scratchPath("stats_display.png");
    EXPECT_TRUE(runtime->screenshot(file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    // No channel of a real pixel is -1, so a failed load cannot equal an expected colour.
    if (!loaded) return {-1, -1, -1};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    // Rows are found by pitch, as a row may be padded beyond its three bytes a pixel: pixel (4, 4)
    // lies at 4 * pitch + 12.
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 3;
    std::array<int, 3> rgb{p[0], p[1], p[2]};
    SDL_FreeSurface(s);
    return rgb;
  }
  std::unique_ptr<rt::Runtime> runtime;
  std::unique_ptr<disp::SceneGraph> graph;
};

const std::array<int, 3> RED{255, 0, 0};

TEST_F(StatsDisplay, ShownOverTheStageOnlyWhileOn) {
  start(1024, 768);
  EXPECT_FALSE(graph->showStats()) << "off at first";
  runtime->step(1.0 / 60);
  EXPECT_EQ(pixel(1, 1), RED);

  graph->setShowStats(true);
  ASSERT_TRUE(graph->stats());
  runtime->step(1.0 / 60);
  const disp::Rectangle box = graph->stats()->bounds();
  EXPECT_EQ(box.x, 0);
  EXPECT_EQ(box.y, 0);
  const auto inside = pixel(1, 1);  // the box's margin: dark over the red
  EXPECT_LT(inside[0], 100);
  EXPECT_EQ(pixel(static_cast<int>(box.width) + 2, 2), RED) << "a small box, not a cover";
  // The first dot of "F" (two device pixels a dot, after a two-dot margin).
  EXPECT_EQ(pixel(4, 4), (std::array<int, 3>{255, 255, 255}));

  graph->setShowStats(true);  // again: still one box
  // One switch off must undo two switches on; the setting does not count its calls.
  graph->setShowStats(false);
  EXPECT_FALSE(graph->stats());
  // The box leaves the picture only with a newly drawn frame, hence a step before the pixels are
  // read.
  runtime->step(1.0 / 60);
  EXPECT_EQ(pixel(1, 1), RED);
  EXPECT_EQ(pixel(4, 4), RED);
}

TEST_F(StatsDisplay, TheFiguresAreThoseOfTheFramesDrawn) {
  struct Case {
    double frameSeconds;
    const char* fps;
  };
  for (const Case& c : {Case{1.0 / 60, "FPS: 60.0"}, Case{1.0 / 30, "FPS: 30.0"}}) {
    SCOPED_TRACE(c.fps);
    start(1024, 768);
    graph->setShowStats(true);
    // Sixty steps make one second at 1/60 and two seconds at 1/30.
    for (int i = 0; i < 60; ++i) runtime->step(c.frameSeconds);
    const auto& lines = graph->stats()->lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], c.fps);
    EXPECT_EQ(lines[1], "DRW: " + std::to_string(graph->lastDrawCalls()));
    EXPECT_GT(graph->lastDrawCalls(), 0);
    // Searching backwards from position 0 can match only at the start; the figure follows the five
    // characters of the prefix.
    EXPECT_EQ(lines[2].rfind("MEM: ", 0), 0u);
    EXPECT_GT(std::stod(lines[2].substr(5)), 1.0) << "the resident memory in MB";
    TearDown();
  }
}

TEST_F(StatsDisplay, TheBoxGrowsWithTheScreenAndFollowsTheViewport) {
  start(1024, 768);
  graph->setShowStats(true);
  // A copy, since the graph it comes from is gone before the comparison.
  const disp::Rectangle small = graph->stats()->bounds();
  TearDown();
  start(2048, 1536);
  graph->setViewPort(disp::Rectangle(100, 50, 1848, 1386));
  graph->setShowStats(true);
  const disp::Rectangle large = graph->stats()->bounds();
  EXPECT_EQ(large.x, 100);
  EXPECT_EQ(large.y, 50);
  EXPECT_GT(large.width, small.width * 1.5) << "readable at the retina size";
  // The limit is 462, a quarter of the viewport's width and not of the screen's 2048.
  EXPECT_LT(large.width, 1848 / 4) << "still a corner of the stage";
}

}  // namespace
