// The empire summary under the real state machine, over pictures of known
// sizes: the layout formulas on several stages, the counters, the tab, the
// reaction to the last run (which line plays, what is queued behind it and
// when the rows open and close), the launch of a challenge with and without
// the how-to-play pages and the reminder line, the desktop keys, and the
// taps that open dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "CoreHarness.h"
#include "bundle_game.h"
#include "summary_guides.h"
#include "managers/DyksManager.h"
#include "platform/audio/decoded_ahead.h"
#include "managers/EmpiresManager.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "managers/VOControl.h"
#include "states/scene/EmpireSummary.h"
#include "ui/TextFit.h"
#include "ui/modal/DYKModal.h"
#include "ui/modal/GameInstructionsModal.h"
#include "utils/PositionHelper.h"
#include "utils/RandomNumber.h"

namespace vostrelka::testing {
namespace {

using Strings = std::vector<std::string>;

// Reads a whole file from the source tree's content folder in binary mode, so that line endings
// aren't altered. A file that can't be opened gives an empty vector and no failure here.
std::vector<std::uint8_t> contentFile(const std::string& path) {
  std::ifstream in(std::string(VK_SOURCE_DIR) + "/content/" + path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The summary under the state machine, with pictures that have sizes but no art. Tests set up the
// save first, then call arrive(), because the scene picks its reaction from the save and the
// variables while it opens. After that they move time with step() or seconds() and cut lines short
// with endClip().
class SummaryTest : public MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    // The line player and the praise pools keep static state that would carry over from one test
    // to the next, so both are reset here and again in TearDown.
    VOControl::resetForTests();
    EmpireSummary::resetVoicesForTests();
    // Sound effects are only noted by name, so tests can count how often one was asked for.
    SoundSeam::playSFXFn = [this](const std::string& name, double, int) { sounds.push_back(name); };
    // The sizes matter, since the layout formulas add them up; the layout test repeats several of
    // them as plain numbers.
    addEmptyAtlas("ui", {{"menus/btn_blue_sm", {130, 130}},
                         {"menus/btn_red_sm", {130, 130}},
                         {"menus/icon_questionmark_white", {90, 90}},
                         {"menus/icon_debug", {90, 90}},
                         {"menus/icon_home", {90, 90}},
                         {"starParticle", {32, 32}}});
    addEmptyAtlas("empire_summary", {{"star_on", {40, 40}},        {"star_off", {40, 40}},
                                     {"txt_race", {130, 26}},      {"txt_time", {130, 26}},
                                     {"txt_survive", {130, 26}},   {"trophy_time", {80, 96}},
                                     {"trophy_skull", {80, 96}},   {"trophy_runner", {80, 96}},
                                     {"txt_facts", {80, 40}},      {"txt_challenges", {150, 40}},
                                     {"coin_gold", {64, 64}},      {"coin_silver", {64, 64}},
                                     {"bt/icon_lock", {64, 64}},   {"bt/icon_unlocked", {64, 64}},
                                     {"bt/icon_star", {64, 64}},   {"factoid_new", {60, 28}},
                                     {"dyk/dyk_Large_coin", {440, 440}}, {"bt/close_btn1_up", {70, 70}},
                                     {"bt/banner", {230, 90}},     {"bt/txt_nextEmpire", {200, 34}},
                                     {"bt/txt_newEmpireUnlocked", {210, 60}}, {"bt/txt_x3", {60, 36}},
                                     {"bt/txt_x4", {61, 36}},      {"bt/txt_x5", {62, 36}},
                                     {"bt/txt_x6", {63, 36}},      {"bt/btn_red_sm", {100, 100}},
                                     {"bt/btn_red_sm_shadow", {100, 100}}, {"bt/icon_home", {64, 64}}});
    for (const char* e : {"china", "egypt", "india", "maya", "rome"}) {
      summaryAtlas(e, 80);
      loadSummaryGuide(e);
    }
    // The particle, challenge and factoid files are the real ones. The managers are reset after
    // they are registered, so nothing the managers hold predates them.
    Assets::registerBinary("starParticlePEX", contentFile("data/starParticlePEX.pex"));
    Assets::registerBinary("challenges-config", contentFile("data/challenges-config.xml"));
    Assets::registerBinary("factoids", contentFile("data/factoids.xml"));
    EmpiresManager::resetForTests();
    DyksManager::resetForTests();
  }
  void TearDown() override {
    VOControl::resetForTests();
    EmpireSummary::resetVoicesForTests();
    EmpiresManager::resetForTests();
    DyksManager::resetForTests();
    // The layout test changes the stage's size, so what PositionHelper remembers of it must not
    // reach the next test.
    PositionHelper::forgetStage();
    MachineFixture::TearDown();
  }
  // The panel's pictures over the backdrop's, the guide's and the tab's.
  static void summaryAtlas(const std::string& e, int titleHeight) {
    Pictures p = backdropPictures(e);
    p.insert({{"panel", {590, 700}},
              {"txt_title", {300, titleHeight}},
              {"facts_shadow", {240, 90}},
              {"bt/btn_challenge", {300, 100}},
              {"bt/btn_challenge_shadow", {300, 24}},
              {"bt/instructionsPanel", {290, 100}},
              {"bt/instructionsGo", {130, 64}},
              {"bt/factoid_btn1_up", {100, 100}},
              {"bt/factoid_btn1_down", {100, 100}}});
    addEmptyAtlas(e + "_summary", p);
  }

  // Enters the summary and stops on the frame its reaction starts, so that
  // the lines are seen from their start whatever their length.
  void arrive(const val::Value& v) {
    // With a summary already showing, the loop below would find the old scene, whose reaction has
    // started, and return on its first pass. Going home first makes sure that the scene it finds
    // is the new one.
    if (summary()) enter("home");
    ASSERT_TRUE(StateManager::changeState("empireSummary", v));
    for (int i = 0; i < 600; ++i) {
      if (loader->autoComplete) loader->complete();
      // Tested before step(), so no frame passes between the start of the reaction and the test's
      // first look at it. After 600 frames without one the helper fails, but FAIL leaves only this
      // function and the calling test goes on.
      if (auto s = summary(); s && s->reactionStarted()) return;
      step();
    }
    FAIL() << "the summary did not open";
  }
  std::shared_ptr<EmpireSummary> summary() const {
    // Null while another scene is current, so vo(), queue() and rowsOpen() may only be used on the
    // summary.
    return std::dynamic_pointer_cast<EmpireSummary>(StateManager::currentScene());
  }
  VOControl& vo() const { return *summary()->voControl(); }
  // The lines still waiting. The one being spoken is in voId and isn't part of this list.
  Strings queue() const { return Strings(vo().voIdQueue.begin(), vo().voIdQueue.end()); }
  // The clip under way ends, as when its sound completes.
  void endClip() { vo().stop(false); }
  // Turns seconds into frames at 60 a second. The added 0.5 rounds to the nearest frame, because a
  // product that lands a hair under a whole number would otherwise lose one: 0.55 s is meant to be
  // 33 frames, not 32.
  void seconds(double s) { step(static_cast<int>(s * 60 + 0.5)); }
  // One flag a row, in the order champion, kill, survive, so index 1 is the "kill" row used by
  // several tests.
  std::vector<bool> rowsOpen() const {
    std::vector<bool> open;
    for (const auto& r : summary()->challengeBtns()) open.push_back(r->showingInstructions());
    return open;
  }
  static val::Value vars(std::initializer_list<std::pair<std::string, val::Value>> entries) {
    return val::Value::object(entries);
  }

  Strings sounds;
};

// ---------------------------------------------------------------- layout

TEST_F(SummaryTest, LayoutFollowsTheStageAndTheContent) {
  // Brings the game into the state a summary needs. The scenes measured below are then built
  // directly, without the state machine.
  arrive(empire("egypt"));
  struct Case {
    const char* name;
    int width, height, titleHeight;
  };
  const Case cases[] = {
      {"tablet, short content", 1024, 768, 80},
      {"wide phone", 1136, 640, 80},
      {"content taller than the stage", 1024, 768, 700},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Config::stageWidth = c.width;
    Config::stageHeight = c.height;
    // The new stage size must be in place and the remembered one dropped before the scene is
    // built, since the scene is laid out in its constructor.
    PositionHelper::forgetStage();
    summaryAtlas("egypt", c.titleHeight);
    auto s = std::make_shared<EmpireSummary>();
    const double W = c.width, H = c.height;
    // The panel: right edge 45 beyond the stage, background at least the stage's height.
    EXPECT_DOUBLE_EQ(s->panel()->x(), W - 590 + 45);
    EXPECT_DOUBLE_EQ(s->panel()->y(), 0);
    // The panel's picture is 700 high: on the 768 stage the background is stretched to 768, on the
    // 640 stage it keeps 700 and runs past the bottom.
    EXPECT_DOUBLE_EQ(s->panel()->getChildAt(0)->height(), std::max(700.0, H));
    EXPECT_DOUBLE_EQ(s->panelContent()->x(), 70);
    EXPECT_DOUBLE_EQ(s->factoids()->x(), 420);
    EXPECT_DOUBLE_EQ(s->factsHeader()->x(), 590 - 240);
    EXPECT_DOUBLE_EQ(s->factsHeader()->y(), 0);
    // The list: five items, the gap shares what is left, within -10..10.
    const auto& list = *s->panelContent();
    ASSERT_EQ(list.numItems(), 5);
    int content = 0;
    // The sum is cut to a whole number after each addition, so every height loses its own
    // fraction: two items of 10.6 count as 20, not 21. Adding them as doubles and cutting once
    // could be off by a unit or more from the scene's figure.
    for (int i = 2; i < 5; ++i) content = static_cast<int>(content + list.itemAt(i)->height());
    content = static_cast<int>(content + list.itemAt(0)->height());
    content = static_cast<int>(content + list.itemAt(1)->height());
    // The room left over is divided by five, rounded with halves going up, and limited. 37 left
    // gives 7.4 and a gap of 7; 100 left gives 20 and is held to 10; 12 too many gives -2.4 and an
    // overlap of 2.
    const double gap = std::clamp(std::floor((H - content) / 5 + 0.5), -10.0, 10.0);
    auto* port = list.viewPort().get();
    for (int i = 1; i < 5; ++i) {
      // Both items are measured in the view port's space, so the gap is the one seen on screen and
      // includes any scale on the items.
      disp::Rectangle above = list.itemAt(i - 1)->getBounds(port), here = list.itemAt(i)->getBounds(port);
      EXPECT_DOUBLE_EQ(here.y - (above.y + above.height), gap) << "item " << i;
    }
    EXPECT_DOUBLE_EQ(list.itemAt(0)->getBounds(port).y, 10);
    // Content that fits is centred and raised by 20: 600 high on 768 gives 84 - 20 = 64. Content
    // that is too tall is centred with 33 added to the room: 900 on 768 gives -49.5, which rounds
    // up to -49.
    const double y = content > H ? std::floor((H - content + 33) / 2 + 0.5) : std::floor((H - content) / 2 - 20 + 0.5);
    EXPECT_DOUBLE_EQ(list.y(), y);
    // Makes sure that the cases really reach both limits of the gap, so the clamp is exercised at
    // each end.
    if (c.titleHeight == 700) EXPECT_EQ(gap, -10);
    else EXPECT_EQ(gap, 10);
    // Coins against the panel's left edge, unless an open row's panel would
    // reach over them; 5 above the bottom.
    const auto coins = s->coins()->getBounds(s.get());
    bool reached = false;
    for (const auto& row : s->challengeBtns()) {
      auto open = row->instructionsPanel()->getBounds(s.get());
      // The rows are closed at this moment, so the instructions panel is moved from where it is
      // now to destX, the place it takes when open, before the overlap is judged.
      open.x += row->instructionsPanel()->destX - row->instructionsPanel()->x();
      const bool under = open.y + open.height > coins.y;
      // Notes that the coins gave way for some row. Only if none made them move must they stand at
      // the panel's own edge.
      reached = reached || (under && s->coins()->x() != s->panel()->x());
      if (under) EXPECT_LE(coins.x + coins.width, open.x) << "an open panel covers the coin total";
    }
    if (!reached) EXPECT_DOUBLE_EQ(s->coins()->x(), s->panel()->x());
    EXPECT_DOUBLE_EQ(s->coins()->y(), H - s->coins()->height() - 5);
    ASSERT_TRUE(s->empireTab());
    EXPECT_DOUBLE_EQ(s->empireTab()->x(), s->panel()->x());
    EXPECT_DOUBLE_EQ(s->empireTab()->y(), s->panel()->y());
    // Half the panel's x, rounded: 479 gives 240 on the 1024 stage, and 591 gives 296 on the wide
    // one.
    EXPECT_DOUBLE_EQ(s->environment()->x(), std::floor(s->panel()->x() / 2 + 0.5)) << "the backdrop follows the panel";
    // The backdrop is drawn from the stage's left edge to just inside the
    // panel's rounded corners, over the stage's height.
    auto shown = s->environment()->getClipRect(s.get());
    ASSERT_TRUE(shown);
    EXPECT_DOUBLE_EQ(shown->x, 0);
    EXPECT_DOUBLE_EQ(shown->y, 0);
    EXPECT_DOUBLE_EQ(shown->width, s->panel()->x() + 40) << "the corners show the backdrop";
    EXPECT_DOUBLE_EQ(shown->height, H);
    // The question mark: left edge 10, bottom edge 10 above the stage's.
    const auto& q = *s->instructionsButton();
    EXPECT_DOUBLE_EQ(q.scaleX(), 0.6);
    EXPECT_DOUBLE_EQ(q.x(), 10);
    EXPECT_NEAR(q.y() + q.height(), H - 10, 0.5);
    EXPECT_EQ(q.destY, static_cast<int>(q.y()));
    // This scene was never handed to the state machine, so the test has to dispose of it itself.
    s->dispose();
  }
}

TEST_F(SummaryTest, CountersReadTheSavedProgress) {
  struct Case {
    const char* name;
    int unlocked, stars, coins;
    bool debugDyks;
    const char *counter, *starsText, *coinText;
  };
  const Case cases[] = {
      {"nothing yet", 0, 0, 0, false, "0/10", "0/9", "0"},
      {"some", 3, 2, 145, false, "3/10", "2/9", "145"},
      {"debug unlocks every factoid", 1, 9, 7, true, "10/10", "9/9", "7"},
  };
  const char* challenges[] = {"champion", "kill", "survive"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Wipes the previous case's progress, so the totals are those of this case alone.
    SaveManager::eraseAll();
    for (int i = 0; i < c.unlocked; ++i) SaveManager::setEmpireDykUnlocked("egypt", i);
    // Fills the stars challenge by challenge: i = 0, 1, 2 are stars 1 to 3 of champion, i = 3 is
    // the first of kill, and nine fill all three. Two stars are thus champion 1 and 2.
    for (int i = 0; i < c.stars; ++i) SaveManager::setEmpireStar("egypt", challenges[i / 3], i % 3 + 1);
    SaveManager::increaseEmpireCoins("egypt", c.coins);
    // In the last case one factoid is stored but the counter must read 10/10, so the count comes
    // from the setting and not from the save.
    SaveManager::setSetting(Settings::DEBUG_UNLOCK_DYKS, c.debugDyks);
    // Without this, Egypt would open with the introduction to the game.
    SaveManager::setSetting(Settings::UI_INSTRUCTIONS_DISPLAYED, true);
    arrive(empire("egypt"));
    EXPECT_EQ(summary()->counterText()->text(), c.counter);
    EXPECT_EQ(summary()->starsText()->text(), c.starsText);
    EXPECT_EQ(summary()->coinText()->text(), c.coinText);
    enter("home");
  }
}

TEST_F(SummaryTest, EachEmpireStandsOnItsOwnBackdropWithTheTabOfTheNextButTheLast) {
  const auto& empires = EmpiresManager::empiresList();
  for (const std::string& e : empires) {
    SCOPED_TRACE(e);
    arrive(empire(e));
    auto s = summary();
    ASSERT_TRUE(s->environment());
    EXPECT_EQ(s->environment()->empireID, e);
    // Child order is drawing order. The tab comes directly below the panel, which is what lets it
    // slide out from behind it; for the last empire there is no tab and the panel moves down from
    // index 3 to 2.
    EXPECT_EQ(s->getChildIndex(s->environment().get()), 0) << "under everything";
    ASSERT_TRUE(s->environment()->heroArmature) << "the guide stands in it";
    EXPECT_EQ(s->voControl(), s->environment()->voControl) << "the scene speaks through its own guide";
    if (e == empires.back()) {
      EXPECT_FALSE(s->empireTab());
      EXPECT_EQ(s->getChildIndex(s->panel().get()), 2);
    } else {
      ASSERT_TRUE(s->empireTab());
      EXPECT_EQ(s->empireTab()->empireID(), e);
      EXPECT_EQ(s->getChildIndex(s->empireTab().get()), 2);
      EXPECT_EQ(s->getChildIndex(s->panel().get()), 3);
    }
  }
}

// ---------------------------------------------------------------- the reaction to the last run

TEST_F(SummaryTest, TheFirstMatchingReactionDecidesTheLines) {
  // The variables a run hands to the summary, the line expected at the first moment, the lines
  // waiting behind it, and whether a factoid's page covers the scene.
  struct Case {
    const char* name;
    val::Value vars;
    std::string playing;  // "" : silent at first; "WIN", "LOSE": the pool's first line
    Strings queued;
    bool dykPage;
  };
  const Case cases[] = {
      {"from the home screen", empire("rome"), "rome_intro", {}, false},
      {"a failed run", vars({{"empire", "rome"}, {"challengeCompleted", false}}), "LOSE", {"rome_intro"}, false},
      {"a won run, no new star", vars({{"empire", "rome"}, {"challengeCompleted", true}}), "WIN", {"rome_intro"}, false},
      {"a new star: the line waits 1.5 s",
       vars({{"empire", "rome"}, {"challengeCompleted", true}, {"winningChallenge", "kill"}, {"winningStar", 1}}),
       "", {}, false},
      {"a factoid: its page first",
       vars({{"empire", "rome"}, {"challengeCompleted", true}, {"unlockedDyks", 1}}), "", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Erasing also forgets that Rome's introduction was heard, which is why it is expected in the
    // first three cases. Resetting the pools puts their counters back to the start, so the line
    // due is at index 0.
    SaveManager::eraseAll();
    EmpireSummary::resetVoicesForTests();
    // The page shows a factoid from the save, so one has to be stored as well as announced in the
    // variables.
    if (c.dykPage) SaveManager::setEmpireDykUnlocked("rome", 0);
    arrive(c.vars);
    auto s = summary();
    const bool page = std::any_of(s->children().begin(), s->children().end(), [](const auto& child) {
      return std::dynamic_pointer_cast<DYKModal>(child) != nullptr;
    });
    EXPECT_EQ(page, c.dykPage);
    // With a page open the lines come after it has gone, so there is nothing to compare yet.
    if (!c.dykPage) {
      const std::string line = c.playing == "WIN"    ? EmpireSummary::winnerVoices()[0]
                               : c.playing == "LOSE" ? EmpireSummary::looserVoices()[0]
                                                     : c.playing;
      // The name is read only while a clip plays; silence compares as an empty string, which is
      // what the new-star case expects.
      EXPECT_EQ(vo().playing() ? vo().voId : "", line);
      EXPECT_EQ(queue(), c.queued);
    }
    // The introduction is marked as heard as soon as it is queued, even behind another line. With
    // a page or a new star the queueing happens later, so those cases are let through.
    EXPECT_TRUE(SaveManager::getSetting("vo.intro.rome").toBoolean() || c.dykPage || c.playing.empty());
    enter("home");
  }
}

// While the factoid's page rests, the lines the reaction will speak once it
// has gone are decoded for the device (they are otherwise decoded in the
// frame each starts in): exactly those, as the sounds of their files take
// them.
TEST_F(SummaryTest, TheReactionsLinesAreDecodedWhileTheFactoidPageRests) {
  struct Case {
    const char* name;
    val::Value vars;
    Strings lines;  // "WIN": the winners' pool's next line
  };
  const Case cases[] = {
      {"egypt, first visit: a winner's line, the game's and the challenges' introductions",
       vars({{"empire", "egypt"}, {"challengeCompleted", true}, {"unlockedDyks", 1}}),
       {"WIN", "game_intro", "challenge_intro"}},
      {"a new star: the line after it, then the empire's introduction",
       vars({{"empire", "rome"}, {"challengeCompleted", true}, {"unlockedDyks", 1}, {"winningChallenge", "kill"},
             {"winningStar", 1}}),
       {"WIN", "rome_intro"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveManager::eraseAll();
    EmpireSummary::resetVoicesForTests();
    // Drops clips decoded by earlier cases, so the byte counts below speak of this one only.
    audio::forgetDecodedAhead();
    SaveManager::setEmpireDykUnlocked(c.vars.getString("empire"), 0);
    arrive(c.vars);
    // Nothing may be decoded on the opening frame; the work belongs to the time the page rests.
    EXPECT_EQ(audio::decodedAheadBytes(), 0u);
    seconds(2.5);
    EXPECT_GT(audio::decodedAheadBytes(), 0u) << "decoded while the page rests";
    for (const std::string& line : c.lines) {
      // Looks at the pool's first line without taking it, so the scene's own choice stays the
      // same.
      const std::string id = line == "WIN" ? EmpireSummary::winnerVoices()[0] : line;
      auto bytes = runtime->readBundleFile("vo/" + id + ".mp3");
      ASSERT_TRUE(bytes) << id;
      // prepare() on a sound made from the same bytes and name uses up the matching decoded clip,
      // and its result tells whether there was one. When the expected lines have been taken, a
      // remainder of 0 bytes shows that no other line was decoded.
      EXPECT_TRUE(audio::Sound::fromMp3(std::move(*bytes), id)->prepare()) << id;
    }
    EXPECT_EQ(audio::decodedAheadBytes(), 0u) << "those lines and no other";
    enter("home");
  }
}

TEST_F(SummaryTest, ANewStarCelebratesOnItsTimeline) {
  // The run has just earned Rome's fourth star, which unlocks the Maya.
  for (int star = 1; star <= 3; ++star) SaveManager::setEmpireStar("rome", "champion", star);
  SaveManager::setEmpireStar("rome", "kill", 1);
  // With the introduction marked as heard, the rows open right after the praise line and no second
  // line gets in between.
  SaveManager::setSetting("vo.intro.rome", true);
  ASSERT_FALSE(EmpiresManager::isNextEmpireLocked("rome"));
  arrive(vars({{"empire", "rome"},
                               {"challengeCompleted", true},
                               {"winningChallenge", "kill"},
                               {"winningStar", 1},
                               {"empireJustUnlocked", true}}));
  auto s = summary();
  auto row = s->challengeBtns()[1];
  auto tab = s->empireTab();
  ASSERT_TRUE(tab);
  EXPECT_EQ(s->challengeBtns()[0]->showingInstructions(), false);
  EXPECT_TRUE(row->showingInstructions()) << "the winning row opens at once, silently";
  EXPECT_FALSE(row->enabled());
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "star_earned"), 1);
  EXPECT_FALSE(vo().playing());
  // The save already counts the next empire as open, but the tab has to look locked until its own
  // step at 1.5 s, or the unlocking would have nothing to show.
  EXPECT_FALSE(tab->routes()) << "the tab waits, looking locked, for the unlock step";
  EXPECT_TRUE(tab->lockImage()->visible());
  // The steps are timed on the scene's own clock, not by counting frames from the test's side. The
  // loops stop 0.05 s past a step, which leaves room for the frame on which it falls.
  const double start = s->juggler()->elapsedTime();
  while (s->juggler()->elapsedTime() - start < 1.05) step();
  EXPECT_FALSE(row->showingInstructions()) << "closed at 1.0 s";
  EXPECT_FALSE(row->enabled());
  EXPECT_FALSE(tab->routes());
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "empire_unlocked"), 0);
  while (s->juggler()->elapsedTime() - start < 1.55) step();
  EXPECT_TRUE(tab->routes()) << "unlocked at 1.5 s";
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "empire_unlocked"), 1);
  // Either of two lines may be chosen, so the test accepts both.
  EXPECT_TRUE(vo().voId == "yes_you_unlocked_new" || vo().voId == "great_job_new_empire") << vo().voId;
  EXPECT_FALSE(s->environment()->actionPending()) << "the line's lip-sync track alone moves the guide's face";
  EXPECT_TRUE(row->enabled()) << "usable again from 1.5 s";
  // The introduction was heard: the rows open when the line ends.
  EXPECT_EQ(rowsOpen(), (std::vector<bool>{false, false, false}));
  endClip();
  EXPECT_TRUE(s->environment()->actionPending()) << "the guide idles again";
  EXPECT_EQ(s->environment()->mouth->animation().lastAnimationName(), "smile");
  // The rows open 0.2 s apart, the last one 0.4 s after the line ends, so half a second covers all
  // three.
  seconds(0.5);
  EXPECT_EQ(rowsOpen(), (std::vector<bool>{true, true, true}));
  // Two seconds after the line's end, enough for the slide, the padlock and the badge to finish.
  seconds(1.5);
  EXPECT_DOUBLE_EQ(tab->empireTab()->y(), EmpireLockTab::UNLOCKED_Y) << "the picture slid down";
  EXPECT_DOUBLE_EQ(tab->lockImage()->scaleX(), 0) << "the padlock shrank away";
  EXPECT_NEAR(tab->unlockImage()->scaleX(), 1, 0.05) << "the badge sprang in";
}

