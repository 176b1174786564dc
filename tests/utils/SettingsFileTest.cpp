/*
 * Runs SettingsFile::read on small files written to a scratch folder and checks the resulting map
 * and trace lines. A missing file is normal and silent, while one that exists but is refused gives
 * an empty map and a trace line starting with the caller's prefix. Refusal is all or nothing: no
 * pairs are kept from a file over the limit.
 */
#include "utils/SettingsFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "test_support.h"

namespace vostrelka {
namespace {

namespace fs = std::filesystem;

// Each test works in a folder named after itself, emptied before and after, so leftovers of an
// aborted run cannot leak in.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = vktest::scratchPath(std::string("settings-") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(dir_ / "x.conf") << text;
    return dir_ / "x.conf";
  }
  fs::path dir_;
};

TEST_F(SettingsFileTest, ReadsTrimmedPairsAndSkipsOtherLines) {
  // Covers several rules at once: blanks around key and value go, the first "=" splits ("url=a=b"
  // gives "a=b"), an empty value is kept, and a repeated key takes its later value.
  const auto values = SettingsFile::read(
      write("# a comment\n  key = value one \nnot a pair\nempty=\nkey=later\nurl=a=b\n"), "[T] ");
  EXPECT_EQ(values.at("key"), "later");
  EXPECT_EQ(values.at("empty"), "");
  EXPECT_EQ(values.at("url"), "a=b");
  EXPECT_EQ(values.count("# a comment"), 0u);
  EXPECT_EQ(values.size(), 3u);
}

// Lines may end in "\r\n" or a lone "\r": neither is ever part of a key or
// a value.
TEST_F(SettingsFileTest, CarriageReturnsEndLinesToo) {
  // The lone "\r" characters make "c" a line of its own; having no "=", it is dropped.
  const auto values = SettingsFile::read(write("a=1\r\nb=2\rc\rd=4\n"), "[T] ");
  const std::map<std::string, std::string> expected = {{"a", "1"}, {"b", "2"}, {"d", "4"}};
  EXPECT_EQ(values, expected);
}

TEST_F(SettingsFileTest, MissingFileGivesNothingSilently) {
  vktest::TraceCapture trace;
  EXPECT_TRUE(SettingsFile::read(dir_ / "none.conf", "[T] ").empty());
  EXPECT_TRUE(trace.lines().empty()) << trace.text();
}

// A FIFO would block a plain open until a writer comes: the start-up hung.
TEST_F(SettingsFileTest, SpecialFilesAreRefusedWithATraceLine) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo.conf").c_str(), 0600), 0);
  fs::create_directories(dir_ / "folder.conf");
  for (const char* name : {"fifo.conf", "folder.conf"}) {
    vktest::TraceCapture trace;
    EXPECT_TRUE(SettingsFile::read(dir_ / name, "[T] ").empty()) << name;
    EXPECT_TRUE(trace.contains("[T] ")) << name << ": " << trace.text();
  }
}

TEST_F(SettingsFileTest, AFileOverTheLimitIsRefusedWhole) {
  // Valid pairs stand on both sides of the filler, so a reader that merely cut the file short
  // would still return "first". The size is kMaxBytes + 16.
  const std::string text = "first=1\n" + std::string(SettingsFile::kMaxBytes, '#') + "\nlast=2\n";
  vktest::TraceCapture trace;
  EXPECT_TRUE(SettingsFile::read(write(text), "[T] ").empty());
  EXPECT_EQ(trace.lines().size(), 1u) << trace.text();
  EXPECT_TRUE(trace.contains("[T] x.conf ignored: refused: " + std::to_string(text.size()) +
                             " bytes, over the limit of " + std::to_string(SettingsFile::kMaxBytes) + " bytes"))
      << trace.text();
}

TEST_F(SettingsFileTest, ALinkIsFollowedToItsFile) {
  std::ofstream(dir_ / "real.conf") << "key=value\n";
  fs::create_symlink(dir_ / "real.conf", dir_ / "link.conf");
  EXPECT_EQ(SettingsFile::read(dir_ / "link.conf", "[T] ").at("key"), "value");
}

}  // namespace
}  // namespace vostrelka
