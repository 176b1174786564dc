/*
 * Prepares a stage on which any of the five empires' backdrops can be built with its guide. Set-up
 * runs the widget fixture first, then registers atlases and skeletons, which have to be in place
 * before a test asks for a backdrop. Tear-down undoes the shared state in front of the widget
 * fixture's own clean-up.
 */
#pragma once
// Set-up of the summary backdrop, guide and next-empire tab tests: every
// empire's summary pictures and guide skeleton (summary_guides.h) and the
// shared summary pictures the tab and the home button look up.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "SummaryWidgets.h"
#include "summary_guides.h"
#include "platform/skeleton/factory.h"
#include "platform/skeleton/skeleton_parser.h"
#include "platform/skeleton/world_clock.h"
#include "ui/levelsummary/EmpireSummaryEnvironment.h"

namespace vostrelka::testing {

class SceneryFixture : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    for (const auto& [empire, unused] : sceneryPictures()) {
      addAtlas(empire + "_summary", backdropPictures(empire));
      loadGuide(empire);
    }
    addAtlas("empire_summary", {{"bt/banner", {230, 90}}, {"bt/txt_nextEmpire", {200, 34}},
                                {"bt/txt_newEmpireUnlocked", {210, 60}}, {"bt/icon_star", {40, 40}},
                                {"bt/icon_lock", {70, 80}}, {"bt/icon_unlocked", {90, 90}},
                                {"bt/btn_red_sm", {100, 100}}, {"bt/btn_red_sm_shadow", {100, 100}},
                                {"bt/icon_home", {64, 64}}, {"bt/txt_x3", {60, 36}}, {"bt/txt_x4", {61, 36}},
                                {"bt/txt_x5", {62, 36}}, {"bt/txt_x6", {63, 36}}, {"trophy_time", {80, 96}},
                                {"trophy_skull", {80, 96}}, {"trophy_runner", {80, 96}}});
    skel::WorldClock::clock.clear();
  }
  // The draw hooks may hold lambdas that capture the fixture, and the voice player and the clock
  // are shared by all tests, so they are cleared before the fixture goes.
  void TearDown() override {
    EmpireSummaryEnvironment::drawWholeFn = nullptr;
    EmpireSummaryEnvironment::drawDecimalFn = nullptr;
    VOControl::resetForTests();
    skel::WorldClock::clock.clear();
    WidgetFixture::TearDown();
  }

  static void loadGuide(const std::string& empire) { loadSummaryGuide(empire); }

  // A null armature yields "(none)", so a missing part fails the comparison with a readable value
  // and does not crash the test.
  static std::string last(const skel::ArmaturePtr& a) { return a ? a->animation().lastAnimationName() : "(none)"; }
};

}  // namespace vostrelka::testing