TEST_F(SummaryTest, TheIntroductionOpensTheRowsAndClosesThemAgainOnceAStarIsEarned) {
  // One earned star is what makes the rows close again; without any they stay open, as the Egypt
  // test below shows.
  SaveManager::setEmpireStar("rome", "champion", 1);
  arrive(empire("rome"));
  ASSERT_EQ(vo().voId, "rome_intro");
  EXPECT_TRUE(SaveManager::getSetting("vo.intro.rome").toBoolean());
  EXPECT_EQ(rowsOpen(), (std::vector<bool>{false, false, false})) << "closed until the line ends";
  endClip();
  // The end of the line only releases the rows; the first one opens on the next frame.
  step();
  EXPECT_EQ(rowsOpen(), (std::vector<bool>{true, false, false}));
  seconds(0.2);
  EXPECT_EQ(rowsOpen(), (std::vector<bool>{true, true, false}));
  seconds(0.2);
  EXPECT_EQ(rowsOpen(), (std::vector<bool>{true, true, true}));
  // Brings the time since the first row opened to 3.0 s. The others opened 0.2 s and 0.4 s later
  // and are due at 3.2 s and 3.4 s, which the next 0.45 s covers.
  seconds(2.6);
  EXPECT_EQ(rowsOpen(), (std::vector<bool>{false, true, true})) << "3.0 s after opening";
  seconds(0.45);
  EXPECT_EQ(rowsOpen(), (std::vector<bool>{false, false, false}));
  // Another visit: the rows open at once, no line.
  arrive(empire("rome"));
  EXPECT_FALSE(vo().playing());
  seconds(0.5);
  EXPECT_EQ(rowsOpen(), (std::vector<bool>{true, true, true}));
}

