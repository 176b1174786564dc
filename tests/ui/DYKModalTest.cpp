// The factoid dialog on a stand-in summary (a scene holding the host's
// voice-over player, a list of real tiles two levels below it): paging by
// arrows and swipes with wrap-round and page dots, voice-over per page,
// read marks, locked pages, the close, auto-close mode with a clip that
// cannot play, and refused arguments.
#include <gtest/gtest.h>

#include "SummaryWidgets.h"
#include "managers/SaveManager.h"
#include "managers/Tracking.h"
#include "tracking/RecordingTracker.h"
#include "ui/modal/DYKModal.h"

namespace vostrelka::testing {
namespace {

// Runs the factoid dialog in a small scene and checks what it shows, plays, saves and reports.
// SetUp builds the tree (summary, plain sprite, tile list) and connects a recording tracker.
// open() makes a dialog over the shared tile list and then adds it to the summary. The tests drive
// it by direct calls or swipe(), move time on with run(), and read the result from the dialog,
// from the player through clip(), and from SaveManager.
class QuietHost : public IVOHost {
 public:
  void stopAnimation() override {}
  void newTalkingAction(bool) override {}
  void animationLookRegular() override {}
};

// Display object and tile source in one, so the object given to DYKModal::create() also sits in
// the scene tree. factoidBtns() returns the vector by reference, so tiles pushed into it in SetUp
// are the ones the dialog reads.
class Tiles : public disp::Sprite, public FactoidTiles {
 public:
  const std::vector<FactoidIconButtonPtr>& factoidBtns() const override { return tiles; }
  std::vector<FactoidIconButtonPtr> tiles;
};

// create() is not handed this object, yet the dialog's voice() is expected to be its vo.
class Summary : public disp::Sprite, public VoiceOverOwner {
 public:
  std::shared_ptr<VOControl> voControl() const override { return vo; }
  std::shared_ptr<VOControl> vo;
};

class DYKModalTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    tracker = std::make_shared<RecordingTracker>();
    Tracking::alsoReportTo(tracker);
    Tracking::init();
    host = std::make_shared<QuietHost>();
    summary = std::make_shared<Summary>();
    summary->vo = std::make_shared<VOControl>(host);
    // A plain layer between the two, so the tile list's direct parent is not a VoiceOverOwner.
    auto middle = disp::Sprite::create();
    tiles = std::make_shared<Tiles>();
    summary->addChild(middle);
    middle->addChild(tiles);
    top()->addChild(summary);
    // Factoids 0 and 1 unlocked (1 already read), 2 locked.
    const char* icons[] = {"pyramid", "cat", "nile"};
    // Fact ids are 201 + i, so tile 0 holds fact 201 and its clip is "factoid_201".
    for (int i = 0; i < 3; ++i)
      tiles->tiles.push_back(FactoidIconButton::create("egypt_summary", icons[i], i, 201 + i, 1,
                                                       "Fact number " + std::to_string(i), i < 2, i == 1));
  }
  void TearDown() override {
    Tracking::reset();
    WidgetFixture::TearDown();
  }

  // create() finishes before addChild(), so whatever the constructor does happens while the dialog
  // has no parent. A callback selects auto-close mode; without one the dialog is closed by hand.
  std::shared_ptr<DYKModal> open(int index, DYKModal::Callback autoClose = nullptr) {
    auto d = DYKModal::create("egypt", index, tiles, std::move(autoClose));
    summary->addChild(d);
    return d;
  }
  // Opened and idle: the entrance takes 0.7 s.
  std::shared_ptr<DYKModal> openIdle(int index) {
    auto d = open(index);
    run(0.8);
    return d;
  }
  // Begin, one move and end with no run() between them, so the gesture takes no time. A negative
  // dx is a finger going left.
  void swipe(double dx, double dy) {
    finger("touchBegin", 500, 400);
    finger("touchMove", 500 + dx, 400 + dy);
    finger("touchEnd", 500 + dx, 400 + dy);
  }
  // The id of the clip last started; it stays after the clip has stopped. It reads through
  // summary->vo, so it can't be used once a test has cleared that.
  const std::string& clip() const { return summary->vo->voId; }

