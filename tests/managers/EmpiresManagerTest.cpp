/*
 * Checks the order of the empires, their stars and locks, and the lookup of challenge settings.
 * Names, order and star thresholds are read from a challenge XML asset while the stars earned come
 * from the save, so the lock rules depend on both. An unknown empire or unreadable data gives
 * neutral answers such as zero, an empty name or an empty node. A test that registers its own
 * asset resets the manager afterwards, so that the new data is read.
 */
#include "managers/EmpiresManager.h"

#include "SaveTestSupport.h"
#include "managers/Settings.h"

namespace vostrelka {
namespace {

using testing::SaveTest;
using val::Value;

class EmpiresTest : public SaveTest {
 protected:
  // Fills the challenges in order, three stars each: a count of 5 gives champion 1 to 3 and kill 1
  // and 2. The count must not exceed 9, since i / 3 indexes an array of three.
  void giveStars(const std::string& empire, int count) {
    const char* challenges[] = {"champion", "kill", "survive"};
    for (int i = 0; i < count; ++i) SaveManager::setEmpireStar(empire, challenges[i / 3], i % 3 + 1);
  }
};

TEST_F(EmpiresTest, OrderNeighboursAndAttributes) {
  EXPECT_EQ(EmpiresManager::empiresList(), (std::vector<std::string>{"china", "egypt", "india", "maya", "rome"}));
  EXPECT_EQ(EmpiresManager::getNextEmpire("china"), "egypt");
  EXPECT_EQ(EmpiresManager::getNextEmpire("rome"), std::nullopt);
  EXPECT_EQ(EmpiresManager::getNextEmpire("atlantis"), std::nullopt);
  EXPECT_EQ(EmpiresManager::getPreviousEmpire("egypt"), "china");
  EXPECT_EQ(EmpiresManager::getPreviousEmpire("china"), std::nullopt);
  EXPECT_EQ(EmpiresManager::getPreviousEmpire("atlantis"), std::nullopt);
  EXPECT_EQ(EmpiresManager::getEmpireStarsNeeded("egypt"), 3);
  EXPECT_EQ(EmpiresManager::getEmpireStarsNeeded("rome"), 9);
  EXPECT_EQ(EmpiresManager::getEmpireStarsNeeded("atlantis"), 0);
  EXPECT_EQ(EmpiresManager::getCoinAssetName("india"), "coin_blue");
  EXPECT_EQ(EmpiresManager::getCoinAssetName("atlantis"), "");
  // Five empires with three challenges of three stars make 5 * 9 = 45; three factoids each make
  // 15.
  EXPECT_EQ(EmpiresManager::getTotalStars(), 45);
  EXPECT_EQ(EmpiresManager::getTotalDyks(), 15);
  EXPECT_EQ(EmpiresManager::getTotalStarsUnlocked(), 0);
  EXPECT_EQ(EmpiresManager::getTotalDyksUnlocked(), 0);
}

TEST_F(EmpiresTest, CoinAssetOfTheCurrentScene) {
  EXPECT_EQ(EmpiresManager::getCoinAssetName(), "");  // no scene vars yet
  EmpiresManager::currentSceneEmpire = [] { return std::string("maya"); };
  EXPECT_EQ(EmpiresManager::getCoinAssetName(), "coin_jade");
  EXPECT_EQ(EmpiresManager::getCoinAssetName("rome"), "coin_silver");
}

TEST_F(EmpiresTest, LockRules) {
  // egypt needs 3 stars of china, india 3 of egypt, maya 5 of india, rome 9 of maya.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> stars;
    bool debugUnlock;
    std::vector<bool> locked;      // isEmpireLocked, in empire order
    // Matches locked shifted by one place, since the empire after list[i] is list[i + 1]. The last
    // entry is true in each case, even with the debug unlock, because rome has no successor to
    // open.
    std::vector<bool> nextLocked;  // isNextEmpireLocked, in empire order
  };
  // Each lock looks at the empire just before it. With 9 stars in china and in india, egypt opens
  // (9 >= 3) and maya opens (9 >= 5), but india stays shut because egypt has 0, and rome because
  // maya has 0.
  const Case cases[] = {
      {"no stars", {}, false, {false, true, true, true, true}, {true, true, true, true, true}},
      {"two stars in china", {{"china", 2}}, false, {false, true, true, true, true}, {true, true, true, true, true}},
      {"three stars in china", {{"china", 3}}, false, {false, false, true, true, true}, {false, true, true, true, true}},
      {"stars two empires back do not count", {{"china", 9}, {"india", 9}}, false,
       {false, false, true, false, true}, {false, true, false, true, true}},
      {"every star", {{"china", 9}, {"egypt", 9}, {"india", 9}, {"maya", 9}, {"rome", 9}}, false,
       {false, false, false, false, false}, {false, false, false, false, true}},
      {"debug unlock", {}, true, {false, false, false, false, false}, {false, false, false, false, true}},
  };
  for (const Case& c : cases) {
    // Stars and the debug setting both live in the save, so without this a case would inherit what
    // the one before it wrote.
    SaveManager::eraseAll();
    for (const auto& [empire, n] : c.stars) giveStars(empire, n);
    if (c.debugUnlock) SaveManager::setSetting(Settings::DEBUG_UNLOCK_EMPIRES, Value(true));
    const auto& list = EmpiresManager::empiresList();
    for (std::size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(EmpiresManager::isEmpireLocked(list[i]), c.locked[i]) << c.name << ": " << list[i];
      EXPECT_EQ(EmpiresManager::isNextEmpireLocked(list[i]), c.nextLocked[i]) << c.name << ": next of " << list[i];
    }
  }
  // An unknown empire has no stars needed: open, and its "next" is open.
  EXPECT_FALSE(EmpiresManager::isEmpireLocked("atlantis"));
  // getNextEmpire gives nullopt for both rome and atlantis, yet the next of rome counts as locked
  // and the next of an unknown name as open.
  EXPECT_FALSE(EmpiresManager::isNextEmpireLocked("atlantis"));
}

TEST_F(EmpiresTest, ChallengeConfigHitsAndMisses) {
  pugi::xml_node hit = EmpiresManager::getChallengeConfig("egypt", "kill", 2);
  ASSERT_TRUE(hit);
  EXPECT_STREQ(hit.attribute("length").value(), "4002");
  EXPECT_STREQ(hit.attribute("enemiesToKill").value(), "6");
  EXPECT_STREQ(EmpiresManager::getChallengeConfig("rome", "survive", 3).attribute("enemiesStandingOdds").value(),
               "0.35");
  EXPECT_STREQ(EmpiresManager::getChallengeConfig("china", "champion", 1).attribute("hideBreakables").value(),
               "true");
  struct Miss {
    const char *empire, *challenge;
    int star;
  };
  // Stars run from 1 to 3, so 0 and 4 miss. The name "challenge" is the tag of the entries inside
  // a challenge, not the name of one, and must not match them.
  const Miss misses[] = {{"egypt", "kill", 4}, {"egypt", "kill", 0}, {"egypt", "race", 1},
                         {"atlantis", "kill", 1}, {"egypt", "", 1}, {"egypt", "challenge", 1}};
  for (const Miss& m : misses)
    EXPECT_FALSE(EmpiresManager::getChallengeConfig(m.empire, m.challenge, m.star))
        << m.empire << "/" << m.challenge << "/" << m.star;
}

TEST_F(EmpiresTest, StarsCompareAsNumbers) {
  // The star texts "01", " 2 " and "3.0" differ from "1", "2" and "3", so comparing strings would
  // miss all three. Each length equals its star, which shows which element was matched.
  Assets::registerBinary("challenges-config", [] {
    std::string x = R"(<c><empire name="china"><kill><challenge star="01" length="1"/>
        <challenge star=" 2 " length="2"/><challenge star="3.0" length="3"/></kill></empire></c>)";
    return std::vector<uint8_t>(x.begin(), x.end());
  }());
  EmpiresManager::resetForTests();
  for (int star = 1; star <= 3; ++star)
    EXPECT_EQ(EmpiresManager::getChallengeConfig("china", "kill", star).attribute("length").as_int(), star);
}

