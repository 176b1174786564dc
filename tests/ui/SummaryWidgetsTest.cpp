// The summary's challenge rows, its factoid tiles and the home screen's
// empire cards, standalone on the stage with a manual clock: their looks
// from the save, their states and taps, the won-star celebration, the
// sparkles' lifetimes, and the cards' own touch rule and bounce.
#include <gtest/gtest.h>

#include <cmath>

#include "SummaryWidgets.h"
#include "core/StateManager.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "ui/buttons/EmpireSummaryChallengeButton.h"
#include "ui/buttons/EmpiresSelectButton.h"
#include "ui/buttons/FactoidIconButton.h"

namespace vostrelka::testing {
namespace {

using Row = EmpireSummaryChallengeButton;

// Gives the rows pictures of known size and a StateManager of their own, because a row compares
// the star it is told was won with the state's winningStar. Tests that tap or run the clock put
// the row on the stage through place(); those that read its state alone use Row::create directly.
class RowTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // star_off is narrower, so the pictures can be told apart by size.
    addAtlas("empire_summary", {{"star_on", {40, 40}},      {"star_off", {38, 38}},   {"txt_race", {130, 26}},
                                {"txt_time", {120, 26}},    {"txt_survive", {110, 26}}, {"trophy_time", {80, 96}},
                                {"trophy_skull", {80, 96}}, {"trophy_runner", {80, 96}}});
    // A fresh instance for each test keeps a winningStar set by one test from reaching the next;
    // TearDown drops it again before the base fixture is taken down.
    StateManager::instance = std::make_shared<StateManager>();
  }
  void TearDown() override {
    StateManager::instance.reset();
    WidgetFixture::TearDown();
  }

  std::shared_ptr<Row> place(std::shared_ptr<Row> row) {
    row->setPosition(300, 300);
    top()->addChild(row);
    // Both events go into one list, so a test can check their order as well as whether they came.
    for (const auto& name : {Row::HIDE_INSTRUCTIONS, Row::CHALLENGE_TRIGGERED})
      row->addEventListener(name, [this, name](disp::Event&) { events.push_back(name); });
    return row;
  }
  // The row's face on the stage (the face spans x 45 to 345 of the row).
  void tapFace() { tap(300 + 200, 300 + 50); }
  static double starWidth(const Row& row, int i) { return row.stars()->getChildAt(i)->width(); }

  std::vector<std::string> events;
};

TEST_F(RowTest, StarsNextStarAndCounterFromTheSave) {
  struct Case {
    std::vector<int> earned;
    bool completed;
    int won;
    // The next star is the lowest one not yet earned, held at 3 when none is left: stars 1 and 3
    // give 2, stars 1, 2 and 3 give 3.
    int numStars, nextStar;
    std::vector<double> widths;  // 40 "star_on", 38 "star_off"
  } cases[] = {
      {{}, false, 0, 0, 1, {38, 38, 38}},
      {{1, 2, 3}, false, 0, 3, 3, {40, 40, 40}},
      {{1, 3}, false, 0, 2, 2, {40, 38, 40}},
      {{1, 2}, true, 2, 2, 3, {40, 38, 38}},  // the won slot waits for the flying star
  };
  for (const auto& c : cases) {
    // Stars add up in the save, so without this the stars 1, 2 and 3 of the second case would
    // still count in the third, which expects two.
    SaveManager::eraseAll();
    for (int s : c.earned) SaveManager::setEmpireStar("egypt", "kill", s);
    // The state and the last argument of create carry the same number here; a row given two
    // different ones traces the disagreement.
    StateManager::instance->currentStateVars = val::Value::object({{"winningStar", c.won}});
    auto row = Row::create("egypt_summary", "egypt", "kill", c.completed, c.won);
    EXPECT_EQ(row->totalStars(), c.numStars);
    EXPECT_EQ(row->nextStar(), c.nextStar);
    EXPECT_EQ(row->counterText()->text(), std::to_string(c.nextStar) + "/3");
    // In the last case totalStars already counts star 2 as earned, yet its slot measures 38, the
    // unlit picture, because the separate winning star has still to land there.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(starWidth(*row, i), c.widths[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(row->winningStar() != nullptr, c.completed);
    EXPECT_EQ(row->levelID(), "egypt");
    EXPECT_EQ(row->challengeID(), "kill");
  }
}