  std::shared_ptr<RecordingTracker> tracker;
  std::shared_ptr<QuietHost> host;
  std::shared_ptr<Summary> summary;
  std::shared_ptr<Tiles> tiles;
};

TEST_F(DYKModalTest, ShowsAnUnlockedFactoidWithItsVoiceAndReadMark) {
  // Unread beforehand, so the mark found after open() must come from the dialog.
  ASSERT_FALSE(SaveManager::getEmpireDykReadStatus("egypt", 0));
  auto d = open(0);
  EXPECT_EQ(d->voice(), summary->vo) << "the summary host's player";
  EXPECT_EQ(clip(), "factoid_201") << "named by the factoid's id";
  EXPECT_TRUE(SaveManager::getEmpireDykReadStatus("egypt", 0));
  // Opening also takes the "new" mark off the tile itself, besides saving the read status.
  EXPECT_FALSE(tiles->tiles[0]->newImage());
  ASSERT_TRUE(d->factText());
  EXPECT_EQ(d->factText()->text(), "Fact number 0");
  EXPECT_FALSE(d->lockedIcon());
  EXPECT_EQ(d->markers().size(), 3u);
  EXPECT_TRUE(d->markers()[0]->active());
  EXPECT_FALSE(d->markers()[1]->active());
  const RecordingTracker::Call* logged = nullptr;
  for (const auto& c : tracker->calls())
    if (c.method == "logEvent" && c.name == "Modal dyk") logged = &c;
  ASSERT_TRUE(logged);
  EXPECT_EQ(logged->parameters.getString("empire"), "egypt");
  // Entering (from the next frame): buttons off until the last piece arrives.
  run(0.1);
  EXPECT_FALSE(d->nextButton()->enabled());
  run(0.7);
  EXPECT_EQ(soundCount("black_overlay"), 1);
  EXPECT_TRUE(d->nextButton()->enabled());
  EXPECT_DOUBLE_EQ(d->content()->y(), d->content()->destY);
  EXPECT_DOUBLE_EQ(d->content()->rotation(), 0);
}

TEST_F(DYKModalTest, PagesWrapRoundWithDotsAndVoice) {
  auto d = openIdle(2);
  EXPECT_EQ(clip(), "dyks_intro") << "the first locked page of the dialog";
  EXPECT_TRUE(d->lockedIcon() && d->lockedIcon()->parent());
  EXPECT_FALSE(SaveManager::getEmpireDykReadStatus("egypt", 2));
  // Three pages, so next on index 2 gives 0. The change has two halves, out and in, and each
  // run(0.55) below covers one of them.
  d->onNext();  // from the last to the first
  EXPECT_TRUE(d->transitioning());
  EXPECT_EQ(soundCount("facts_swipe"), 1);
  EXPECT_FALSE(summary->vo->playing()) << "stopped at the page change";
  // If this call counted, the page after the first half would be 1 and not 0.
  d->onNext();  // ignored during the change
  run(0.55);
  EXPECT_EQ(d->factoidID(), 0);
  EXPECT_EQ(clip(), "factoid_201") << "started once the card has left";
  EXPECT_TRUE(d->markers()[0]->active());
  EXPECT_FALSE(d->markers()[2]->active());
  run(0.55);
  EXPECT_FALSE(d->transitioning());
  EXPECT_DOUBLE_EQ(d->content()->x(), d->content()->destX);
  d->onPrev();
  run(1.1);
  EXPECT_EQ(d->factoidID(), 2);
  EXPECT_FALSE(d->factText() && d->factText()->parent()) << "a locked page has no text";
  // The intro played when the dialog opened on this page. Coming back starts no clip, so the id is
  // still the one from page 0.
  EXPECT_EQ(clip(), "factoid_201") << "no second intro in one dialog";
}