TEST_F(SummaryTest, EgyptOnAFreshInstallationIntroducesTheGameEvenWhenAClipFailsToLoad) {
  // The game's introduction cannot be loaded: the chain still moves on.
  VOControl::soundPool["game_intro"] = audio::Sound::load("vo/no-such-clip.mp3");
  arrive(empire("egypt"));
  // Gives the chain up to 30 frames to get past the failed clip. If it stuck, the check below
  // would fail and the loop would still end.
  for (int i = 0; i < 30 && vo().voId != "challenge_intro"; ++i) step();
  EXPECT_EQ(vo().voId, "challenge_intro");
  EXPECT_TRUE(traced("clip \"game_intro\" ends at once"));
  EXPECT_TRUE(SaveManager::getSetting(Settings::UI_INSTRUCTIONS_DISPLAYED).toBoolean());
  // The rows open while the introduction to the challenges is still the current line; they don't
  // wait for its end.
  seconds(0.5);
  EXPECT_EQ(rowsOpen(), (std::vector<bool>{true, true, true}));
  endClip();
  // Longer than the 3 s after which rows close when a star has been earned.
  seconds(4);
  EXPECT_EQ(rowsOpen(), (std::vector<bool>{true, true, true})) << "no star yet: the rows stay open";
  // The next visit to Egypt: its own introduction.
  arrive(empire("egypt"));
  EXPECT_EQ(vo().voId, "egypt_intro");
}

