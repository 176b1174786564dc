// The scroll container on a stage driven by hand: layouts and sizes, the
// user's drag with its events, inertia and bounce, paging, and scrolling by
// code, which never reports itself as the user's.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/display/quad.h"
#include "platform/display/stage.h"
#include "platform/scroll/scroll_container.h"

namespace {

using scroll::ScrollContainer;

// A 100 x 400 view over ten 100 x 100 quads in one column (content 1000).
class ScrollFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    stage = disp::Stage::create(800, 600);
    list = ScrollContainer::create();
    list->setWidth(100);
    list->setHeight(400);
    for (int i = 0; i < 10; ++i) {
      auto q = disp::Quad::create(100, 100, 0x102030u * i);
      q->setY(i * 100);
      list->addItem(q);
      quads.push_back(q);
    }
    stage->addChild(list);
    for (const char* type : {scroll::events::BEGIN_INTERACTION, scroll::events::END_INTERACTION,
                             scroll::events::SCROLL_START, scroll::events::SCROLL_COMPLETE}) {
      list->addEventListener(type, [this, type](disp::Event&) { log.push_back(type); });
    }
  }

  // Frames of 1/60 s; the touch clock follows them.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      now += 1.0 / 60;
      stage->advanceTime(1.0 / 60);
    }
  }
  // A finger from (x, y0) to (x, y1) in `steps` moves, one a frame.
  void drag(double x, double y0, double y1, int steps, bool lift = true) {
    stage->touchBegan(1, x, y0, now);
    for (int i = 1; i <= steps; ++i) {
      frames(1);
      stage->touchMoved(1, x, y0 + (y1 - y0) * i / steps, now);
    }
    if (lift) stage->touchEnded(1, x, y1, now);
  }
  int count(const std::string& type) const {
    int n = 0;
    for (const auto& l : log) n += l == type;
    return n;
  }

  disp::StagePtr stage;
  scroll::ScrollContainerPtr list;
  std::vector<std::shared_ptr<disp::Quad>> quads;
  std::vector<std::string> log;
  double now = 0;
};

TEST(ScrollLayout, VerticalColumnPlacesBoundsWithGapPaddingAndAlignment) {
  struct Case {
    const char* align;
    double gap;
    double expectedX[2];  // of the 40-wide and the 80-wide item
    double height;
  };
  const Case cases[] = {
      {"left", 10, {0, 0}, 10 + 20 + 10 + 30 + 5},
      {"center", 10, {20, 0}, 75},
      {"right", -10, {40, 0}, 10 + 20 - 10 + 30 + 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.align);
    auto list = ScrollContainer::create();
    auto layout = scroll::VerticalLayout::create();
    layout->paddingTop = 10;
    layout->paddingBottom = 5;
    layout->gap = c.gap;
    layout->horizontalAlign = c.align;
    list->setLayout(layout);
    auto a = disp::Quad::create(40, 20);
    a->alignPivot();  // its origin at its centre: the layout places its bounds
    auto b = disp::Quad::create(80, 30);
    list->addItem(a);
    list->addItem(b);
    EXPECT_DOUBLE_EQ(a->getBounds(list->viewPort().get()).x, c.expectedX[0]);
    EXPECT_DOUBLE_EQ(a->getBounds(list->viewPort().get()).y, 10);
    EXPECT_DOUBLE_EQ(b->getBounds(list->viewPort().get()).x, c.expectedX[1]);
    EXPECT_DOUBLE_EQ(b->y(), 10 + 20 + c.gap);
    EXPECT_DOUBLE_EQ(list->contentHeight(), c.height);
    EXPECT_DOUBLE_EQ(list->contentWidth(), 80);
    // Without an explicit size the view is the content; the bounds are the view.
    EXPECT_DOUBLE_EQ(list->height(), c.height);
    EXPECT_DOUBLE_EQ(list->width(), 80);
  }
}

TEST(ScrollLayout, ChangedLayoutFieldsApplyAfterInvalidate) {
  auto list = ScrollContainer::create();
  auto layout = scroll::VerticalLayout::create();
  list->setLayout(layout);
  auto a = disp::Quad::create(10, 10), b = disp::Quad::create(10, 10);
  list->addItem(a);
  list->addItem(b);
  EXPECT_DOUBLE_EQ(b->y(), 10);
  layout->gap = 5;
  list->invalidate();
  EXPECT_DOUBLE_EQ(b->y(), 15);
  EXPECT_DOUBLE_EQ(list->contentHeight(), 25);
}

TEST(ScrollLayout, HorizontalRowAlignsWithinAnExplicitHeight) {
  auto list = ScrollContainer::create();
  auto layout = scroll::HorizontalLayout::create();
  layout->gap = 4;
  layout->paddingLeft = 2;
  layout->verticalAlign = "bottom";
  list->setLayout(layout);
  list->setHeight(50);
  auto a = disp::Quad::create(10, 20), b = disp::Quad::create(30, 50);
  list->addItem(a);
  list->addItem(b);
  EXPECT_DOUBLE_EQ(a->x(), 2);
  EXPECT_DOUBLE_EQ(a->y(), 30);
  EXPECT_DOUBLE_EQ(b->x(), 16);
  EXPECT_DOUBLE_EQ(list->contentWidth(), 46);
}

