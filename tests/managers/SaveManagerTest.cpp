/*
 * Checks the progress store: coins, stars, factoid marks and settings kept in one file. Writers
 * change the data in memory and save it; getters fall back to a default for what is absent or of
 * the wrong kind. The tests therefore look at several levels: through the getters, at the stored
 * record tree, at the file itself, and again after restart, when the values must come from disk.
 * One shared table of getters and defaults serves the fresh, the damaged and the erased store.
 */
#include "managers/SaveManager.h"

#include <functional>

#include "SaveTestSupport.h"
#include "managers/Settings.h"

namespace vostrelka {
namespace {

using testing::SaveTest;
using val::Value;

// Every getter of the store with the answer of an empty store.
struct Getter {
  const char* what;
  std::function<Value()> read;
  Value expected;
};

// A getter left out of this table escapes the fresh, malformed and erased checks, which all run
// through it. Coins, stars and factoids default to 0 or false but settings to null, so an unset
// setting differs from a stored false.
std::vector<Getter> allGetters() {
  std::vector<Getter> g = {
      {"coins", [] { return Value(SaveManager::getEmpireCoins("china")); }, Value(0)},
      {"star", [] { return Value(SaveManager::getEmpireStar("china", "kill", 1)); }, Value(false)},
      {"total stars", [] { return Value(SaveManager::getEmpireTotalStars("china")); }, Value(0)},
      {"factoids unlocked", [] { return Value(SaveManager::getEmpireDyksUnlocked("china")); }, Value(0)},
      {"factoid unlocked", [] { return Value(SaveManager::getEmpireDykUnlockedStatus("china", 0)); }, Value(false)},
      {"factoid read", [] { return Value(SaveManager::getEmpireDykReadStatus("china", 0)); }, Value(false)},
  };
  // Pointers to the static names let each closure copy an address; capturing the loop variable by
  // reference would leave the closures dangling once the loop ends.
  for (const std::string* name :
       {&Settings::DEBUG_UNLOCK_DYKS, &Settings::DEBUG_UNLOCK_EMPIRES, &Settings::DEBUG_INVINCIBLE,
        &Settings::UI_INSTRUCTIONS_DISPLAYED, &Settings::GAME_INSTRUCTIONS_DISPLAYED, &Settings::SESSION_COUNT,
        &Settings::GAME_RATED, &Settings::USER_DASHED}) {
    g.push_back({name->c_str(), [name] { return SaveManager::getSetting(*name); }, Value::null()});
  }
  g.push_back({"vo.intro.egypt", [] { return SaveManager::getSetting(Settings::VO_EMPIRE_INTRO + "egypt"); },
               Value::null()});
  return g;
}

void expectDefaults(const char* when) {
  for (const Getter& g : allGetters()) EXPECT_EQ(g.read(), g.expected) << g.what << " " << when;
}

TEST_F(SaveTest, FreshStoreAnswersDefaultsAndReadingCreatesNothing) {
  expectDefaults("on a fresh store");
  // Correct defaults are not enough: a getter that built missing records on its way would change
  // the data, and a later save would write them out.
  EXPECT_TRUE(SaveManager::sharedObject->data().empty()) << SaveManager::sharedObject->data().debugString();
  EXPECT_FALSE(std::filesystem::exists(storeFile()));
}

TEST_F(SaveTest, StarAndFactoidArithmetic) {
  struct Step {
    std::function<void()> write;
    int stars, factoidTotal;
  };
  // The steps build on one another. After kill 1 twice, kill 3 and survive 2 the star total is 3,
  // since a repeated star adds nothing. Unlocking index 4 makes the factoid total 4 + 1 = 5; index
  // 1 would give 2, so 5 stays.
  const Step steps[] = {
      {[] { SaveManager::setEmpireStar("egypt", "kill", 1); }, 1, 0},
      {[] { SaveManager::setEmpireStar("egypt", "kill", 1); }, 1, 0},  // a star twice
      {[] { SaveManager::setEmpireStar("egypt", "kill", 3); }, 2, 0},
      {[] { SaveManager::setEmpireStar("egypt", "survive", 2); }, 3, 0},  // three stars in two challenges
      {[] { SaveManager::increaseEmpireCoins("egypt", 0); }, 3, 0},
      {[] { SaveManager::increaseEmpireCoins("egypt", 25); }, 3, 0},  // coins add nothing to the count
      {[] { SaveManager::setEmpireDykUnlocked("egypt", 4); }, 3, 5},
      {[] { SaveManager::setEmpireDykUnlocked("egypt", 1); }, 3, 5},  // never lowered
      {[] { SaveManager::setEmpireDykRead("egypt", 2); }, 3, 5},      // reading leaves the total
  };
  int n = 0;
  for (const Step& s : steps) {
    s.write();
    EXPECT_EQ(SaveManager::getEmpireTotalStars("egypt"), s.stars) << "step " << n;
    EXPECT_EQ(SaveManager::getEmpireDyksUnlocked("egypt"), s.factoidTotal) << "step " << n;
    ++n;
  }
  EXPECT_EQ(SaveManager::getEmpireCoins("egypt"), 25);
  EXPECT_TRUE(SaveManager::getEmpireStar("egypt", "kill", 3));
  EXPECT_FALSE(SaveManager::getEmpireStar("egypt", "kill", 2));
  EXPECT_FALSE(SaveManager::getEmpireStar("egypt", "champion", 1));
  for (int i = 0; i < 6; ++i) {
    // The total is the highest unlocked index plus one, not the number of marks: it is 5 with
    // marks at 1 and 4, while indexes 0, 2 and 3 still answer false.
    EXPECT_EQ(SaveManager::getEmpireDykUnlockedStatus("egypt", i), i == 4 || i == 1) << i;
    EXPECT_EQ(SaveManager::getEmpireDykReadStatus("egypt", i), i == 2) << i;
  }
  // Other empires are untouched.
  EXPECT_EQ(SaveManager::getEmpireTotalStars("china"), 0);
  // The stored layout.
  Value data = SaveManager::sharedObject->data();
  // Star numbers and factoid indexes are stored as text keys, next to a separately kept total.
  // Changing these names or shapes would stop existing saves from being read as they are now.
  EXPECT_EQ(data["empires"]["egypt"]["total"], Value(3));
  EXPECT_EQ(data["empires"]["egypt"]["kill"]["3"], Value(true));
  EXPECT_EQ(data["dyks"]["egypt"]["total"].toNumber(), 5);
  EXPECT_EQ(data["dyks"]["egypt"]["unlocked"]["4"], Value(true));
  EXPECT_EQ(data["dyks"]["egypt"]["read"]["2"], Value(true));
}

TEST_F(SaveTest, ZeroCoinsCreateTheRecords) {
  // An amount of 0 still creates the empire's record and writes coins as 0, so the call must not
  // return early.
  SaveManager::increaseEmpireCoins("maya", 0);
  Value rec = SaveManager::sharedObject->data()["empires"]["maya"];
  ASSERT_TRUE(rec.isObject());
  EXPECT_EQ(rec["coins"], Value(0));
}

TEST_F(SaveTest, ProgressSurvivesARestart) {
  SaveManager::increaseEmpireCoins("india", 40);
  SaveManager::increaseEmpireCoins("india", 2);
  SaveManager::setEmpireStar("india", "champion", 2);
  SaveManager::setEmpireDykUnlocked("india", 0);
  SaveManager::setEmpireDykRead("india", 0);
  SaveManager::setSetting(Settings::SESSION_COUNT, Value(3));
  SaveManager::setSetting(Settings::VO_EMPIRE_INTRO + "india", Value(true));
  SaveManager::setSetting("name", Value("Ana"));
  // No flush or close has been called yet, so the file exists because the writers themselves save.
  ASSERT_TRUE(std::filesystem::exists(storeFile()));

  restart();
  EXPECT_EQ(SaveManager::getEmpireCoins("india"), 42);
  EXPECT_TRUE(SaveManager::getEmpireStar("india", "champion", 2));
  EXPECT_EQ(SaveManager::getEmpireTotalStars("india"), 1);
  EXPECT_EQ(SaveManager::getEmpireDyksUnlocked("india"), 1);
  EXPECT_TRUE(SaveManager::getEmpireDykUnlockedStatus("india", 0));
  EXPECT_TRUE(SaveManager::getEmpireDykReadStatus("india", 0));
  EXPECT_EQ(SaveManager::getSetting(Settings::SESSION_COUNT), Value(3));
  EXPECT_EQ(SaveManager::getSetting("vo.intro.india"), Value(true));
  EXPECT_EQ(SaveManager::getSetting("name"), Value("Ana"));
  EXPECT_TRUE(traces_.lines().empty()) << allTraces();
}

TEST_F(SaveTest, SettingsNullRemovalAndTruthiness) {
  SaveManager::setSetting("a", Value(true));
  ASSERT_TRUE(SaveManager::sharedObject->data()["settings"].has("a"));
  // Null deletes the key instead of storing a null. getSetting answers null either way, so has is
  // what tells the two apart.
  SaveManager::setSetting("a", Value::null());
  EXPECT_FALSE(SaveManager::sharedObject->data()["settings"].has("a"));
  EXPECT_EQ(SaveManager::getSetting("a"), Value::null());
  SaveManager::setSetting("b", Value(1));
  SaveManager::setSetting("b", Value());  // undefined removes too
  EXPECT_FALSE(SaveManager::sharedObject->data()["settings"].has("b"));
  SaveManager::setSetting("never", Value::null());  // nothing to remove: fine
  EXPECT_EQ(SaveManager::getSetting("never"), Value::null());

  // What the readers of a flag see: truthiness of the stored value.
  struct Case {
    Value stored;
    bool set;
  };
  const Case cases[] = {{Value(false), false}, {Value(0), false},   {Value(""), false},   {Value(0.0), false},
                        {Value(true), true},   {Value(1), true},    {Value("no"), true},  {Value(-2.5), true},
                        {Value::object(), true}};
  for (const Case& c : cases) {
    SaveManager::setSetting(Settings::DEBUG_UNLOCK_DYKS, c.stored);
    EXPECT_EQ(SaveManager::getSetting(Settings::DEBUG_UNLOCK_DYKS).toBoolean(), c.set) << c.stored.debugString();
    // Index 7 is past china's three factoids and nothing was unlocked, so a true answer can come
    // only from the debug setting.
    EXPECT_EQ(DyksManager::getDykUnlockedStatus("china", 7), c.set) << c.stored.debugString();
  }
}

TEST_F(SaveTest, MalformedAndWrongTypedFilesReadAsMissing) {
  struct Case {
    const char* name;
    std::string file;
  };
  // The braces balance, so this is well-formed JSON that differs from a normal file by its 5000
  // levels of nesting; reading it must not exhaust the stack.
  std::string deep = "{\"version\":1,\"data\":{\"settings\":";
  for (int i = 0; i < 5000; ++i) deep += "{\"x\":";
  deep += "1";
  for (int i = 0; i < 5000; ++i) deep += "}";
  deep += "}}";
  // Each file must give the defaults. Coins "12" is text and reads as 0, not 12. The total -4 must
  // read as 0, or the next star would make it -3. The value 1e300 does not fit 32 bits. A record
  // in place of a mark counts as unset, although an object is truthy as a setting. The explicit
  // length 10 keeps the junk string from ending at its leading zero byte.
  const Case cases[] = {
      {"not JSON", "{\"version\":1,\"data\":{\"empires\":"},
      {"binary junk", std::string("\x00\xff\x13garbage", 10)},
      {"wrong root", "[1,2,3]"},
      {"deep nesting", deep},
      {"records of the wrong kind",
       R"({"version":1,"data":{"empires":"china","dyks":[1,2],"settings":7}})"},
      {"empire records of the wrong kind",
       R"({"version":1,"data":{"empires":{"china":true},"dyks":{"china":"all"}}})"},
      {"numbers of the wrong kind",
       R"({"version":1,"data":{"empires":{"china":{"coins":"12","total":[9],"kill":5}},
           "dyks":{"china":{"total":{"n":3},"unlocked":"0","read":true}}}})"},
      {"huge and negative numbers",
       R"({"version":1,"data":{"empires":{"china":{"coins":1e300,"total":-4}},
           "dyks":{"china":{"total":4294967296}}}})"},
      {"marks that are records",
       R"({"version":1,"data":{"empires":{"china":{"kill":{"1":{"deep":true}}}},
           "dyks":{"china":{"unlocked":{"0":[true]},"read":{"0":{}}}}}})"},
      {"special numbers", R"({"version":1,"data":{"empires":{"china":{"coins":{"__number":"NaN"},
           "total":{"__number":"Infinity"}}}}})"},
  };
  for (const Case& c : cases) {
    writeStoreFile(c.file);
    // Reads come before the writes, which repair the records and would hide how the damaged file
    // reads.
    for (const Getter& g : allGetters()) EXPECT_EQ(g.read(), g.expected) << g.what << " with " << c.name;
    // The writers rebuild what they need, and the result reads back.
    SaveManager::increaseEmpireCoins("china", 5);
    SaveManager::setEmpireStar("china", "kill", 2);
    SaveManager::setEmpireDykUnlocked("china", 0);
    SaveManager::setEmpireDykRead("china", 0);
    SaveManager::setSetting(Settings::GAME_RATED, Value(true));
    // Reloading shows that the repaired records reached the disk. Coins must be 5, because bad
    // amounts such as "12" or 1e300 count as 0 when 5 is added.
    restart();
    EXPECT_EQ(SaveManager::getEmpireCoins("china"), 5) << c.name;
    EXPECT_TRUE(SaveManager::getEmpireStar("china", "kill", 2)) << c.name;
    EXPECT_EQ(SaveManager::getEmpireTotalStars("china"), 1) << c.name;
    EXPECT_EQ(SaveManager::getEmpireDyksUnlocked("china"), 1) << c.name;
    EXPECT_TRUE(SaveManager::getEmpireDykUnlockedStatus("china", 0)) << c.name;
    EXPECT_TRUE(SaveManager::getEmpireDykReadStatus("china", 0)) << c.name;
    EXPECT_EQ(SaveManager::getSetting(Settings::GAME_RATED), Value(true)) << c.name;
  }
  EXPECT_TRUE(traced("[SaveManager] ignoring coins")) << allTraces();
  EXPECT_TRUE(traced("[SaveManager] replacing")) << allTraces();
}