TEST_F(SummaryTest, ClosingAMenuOverTheSceneDropsTheStepsStillWaiting) {
  SaveManager::setEmpireStar("rome", "kill", 1);
  enter("empireSummary",
        vars({{"empire", "rome"}, {"challengeCompleted", true}, {"winningChallenge", "kill"}, {"winningStar", 1}}));
  // Calls what the state machine calls when a menu over the scene closes, so no real menu has to
  // be opened.
  summary()->sceneResuming();
  seconds(2);
  EXPECT_FALSE(vo().playing()) << "the 1.5 s step was dropped";
  // The row opened on arrival stays open, because its closing at 1.0 s was one of the dropped
  // steps.
  EXPECT_TRUE(summary()->challengeBtns()[1]->showingInstructions());
}

TEST_F(SummaryTest, LeavingStopsTheGuideAndDropsWhatWaitsForHim) {
  enter("home");
  arrive(empire("rome"));
  ASSERT_EQ(vo().voId, "rome_intro");
  // Holding the scene and its player keeps both alive past the change of state, so what they look
  // like afterwards can be read.
  auto s = summary();
  auto player = s->voControl();
  // A precondition: with nothing waiting, the empty queue checked below would prove nothing.
  ASSERT_FALSE(player->callbackQueue.empty()) << "the rows wait for the line";
  ASSERT_TRUE(StateManager::changeState("home"));
  settle();
  EXPECT_FALSE(player->playing());
  EXPECT_TRUE(player->callbackQueue.empty());
  EXPECT_TRUE(player->voIdQueue.empty());
  for (const auto& r : s->challengeBtns()) EXPECT_FALSE(r->showingInstructions());
  EXPECT_FALSE(framework->juggler()->contains(s->juggler().get())) << "the scene's clock is off the main one";
}

