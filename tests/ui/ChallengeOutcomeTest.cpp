// The bookkeeping of a finished run without a display: a table of runs and
// save states against the writes, the dialog's choices, the analytics
// parameters and the vars of the routes.
#include <gtest/gtest.h>

#include <string>

#include "ui/modal/ChallengeOutcome.h"

namespace vostrelka {
namespace {

// Four stars short of the whole game: 45 stars, 50 factoids.
ChallengeProgress midGame() {
  // 45 - 20 = 25 stars and 50 - 30 = 20 factoids are still open, so one run cannot complete the
  // game from here. Cases that need the end screen first raise the unlocked totals in their edit.
  ChallengeProgress p;
  p.empireCoins = 120;
  p.remainingDyks = 4;
  p.starHeld = false;
  p.nextEmpireLocked = true;
  // Together with the line above: the next empire is locked now and would stay locked even with
  // this run's star. Clearing only this flag makes the star the one that opens it.
  p.nextEmpireLockedWithStar = true;
  p.totalStars = 45;
  p.totalStarsUnlocked = 20;
  p.totalDyks = 50;
  p.totalDyksUnlocked = 30;
  p.unlockedDyks = 0;
  return p;
}

// Star 2 of "kill" in each case, which is why the expectations below can name the skull trophy and
// the number 2 outright.
ChallengeRun runOf(bool won, int factoids, int coins = 17) {
  return ChallengeRun{"rome", "kill", 2, won, coins, factoids};
}

struct Case {
  const char* name;
  bool won;
  int token;                          // the run's factoid token
  // A plain function pointer, so the lambdas in the table cannot capture anything; each one
  // changes just the fields its case is about.
  void (*edit)(ChallengeProgress&);   // the save before the run
  // expected
  bool unlockDyk, writeStar, addCoins;
  int unlockedDyks;  // SummaryVars' count
  bool empireJustUnlocked, endScreen, finished;
  // An empty text means that no factoid banner is shown.
  const char* dykBanner;
  const char* dykUnlocked;  // analytics
  const char* nextRoute;    // the state that Next leads to
  bool home, replay;
};

// A token unlocks a factoid only on a won run with factoids remaining in the empire. The analytics
// column follows the token instead: it says "yes" for any token, and "all collected" only without
// a token when nothing remains.
const Case kCases[] = {
    {"won, new star, token", true, 1, [](ChallengeProgress&) {},
     true, true, true, 1, false, false, false, "", "yes", "empireSummary", true, false},
    {"won, new star, no token", true, 0, [](ChallengeProgress&) {},
     false, true, true, 0, false, false, false, "menus/banner_missed", "no", "empireSummary", true, false},
    {"won, star held", true, 0, [](ChallengeProgress& p) { p.starHeld = true; },
     false, false, true, 0, false, false, false, "menus/banner_missed", "no", "empireSummary", true, false},
    {"won, star held, token, summary count 2", true, 1,
     [](ChallengeProgress& p) {
       p.starHeld = true;
       // Two factoids from earlier runs plus this one give the expected 3. The star is held
       // already, so it is not written again, while the coins are still added.
       p.unlockedDyks = 2;
     },
     true, false, true, 3, false, false, false, "", "yes", "empireSummary", true, false},
    {"won, token, every factoid of the empire found", true, 1, [](ChallengeProgress& p) { p.remainingDyks = 0; },
     false, true, true, 0, false, false, false, "menus/banner_allfound", "yes", "empireSummary", true, false},
    {"won, no token, every factoid found", true, 0, [](ChallengeProgress& p) { p.remainingDyks = 0; },
     false, true, true, 0, false, false, false, "menus/banner_allfound", "all collected", "empireSummary", true,
     false},
    {"won, token takes the empire's last factoid", true, 1, [](ChallengeProgress& p) { p.remainingDyks = 1; },
     true, true, true, 1, false, false, false, "", "yes", "empireSummary", true, false},
    {"won, the star opens the next empire", true, 0,
     [](ChallengeProgress& p) { p.nextEmpireLockedWithStar = false; },
     false, true, true, 0, true, false, false, "menus/banner_missed", "no", "empireSummary", true, false},
    {"won, star held, next empire already open", true, 0,
     [](ChallengeProgress& p) {
       p.starHeld = true;
       // With the empire open before the run, nothing is newly unlocked, although the star flag is
       // false here too.
       p.nextEmpireLocked = false;
       p.nextEmpireLockedWithStar = false;
     },
     false, false, true, 0, false, false, false, "menus/banner_missed", "no", "empireSummary", true, false},
    {"won, last star of the game, factoids left", true, 0, [](ChallengeProgress& p) { p.totalStarsUnlocked = 44; },
     false, true, true, 0, false, true, false, "menus/banner_missed", "no", "end", false, false},
    {"won, last star and last factoid", true, 1,
     [](ChallengeProgress& p) {
       // 44 + 1 = 45 stars and 49 + 1 = 50 factoids: both totals are reached by the same run, so
       // the end screen opens as finished.
       p.totalStarsUnlocked = 44;
       p.totalDyksUnlocked = 49;
       p.remainingDyks = 1;
     },
     true, true, true, 1, false, true, true, "", "yes", "end", false, false},
    {"won, last factoid while stars remain", true, 1,
     [](ChallengeProgress& p) {
       // 49 + 1 completes the factoids, but the stars only come to 21 of 45, so the usual summary
       // follows.
       p.totalDyksUnlocked = 49;
       p.remainingDyks = 1;
     },
     true, true, true, 1, false, false, false, "", "yes", "empireSummary", true, false},
    {"won, last factoid after every star", true, 1,
     [](ChallengeProgress& p) {
       p.starHeld = true;
       // The stars are complete before the run and its star is held, so the last factoid is what
       // opens the end screen.
       p.totalStarsUnlocked = 45;
       p.totalDyksUnlocked = 49;
       p.remainingDyks = 1;
     },
     true, false, true, 1, false, true, true, "", "yes", "end", false, false},
    {"won, everything already collected", true, 0,
     [](ChallengeProgress& p) {
       p.starHeld = true;
       // Both totals are full already and the run adds nothing. The end screen answers to a run
       // that completes something, not to a complete save, so this run goes to the summary.
       p.totalStarsUnlocked = 45;
       p.totalDyksUnlocked = 50;
       p.remainingDyks = 0;
     },
     false, false, true, 0, false, false, false, "menus/banner_allfound", "all collected", "empireSummary", true,
     false},
    {"lost, token collected", false, 1, [](ChallengeProgress& p) { p.unlockedDyks = 1; },
     false, false, false, 1, false, false, false, "", "yes", "empireSummary", true, true},
    {"lost, no token", false, 0, [](ChallengeProgress&) {},
     false, false, false, 0, false, false, false, "menus/banner_missed", "no", "empireSummary", true, true},
    {"lost, would have been the last star", false, 1,
     [](ChallengeProgress& p) {
       // A win would have made 45 stars and opened the next empire; the loss must do neither.
       p.totalStarsUnlocked = 44;
       p.nextEmpireLockedWithStar = false;
     },
     false, false, false, 0, false, false, false, "", "yes", "empireSummary", true, true},
};

TEST(ChallengeOutcome, EachRunAndSaveGivesItsWritesChoicesAndRoutes) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ChallengeProgress before = midGame();
    // Each case starts from a fresh midGame(), so no edit reaches the next one.
    c.edit(before);
    const ChallengeRun run = runOf(c.won, c.token);
    const ChallengeOutcome o = ChallengeOutcome::settle(run, before);