TEST_F(SaveTest, OtherMembersOfAWrongTypedFileAreKept) {
  writeStoreFile(R"({"version":1,"data":{"empires":{"china":{"coins":"lots","kill":{"1":true}},
      "rome":{"coins":12}},"settings":{"sessionCount":4}}})");
  EXPECT_EQ(SaveManager::getEmpireCoins("china"), 0);
  EXPECT_TRUE(SaveManager::getEmpireStar("china", "kill", 1));
  // Damage stays local: coins "lots" counts as 0 and becomes 0 + 3 = 3, while rome's 12 coins and
  // the session count survive the write.
  SaveManager::increaseEmpireCoins("china", 3);
  EXPECT_EQ(SaveManager::getEmpireCoins("china"), 3);
  EXPECT_EQ(SaveManager::getEmpireCoins("rome"), 12);
  EXPECT_EQ(SaveManager::getSetting(Settings::SESSION_COUNT), Value(4));
}

TEST_F(SaveTest, CoinSumsStayWithin32Bits) {
  SaveManager::increaseEmpireCoins("china", INT32_MAX);
  // 2147483647 + 10 would overflow; the sum is held at the maximum instead of wrapping to a
  // negative balance.
  SaveManager::increaseEmpireCoins("china", 10);
  EXPECT_EQ(SaveManager::getEmpireCoins("china"), INT32_MAX);
}