TEST_F(SummaryTest, PoolsAreSpokenInTheirShuffledOrderThenRepeat) {
  Strings nine;
  for (int i = 0; i < 9; ++i) nine.push_back(EmpireSummary::nextWinnerVoice());
  // The order is shuffled, so both lists are sorted before comparing: nine draws must give the
  // nine lines with no repeat.
  Strings sorted = nine, expected = EmpireSummary::WINNER_VOICES;
  std::sort(sorted.begin(), sorted.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected) << "each praise line once";
  // The tenth draw starts the same order again; the pool isn't shuffled anew.
  EXPECT_EQ(EmpireSummary::nextWinnerVoice(), nine[0]);
  Strings eight;
  for (int i = 0; i < 8; ++i) eight.push_back(EmpireSummary::nextLooserVoice());
  EXPECT_EQ(eight, EmpireSummary::looserVoices());
  EXPECT_EQ(EmpireSummary::nextLooserVoice(), eight[0]);
}

// ---------------------------------------------------------------- launch

// The next draw of the shared generator, without taking it.
double peekDraw() {
  // Copies the generator, so the number drawn here is the very one the game gets next.
  RandomNumber copy = RandomNumber::r;
  return copy.extractNumber();
}
// Draws from the shared generator until its next draw is on the wanted side.
void nextDrawAbove(bool above) {
  // Discards draws until the next is above 0.5 or not, as asked; exactly 0.5 counts as low. The
  // limit of 1000 keeps a generator stuck on one side from hanging the test.
  for (int i = 0; i < 1000 && (peekDraw() > 0.5) != above; ++i) RandomNumber::r.extractNumber();
}

