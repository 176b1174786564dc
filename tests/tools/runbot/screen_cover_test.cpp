// What the pacer takes for the loading screen, on the state machine's real
// curtain: every frame of a wait for a load, and none that shows the game
// through a fade or the map arriving or leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CoreHarness.h"
#include "MapArt.h"
#include "screen_cover.h"

namespace vostrelka::testing {
namespace {

struct Seen {
  bool loadingScreen;
  double alpha;
  bool open, opening, map, waiting;
};

class ScreenCover : public MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    recordAll();
    addEmptyAtlas("ui", mapPictures());
  }
  // Steps until the change is over and the curtain open, holding each load
  // for `holdFrames` frames; what each frame showed.
  std::vector<Seen> watch(int holdFrames) {
    std::vector<Seen> seen;
    int held = 0;
    for (int i = 0; i < 600; ++i) {
      if (loader->pending && ++held > holdFrames) {
        held = 0;
        loader->complete();
      }
      step();
      const Curtains& c = *sm->curtains;
      seen.push_back({runbot::loadingScreenOnly(&c), c.curtain()->alpha(), c.areOpen(), c.opening(), c.map() != nullptr,
                      loader->pending != nullptr});
      if (!sm->changingState && c.areOpen() && !loader->pending && !curtainMoving()) break;
    }
    return seen;
  }
};

TEST_F(ScreenCover, TheWaitForALoadIsTheLoadingScreenAndTheFadesAreNot) {
  loader->autoComplete = false;
  loader->synchronous = false;
  const struct {
    const char* state;
    val::Value vars;
    bool map;
  } changes[] = {{"story", {}, false}, {"home", {}, false}, {"empireSummary", empire("rome"), true},
                 {"end", {}, false}};
  for (const auto& c : changes) {
    SCOPED_TRACE(c.state);
    ASSERT_TRUE(StateManager::changeState(c.state, c.vars));
    const auto seen = watch(20);
    ASSERT_FALSE(seen.empty());
    int waits = 0, fades = 0, mapMoves = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      SCOPED_TRACE(i);
      const Seen& s = seen[i];
      if (s.waiting) {
        ++waits;
        EXPECT_TRUE(s.loadingScreen) << "a wait for a load";
      }
      if (s.alpha > 0 && s.alpha < 1) {
        ++fades;
        EXPECT_FALSE(s.loadingScreen) << "a fade, alpha " << s.alpha;
      }
      if (s.map && (s.open || s.opening)) {
        ++mapMoves;
        EXPECT_FALSE(s.loadingScreen) << "the map arriving or leaving";
      }
    }
    // Not vacuous: each change had a wait and both fades, and its map moved.
    EXPECT_GT(waits, 0);
    EXPECT_GT(fades, 2);
    EXPECT_EQ(mapMoves > 0, c.map);
    EXPECT_FALSE(seen.back().loadingScreen);
    EXPECT_TRUE(seen.back().open);
    EXPECT_EQ(seen.back().alpha, 0);
  }
}

TEST_F(ScreenCover, AClosingBegunDuringAnOpeningCountsOnceTheCurtainIsWholeAgain) {
  enter("home");
  ASSERT_TRUE(StateManager::changeState("end"));
  for (int i = 0; i < 600 && !(sm->curtains->opening() && sm->curtains->curtain()->alpha() < 0.5); ++i) {
    loader->complete();
    step();
  }
  ASSERT_TRUE(sm->curtains->opening());
  ASSERT_TRUE(StateManager::changeState("story"));
  bool whole = false;
  for (int i = 0; i < 120 && !whole; ++i) {
    step();
    const Curtains& c = *sm->curtains;
    whole = c.curtain()->alpha() >= 1;
    if (!whole) {
      EXPECT_FALSE(runbot::loadingScreenOnly(&c)) << "frame " << i << ", alpha " << c.curtain()->alpha();
    }
  }
  EXPECT_TRUE(whole);
  EXPECT_TRUE(runbot::loadingScreenOnly(sm->curtains.get()));
}

}  // namespace
}  // namespace vostrelka::testing
