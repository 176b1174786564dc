/*
 * Checks how factoids are counted, unlocked, marked as read and looked up, first on small fixture
 * files and then, when present, on the game's own data. The factoids come from an XML asset, while
 * the unlock and read marks live in the save by empire and index, so a test often sets up one side
 * and queries the other. A lookup that finds nothing answers with an empty node, zero, false or
 * -1.
 */
#include "managers/DyksManager.h"

#include <set>

#include "SaveTestSupport.h"
#include "managers/Settings.h"
#include "managers/VOControl.h"

namespace vostrelka {
namespace {

using testing::SaveTest;
using val::Value;

TEST_F(SaveTest, FactoidsUnlockInOrderThenStop) {
  EXPECT_EQ(DyksManager::getDyksLength("egypt"), 3);
  EXPECT_EQ(DyksManager::getRemainingDyks("egypt"), 3u);
  // Each pass makes one call that may change the save: the first three return the index just
  // unlocked, the last two return -1 because all 3 are out. The count must then stay at 3 and not
  // grow to 5.
  for (int expected : {0, 1, 2, -1, -1}) EXPECT_EQ(DyksManager::unlockNextDyk("egypt"), expected);
  EXPECT_EQ(DyksManager::getDyksUnlocked("egypt"), 3);
  EXPECT_EQ(DyksManager::getRemainingDyks("egypt"), 0u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(DyksManager::getDykUnlockedStatus("egypt", i));
  EXPECT_FALSE(DyksManager::getDykUnlockedStatus("egypt", 3));
  EXPECT_FALSE(DyksManager::getDykUnlockedStatus("china", 0));

  EXPECT_FALSE(DyksManager::getDykReadStatus("egypt", 1));
  DyksManager::setDykAsRead("egypt", 1);
  EXPECT_TRUE(DyksManager::getDykReadStatus("egypt", 1));
  EXPECT_EQ(DyksManager::getDyksUnlocked("egypt"), 3);
}

TEST_F(SaveTest, FactoidElementsAndRanges) {
  pugi::xml_node f = DyksManager::getDykData("india", 1);
  ASSERT_TRUE(f);
  EXPECT_STREQ(f.attribute("type").value(), "icon1");
  EXPECT_STREQ(f.attribute("id").value(), "301");
  EXPECT_STREQ(f.text().get(), "Fact 1 of india.");
  for (int bad : {-1, 3, INT32_MAX, INT32_MIN}) EXPECT_FALSE(DyksManager::getDykData("india", bad)) << bad;
  EXPECT_FALSE(DyksManager::getDykData("atlantis", 0));
  EXPECT_EQ(DyksManager::getDyksLength("atlantis"), 0);
  // A second parse keeps elements handed out earlier valid.
  DyksManager::init();
  // An xml_node is a bare handle into its document, so f would dangle if init freed the first
  // parse. Swapping in a file with 6 egypt factoids shows that a second parse really took place.
  Assets::registerBinary("factoids", testing::readFile(testing::fixture("factoids-bad-ids.xml")));
  DyksManager::init();
  EXPECT_STREQ(f.attribute("id").value(), "301");
  EXPECT_EQ(DyksManager::getDyksLength("egypt"), 6);
}

TEST_F(SaveTest, RemainingNeverBelowZero) {
  // Unlocking index 4 stores 4 + 1 = 5. A plain 3 - 5 would give -2, or a huge number if unsigned,
  // so the remainder has to stop at 0.
  SaveManager::setEmpireDykUnlocked("rome", 4);  // saved count 5, the data has 3
  EXPECT_EQ(DyksManager::getDyksUnlocked("rome"), 5);
  EXPECT_EQ(DyksManager::getRemainingDyks("rome"), 0u);
  EXPECT_EQ(DyksManager::unlockNextDyk("rome"), -1);
  EXPECT_EQ(DyksManager::getDyksUnlocked("rome"), 5);
}

TEST_F(SaveTest, DebugSettingUnlocksEveryIndex) {
  SaveManager::setSetting(Settings::DEBUG_UNLOCK_DYKS, Value(true));
  // Indexes 3, 50 and -1 lie outside maya's three factoids, so under this setting the answer comes
  // without a range check.
  for (int i : {0, 2, 3, 50, -1}) EXPECT_TRUE(DyksManager::getDykUnlockedStatus("maya", i)) << i;
  EXPECT_EQ(DyksManager::getDyksUnlocked("maya"), 0);  // the saved count is untouched
}

TEST_F(SaveTest, UnsafeFactoidIdsKeepTheirPlaceAndTheirMarks) {
  // Marks saved by index: the last factoid (id "99", index 5) was read.
  SaveManager::setEmpireDykUnlocked("egypt", 5);
  SaveManager::setEmpireDykRead("egypt", 5);
  useData("challenges-five.xml", "factoids-bad-ids.xml");
  ASSERT_EQ(DyksManager::getDyksLength("egypt"), 6);
  std::vector<std::string> ids;
  for (int i = 0; i < 6; ++i) ids.emplace_back(DyksManager::getDykData("egypt", i).attribute("id").value());
  // Ids that isSafeId refuses stay in the list. Dropping the three of them would move "99" from
  // index 5 to index 2, and the read mark saved under 5 would no longer belong to it.
  EXPECT_EQ(ids, (std::vector<std::string>{"201", "../../etc/passwd", "wolf_2-b", "3 4", "x/y", "99"}));
  EXPECT_STREQ(DyksManager::getDykData("egypt", 1).text().get(), "Climbs out.") << "its page still shows";
  EXPECT_TRUE(DyksManager::getDykReadStatus("egypt", 5));
  EXPECT_STREQ(DyksManager::getDykData("egypt", 5).attribute("id").value(), "99") << "the mark stays with its factoid";
  EXPECT_FALSE(DyksManager::getDykReadStatus("egypt", 2));
  EXPECT_TRUE(traced("factoid 1 of egypt has the unsafe id \"../../etc/passwd\"")) << allTraces();
  EXPECT_TRUE(traced("unsafe id \"3 4\"")) << allTraces();
  EXPECT_TRUE(traced("unsafe id \"x/y\"")) << allTraces();
  EXPECT_FALSE(traced("unsafe id \"99\"")) << allTraces();
  // Only the voice-over is refused: its id cannot name a bundle file.
  for (const std::string& id : ids)
    EXPECT_EQ(VOControl::validId("factoid_" + id), DyksManager::isSafeId(id)) << id;

  struct Case {
    const char* id;
    bool safe;
  };
  // Letters, digits, hyphen and underscore pass; a dot, a space, a backslash or a byte above 0x7F
  // fails the id.
  const Case cases[] = {{"201", true},   {"a-b_C9", true}, {"", true},      {"..", false},
                        {"a.b", false},  {"a b", false},   {"a\\b", false}, {"\xc3\xa9", false}};
  for (const Case& c : cases) EXPECT_EQ(DyksManager::isSafeId(c.id), c.safe) << c.id;
}

TEST_F(SaveTest, MissingOrMalformedFactoidData) {
  for (const char* file : {"", "malformed.xml"}) {
    useData("challenges-five.xml", file);
    // Cleared after the data is swapped, so the message checked at the end of the pass must come
    // from this pass's own queries.
    traces_.clear();
    EXPECT_EQ(DyksManager::getDyksLength("egypt"), 0) << file;
    EXPECT_FALSE(DyksManager::getDykData("egypt", 0)) << file;
    EXPECT_EQ(DyksManager::unlockNextDyk("egypt"), -1) << file;
    EXPECT_EQ(DyksManager::getRemainingDyks("egypt"), 0u) << file;
    EXPECT_EQ(EmpiresManager::getTotalDyks(), 0) << file;
    EXPECT_TRUE(traced("[DyksManager] factoid data \"factoids\"")) << file << allTraces();
  }
}

TEST_F(SaveTest, ReadsTheGameFactoids) {
  const auto path = std::filesystem::path(VK_SOURCE_DIR) / "content/data/factoids.xml";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no content data";
  Assets::registerBinary("factoids", testing::readFile(path));
  DyksManager::resetForTests();
  int total = 0;
  std::set<std::string> ids;
  for (const char* e : {"china", "egypt", "india", "maya", "rome"}) {
    const int n = DyksManager::getDyksLength(e);
    EXPECT_GT(n, 0) << e;
    for (int i = 0; i < n; ++i) {
      pugi::xml_node f = DyksManager::getDykData(e, i);
      EXPECT_FALSE(std::string(f.text().get()).empty()) << e << " " << i;
      EXPECT_FALSE(std::string(f.attribute("type").value()).empty()) << e << " " << i;
      ids.insert(f.attribute("id").value());
    }
    total += n;
  }
  // Ids are collected across empires, so one id used twice, even in two different empires, leaves
  // the set smaller than the total.
  EXPECT_EQ(static_cast<int>(ids.size()), total) << "ids are unique";
  EXPECT_FALSE(traced("unsafe id")) << allTraces();
}

}  // namespace
}  // namespace vostrelka