TEST_F(SummaryTest, ALaunchStartsTheRunWithTheRowsNextStarAndTheReminderWhenItsRuleHolds) {
  // The first four flags are the conditions of the reminder line, the last two what must happen.
  // Each of the middle three cases breaks a single condition, so a failure points to the one that
  // was ignored.
  struct Case {
    const char* name;
    bool seenInstructions, completed, unlockedDyks, drawAbove;
    bool reminder, pages;
  };
  const Case cases[] = {
      {"every condition holds", true, true, false, true, true, false},
      {"the draw is low", true, true, false, false, false, false},
      {"the run found a factoid", true, true, true, true, false, false},
      {"the run was lost", true, false, false, true, false, false},
      {"the very first launch: the pages, never the line", false, true, false, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveManager::eraseAll();
    // Keeps the Maya's introduction out of the way; the lines under test are the ones at launch.
    SaveManager::setSetting("vo.intro.maya", true);
    SaveManager::setSetting(Settings::GAME_INSTRUCTIONS_DISPLAYED, c.seenInstructions);
    // One star in "kill" makes the second the row's next star, which the launch must pass on.
    SaveManager::setEmpireStar("maya", "kill", 1);
    if (c.unlockedDyks) SaveManager::setEmpireDykUnlocked("maya", 0);
    val::Value v = vars({{"empire", "maya"}, {"challengeCompleted", c.completed}});
    if (c.unlockedDyks) v.set("unlockedDyks", 1);
    arrive(v);
    for (int i = 0; i < 60 && vo().playing(); ++i) endClip();  // past any page and lines
    auto s = summary();
    auto row = s->challengeBtns()[1];
    // Has to come after the scene has opened and right before the launch, because opening may draw
    // from the same generator and move it on.
    nextDrawAbove(c.drawAbove);
    row->dispatchEventWith(EmpireSummaryChallengeButton::CHALLENGE_TRIGGERED);
    // The rows go dead at once, so a second tap during the wait can't start another run.
    for (const auto& r : s->challengeBtns()) EXPECT_FALSE(r->enabled());
    EXPECT_EQ(s->reminderPlayed(), c.reminder);
    EXPECT_EQ(vo().playing() && vo().voId == "dont_miss_dyk", c.reminder);
    // The launch doesn't act on the frame of the tap; after this wait either the pages are up, the
    // run is starting, or the line is holding it back.
    seconds(0.55);
    auto pages = std::find_if(s->children().begin(), s->children().end(), [](const auto& child) {
      return std::dynamic_pointer_cast<GameInstructionsModal>(child) != nullptr;
    });
    EXPECT_EQ(pages != s->children().end(), c.pages);
    if (c.pages) {
      auto modal = std::dynamic_pointer_cast<GameInstructionsModal>(*pages);
      EXPECT_TRUE(modal->skipButton());
      EXPECT_TRUE(modal->startsGame());
      // Stored when the pages appear, not when they are read to the end, so the next launch goes
      // straight to the run.
      EXPECT_TRUE(SaveManager::getSetting(Settings::GAME_INSTRUCTIONS_DISPLAYED).toBoolean());
      EXPECT_FALSE(sm->changingState);
    } else if (c.reminder) {
      EXPECT_FALSE(sm->changingState) << "the run waits for the line";
      endClip();
      // The end of the line is itself the signal: no further frame is needed before the change
      // begins.
      EXPECT_TRUE(sm->changingState);
    } else {
      EXPECT_TRUE(sm->changingState);
    }
    if (sm->changingState) {
      // Read from the request, before the change is carried out, so the check doesn't depend on
      // the game scene opening.
      EXPECT_EQ(sm->wantedStateName, "game");
      EXPECT_EQ(sm->wantedStateVars.getString("challenge"), "kill");
      EXPECT_EQ(sm->wantedStateVars.getInt("star"), 2) << "the row's next star";
      EXPECT_EQ(sm->wantedStateVars.getString("empire"), "maya");
    }
    settle();
    enter("home");
  }
}

// ---------------------------------------------------------------- keys and taps

TEST_F(SummaryTest, DesktopKeysPlayTheTestLines) {
  SaveManager::setSetting("vo.intro.china", true);
  arrive(empire("china"));
  EXPECT_FALSE(summary()->listensForKeys()) << "not on " << Config::platform;
  Config::platform = Config::PLATFORM_DESKTOP;
  // The scene decides whether to listen when it is entered, so the platform must be set first and
  // the scene entered anew.
  arrive(empire("china"));
  ASSERT_TRUE(summary()->listensForKeys());
  // Sends the key through the runtime, the way a real one arrives, and not to the scene directly.
  auto key = [this](int code) {
    rt::NativeEvent e;
    e.type = "keyDown";
    e.keyCode = code;
    runtime->dispatchEvent(e);
  };
  key('W');
  EXPECT_EQ(vo().voId, EmpireSummary::winnerVoices()[0]);
  key('L');
  EXPECT_EQ(vo().voId, EmpireSummary::looserVoices()[0]);
  EXPECT_TRUE(queue().empty()) << "each cuts the line before it";
  key('D');
  EXPECT_EQ(vo().voId, "dont_miss_dyk");
  key('X');
  // X has no line of its own, so the current one goes on.
  EXPECT_EQ(vo().voId, "dont_miss_dyk");
  key('W');
  EXPECT_EQ(vo().voId, EmpireSummary::winnerVoices()[1]) << "the pool's counter moved on";
}

TEST_F(SummaryTest, AFactoidTapOpensItsPageButNotDuringADrag) {
  SaveManager::setSetting("vo.intro.egypt", true);
  // Egypt is used, so both introductions have to be marked as heard for the scene to open in
  // silence.
  SaveManager::setSetting(Settings::UI_INSTRUCTIONS_DISPLAYED, true);
  SaveManager::setEmpireDykUnlocked("egypt", 0);
  arrive(empire("egypt"));
  auto s = summary();
  auto tile = s->factoids()->factoidBtns()[0];
  auto pages = [&] {
    return std::count_if(s->children().begin(), s->children().end(),
                         [](const auto& child) { return std::dynamic_pointer_cast<DYKModal>(child) != nullptr; });
  };
  // Reports a drag in progress without moving the list. The tile's tap must then be ignored, since
  // lifting the finger ends a scroll and isn't a choice.
  s->factoids()->scroller()->dispatchEventWith(scroll::events::BEGIN_INTERACTION);
  tile->dispatchEventWith(disp::events::TRIGGERED, true);
  EXPECT_EQ(pages(), 0);
  s->factoids()->scroller()->dispatchEventWith(scroll::events::END_INTERACTION);
  tile->dispatchEventWith(disp::events::TRIGGERED, true);
  EXPECT_EQ(pages(), 1);
  // One sound for two taps: the ignored one is silent as well.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "fact_tap"), 1);
}

TEST_F(SummaryTest, TheQuestionMarkOpensThePagesWithoutARun) {
  SaveManager::setSetting(Settings::UI_INSTRUCTIONS_DISPLAYED, true);
  arrive(empire("egypt"));
  auto s = summary();
  s->instructionsButton()->dispatchEventWith(disp::events::TRIGGERED, true);
  auto pages = std::find_if(s->children().begin(), s->children().end(), [](const auto& child) {
    return std::dynamic_pointer_cast<GameInstructionsModal>(child) != nullptr;
  });
  ASSERT_NE(pages, s->children().end());
  // The same pages open at a first launch, where they do start the run; from the question mark
  // they must only close.
  EXPECT_FALSE(std::dynamic_pointer_cast<GameInstructionsModal>(*pages)->startsGame());
}

}  // namespace
}  // namespace vostrelka::testing