// Without an explicit height the row aligns within its tallest item, and a
// negative gap overlaps neighbours.
TEST(ScrollLayout, HorizontalRowWithoutAHeightAlignsWithinItsTallestItem) {
  auto list = ScrollContainer::create();
  auto layout = scroll::HorizontalLayout::create();
  layout->gap = -5;
  layout->paddingTop = 3;
  layout->verticalAlign = "middle";
  list->setLayout(layout);
  auto a = disp::Quad::create(10, 20), b = disp::Quad::create(30, 50);
  list->addItem(a);
  list->addItem(b);
  EXPECT_DOUBLE_EQ(a->x(), 0);
  EXPECT_DOUBLE_EQ(a->y(), 3 + 15);
  EXPECT_DOUBLE_EQ(b->x(), 10 - 5);
  EXPECT_DOUBLE_EQ(b->y(), 3);
  EXPECT_DOUBLE_EQ(list->contentWidth(), 35);
  EXPECT_DOUBLE_EQ(list->contentHeight(), 53);
}

TEST(ScrollSize, MaxBoundsAMeasuredViewButNotAnExplicitOne) {
  auto list = ScrollContainer::create();
  list->addItem(disp::Quad::create(50, 300));
  list->setMaxHeight(200);
  EXPECT_DOUBLE_EQ(list->viewHeight(), 200);
  EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), 100);
  list->setHeight(250);
  EXPECT_DOUBLE_EQ(list->viewHeight(), 250);  // explicit wins
  EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), 50);
  list->setMaxHeight(-40);  // a negative bound changes nothing on an explicit size
  EXPECT_DOUBLE_EQ(list->viewHeight(), 250);
  // An empty container: nothing to scroll, one page, no division by zero.
  auto empty = ScrollContainer::create();
  empty->setPageHeight(0);
  EXPECT_DOUBLE_EQ(empty->maxVerticalScrollPosition(), 0);
  EXPECT_EQ(empty->verticalPageCount(), 1);
  EXPECT_EQ(empty->verticalPageIndex(), 0);
  empty->scrollToPageIndex(0, 5, 0);
  EXPECT_DOUBLE_EQ(empty->verticalScrollPosition(), 0);
}

TEST_F(ScrollFixture, ATapBelowTheDragDistanceMovesNothingAndSendsNothing) {
  int quadTouches = 0;
  quads[1]->addEventListener(disp::events::TOUCH, [&](disp::Event&) { ++quadTouches; });
  drag(50, 150, 155, 3);
  frames(30);
  EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(list->isScrolling());
  EXPECT_GT(quadTouches, 0);  // the item under the finger got the touch
}

TEST_F(ScrollFixture, ADragFollowsTheFingerThenThrowsAndCompletesOnce) {
  drag(50, 300, 200, 10, false);  // 100 points up over 10 frames
  EXPECT_TRUE(list->isDragging());
  // The drag starts once the finger passed 8 points, and follows it from there.
  EXPECT_NEAR(list->verticalScrollPosition(), 90, 1e-9);
  EXPECT_EQ(log, (std::vector<std::string>{"beginInteraction", "scrollStart"}));
  stage->touchEnded(1, 50, 200, now);
  EXPECT_EQ(count("endInteraction"), 1);
  EXPECT_EQ(count("scrollComplete"), 0);  // the throw goes on
  double released = list->verticalScrollPosition();
  frames(10);
  EXPECT_GT(list->verticalScrollPosition(), released + 20);  // inertia
  EXPECT_TRUE(list->isScrolling());
  frames(600);
  EXPECT_FALSE(list->isScrolling());
  EXPECT_EQ(count("scrollComplete"), 1);
  EXPECT_GE(list->verticalScrollPosition(), 0);
  EXPECT_LE(list->verticalScrollPosition(), list->maxVerticalScrollPosition());
}

TEST_F(ScrollFixture, APullPastTheTopIsElasticAndBouncesBack) {
  drag(50, 100, 400, 10, false);  // 300 points down from the top
  double pulled = list->verticalScrollPosition();
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -150);  // the content moves less than the finger past the edge
  stage->touchEnded(1, 50, 400, now);
  frames(60);
  EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"beginInteraction", "scrollStart", "endInteraction", "scrollComplete"}));
}

TEST_F(ScrollFixture, AThrowPastTheBottomComesToRestOnTheEdge) {
  list->scrollToPosition(NAN, 550, 0);
  drag(50, 300, 100, 4);  // a fast flick upwards
  frames(600);
  EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), list->maxVerticalScrollPosition());
  EXPECT_EQ(count("scrollComplete"), 1);
}

