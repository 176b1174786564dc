// The summary's factoid list over Egypt's ten factoids: tiles from the saved
// progress, the page formulas, the sparkle's range and timing, the scroll
// to the last unlocked tile, taps ignored while the list is dragged, and an
// empire without factoids.
#include <gtest/gtest.h>

#include "SummaryWidgets.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "ui/levelsummary/FactoidsContainer.h"

namespace vostrelka::testing {
namespace {

// Builds the factoid list from saved progress and checks its tiles, paging, sparkle and dragging.
// SetUp registers an atlas with fixed picture sizes and the real factoid data, so positions can be
// worked out by hand. A test first sets progress with unlock() and SaveManager, then calls
// build(), which puts a new list on the stage. Scrolling and touches advance with run(), but the
// sparkle runs on a juggler the test passes in and steps itself.
class FactoidsContainerTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // The layout numbers below rest on these sizes: the shadow's height 90 gives the top offset
    // 82, and the button's height 100 plus a gap of 10 gives the tile spacing.
    addAtlas("egypt_summary", {{"facts_shadow", {200, 90}},
                               {"bt/factoid_btn1_up", {100, 100}},
                               {"bt/factoid_btn1_down", {100, 100}},
                               {"bt/factoid_icon_pyramid", {64, 64}}});
    useFactoids(contentFile("data/factoids.xml"));
  }
  void useFactoids(const std::vector<std::uint8_t>& bytes) {
    Assets::registerBinary("factoids", bytes);
    // Reset after the new bytes are registered, so that the next list is built from them and not
    // from data read earlier.
    DyksManager::resetForTests();
  }
  // Unlocks indexes 0 to n - 1. Nothing is locked again, so a smaller n later does not undo a
  // larger one.
  void unlock(int n) {
    for (int i = 0; i < n; ++i) SaveManager::setEmpireDykUnlocked("egypt", i);
  }
  std::shared_ptr<FactoidsContainer> build() {
    auto list = FactoidsContainer::create("egypt");
    list->setX(800);
    top()->addChild(list);
    return list;
  }
};

TEST_F(FactoidsContainerTest, TilesFollowTheSavedProgressInOneColumn) {
  unlock(3);
  SaveManager::setEmpireDykRead("egypt", 1);
  SaveManager::setEmpireDykRead("egypt", 5);  // read but locked: no mark
  auto list = build();
  ASSERT_EQ(list->factoidBtns().size(), 10u);
  EXPECT_EQ(list->dyksTotal(), 10);
  EXPECT_EQ(list->dyksUnlocked(), 3);
  const auto& tiles = list->factoidBtns();
  struct Expect {
    int index;
    bool active, mark;
  };
  for (const auto& e : {Expect{0, true, true}, Expect{1, true, false}, Expect{2, true, true}, Expect{5, false, false},
                        Expect{9, false, false}}) {
    SCOPED_TRACE(e.index);
    const auto& t = tiles[static_cast<size_t>(e.index)];
    EXPECT_EQ(t->id(), e.index);
    EXPECT_EQ(t->unlockedlocked(), e.active);
    // A mark may exist but be detached from its tile, so it counts as shown only when it also has
    // a parent.
    EXPECT_EQ(t->newImage() != nullptr && t->newImage()->parent() != nullptr, e.mark);
  }
  // id() is the place in the list, while factId() comes from the data: place 0 holds fact 201.
  EXPECT_EQ(tiles[0]->factId(), 201);
  EXPECT_EQ(tiles[0]->icon(), "pyramid");
  EXPECT_FALSE(tiles[0]->fact().empty());
  // Centred pivots; the first top edge at the offset (90 - 8), 10 apart.
  EXPECT_EQ(list->topOffset(), 82);
  const double w = tiles[0]->width(), h = tiles[0]->height();
  EXPECT_DOUBLE_EQ(tiles[0]->x(), w / 2);
  EXPECT_DOUBLE_EQ(tiles[0]->y(), 82 + h / 2);
  // With h = 100 this is 82 + 330 + 50 = 462 for the centre, and 412 for the top edge checked
  // next.
  EXPECT_DOUBLE_EQ(tiles[3]->y(), 82 + 3 * (h + 10) + h / 2);
  EXPECT_DOUBLE_EQ(tiles[3]->getBounds(tiles[0]->parent()).y, 82 + 3 * (h + 10));
}