    EXPECT_EQ(o.unlockDyk, c.unlockDyk);
    EXPECT_EQ(o.writeStar, c.writeStar);
    EXPECT_EQ(o.addCoins, c.addCoins);
    EXPECT_EQ(o.unlockedDyksCount, c.unlockedDyks);
    EXPECT_EQ(o.empireJustUnlocked, c.empireJustUnlocked);
    EXPECT_EQ(o.endScreen, c.endScreen);
    EXPECT_EQ(o.endScreenFinished, c.finished);
    EXPECT_EQ(o.dykBannerTexture, c.dykBanner);
    EXPECT_EQ(o.showHome, c.home);
    EXPECT_EQ(o.showReplay, c.replay);
    EXPECT_EQ(o.showRunCounts, c.won);
    EXPECT_EQ(o.showMessage, !c.won);
    EXPECT_EQ(o.titleTexture, c.won ? "menus/txt_wellDone" : "menus/txt_tryAgain");
    EXPECT_EQ(o.bannerTexture, c.won ? "menus/banner_cleared" : "menus/banner_failed");
    EXPECT_EQ(o.trophyTexture, "menus/trophy_skull");

    // Compares the order of the keys as well as their presence.
    EXPECT_EQ(o.analytics.keys(), (std::vector<std::string>{"empire", "challenge", "star", "result", "dykUnlocked"}));
    EXPECT_EQ(o.analytics.getString("empire"), "rome");
    EXPECT_EQ(o.analytics.getString("challenge"), "kill");
    EXPECT_TRUE(o.analytics.get("star").isInt());
    EXPECT_EQ(o.analytics.getInt("star"), 2);
    EXPECT_EQ(o.analytics.getString("result"), c.won ? "cleared" : "failed");
    EXPECT_EQ(o.analytics.getString("dykUnlocked"), c.dykUnlocked);