TEST_F(ScrollFixture, ScrollingByCodeSendsScrollButNoUserEvents) {
  int scrolls = 0;
  list->addEventListener(scroll::events::SCROLL, [&](disp::Event&) { ++scrolls; });
  list->setPageHeight(100);
  list->scrollToPageIndex(0, 3, 1.0);
  EXPECT_TRUE(list->isScrolling());
  frames(30);
  double halfway = list->verticalScrollPosition();
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 300);
  frames(40);
  EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 300);
  EXPECT_EQ(list->verticalPageIndex(), 3);
  EXPECT_FALSE(list->isScrolling());
  // Pages beyond the end stop at the end; a jump without a duration is at once.
  list->scrollToPageIndex(0, 40, 0);
  EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 600);
  EXPECT_EQ(list->verticalPageCount(), 7);
  list->scrollToPosition(0, -50, 0);
  EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
  EXPECT_GT(scrolls, 3);
  EXPECT_TRUE(log.empty());
}

TEST_F(ScrollFixture, ScrollingByCodeDuringAThrowCompletesTheUsersScrolling) {
  drag(50, 300, 100, 4);
  ASSERT_TRUE(list->isScrolling());
  ASSERT_EQ(count("scrollComplete"), 0);
  list->scrollToPosition(0, 10, 0);
  EXPECT_EQ(count("scrollStart"), 1);
  EXPECT_EQ(count("scrollComplete"), 1);
  EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 10);
  frames(60);
  EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 10);
}

TEST_F(ScrollFixture, AFingerCatchesAThrow) {
  drag(50, 300, 100, 4);
  frames(2);
  stage->touchBegan(1, 50, 200, now);
  double caught = list->verticalScrollPosition();
  EXPECT_FALSE(list->isScrolling());
  EXPECT_EQ(count("scrollComplete"), 1);
  frames(20);
  EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), caught);
  stage->touchEnded(1, 50, 200, now);
}

TEST_F(ScrollFixture, PolicyOffKeepsTheUserOutButNotTheCode) {
  list->setVerticalScrollPolicy(scroll::policy::OFF);
  drag(50, 300, 100, 10);
  frames(30);
  EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
  EXPECT_TRUE(log.empty());
  list->scrollToPosition(0, 120, 0);
  EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 120);
  // An empty part of a view the user cannot drag takes no touches.
  auto small = ScrollContainer::create();
  small->setWidth(300);
  small->setHeight(300);
  small->setVerticalScrollPolicy(scroll::policy::OFF);
  small->setHorizontalScrollPolicy(scroll::policy::OFF);
  EXPECT_EQ(small->hitTest({150, 150}, true), nullptr);
}

TEST_F(ScrollFixture, ClippedContentOutsideTheViewTakesNoTouches) {
  EXPECT_EQ(list->hitTest({50, 450}, true), nullptr);  // quad 4, below the 400-point view
  EXPECT_EQ(list->hitTest({50, 350}, true), quads[3].get());
  list->setClipContent(false);
  EXPECT_EQ(list->hitTest({50, 450}, true), quads[4].get());
}

// The horizontal list with pages: a slow release settles on the nearest page,
// a flick turns to the next one in its direction.
TEST(ScrollPaging, HorizontalReleaseSnapsToPages) {
  struct Case {
    const char* name;
    double from, to;
    int steps;
    int expectedPage;
  };
  const Case cases[] = {
      {"slow, under half a page", 400, 330, 30, 0},
      {"slow, past half a page", 400, 260, 40, 1},
      {"flick", 400, 370, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto stage = disp::Stage::create(800, 600);
    auto list = ScrollContainer::create();
    list->setWidth(800);
    list->setHeight(200);
    list->setVerticalScrollPolicy(scroll::policy::OFF);
    list->setPageWidth(250);
    list->setSnapToPages(true);
    for (int i = 0; i < 6; ++i) {
      auto card = disp::Quad::create(240, 200);
      card->setX(i * 250);
      list->addItem(card);
    }
    stage->addChild(list);
    int completes = 0;
    list->addEventListener(scroll::events::SCROLL_COMPLETE, [&](disp::Event&) { ++completes; });
    double now = 0;
    stage->touchBegan(1, c.from, 100, now);
    for (int i = 1; i <= c.steps; ++i) {
      now += 1.0 / 60;
      stage->advanceTime(1.0 / 60);
      stage->touchMoved(1, c.from + (c.to - c.from) * i / c.steps, 100, now);
    }
    stage->touchEnded(1, c.to, 100, now);
    for (int i = 0; i < 60; ++i) stage->advanceTime(1.0 / 60);
    EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), c.expectedPage * 250.0);
    EXPECT_EQ(list->horizontalPageIndex(), c.expectedPage);
    EXPECT_EQ(completes, 1);
  }
}

}  // namespace