TEST_F(RowTest, InstructionTextFromTheChallengeData) {
  pugi::xml_document doc;
  doc.load_string(
      "<c><a length=\"1500\" enemiesToKill=\"6\"/><b length=\"1550\"/><bad length=\"far\" enemiesToKill=\"many\"/>"
      "<none/></c>");
  auto n = [&](const char* name) { return doc.child("c").child(name); };
  // Lengths are divided by 100 to get metres, so 1500 reads as 15m.
  EXPECT_EQ(Row::instructionFor("champion", n("a")), "RANK FIRST\nON A 15m RACE!");
  EXPECT_EQ(Row::instructionFor("survive", n("b")), "SURVIVE\nA 16m RUN!");  // 15.5 rounds up
  EXPECT_EQ(Row::instructionFor("kill", n("a")), "DEFEAT 6 ENEMIES\nCOMPLETE THE RUN!");
  // An attribute that isn't a number reads as 0, so bad data still gives a complete sentence.
  EXPECT_EQ(Row::instructionFor("kill", n("bad")), "DEFEAT 0 ENEMIES\nCOMPLETE THE RUN!");
  EXPECT_EQ(Row::instructionFor("survive", n("bad")), "SURVIVE\nA 0m RUN!");
  EXPECT_EQ(Row::instructionFor("champion", n("none")), "RANK FIRST\nON A 0m RACE!");
  // A null pugi node answers attribute lookups with empty attributes, so it gives the same text as
  // an element that has none.
  EXPECT_EQ(Row::instructionFor("champion", pugi::xml_node()), "RANK FIRST\nON A 0m RACE!");
  EXPECT_EQ(Row::instructionFor("other", n("a")), "");
  // From the bundle's data: egypt's survive star 1 is 9000 long.
  auto row = Row::create("egypt_summary", "egypt", "survive", false, 0);
  EXPECT_EQ(row->instructionText()->text(), "SURVIVE\nA 90m RUN!");
}

TEST_F(RowTest, FirstTapOpensSecondTapStartsTheChallenge) {
  auto row = place(Row::create("egypt_summary", "egypt", "champion", false, 0));
  auto panel = row->instructionsPanel();
  EXPECT_EQ(panel->x(), 45);
  // The open position is left of the closed one: 45 - 290 is -245, already whole, so ceil leaves
  // it alone and the added 5 makes -240.
  EXPECT_EQ(panel->destX, static_cast<int>(std::ceil(45 - 290.0)) + 5);
  tapFace();
  EXPECT_TRUE(row->showingInstructions());
  // Opening announces HIDE_INSTRUCTIONS first and does not yet trigger the challenge; that waits
  // for a tap on the open row.
  EXPECT_EQ(events, (std::vector<std::string>{Row::HIDE_INSTRUCTIONS}));
  EXPECT_EQ(soundCount("tab_challenge_open"), 1);
  EXPECT_EQ(soundCount("button"), 1);
  run(0.3);
  EXPECT_DOUBLE_EQ(panel->x(), panel->destX);
  // The two faces slide together by 300: the OFF face moves out to 300 while the ON face comes in
  // from -300 to 0.
  EXPECT_DOUBLE_EQ(row->contentsOFF()->x(), 300);
  EXPECT_DOUBLE_EQ(row->contentsON()->x(), 0);
  EXPECT_DOUBLE_EQ(row->instructionsStar()->y(), 0);
  tapFace();
  // Starting the challenge doesn't close the panel; it stays open until hideInstructions is
  // called.
  EXPECT_TRUE(row->showingInstructions());
  EXPECT_EQ(events.back(), Row::CHALLENGE_TRIGGERED);
  EXPECT_EQ(soundCount("challenge_tap"), 1);
  // Closed by its owner; a second close does nothing at all.
  row->hideInstructions(true);
  row->hideInstructions(true);
  // Opening and closing share this sound: one from the first tap and one from the first close. The
  // second close finds the panel shut and adds none.
  EXPECT_EQ(soundCount("tab_challenge_open"), 2);
  run(0.3);
  EXPECT_DOUBLE_EQ(panel->x(), 45);
  EXPECT_DOUBLE_EQ(row->contentsON()->x(), -300);
  // Disabled: full opacity, taps ignored.
  row->setEnabled(false);
  tapFace();
  EXPECT_FALSE(row->showingInstructions());
  EXPECT_DOUBLE_EQ(row->contents()->alpha(), 1);
  // Opened without animation: 0.1 s and no sound.
  row->setEnabled(true);
  row->showInstructions(false, true);
  // Still the two from before, which shows that this way of opening is silent.
  EXPECT_EQ(soundCount("tab_challenge_open"), 2);
  run(0.1);
  EXPECT_DOUBLE_EQ(panel->x(), panel->destX);
}

