// Names an armature lacks: nothing changes, and each missing name is told
// once in the trace, however often it is asked for.
#include <gtest/gtest.h>

#include "fixture.h"
#include "test_support.h"

// Asks for "trip9" twice and "trip8" once, so the counts show that the report is remembered per
// name and not per call or per armature. The animation started before must remain both the last
// one and playing.
TEST(MissingNames, UnknownAnimationLeavesThePlayingOneAndIsTracedOncePerName) {
  auto hero = skeltest::makeFactory()->buildArmature("hero");
  ASSERT_TRUE(hero);
  hero->animation().gotoAndPlay("run", 0);
  vktest::TraceCapture trace;
  EXPECT_EQ(hero->animation().gotoAndPlay("trip9", 0), nullptr);
  EXPECT_EQ(hero->animation().gotoAndPlay("trip9", 0), nullptr);
  EXPECT_EQ(hero->animation().gotoAndPlay("trip8"), nullptr);
  EXPECT_EQ(hero->animation().lastAnimationName(), "run");
  EXPECT_TRUE(hero->animation().isPlaying());
  EXPECT_EQ(trace.count("has no animation \"trip9\""), 1) << trace.text();
  EXPECT_EQ(trace.count("has no animation \"trip8\""), 1) << trace.text();
  hero->advanceTime(0.5);  // still runs
}

TEST(MissingNames, UnknownBoneGivesNoChildAndOneTraceLine) {
  auto hero = skeltest::makeFactory()->buildArmature("hero");
  ASSERT_TRUE(hero);
  // Capturing starts after the build, so the total of one line below covers the three lookups
  // alone.
  vktest::TraceCapture trace;
  EXPECT_EQ(hero->childArmature("dashFX"), nullptr);
  EXPECT_EQ(hero->childArmature("dashFX"), nullptr);
  EXPECT_TRUE(hero->childArmature("head")) << "a known bone is not reported";
  EXPECT_EQ(trace.count("no bone \"dashFX\""), 1) << trace.text();
  // The total also proves that finding "head" traced nothing.
  EXPECT_EQ(trace.lines().size(), 1u) << trace.text();
}