namespace vostrelka::testing {
namespace {

// Every page of every empire's factoid dialog, over the built bundle: each
// letter of the text lies on the coin's brown face, clear of its rim, and
// above the medallion at its foot.
class FactoidPages : public StageFixture {};

TEST_F(FactoidPages, EveryTextStaysOnTheCoinsFace) {
  startBundleMachine("iphone5");
  // Makes the pages available without storing each factoid as found.
  SaveManager::setSetting(Settings::DEBUG_UNLOCK_DYKS, val::Value(true));
  // The coin's art: a brown face 352 across in the middle of 440, its
  // outline 6 wide; the letters keep 2 points off the outline.
  constexpr double kFaceRoom = 352.0 / 2 - 3 - 2;
  for (const char* empire : {"china", "egypt", "india", "maya", "rome"}) {
    SCOPED_TRACE(empire);
    // Leaves the previous empire's summary, so the next request builds a new scene.
    ASSERT_TRUE(StateManager::changeState("home"));
    step(300);
    ASSERT_TRUE(StateManager::changeState("empireSummary", val::Value::object({{"empire", empire}})));
    step(400);
    auto summary = std::dynamic_pointer_cast<EmpireSummary>(StateManager::currentScene());
    ASSERT_TRUE(summary);
    for (int page = 0; page < DyksManager::getDyksLength(empire); ++page) {
      SCOPED_TRACE(page);
      auto dialog = DYKModal::create(empire, page, summary->factoids());
      summary->addChild(dialog);
      // The dialog gets two frames to settle before its text is measured.
      step(2);
      const auto& text = dialog->factText();
      ASSERT_TRUE(text && text->parent());
      // The coin, the medallion and the letters are compared in the content's coordinates, so the
      // dialog's own position and scale on the stage don't matter.
      const auto coin = dialog->content()->getChildAt(0)->getBounds(dialog->content().get());
      const double cx = coin.x + coin.width / 2, cy = coin.y + coin.height / 2;
      const double medallionTop = dialog->iconCoin()->getBounds(dialog->content().get()).y;
      int letters = 0;
      // Goes through the letters as laid out, not the text's box: a box can cross the round rim at
      // its corners while no letter does.
      for (const auto& at : text->layout().chars) {
        ++letters;
        const double l = text->x() + at.x, t = text->y() + at.y;
        // A letter's width and height are those of the font and must be scaled to the size in use,
        // or a shrunken text would seem to overflow.
        const double r = l + at.ch->width * at.scale, b = t + at.ch->height * at.scale;
        EXPECT_LE(b, medallionTop) << "a letter on the medallion: " << text->text();
        // On a round face it is a letter's corners that leave first, so all four are measured from
        // the centre. The room is 176 - 3 - 2 = 171: a corner 120 across and 120 down is 169.7
        // away and passes, one at 122 and 122 is 172.5 away and fails.
        for (double x : {l, r})
          for (double y : {t, b})
            EXPECT_LE(std::hypot(x - cx, y - cy), kFaceRoom) << "a letter on the rim: " << text->text();
      }
      // Staying on the face isn't enough, as a text that was cut off would do so too.
      EXPECT_TRUE(textFits(*text)) << textCut(*text);
      // With no letters the loop above would check nothing and pass, so a fair number of them is
      // required.
      EXPECT_GT(letters, 40);
      // Removes and disposes of the page, so that the next one isn't laid over it.
      dialog->removeFromParent(true);
      step(2);
    }
  }
}

// Not part of the run: each empire's summary over the built bundle with every
// factoid found (all but the last two), then each page of its factoid dialog,
// written to the temporary folder to look at (--gtest_also_run_disabled_tests).
// VK_DEVICE picks the device (default ipad), VK_EMPIRE one empire (default all).
class SummaryPicture : public StageFixture {};

TEST_F(SummaryPicture, DISABLED_WritesEachSummaryAndEveryFactoidPage) {
  const char* device = std::getenv("VK_DEVICE");
  startBundleMachine(device ? device : "ipad");
  const char* only = std::getenv("VK_EMPIRE");
  for (const char* empire : {"china", "egypt", "india", "maya", "rome"}) {
    if (only && std::string(only) != empire) continue;
    ASSERT_TRUE(StateManager::changeState("home"));
    step(300);
    // Starting at 2 makes two calls fewer than there are factoids, so with ten of them eight are
    // unlocked and the picture shows both found and missing tiles.
    for (int i = 2; i < DyksManager::getDyksLength(empire); ++i) DyksManager::unlockNextDyk(empire);
    ASSERT_TRUE(StateManager::changeState("empireSummary", val::Value::object({{"empire", empire}})));
    step(400);
    auto summary = std::dynamic_pointer_cast<EmpireSummary>(StateManager::currentScene());
    ASSERT_TRUE(summary) << empire;
    EXPECT_TRUE(vktest::writePicture(*runtime, std::string("summary-") + empire));
    for (int page = 0; page < DyksManager::getDyksLength(empire); ++page) {
      auto dialog = DYKModal::create(empire, page, summary->factoids());
      summary->addChild(dialog);
      // A full second, so that the page has come to rest before it is drawn.
      step(60);
      EXPECT_TRUE(vktest::writePicture(*runtime, "dyk-" + std::string(empire) + "-" + std::to_string(page)));
      dialog->removeFromParent(true);
      step(2);
    }
  }
}

}  // namespace
}  // namespace vostrelka::testing