// Follows the won star through its whole flight, in the order the calls must come: open with the
// won star on the panel, close to send it off, then animateNew while it is still in the air. The
// times passed to run() add up, so changing one moves all the later checks.
TEST_F(RowTest, WonStarCelebrationTimeline) {
  SaveManager::setEmpireStar("egypt", "survive", 1);
  SaveManager::setEmpireStar("egypt", "survive", 2);
  StateManager::instance->currentStateVars = val::Value::object({{"winningStar", 2}});
  auto row = place(Row::create("egypt_summary", "egypt", "survive", true, 2));
  auto star = row->winningStar();
  ASSERT_TRUE(star);
  EXPECT_EQ(star->x(), 145);  // the panel's middle
  // The target is the middle of the second slot: unlit stars are 38 wide with 5 between them, so
  // 97 + 19 + 43 = 159.
  EXPECT_EQ(star->destX, 97 + (38 / 2 + 1 * (38 + 5)));
  row->showInstructions(true, true);
  run(0.1);
  EXPECT_NEAR(star->y(), 0, 1e-9);  // riding on the open panel's edge
  row->hideInstructions();
  EXPECT_TRUE(row->winningStarPositioned());
  run(0.25);
  EXPECT_NEAR(star->scaleX(), 5, 1e-9);
  // Halfway through the flight the star is at its largest and half the way along: 159 / 2 is 79.5,
  // which rounds up to 80.
  EXPECT_NEAR(star->x(), std::floor(star->destX / 2.0 + 0.5), 1e-9);
  row->animateNew(2);
  auto sparkle = row->particleSystem();
  ASSERT_TRUE(sparkle);
  EXPECT_TRUE(row->juggler()->contains(sparkle.get()));
  // Children are drawn in list order, so an index one lower puts the sparkle right behind the star
  // with nothing between them.
  EXPECT_EQ(sparkle->parent()->getChildIndex(sparkle.get()) + 1, sparkle->parent()->getChildIndex(star.get()))
      << "directly below the star";
  EXPECT_DOUBLE_EQ(sparkle->lifespanVariance(), 1.2);
  EXPECT_DOUBLE_EQ(sparkle->speed(), 40);
  run(0.25);
  // The star shrinks to a fifth of its size as it arrives, then grows to full size over the next
  // 0.3 s.
  EXPECT_NEAR(star->scaleX(), 0.2, 1e-9);
  EXPECT_NEAR(star->x(), star->destX, 1e-9);
  run(0.3);
  EXPECT_NEAR(star->scaleX(), 1, 1e-9);
  // Home: star and sparkle now ride with the stars.
  auto slot = row->stars()->getChildAt(1);
  EXPECT_EQ(star->parent(), row->stars().get());
  EXPECT_EQ(sparkle->parent(), row->stars().get());
  // The star is now a child of the stars' container, so its x is compared with the slot's and no
  // longer with destX, which was set for its former parent.
  EXPECT_DOUBLE_EQ(star->x(), slot->x() + 2);
  EXPECT_GT(sparkle->numParticles(), 0);
  // Later opens use the panel's own star.
  row->showInstructions(false, true);
  run(0.1);
  EXPECT_NEAR(row->instructionsStar()->y(), 0, 1e-9);
}

