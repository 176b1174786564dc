/*
 * Carries a finished run through a fixed sequence: read() collects the answers, settle() turns
 * them into decisions, record() writes them, and route() later builds the next state from the same
 * outcome. read() has to run before record(), because settle() works out the state after the run
 * by adding this run's gains to the old counts. record(), summaryVars() and route() take the run
 * again, so they need the same run that settle() was given.
 */
#include "ui/modal/ChallengeOutcome.h"

#include <map>

#include "core/StateManager.h"
#include "managers/DyksManager.h"
#include "managers/EmpiresManager.h"
#include "managers/SaveManager.h"

namespace vostrelka {

namespace {

// Keyed by the run's challenge name and built once, on the first call. A name that is not in the
// table is no error: settle() then leaves the trophy texture empty.
const std::map<std::string, std::string>& trophies() {
  static const std::map<std::string, std::string> table = {
      {"survive", "menus/trophy_time"}, {"kill", "menus/trophy_skull"}, {"champion", "menus/trophy_runner"}};
  return table;
}

}  // namespace

ChallengeProgress ChallengeProgress::read(const ChallengeRun& run) {
  ChallengeProgress p;
  p.empireCoins = SaveManager::getEmpireCoins(run.empire);
  p.remainingDyks = DyksManager::getRemainingDyks(run.empire);
  p.starHeld = SaveManager::getEmpireStar(run.empire, run.challenge, run.star);
  p.nextEmpireLocked = EmpiresManager::isNextEmpireLocked(run.empire);
  // The second argument asks the same question as if the empire held one star more, so settle()
  // can tell what the new star opens without the star being written first.
  p.nextEmpireLockedWithStar = EmpiresManager::isNextEmpireLocked(run.empire, 1);
  p.totalStars = EmpiresManager::getTotalStars();
  p.totalStarsUnlocked = EmpiresManager::getTotalStarsUnlocked();
  p.totalDyks = EmpiresManager::getTotalDyks();
  p.totalDyksUnlocked = EmpiresManager::getTotalDyksUnlocked();
  val::Value unlocked = StateManager::stateVars().get("unlockedDyks");
  p.unlockedDyks = unlocked.toBoolean() ? unlocked.toInt() : 0;
  return p;
}

ChallengeOutcome ChallengeOutcome::settle(const ChallengeRun& run, const ChallengeProgress& before) {
  ChallengeOutcome o;
  const bool won = run.completed;

  // What the dialog shows; the factoid banner is chosen before the unlock.
  auto trophy = trophies().find(run.challenge);
  o.trophyTexture = trophy == trophies().end() ? "" : trophy->second;
  o.titleTexture = won ? "menus/txt_wellDone" : "menus/txt_tryAgain";
  o.bannerTexture = won ? "menus/banner_cleared" : "menus/banner_failed";
  // The order matters: with no factoid left, "all found" wins even if a token was collected. A
  // collected token with factoids left matches neither test, so the texture stays empty.
  if (before.remainingDyks == 0) o.dykBannerTexture = "menus/banner_allfound";
  else if (run.factoids == 0) o.dykBannerTexture = "menus/banner_missed";
  o.showMessage = !won;
  o.showRunCounts = won;

  // Progress. Only a factoid that is really left is unlocked and counted.
  o.unlockedDyksCount = before.unlockedDyks;
  // The test for a remaining factoid also protects the unsigned subtraction further down, which
  // would wrap round at zero.
  if (won && run.factoids != 0 && before.remainingDyks > 0) {
    o.unlockDyk = true;
    o.unlockedDyksCount += 1;
  }
  if (won && !before.starHeld) {
    o.writeStar = true;
    o.winningChallenge = run.challenge;
    o.winningStar = run.star;
  }
  // Without a new star both answers are the same one, so empireJustUnlocked can only become true
  // on a run that writes a star.
  const bool lockedAfter = o.writeStar ? before.nextEmpireLockedWithStar : before.nextEmpireLocked;
  o.empireJustUnlocked = before.nextEmpireLocked && !lockedAfter;
  o.addCoins = won;

  // The end screen, once per milestone.
  const int64_t starsNow = static_cast<int64_t>(before.totalStarsUnlocked) + (o.writeStar ? 1 : 0);
  // Both sums are 64 bits wide so that adding one cannot overflow the 32-bit counts.
  const int64_t dyksNow = static_cast<int64_t>(before.totalDyksUnlocked) + (o.unlockDyk ? 1 : 0);
  const bool allStars = starsNow == before.totalStars;
  const bool allDyks = dyksNow == before.totalDyks;
  // Comparing the old count as well limits this to the run that makes the step. With 12 stars in
  // all, going from 11 to 12 counts; a replay with 12 already held also has allStars true, but 12
  // is not 11.
  const bool lastStar = allStars && static_cast<int64_t>(before.totalStarsUnlocked) == before.totalStars - 1LL;
  const bool lastDyk = allDyks && static_cast<int64_t>(before.totalDyksUnlocked) == before.totalDyks - 1LL;
  // With 11 of 12 stars and all factoids held, the last star gives the finished page. If a factoid
  // is still locked after the run, the branch below shows the page with endScreenFinished false.
  // The last factoid alone, with stars missing, gives no end page.
  if (allStars && allDyks && (lastStar || lastDyk)) {
    o.endScreen = true;
    o.endScreenFinished = true;
  } else if (lastStar) {
    o.endScreen = true;
  }
  o.starsAfter = static_cast<int32_t>(starsNow);
  o.ratingMilestone = o.writeStar && (starsNow == 4 || starsNow == 6);

  // The end screen needs a new star or factoid and so a won run, which hides Replay too: Next is
  // then the only button.
  o.showHome = !o.endScreen;
  o.showReplay = !won;

  // A collected token reports "yes" even for a failed run.
  const uint32_t remainingAfter = before.remainingDyks - (o.unlockDyk ? 1u : 0u);
  // The later tests are reached only without a token, when nothing was unlocked, so the remaining
  // count is still the one from before the run.
  std::string dyk = run.factoids != 0 ? "yes" : remainingAfter > 0 ? "no" : "all collected";
  o.analytics = val::Value::object({{"empire", run.empire},
                                    {"challenge", run.challenge},
                                    {"star", run.star},
                                    {"result", won ? "cleared" : "failed"},
                                    {"dykUnlocked", dyk}});
  return o;
}

void ChallengeOutcome::record(const ChallengeRun& run) const {
  // One write for the whole result: stopped in between, the save must not
  // keep the factoid without the star, or the star without the run's coins.
  SaveManager::batch([&] {
    if (unlockDyk) DyksManager::unlockNextDyk(run.empire);
    if (writeStar) SaveManager::setEmpireStar(run.empire, run.challenge, run.star);
    // Coins depend on winning alone, so a replay of a challenge whose star is already held still
    // earns them.
    if (addCoins) SaveManager::increaseEmpireCoins(run.empire, run.coins);
  });
}

val::Value ChallengeOutcome::summaryVars(const ChallengeRun& run) const {
  return val::Value::object({{"empire", run.empire},
                             {"challengeCompleted", run.completed},
                             {"challenge", run.challenge},
                             {"unlockedDyks", unlockedDyksCount},
                             {"winningChallenge", winningChallenge.empty() ? val::Value::null() : val::Value(winningChallenge)},
                             {"winningStar", winningStar},
                             {"empireJustUnlocked", empireJustUnlocked}});
}

// The end page receives the summary's vars nested inside its own. Replay hands on
// unlockedDyksCount, which read() picks up again from the state vars when the next run ends, so
// the count carries over from run to run. It is also the one route that forces a reload.
ChallengeRoute ChallengeOutcome::route(const ChallengeRun& run, const std::string& exitTo) const {
  if (exitTo == "next") return {StateManager::SCENE_EMPIRE_SUMMARY, summaryVars(run), false};
  if (exitTo == "endscreen")
    return {StateManager::SCENE_END,
            val::Value::object({{"finished", endScreenFinished}, {"savedSummaryArgs", summaryVars(run)}}), false};
  if (exitTo == "home") return {StateManager::SCENE_HOME, val::Value(), false};
  if (exitTo == "replay")
    return {StateManager::SCENE_GAME,
            val::Value::object({{"empire", run.empire},
                                {"challenge", run.challenge},
                                {"star", run.star},
                                {"unlockedDyks", unlockedDyksCount}}),
            true};
  return {};
}

}  // namespace vostrelka
