// A finished run and the other steps that change several values reach the
// disk in one write; a save in the format the game has always written loads
// unchanged.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "SaveTestSupport.h"
#include "managers/Settings.h"
#include "platform/runtime/store_file.h"
#include "ui/modal/ChallengeOutcome.h"

namespace vostrelka {
namespace {

using rt::storefile::Step;
using testing::fixture;
using testing::readFile;
using testing::SaveTest;
using val::Value;

// Counts the replaces of the save file while it lives.
class WriteCounter {
 public:
  WriteCounter() {
    rt::storefile::setStepHook([this](Step s) { writes_ += s == Step::Replaced ? 1 : 0; });
  }
  ~WriteCounter() { rt::storefile::setStepHook({}); }
  int writes() const { return writes_; }

 private:
  int writes_ = 0;
};

// A won run that unlocks a factoid, takes a new star and brings coins.
const ChallengeRun kRun{"egypt", "kill", 2, true, 17, 1};

void recordRun() {
  ChallengeOutcome o = ChallengeOutcome::settle(kRun, ChallengeProgress::read(kRun));
  ASSERT_TRUE(o.unlockDyk && o.writeStar && o.addCoins);
  o.record(kRun);
}

// The saved result of kRun as a new launch reads it: factoids unlocked, the
// star, the empire's stars and coins.
struct Saved {
  int32_t dyks;
  bool star;
  int32_t stars, coins;
  bool operator==(const Saved&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Saved& s) {
  return out << "{dyks " << s.dyks << ", star " << s.star << ", stars " << s.stars << ", coins " << s.coins << "}";
}
Saved saved() {
  return {SaveManager::getEmpireDyksUnlocked("egypt"), SaveManager::getEmpireStar("egypt", "kill", 2),
          SaveManager::getEmpireTotalStars("egypt"), SaveManager::getEmpireCoins("egypt")};
}

TEST_F(SaveTest, EachStepThatChangesSeveralValuesWritesOnce) {
  struct Case {
    const char* step;
    std::function<void()> run;
    int writes;
  };
  const Case cases[] = {
      {"a won run", recordRun, 1},
      {"the debug menu's fill", [] { SaveManager::debugWriteAll(); }, 1},
      {"a batch in a batch", [] {
         SaveManager::batch([] {
           SaveManager::setSetting("a", Value(1));
           SaveManager::batch([] { SaveManager::setSetting("b", Value(2)); });
           SaveManager::setSetting("c", Value(3));
         });
       }, 1},
      {"a batch that changes nothing", [] { SaveManager::batch([] {}); }, 0},
      {"a single writer", [] { SaveManager::setSetting("d", Value(4)); }, 1},
  };
  for (const Case& c : cases) {
    WriteCounter counter;
    c.run();
    EXPECT_EQ(counter.writes(), c.writes) << c.step;
  }
  restart();
  EXPECT_EQ(SaveManager::getSetting("b"), Value(2));
  EXPECT_EQ(SaveManager::getSetting("c"), Value(3));
}

TEST_F(SaveTest, StoppedWhileARunIsSavedTheSaveHoldsTheWholeResultOrNone) {
  SaveManager::increaseEmpireCoins("egypt", 5);
  const Saved before = saved();
  const Saved after{1, true, 1, 22};
  // Stop the process at every step of every write the result makes, until
  // one stop point lies past the last of them.
  bool finished = false;
  for (int stopAt = 1; !finished && stopAt < 50; ++stopAt) {
    SCOPED_TRACE(stopAt);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      rt::setTraceSink([](std::string_view) {});
      int steps = 0;
      rt::storefile::setStepHook([&](Step) {
        if (++steps == stopAt) ::_exit(0);  // ends here, as a kill would
      });
      recordRun();
      ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    finished = WEXITSTATUS(status) == 1;

    restart();
    const Saved now = saved();
    EXPECT_TRUE(now == before || now == after) << now;
    if (finished) EXPECT_EQ(now, after);
    // Back to the save before the run for the next stop point.
    SaveManager::close();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    SaveManager::increaseEmpireCoins("egypt", 5);
    ASSERT_EQ(saved(), before);
  }
  EXPECT_TRUE(finished);
}

TEST_F(SaveTest, ASaveInTheFormatOfEarlierBuildsLoadsAndWritesBackUnchanged) {
  const auto file = readFile(fixture("kelzVostrelka-earlier-build.json"));
  ASSERT_FALSE(file.empty());
  {
    std::ofstream out(storeFile(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  SaveManager::close();
  EXPECT_EQ(SaveManager::getEmpireCoins("egypt"), 57);
  EXPECT_TRUE(SaveManager::getEmpireStar("egypt", "kill", 2));
  EXPECT_TRUE(SaveManager::getEmpireStar("egypt", "survive", 1));
  EXPECT_FALSE(SaveManager::getEmpireStar("egypt", "kill", 1));
  EXPECT_EQ(SaveManager::getEmpireTotalStars("egypt"), 2);
  EXPECT_EQ(SaveManager::getEmpireCoins("china"), 130);
  EXPECT_EQ(SaveManager::getEmpireTotalStars("china"), 3);
  EXPECT_EQ(SaveManager::getEmpireDyksUnlocked("china"), 2);
  EXPECT_TRUE(SaveManager::getEmpireDykUnlockedStatus("china", 1));
  EXPECT_TRUE(SaveManager::getEmpireDykReadStatus("china", 0));
  EXPECT_FALSE(SaveManager::getEmpireDykReadStatus("china", 1));
  EXPECT_EQ(SaveManager::getSetting(Settings::SESSION_COUNT), Value(4));
  EXPECT_EQ(SaveManager::getSetting(Settings::UI_INSTRUCTIONS_DISPLAYED), Value(true));
  EXPECT_EQ(SaveManager::getSetting(Settings::VO_EMPIRE_INTRO + "egypt"), Value(true));
  EXPECT_TRUE(traces_.lines().empty()) << allTraces();
  // Written back, the file is the same to the byte.
  ASSERT_TRUE(SaveManager::flush());
  EXPECT_EQ(readFile(storeFile()), file);
}

}  // namespace
}  // namespace vostrelka