// Pressing a row starts animations of its own on the same juggler. The sparkle has to stay
// registered through these, and must leave the juggler when it is replaced or stopped.
TEST_F(RowTest, SparkleSurvivesPressesAndGoesWithTheRow) {
  SaveManager::setEmpireStar("egypt", "kill", 1);
  StateManager::instance->currentStateVars = val::Value::object({{"winningStar", 1}});
  auto row = place(Row::create("egypt_summary", "egypt", "kill", true, 1));
  row->animateNew(1);
  auto first = row->particleSystem();
  row->animateNew(1);  // replaces, never two
  auto sparkle = row->particleSystem();
  ASSERT_TRUE(first && sparkle);
  EXPECT_NE(first, sparkle);
  EXPECT_FALSE(first->parent());
  EXPECT_FALSE(row->juggler()->contains(first.get()));
  // Taken before the presses, so that anything they leave behind in the juggler shows up in the
  // comparison below.
  size_t held = row->juggler()->size();
  for (int i = 0; i < 3; ++i) {
    finger("touchBegin", 500, 350);
    run(0.05);
    finger("touchEnd", 500, 350);
    run(0.05);
  }
  EXPECT_TRUE(row->juggler()->contains(sparkle.get()));
  run(1);
  EXPECT_GT(sparkle->numParticles(), 0);
  EXPECT_LE(row->juggler()->size(), held + 1) << "one sparkle, registered once";
  row->stopParticles();
  EXPECT_FALSE(row->particleSystem());
  EXPECT_FALSE(row->juggler()->contains(sparkle.get()));
  row->animateNew(1);
  sparkle = row->particleSystem();
  row->removeFromParent(true);
  EXPECT_FALSE(row->particleSystem());
  // The local pointer keeps the sparkle alive after the row has let go of it, so its cleared
  // particles and stopped emitter can still be read.
  EXPECT_EQ(sparkle->numParticles(), 0);
  EXPECT_FALSE(sparkle->isEmitting());
}

TEST_F(RowTest, WinningStarDisagreementAndBadStar) {
  SaveManager::setEmpireStar("egypt", "kill", 3);
  StateManager::instance->currentStateVars = val::Value::object({{"winningStar", 1}});
  auto row = Row::create("egypt_summary", "egypt", "kill", true, 3);
  EXPECT_TRUE(traced("winningStar differs"));
  // Star 3 gives 97 + 19 + 86 = 202; had the state's star 1 been used, it would be 116.
  EXPECT_EQ(row->winningStar()->destX, 97 + (38 / 2 + 2 * (38 + 5))) << "the constructor's star holds";
  auto bad = Row::create("egypt_summary", "egypt", "kill", true, 0);
  EXPECT_TRUE(traced("won star 0 is not 1 to 3"));
  EXPECT_FALSE(bad->winningStar());
  // With no winning star built, neither the animation nor its completion has anything to act on,
  // and both must pass without making a sparkle.
  bad->animateNew(0);
  bad->onWinningComplete();
  EXPECT_FALSE(bad->particleSystem());
}

// ---- factoid tiles

using Tile = FactoidIconButton;