TEST_F(DYKModalTest, SwipesPageAtMoreThanFiftyPointsAndCloseVertically) {
  auto d = openIdle(0);
  // The limit is exclusive: 50 points do nothing, and 51 in the next swipe start a page change.
  swipe(-50, 0);
  EXPECT_FALSE(d->transitioning()) << "50 points is not a swipe";
  swipe(-51, 0);
  EXPECT_TRUE(d->transitioning());
  run(1.1);
  EXPECT_EQ(d->factoidID(), 1) << "a finger moving left pages forward";
  swipe(51, 0);
  run(1.1);
  EXPECT_EQ(d->factoidID(), 0);
  swipe(0, -60);
  EXPECT_TRUE(d->closing());
  swipe(-80, 0);
  EXPECT_FALSE(d->transitioning()) << "no paging once closing";
  run(0.2 + 0.66 + 0.1);
  EXPECT_FALSE(d->parent());
  // A dialog that left the stage but stayed on the juggler would still be advanced.
  EXPECT_FALSE(d->jugglerAttached());
  EXPECT_EQ(soundCount("black_overlay_close"), 1);
}

TEST_F(DYKModalTest, AutoCloseLeavesEvenWhenTheClipCannotPlay) {
  // No clip plays (no player here): the close is asked for inside the
  // constructor, before the entrance resets the dialog's juggler.
  summary->vo = nullptr;
  // Neither the summary's player nor the global one is left to play the clip.
  VOControl::instance = nullptr;
  int called = 0;
  bool goneWhenCalled = false;
  // Declared before open() because the callback captures it by reference and reads d->parent().
  // The callback must therefore not run inside create(), where d is still null.
  std::shared_ptr<DYKModal> d;
  d = open(0, [&] {
    ++called;
    goneWhenCalled = !d->parent();
  });
  EXPECT_FALSE(d->closeButton()->visible());
  EXPECT_FALSE(d->swipeArea()->visible());
  EXPECT_FALSE(d->pageDots()->visible());
  run(3);
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(goneWhenCalled);
  EXPECT_EQ(summary->getChildIndex(d.get()), -1);
}

TEST_F(DYKModalTest, AutoCloseWhenTheClipEnds) {
  int called = 0;
  auto d = open(1, [&] { ++called; });
  ASSERT_TRUE(summary->vo->playing());
  run(0.8);
  // The entrance is over but the dialog stays: the clip decides when it closes, not a fixed time.
  EXPECT_FALSE(d->closing());
  summary->vo->stop();  // the clip's end
  EXPECT_TRUE(d->closing());
  run(1);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(d->parent());
}

TEST_F(DYKModalTest, BadArgumentsAreRefused) {
  // Index 3 is one past the last tile, -1 is below the first, and "atlantis" has a valid index but
  // no atlas. The first entry names std::pair so that the others can be bare braces.
  for (auto [empire, index] : {std::pair{std::string("egypt"), 3}, {std::string("egypt"), -1},
                               {std::string("atlantis"), 0}}) {
    int called = 0;
    auto d = DYKModal::create(empire, index, tiles, [&] { ++called; });
    // A refused dialog is still an object, not null, so an owner may add it unchecked; it has to
    // take itself off the stage again.
    summary->addChild(d);
    EXPECT_TRUE(d->refused());
    run(0.1);
    EXPECT_FALSE(d->parent());
    EXPECT_EQ(called, 1) << "the owner still gets its callback";
  }
  EXPECT_TRUE(traced("no factoid 3 among the 3 tiles"));
  EXPECT_TRUE(traced("no summary atlas for the empire \"atlantis\""));
  auto none = DYKModal::create("egypt", 0, nullptr);
  EXPECT_TRUE(none->refused());
}

}  // namespace
}  // namespace vostrelka::testing
