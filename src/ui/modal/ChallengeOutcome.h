#pragma once
// The bookkeeping of a finished run, apart from any display: from the run
// (ChallengeRun) and what the save and the data answer before it is
// recorded (ChallengeProgress), settle() decides what is written, what the
// result dialog shows, the analytics parameters and the vars of every route.
// It reads and writes nothing itself; ChallengeProgress::read() takes the
// answers from the managers and record() performs the writes.
//
// A won run unlocks the empire's next factoid when its token was collected
// (and one is left), records its star when it is new, and adds its coins; a
// failed run saves nothing. The end screen comes once per milestone:
// "finished" on the run that completes both the stars and the factoids,
// "almost" on the run that takes the last star while factoids remain.
#include <cstdint>
#include <string>

#include "platform/value/value.h"

namespace vostrelka {

// What the game scene tells the dialog about the run.
struct ChallengeRun {
  std::string empire;
  std::string challenge;
  int32_t star = 0;
  bool completed = false;
  int32_t coins = 0;     // collected in the run
  int32_t factoids = 0;  // 1 when the run's factoid token was collected
};

// The managers' answers before the run is recorded.
struct ChallengeProgress {
  int32_t empireCoins = 0;       // the empire's stored coins
  uint32_t remainingDyks = 0;    // the empire's factoids still locked
  bool starHeld = false;         // the run's star is already recorded
  bool nextEmpireLocked = true;  // the next empire, now
  // The next empire once the empire holds one more star.
  bool nextEmpireLockedWithStar = true;
  int32_t totalStars = 0, totalStarsUnlocked = 0;
  int32_t totalDyks = 0, totalDyksUnlocked = 0;
  // Factoids unlocked since the player left the empire summary (the "game"
  // state vars' unlockedDyks; 0 when absent or falsy).
  int32_t unlockedDyks = 0;

  // Reads every answer for `run` (SaveManager, DyksManager, EmpiresManager,
  // StateManager::stateVars).
  static ChallengeProgress read(const ChallengeRun& run);
};

// The next state as a route asks for it.
struct ChallengeRoute {
  std::string state;  // empty: the route does nothing
  val::Value vars;
  bool forceReload = false;
};

struct ChallengeOutcome {
  // ---- the writes, in this order
  bool unlockDyk = false;  // DyksManager::unlockNextDyk(empire)
  bool writeStar = false;  // SaveManager::setEmpireStar(empire, challenge, star)
  bool addCoins = false;   // SaveManager::increaseEmpireCoins(empire, coins)

  // ---- the results
  int32_t unlockedDyksCount = 0;  // the vars' count plus this run's real unlock
  std::string winningChallenge;   // the challenge of a new star; empty when none
  int32_t winningStar = 0;        // its star; 0 when none
  bool empireJustUnlocked = false;
  bool endScreen = false;          // Next leads to the end page
  bool endScreenFinished = false;  // the "finished" version of it
  int32_t starsAfter = 0;          // stars collected over the game after the run
  // The run brought the collected stars to a count that asks for a rating
  // (4 or 6 stars, reached by this run's new star).
  bool ratingMilestone = false;

  // ---- what the dialog shows ("" for no picture)
  std::string trophyTexture, titleTexture, bannerTexture, dykBannerTexture;
  bool showRunCounts = false;  // the coin and factoid row with its banner
  bool showMessage = false;    // the failure message
  bool showHome = false, showReplay = false;  // Next is always shown

  // ---- the parameters of "Modal challengeEnd"
  val::Value analytics;

  // Decides everything from the run and the answers before it.
  static ChallengeOutcome settle(const ChallengeRun& run, const ChallengeProgress& before);

  // Performs the writes above on the managers, as one write of the save.
  void record(const ChallengeRun& run) const;

  // The vars of "empireSummary" (SummaryVars), keys in their fixed order.
  val::Value summaryVars(const ChallengeRun& run) const;
  // The change that each route name asks for: "next", "endscreen", "home",
  // "replay"; any other name gives an empty state.
  ChallengeRoute route(const ChallengeRun& run, const std::string& exitTo) const;
};

}  // namespace vostrelka