TEST_F(WidgetFixture, TileLooksLockedNewAndRead) {
  struct Case {
    bool active, viewed;
    // Half opacity follows from being inactive, whether or not the tile was viewed; the "new" mark
    // needs a tile that is active and not yet viewed.
    double alpha;
    bool markShown;
  } cases[] = {{false, false, 0.5, false}, {false, true, 0.5, false}, {true, false, 1, true}, {true, true, 1, false}};
  for (const auto& c : cases) {
    auto t = Tile::create("egypt_summary", "pyramid", 0, 201, 1, "fact", c.active, c.viewed);
    EXPECT_DOUBLE_EQ(t->contents()->alpha(), c.alpha);
    EXPECT_DOUBLE_EQ(t->iconImage->alpha(), c.alpha);
    EXPECT_EQ(t->newImage() != nullptr, c.markShown);
    if (t->newImage()) {
      EXPECT_EQ(t->newImage()->x(), 42);
      EXPECT_EQ(t->newImage()->y(), 37);
    }
    t->setEnabled(false);  // the look only
    EXPECT_DOUBLE_EQ(t->contents()->alpha(), c.alpha);
    EXPECT_TRUE(t->enabled());
  }
  // With the later arguments left out the tile is built locked.
  auto locked = Tile::create("egypt_summary", "cat", 3, 204);
  EXPECT_EQ(locked->id(), 3);
  EXPECT_EQ(locked->factId(), 204);
  EXPECT_FALSE(locked->unlockedlocked());
  locked->setPosition(100, 100);
  top()->addChild(locked);
  int triggered = 0;
  locked->addEventListener(disp::events::TRIGGERED, [&](disp::Event&) { ++triggered; });
  tap(150, 150);
  EXPECT_EQ(triggered, 1) << "a locked tile still reports taps";
  EXPECT_EQ(soundCount("button"), 1);
}

TEST_F(WidgetFixture, TileSparkleAndRemoveNew) {
  // The juggler belongs to the caller, which is why the test can advance it by hand and check that
  // the tile leaves nothing in it.
  auto j = std::make_shared<anim::Juggler>();
  auto t = Tile::create("egypt_summary", "pyramid", 0, 201, 1, "fact", true, false);
  t->setPosition(100, 100);
  top()->addChild(t);
  t->animateNew(j);
  auto sparkle = t->particleSystem();
  ASSERT_TRUE(sparkle);
  EXPECT_EQ(t->getChildIndex(sparkle.get()), 1) << "above the face, below the icon";
  EXPECT_DOUBLE_EQ(sparkle->x(), std::floor(t->width() / 2 + 0.5));  // the tile with its "new" mark
  EXPECT_TRUE(j->contains(sparkle.get()));
  finger("touchBegin", 150, 150);
  finger("touchEnd", 150, 150);
  EXPECT_TRUE(j->contains(sparkle.get()));
  j->advanceTime(0.5);
  EXPECT_GT(sparkle->numParticles(), 0);
  t->animateNew(j);  // again: the first goes
  EXPECT_FALSE(j->contains(sparkle.get()));
  EXPECT_FALSE(sparkle->parent());
  t->removeNew();
  EXPECT_TRUE(t->viewed());
  EXPECT_FALSE(t->newImage());
  EXPECT_FALSE(t->particleSystem());
  EXPECT_TRUE(j->empty());
  t->stopParticles();  // nothing left: nothing happens
  auto unread = Tile::create("egypt_summary", "nile", 1, 205, 1, "", false, false);
  // This tile is inactive and so never got a mark; removeNew records a read just when there is a
  // mark to take away.
  unread->removeNew();
  EXPECT_FALSE(unread->viewed()) << "no mark, no read";
}

// ---- empire cards

class CardTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    std::map<std::string, std::pair<int, int>> pictures = {
        {"shadow", {240, 40}}, {"lock", {90, 100}}, {"txt_locked", {200, 36}}, {"hat", {263, 80}}};
    for (const char* e : {"egypt", "rome"}) {
      pictures[std::string("bg_") + e] = {260, 320};
      pictures[std::string("bg_") + e + "_locked"] = {260, 320};
    }
    addAtlas("ui_empires", pictures);
    Assets::registerBinary("factoids", contentFile("data/factoids.xml"));
    // Comes after the factoids are registered, so the counts on the cards don't rest on what an
    // earlier test loaded.
    DyksManager::resetForTests();
  }
  std::shared_ptr<EmpiresSelectButton> place(bool locked) {
    auto card = EmpiresSelectButton::create("egypt", locked);
    card->setPosition(100, 100);
    top()->addChild(card);
    card->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { ++triggered; });
    return card;
  }
  int triggered = 0;
};

