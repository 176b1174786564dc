// The how-to-play pages: the layout and the entrance, paging by the arrows
// (wrapping, one change per outgoing slide) and by swipes at the thresholds,
// one page dot active, the close guard, the first-game route (and its
// refusal) and the page dot itself.
#include <gtest/gtest.h>

#include <cmath>

#include "ModalHarness.h"
#include "ui/buttons/MenusTextureButton.h"
#include "ui/modal/DYKPaginationMarker.h"
#include "ui/modal/GameInstructionsModal.h"

namespace vostrelka::testing {
namespace {

// Opens the how-to-play dialog, turns its pages by calls, taps and drags, and follows the ways it
// closes. open() puts a dialog on the top layer, and drag() sends a stepped finger movement.
// step() and pass() move time on, so a test can look in the middle of a slide. An ordinary dialog
// slides away when closed; one opened with skip set asks StateManager for the game state instead,
// and slides away if that request is refused.
class InstructionsTest : public ModalFixture {
 protected:
  // An empty empire is tracked as null. With skip set, the empire, challenge and star go on to the
  // game as its state variables.
  GameInstructionsModalPtr open(const std::string& empire = "", const std::string& challenge = "", int star = 0,
                                bool skip = false) {
    auto d = std::make_shared<GameInstructionsModal>(empire, challenge, star, skip);
    Layers::uiTop()->addChild(d);
    return d;
  }
  static int activeMarkers(const GameInstructionsModal& d) {
    int n = 0;
    for (const auto& m : d.markers()) n += m->active();
    return n;
  }
  // A drag from the middle of the stage by (dx, dy), in steps of 10 points.
  void drag(double dx, double dy) {
    const double x0 = 512, y0 = 420;
    finger("touchBegin", x0, y0);
    // The longer side decides the number of moves: (-70, 30) takes 7 and (-300, 0) takes 30. The
    // swipe limit is thus crossed in the middle of the movement, not in one jump.
    const int n = static_cast<int>(std::ceil(std::max(std::abs(dx), std::abs(dy)) / 10));
    for (int i = 1; i <= n; ++i) finger("touchMove", x0 + dx * i / n, y0 + dy * i / n);
    finger("touchEnd", x0 + dx, y0 + dy);
    step();
  }
};

TEST_F(InstructionsTest, OpensWithTheCrossAndThePageDotsAndEnablesItsButtonsWhenIn) {
  auto d = open();
  EXPECT_EQ(d->currentPage(), 0);
  EXPECT_EQ(activeMarkers(*d), 1);
  EXPECT_TRUE(d->markers()[0]->active());
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(d->markers()[i]->x(), i * 52);
  // The dots at the bottom, 20 points up; the cross at the top left.
  EXPECT_DOUBLE_EQ(d->markersContainer()->y(), 768 - 20 - 26);
  EXPECT_DOUBLE_EQ(d->closeButton()->x(), 40 + 20) << "placed by its corner, then its pivot centred";
  EXPECT_EQ(lastParameters("Modal instructions"), R"({"empire":null})");
  // Placed outside the 768-high stage from the start, so the content is not seen in its final
  // place before the entrance begins.
  EXPECT_GE(d->content()->y(), 768) << "below the stage in its first frame";

  step(2);  // transitionIn
  EXPECT_EQ(sounds, std::vector<std::string>{"black_overlay"});
  EXPECT_FALSE(d->nextButton()->enabled());
  // The buttons come on between 0.65 s and 0.75 s, when the last piece has arrived.
  pass(0.65);
  EXPECT_FALSE(d->nextButton()->enabled());
  pass(0.1);
  EXPECT_TRUE(d->nextButton()->enabled() && d->prevButton()->enabled());
  EXPECT_EQ(d->content()->y(), d->content()->destY);
  EXPECT_DOUBLE_EQ(d->markers()[4]->y(), 0);
}

TEST_F(InstructionsTest, ArrowsTurnAndWrapThePagesOneChangePerOutgoingSlide) {
  auto d = open("egypt");
  EXPECT_EQ(lastParameters("Modal instructions"), R"({"empire":"egypt"})");
  pass(1);
  // Child 0 is the gradient and child 1 the page. The pointer is kept so that the page can be
  // examined after it is replaced.
  auto first = d->content()->getChildAt(1);
  int pings = 0;
  // A probe: disposing a display object drops its listeners, so a ping that still arrives shows
  // the page was kept for use again.
  first->addEventListener("ping", [&](disp::Event&) { ++pings; });
  d->onPrev();
  // The page number changes as soon as the arrow is used, before the slide has moved anything.
  EXPECT_EQ(d->currentPage(), 4) << "previous on the first page wraps to the last";
  d->onNext();  // during the outgoing slide: ignored
  EXPECT_EQ(d->currentPage(), 4);
  pass(0.55);
  // transitioning() covers just the outgoing half; the new page is still sliding in here, and
  // paging is allowed again.
  EXPECT_FALSE(d->transitioning());
  EXPECT_FALSE(first->parent());
  first->dispatchEventWith("ping");
  EXPECT_EQ(pings, 1) << "the page replaced is detached, not disposed";
  EXPECT_EQ(d->content()->numChildren(), 2u) << "the gradient and one page";
  EXPECT_LT(d->content()->x(), d->content()->destX) << "previous: the new page comes in from the left";
  d->onNext();  // during the incoming slide: at once
  EXPECT_EQ(d->currentPage(), 0) << "next on the last page wraps to the first";
  pass(1.1);
  EXPECT_EQ(d->content()->x(), d->content()->destX);
  EXPECT_EQ(activeMarkers(*d), 1);
  EXPECT_TRUE(d->markers()[0]->active());

  // By taps on the arrows.
  tapOn(*d->nextButton());
  EXPECT_EQ(d->currentPage(), 1);
  pass(1.1);
  tapOn(*d->prevButton());
  EXPECT_EQ(d->currentPage(), 0);
}

TEST_F(InstructionsTest, SwipesTurnAPageBeyondFiftyPointsWithinFortyFiveDegrees) {
  struct Case {
    double dx, dy;
    int page;  // after the drag, from page 0
  };
  const Case cases[] = {
      {-60, 0, 1},    // to the left: forward
      {60, 0, 4},     // to the right: back
      {-50, 0, 0},    // not beyond 50 points
      {-40, -45, 0},  // steeper than 45 degrees
      {-70, 30, 1},   // within 45 degrees
      {0, 80, 0},     // straight down
      {-300, 0, 1},   // a long drag turns one page only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
    // A new dialog for each drag, so every case starts from page 0. It is removed at the end so
    // that the next drag meets just its own dialog.
    auto d = open();
    pass(1);
    drag(c.dx, c.dy);
    EXPECT_EQ(d->currentPage(), c.page);
    pass(1.1);
    EXPECT_EQ(activeMarkers(*d), 1);
    EXPECT_TRUE(d->markers()[c.page]->active());
    d->removeFromParent(true);
  }
}

TEST_F(InstructionsTest, ACloseDuringTheEntranceKeepsTheButtonsOffAndThePagesStill) {
  auto d = open();
  // Three frames in, so the entrance is still running when the close is asked for.
  step(3);
  back();  // while coming in
  EXPECT_TRUE(d->closing());
  // The back handler is given up as soon as the close starts, so a second press does not reach
  // this dialog.
  EXPECT_FALSE(StageManager::backFunctionModal);
  d->onNext();
  drag(-80, 0);
  EXPECT_EQ(d->currentPage(), 0) << "no paging once closing";
  // Long enough for the entrance to have ended, had it gone on; its end must not turn the buttons
  // on under a closing dialog.
  pass(0.6);
  EXPECT_FALSE(d->nextButton()->enabled()) << "the entrance's end does not switch them on";
  EXPECT_FALSE(d->prevButton()->enabled());
  pass(0.4);
  EXPECT_FALSE(d->parent()) << "slid away and removed";
  EXPECT_FALSE(d->jugglerAttached());
  EXPECT_EQ(soundCount("black_overlay_close"), 1);
  EXPECT_FALSE(sm->changingState);
}

TEST_F(InstructionsTest, TheFirstGameStartsFromTheSkipButtonWithoutASlide) {
  auto d = open("egypt", "kill", 2, true);
  // In this mode closeButton() is of another type, so the cast also proves which button was built.
  auto skip = std::dynamic_pointer_cast<MenusTextureButton>(d->closeButton());
  ASSERT_TRUE(skip) << "the skip button";
  EXPECT_DOUBLE_EQ(skip->x(), 1024 - 20 - 220);
  pass(1);
  // Kept for an exact comparison later: the content must not move at all on this route.
  const double contentY = d->content()->y();
  tapOn(*skip);
  EXPECT_FALSE(sm->changingState) << "0.2 s later";
  pass(0.25);
  ASSERT_TRUE(sm->changingState);
  EXPECT_EQ(sm->wantedStateName, "game");
  EXPECT_EQ(json(sm->wantedStateVars), R"({"empire":"egypt","challenge":"kill","star":2})");
  pass(0.2);
  EXPECT_DOUBLE_EQ(d->content()->y(), contentY) << "nothing slides";
  EXPECT_TRUE(d->parent());
  // 0.8 s since the tap: the request went out at 0.2 s and the dialog leaves 0.5 s later, at about
  // 0.7 s.
  pass(0.35);
  EXPECT_FALSE(d->parent()) << "gone 0.5 s after the request";
}

TEST_F(InstructionsTest, ARefusedFirstGameSlidesAwayAndTellsItsOwner) {
  auto d = open("egypt", "kill", 2, true);
  int notStarted = 0;
  d->addEventListener(GameInstructionsModal::GAME_NOT_STARTED, [&](disp::Event&) { ++notStarted; });
  pass(1);
  // With a change to "home" already pending, the dialog's own request for the game is dropped and
  // "home" stays wanted.
  ASSERT_TRUE(StateManager::changeState("home"));  // a change under way drops the request
  // Back takes the same route here as the skip button does.
  back();
  pass(0.3);
  EXPECT_EQ(sm->wantedStateName, "home");
  EXPECT_TRUE(traced("the game was not started"));
  // The refusal falls back to the ordinary slide, after which the owner has been told once and the
  // dialog is gone.
  pass(0.8);
  EXPECT_EQ(notStarted, 1);
  EXPECT_FALSE(d->parent());
}

TEST(DYKPaginationMarker, ShowsExactlyOnePictureAndKeepsBoth) {
  auto m = std::make_shared<DYKPaginationMarker>();
  // Both pictures are children at first; from the first activate() or deactivate() on there is
  // exactly one.
  ASSERT_EQ(m->numChildren(), 2u);
  EXPECT_FALSE(m->active()) << "the inactive picture in front";
  // Done twice, because activating a marker that is already active must neither remove its picture
  // nor add a second.
  for (int i = 0; i < 2; ++i) {
    m->activate();
    EXPECT_EQ(m->numChildren(), 1u);
    EXPECT_TRUE(m->active());
  }
  // This pointer keeps the active picture alive while it is detached, so the ping and the identity
  // check below can use it.
  auto shown = m->getChildAt(0);
  int pings = 0;
  shown->addEventListener("ping", [&](disp::Event&) { ++pings; });
  for (int i = 0; i < 2; ++i) {
    m->deactivate();
    EXPECT_EQ(m->numChildren(), 1u);
    EXPECT_FALSE(m->active());
  }
  shown->dispatchEventWith("ping");
  EXPECT_EQ(pings, 1) << "detached, not disposed";
  m->activate();
  EXPECT_EQ(m->getChildAt(0), shown) << "the same picture again";
}

}  // namespace
}  // namespace vostrelka::testing