    // Next: the summary with the run's results, or the end page carrying them.
    const ChallengeRoute next = o.route(run, o.endScreen ? "endscreen" : "next");
    EXPECT_EQ(next.state, c.nextRoute);
    EXPECT_FALSE(next.forceReload);
    // The end page carries the same summary one level down, so the checks below serve both routes.
    const val::Value summary = o.endScreen ? next.vars.get("savedSummaryArgs") : next.vars;
    EXPECT_EQ(summary.keys(), (std::vector<std::string>{"empire", "challengeCompleted", "challenge", "unlockedDyks",
                                                         "winningChallenge", "winningStar", "empireJustUnlocked"}));
    EXPECT_EQ(summary.getString("empire"), "rome");
    EXPECT_EQ(summary.getBool("challengeCompleted"), c.won);
    EXPECT_EQ(summary.getString("challenge"), "kill");
    EXPECT_EQ(summary.getInt("unlockedDyks"), c.unlockedDyks);
    // Depends on a newly written star and not on the win: a won run whose star was held gives null
    // and 0, just like a lost one.
    if (c.writeStar) {
      EXPECT_EQ(summary.getString("winningChallenge"), "kill");
      EXPECT_EQ(summary.getInt("winningStar"), 2);
    } else {
      EXPECT_TRUE(summary.get("winningChallenge").isNull());
      // The fallback of -1 tells a stored 0 from a missing key.
      EXPECT_EQ(summary.getInt("winningStar", -1), 0);
    }
    EXPECT_EQ(summary.getBool("empireJustUnlocked"), c.empireJustUnlocked);
    if (o.endScreen) {
      EXPECT_EQ(next.vars.keys(), (std::vector<std::string>{"finished", "savedSummaryArgs"}));
      EXPECT_EQ(next.vars.getBool("finished"), c.finished);
    }

    // Replay: the same run again, carrying the count.
    const ChallengeRoute replay = o.route(run, "replay");
    EXPECT_EQ(replay.state, "game");
    EXPECT_TRUE(replay.forceReload);
    EXPECT_EQ(replay.vars.keys(), (std::vector<std::string>{"empire", "challenge", "star", "unlockedDyks"}));
    EXPECT_EQ(replay.vars.getInt("star"), 2);
    EXPECT_EQ(replay.vars.getInt("unlockedDyks"), c.unlockedDyks);
  }
}