TEST_F(CardTest, LockedCardReportsTapsAndBouncesWhenTold) {
  auto card = place(true);
  ASSERT_TRUE(card->isLocked());
  ASSERT_TRUE(card->lock());
  EXPECT_EQ(card->viewWidth(), 260);
  EXPECT_EQ(card->viewHeight(), 320);
  // The middle of the card: it stands at 100, 100 and its picture is 260 by 320.
  tap(230, 260);
  EXPECT_EQ(triggered, 1);
  EXPECT_TRUE(sounds.empty()) << "the card plays no sound of its own";
  run(0.2);
  EXPECT_DOUBLE_EQ(card->contents()->scaleX(), 1) << "a locked card does not shrink";
  card->bounceLocked();
  EXPECT_EQ(soundCount("empire_locked"), 1);
  // The bounce starts 40 points below the resting place with the shadow at half size, and both
  // spring back within 0.45 s.
  EXPECT_DOUBLE_EQ(card->contents()->y(), card->contents()->destY + 40);
  EXPECT_DOUBLE_EQ(card->shadow()->scaleX(), 0.5);
  run(0.45);
  EXPECT_NEAR(card->contents()->y(), card->contents()->destY, 1e-9);
  EXPECT_NEAR(card->shadow()->scaleX(), 1, 1e-9);
  // Tapped again without a release: no press, still a tap.
  tap(230, 260);
  EXPECT_EQ(triggered, 2);
  // A release right after a bounce lets it spring home, never freezes it.
  card->bounceLocked();
  run(0.1);
  card->onRollOut();
  EXPECT_TRUE(traced("onRollOut()"));
  run(0.5);
  EXPECT_NEAR(card->contents()->y(), card->contents()->destY, 1e-9);
  EXPECT_NEAR(card->shadow()->scaleX(), 1, 1e-9);
}

TEST_F(CardTest, UnlockedCardStaysPressedUntilReleased) {
  SaveManager::setEmpireStar("egypt", "kill", 1);
  auto card = place(false);
  EXPECT_EQ(card->starsText()->text(), "1/9");
  EXPECT_EQ(card->factoidsText()->text(), "0/10");
  finger("touchBegin", 230, 260);
  run(0.2);
  EXPECT_NEAR(card->contents()->scaleX(), 0.9, 1e-9);
  EXPECT_NEAR(card->shadow()->y(), card->shadow()->destY - 20, 1e-9);
  // The card ends at x 360, so at 430 the finger has left it before it lifts.
  finger("touchMove", 230 + 200, 260);
  finger("touchEnd", 230 + 200, 260);
  EXPECT_EQ(triggered, 1) << "a release anywhere reports the tap";
  run(0.2);
  // Lifting the finger doesn't undo the press; the card stays at 0.9 until onRollOut is called.
  EXPECT_NEAR(card->contents()->scaleX(), 0.9, 1e-9);
  EXPECT_EQ(card->viewWidth(), 260) << "measures the picture, not the pressed contents";
  card->onRollOut();
  run(0.5);
  EXPECT_NEAR(card->contents()->scaleX(), 1, 1e-9);
  // The height reaches from the top of the card to the bottom of the resting shadow, whose picture
  // is 40 high.
  EXPECT_NEAR(card->heightWithShadow(), card->shadow()->destY + 40, 1e-9);
  card->setEnabled(false);
  tap(230, 260);
  EXPECT_EQ(triggered, 1);
  EXPECT_DOUBLE_EQ(card->contents()->alpha(), 1);
}

TEST_F(CardTest, DebugSettingUnlocksEveryCard) {
  SaveManager::setSetting(Settings::DEBUG_UNLOCK_EMPIRES, true);
  // Earns three stars in each of three challenges: i = 4, for example, gives champion star 2.
  for (int i = 0; i < 9; ++i) SaveManager::setEmpireStar("egypt", i < 3 ? "kill" : i < 6 ? "champion" : "survive", i % 3 + 1);
  // Asks for a locked card, but the setting wins and no lock is built, which leaves bounceLocked
  // below with nothing to do.
  auto card = place(true);
  EXPECT_FALSE(card->isLocked());
  EXPECT_FALSE(card->lock());
  EXPECT_EQ(card->starsText()->text(), "9/9");
  card->bounceLocked();
  EXPECT_EQ(soundCount("empire_locked"), 0);
}

}  // namespace
}  // namespace vostrelka::testing