TEST_F(FactoidsContainerTest, PagesAndTheScrollToTheLastUnlockedTile) {
  // The page is the number of unlocked tiles minus the 6 pages on the stage, not below 0: 4 gives
  // 0, 8 gives 2, and the debug setting counts all ten and gives 4.
  struct Case {
    const char* name;
    int unlocked;
    bool debugUnlock;
    int page;
  };
  // content 10 x 100 + 9 x 10 = 1090: pages of round(109.0) = 109 points;
  // floor((768 - 82) / 109) = 6 whole pages on the stage.
  const Case cases[] = {
      {"fewer unlocked than pages: back to the top", 4, false, 0},
      {"eight unlocked", 8, false, 2},
      {"debug: every factoid counts", 1, true, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Progress is saved outside the list, so without this the eight tiles of one case would still
    // be unlocked in the next.
    SaveManager::eraseAll();
    unlock(c.unlocked);
    SaveManager::setSetting(Settings::DEBUG_UNLOCK_DYKS, c.debugUnlock);
    auto list = build();
    EXPECT_EQ(list->pageHeight(), 109);
    EXPECT_EQ(list->totalPages(), 6);
    if (c.debugUnlock) {
      for (const auto& t : list->factoidBtns()) EXPECT_TRUE(t->unlockedlocked());
    }
    // Starts away from the top, so the case that ends at page 0 has a real distance to scroll.
    list->scroller()->scrollToPosition(0, 50, 0);
    list->scrollToLast();
    run(0.5);
    EXPECT_TRUE(list->scroller()->isScrolling()) << "animated over a second";
    run(0.6);
    const auto& s = *list->scroller();
    // Page 2 lies at 218 points. The target is limited to the scroller's maximum, since a page's
    // start may lie beyond the end of the content.
    EXPECT_DOUBLE_EQ(s.verticalScrollPosition(), std::min(c.page * 109.0, s.maxVerticalScrollPosition()));
    list->removeFromParent(true);
  }
}

TEST_F(FactoidsContainerTest, SparklePopsOnlyTheLastUnlockedTilesInTurn) {
  unlock(5);
  auto list = build();
  auto juggler = std::make_shared<anim::Juggler>();
  list->sparkle(0, juggler);
  list->sparkle(6, juggler);  // more than unlocked: nothing
  EXPECT_TRUE(juggler->empty());
  // The last two of five unlocked tiles: indexes 3 and 4.
  list->sparkle(2, juggler);
  const auto& tiles = list->factoidBtns();
  EXPECT_TRUE(tiles[3]->particleSystem());
  EXPECT_TRUE(tiles[4]->particleSystem());
  EXPECT_FALSE(tiles[2]->particleSystem());
  // Tile 3 is now 0.15 s into its pop and tile 4 only 0.05 s, so both have grown but tile 3 is
  // larger.
  juggler->advanceTime(0.15);
  EXPECT_GT(tiles[3]->scaleX(), 1.5);
  EXPECT_GT(tiles[4]->scaleX(), 1.0);
  EXPECT_LT(tiles[4]->scaleX(), tiles[3]->scaleX()) << "the second starts 0.1 s later";
  EXPECT_EQ(soundCount("facts_star_found"), 2);
  for (int i = 0; i < 100; ++i) juggler->advanceTime(0.02);
  EXPECT_DOUBLE_EQ(tiles[3]->scaleX(), 1);
  EXPECT_DOUBLE_EQ(tiles[4]->scaleY(), 1);
  EXPECT_DOUBLE_EQ(tiles[2]->scaleX(), 1);
}

TEST_F(FactoidsContainerTest, ADragIsNoTapOnATile) {
  unlock(10);
  auto list = build();
  int taps = 0;
  list->addEventListener(disp::events::TRIGGERED, [&](disp::Event& e) {
    // The event alone is not taken as a tap; the listener asks the list whether it is being
    // dragged.
    if (!list->isScrolling()) ++taps;
    (void)e;
  });
  EXPECT_FALSE(list->isScrolling());
  // Tile 2's centre: x 850, y 82 + 220 + 50.
  finger("touchBegin", 850, 352);
  // Ten moves of 12 points with a frame between them, 120 points in all, so the scroller sees
  // motion over time and can throw the list on release.
  for (int i = 1; i <= 10; ++i) {
    run(1.0 / 60);
    finger("touchMove", 850, 352 - 12 * i);
  }
  EXPECT_TRUE(list->isScrolling());
  finger("touchEnd", 850, 232);
  // The list reports the drag, which ends with the finger. The scroller may still be gliding,
  // hence the wait below.
  EXPECT_FALSE(list->isScrolling());
  EXPECT_EQ(taps, 0);
  run(3);
  ASSERT_FALSE(list->scroller()->isScrolling());
  EXPECT_GT(list->scroller()->verticalScrollPosition(), 120) << "the list followed the finger and its throw";
  // Stage coordinates after the scroll. The two assertions make sure the tile is wholly on the
  // stage, or the tap could miss it.
  disp::Rectangle b = list->factoidBtns()[6]->getBounds(nullptr);
  ASSERT_GT(b.y, 0);
  ASSERT_LT(b.y + b.height, 768);
  tap(b.x + b.width / 2, b.y + b.height / 2);
  EXPECT_EQ(taps, 1) << "a plain tap still counts";
}

// With no tiles the page height is 0, and the page count would be a division by it. Scrolling and
// sparkling must then do nothing.
TEST_F(FactoidsContainerTest, AnEmpireWithoutFactoidsHasNoPagesAndDoesNotDivideByZero) {
  const std::string xml = "<factoids><empire name=\"egypt\"/></factoids>";
  useFactoids(std::vector<std::uint8_t>(xml.begin(), xml.end()));
  auto list = build();
  EXPECT_TRUE(list->factoidBtns().empty());
  EXPECT_EQ(list->pageHeight(), 0);
  EXPECT_EQ(list->totalPages(), 0);
  list->scrollToLast();
  list->sparkle(1, std::make_shared<anim::Juggler>());
  run(1.2);
  EXPECT_DOUBLE_EQ(list->scroller()->verticalScrollPosition(), 0);
}

}  // namespace
}  // namespace vostrelka::testing