TEST_F(EmpiresTest, MissingOrMalformedDataGivesNeutralAnswers) {
  for (const char* file : {"", "malformed.xml"}) {
    useData(file, "factoids-five.xml");
    traces_.clear();
    EXPECT_TRUE(EmpiresManager::empiresList().empty()) << file;
    EXPECT_FALSE(EmpiresManager::getChallengeConfig("china", "kill", 1)) << file;
    EXPECT_EQ(EmpiresManager::getCoinAssetName("china"), "") << file;
    EXPECT_EQ(EmpiresManager::getEmpireStarsNeeded("egypt"), 0) << file;
    EXPECT_FALSE(EmpiresManager::isEmpireLocked("egypt")) << file;
    EXPECT_EQ(EmpiresManager::getNextEmpire("china"), std::nullopt) << file;
    EXPECT_EQ(EmpiresManager::getTotalStars(), 0) << file;
    // Zero even though the factoid file is the five-empire one: the total depends on the empires
    // named in the challenge data, and there are none.
    EXPECT_EQ(EmpiresManager::getTotalDyks(), 0) << file;
    EXPECT_TRUE(traced("[EmpiresManager] challenge data \"challenges-config\"")) << file << allTraces();
    // Several queries need the same unreadable asset, yet at most one line may be traced, so a
    // failed load must not be reported again by each call.
    EXPECT_LE(traces_.lines().size(), 1u) << "reported once: " << allTraces();
  }
  // Data that arrives later is read then.
  useData("challenges-five.xml", "factoids-five.xml");
  EXPECT_EQ(EmpiresManager::empiresList().size(), 5u);
}

TEST_F(EmpiresTest, ReadsTheGameContent) {
  const auto path = std::filesystem::path(VK_SOURCE_DIR) / "content/data/challenges-config.xml";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no content data";
  Assets::registerBinary("challenges-config", testing::readFile(path));
  EmpiresManager::resetForTests();
  const auto& list = EmpiresManager::empiresList();
  EXPECT_EQ(list.size(), 5u);
  for (const auto& e : list) {
    EXPECT_FALSE(EmpiresManager::getCoinAssetName(e).empty()) << e;
    for (const char* ch : {"champion", "kill", "survive"})
      for (int star = 1; star <= 3; ++star) {
        pugi::xml_node c = EmpiresManager::getChallengeConfig(e, ch, star);
        ASSERT_TRUE(c) << e << "/" << ch << "/" << star;
        EXPECT_GT(c.attribute("length").as_double(), 0) << e << "/" << ch << "/" << star;
      }
  }
  // The save holds no stars here, so the first empire of the real data has to be open without
  // them.
  EXPECT_FALSE(EmpiresManager::isEmpireLocked(list.front()));
}

}  // namespace
}  // namespace vostrelka