TEST_F(SaveTest, AFailedWriteIsTracedAndMemoryStaysAuthoritative) {
  SaveManager::setEmpireStar("rome", "kill", 1);
  ASSERT_TRUE(std::filesystem::exists(storeFile()));
  const auto before = testing::readFile(storeFile());
  // The store folder becomes unwritable: its path now runs through a file.
  std::filesystem::path blocked = dir_ / "blocker";
  // A path that runs through a regular file cannot be a folder, so creating the store there fails
  // whatever the user's permissions. The temporary stream closes at the end of this statement, so
  // the file exists before the path is used.
  std::ofstream(blocked) << "x";
  SaveManager::close();
  rt::SharedObject::setDirectory(blocked / "sub");
  traces_.clear();
  SaveManager::setEmpireStar("rome", "kill", 2);
  EXPECT_FALSE(SaveManager::flush());
  EXPECT_TRUE(traced("[SaveManager] could not write")) << allTraces();
  EXPECT_TRUE(SaveManager::getEmpireStar("rome", "kill", 2));
  // The store opened after close found no file under the blocked path and began empty, so the
  // count is 1 from this star alone, not 2 with the one written earlier.
  EXPECT_EQ(SaveManager::getEmpireTotalStars("rome"), 1);
  // The earlier file is as it was.
  EXPECT_EQ(testing::readFile(storeFile()), before);
}