TEST(ChallengeOutcome, HomeAndUnknownRoutes) {
  const ChallengeOutcome o = ChallengeOutcome::settle(runOf(true, 0), midGame());
  const ChallengeRoute home = o.route(runOf(true, 0), "home");
  EXPECT_EQ(home.state, "home");
  // Home needs nothing from the run, so its vars stay undefined rather than an empty object.
  EXPECT_TRUE(home.vars.isUndefined());
  EXPECT_FALSE(home.forceReload);
  // Route names are matched with their case, so "Next" is as unknown as "quit". An empty state is
  // the answer for a name that leads nowhere.
  for (const char* other : {"", "Next", "quit"}) EXPECT_TRUE(o.route(runOf(true, 0), other).state.empty()) << other;
}

TEST(ChallengeOutcome, ReplaysCarryTheFactoidCountToTheSummary) {
  // Won with a token, replayed, won again with a token: 2 on "next".
  ChallengeProgress before = midGame();
  ChallengeOutcome first = ChallengeOutcome::settle(runOf(true, 1), before);
  // Plays the part of the replayed game, which hands the count back to the next settlement: 0 + 1
  // = 1 here, then 1 + 1 = 2 on "next".
  before.unlockedDyks = first.route(runOf(true, 1), "replay").vars.getInt("unlockedDyks");
  EXPECT_EQ(before.unlockedDyks, 1);
  // settle() only describes the writes, so the test applies the first win to the progress by hand:
  // the star is held and 4 - 1 = 3 factoids remain.
  before.starHeld = true;
  before.remainingDyks -= 1;
  ChallengeOutcome second = ChallengeOutcome::settle(runOf(true, 1), before);
  EXPECT_EQ(second.route(runOf(true, 1), "next").vars.getInt("unlockedDyks"), 2);
}

TEST(ChallengeOutcome, TheRatingMilestoneIsTheFourthAndSixthStarWon) {
  struct Milestone {
    int starsBefore;
    bool held, won, asks;
  };
  // What counts is the total after a newly won star: 3 + 1 and 5 + 1 ask, while 4 + 1, 2 + 1 and 6
  // + 1 do not. A total that already stands at 4 with the star held does not ask again.
  const Milestone cases[] = {{3, false, true, true},  {5, false, true, true},  {4, false, true, false},
                             {2, false, true, false}, {3, true, true, false},  {4, true, true, false},
                             {3, false, false, false}, {6, false, true, false}};
  for (const auto& m : cases) {
    ChallengeProgress before = midGame();
    before.totalStarsUnlocked = m.starsBefore;
    before.starHeld = m.held;
    const ChallengeOutcome o = ChallengeOutcome::settle(runOf(m.won, 0), before);
    EXPECT_EQ(o.ratingMilestone, m.asks) << m.starsBefore << " stars, held " << m.held << ", won " << m.won;
  }
}

TEST(ChallengeOutcome, MissingDataNeverOpensTheEndScreen) {
  // No challenge or factoid data: every total is 0.
  ChallengeProgress before;
  // With totals of 0, comparing the unlocked counts with them alone would make the game look
  // complete. The token unlocks nothing either, because no factoid remains, yet it is still
  // reported as "yes".
  const ChallengeOutcome o = ChallengeOutcome::settle(ChallengeRun{"atlantis", "swim", 1, true, 3, 1}, before);
  EXPECT_FALSE(o.endScreen);
  EXPECT_FALSE(o.unlockDyk);
  EXPECT_EQ(o.trophyTexture, "") << "an unknown challenge has no trophy";
  EXPECT_EQ(o.analytics.getString("dykUnlocked"), "yes");
}

}  // namespace
}  // namespace vostrelka