TEST_F(SaveTest, EraseAllClearsEverythingAndRestoresTheVolume) {
  int volumeResets = 0;
  SaveManager::resetMasterVolume = [&] { ++volumeResets; };
  SaveManager::increaseEmpireCoins("china", 9);
  SaveManager::setEmpireStar("china", "kill", 1);
  SaveManager::setEmpireDykUnlocked("china", 2);
  SaveManager::setEmpireDykRead("china", 2);
  SaveManager::setSetting(Settings::USER_DASHED, Value(true));
  SaveManager::eraseAll();
  EXPECT_EQ(volumeResets, 1);
  expectDefaults("after eraseAll");
  // Erasing removes the file itself; saving an empty record tree would not be enough.
  EXPECT_FALSE(std::filesystem::exists(storeFile()));
  restart();
  expectDefaults("after eraseAll and a restart");
}

TEST_F(SaveTest, DebugWriteAllTotalsAndASecondRun) {
  SaveManager::debugWriteAll();
  const auto& empires = EmpiresManager::empiresList();
  ASSERT_EQ(empires.size(), 5u);
  for (std::size_t k = 0; k < empires.size(); ++k) {
    // The fill leaves one star and one factoid of the first empire open: 9 - 1 = 8 and 3 - 1 = 2.
    // Over five empires that makes 8 + 4 * 9 = 44 stars and 2 + 4 * 3 = 14 factoids.
    EXPECT_EQ(SaveManager::getEmpireTotalStars(empires[k]), k == 0 ? 8 : 9) << empires[k];
    EXPECT_EQ(SaveManager::getEmpireDyksUnlocked(empires[k]), k == 0 ? 2 : 3) << empires[k];
    EXPECT_EQ(SaveManager::getEmpireStar(empires[k], "champion", 1), k != 0) << empires[k];
  }
  EXPECT_EQ(SaveManager::getSetting(Settings::GAME_INSTRUCTIONS_DISPLAYED), Value(true));
  EXPECT_EQ(SaveManager::getSetting(Settings::UI_INSTRUCTIONS_DISPLAYED), Value(true));
  EXPECT_EQ(EmpiresManager::getTotalStarsUnlocked(), 44);
  EXPECT_EQ(EmpiresManager::getTotalDyksUnlocked(), 14);
  EXPECT_EQ(DyksManager::getRemainingDyks("china"), 1u);

  // A second run adds the factoid left over, taking china from 2 to 3 and the sum to 15, but
  // leaves out the same star again, so the stars stay at 8.
  SaveManager::debugWriteAll();
  EXPECT_EQ(SaveManager::getEmpireTotalStars("china"), 8);
  EXPECT_FALSE(SaveManager::getEmpireStar("china", "champion", 1));
  EXPECT_EQ(SaveManager::getEmpireDyksUnlocked("china"), 3);
  EXPECT_TRUE(SaveManager::getEmpireDykUnlockedStatus("china", 2));
  EXPECT_EQ(DyksManager::unlockNextDyk("china"), -1);
  EXPECT_EQ(EmpiresManager::getTotalDyksUnlocked(), 15);
}

}  // namespace
}  // namespace vostrelka
