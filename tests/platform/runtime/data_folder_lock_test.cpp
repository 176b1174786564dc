/*
 * Checks the lock that gives a data folder to one holder at a time, first on its own and then
 * through a Runtime with lockDataDir set. The fixture gives each test a fresh folder and two
 * probes: one snapshots its files, the other tries to acquire the lock and returns the text of the
 * refusal. The tests take the lock, probe, drop it and probe again, so release is checked as well
 * as refusal.
 */
#include "platform/runtime/data_folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "platform/runtime/runtime.h"
#include "platform/runtime/shared_object.h"
#include "test_support.h"

extern char** environ;

namespace fs = std::filesystem;
using rt::DataFolderInUse;
using rt::DataFolderLock;

namespace {

class DataFolderLockTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = vktest::freshScratchDir("lock-");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::map<std::string, std::string> contents() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out[e.path().filename().string()] = vktest::readText(e.path());
    return out;
  }

  // The message of a refused acquire ("" when it was not refused).
  std::string refusal() const {
    // A lock won here is released when the try block ends, so a successful probe leaves the folder
    // free.
    std::string why;
    try {
      auto second = DataFolderLock::acquire(dir_, why);
    } catch (const DataFolderInUse& e) {
      return e.what();
    }
    return "";
  }

  fs::path dir_;
};

TEST_F(DataFolderLockTest, OneHolderAtATimeAndTheRefusedTouchNothing) {
  std::string why;
  auto first = DataFolderLock::acquire(dir_, why);
  ASSERT_TRUE(first) << why;
  const auto held = contents();
  EXPECT_EQ(held.at(DataFolderLock::FILE_NAME), std::to_string(::getpid()) + "\n");

  const std::string refused = refusal();
  EXPECT_EQ(refused, "the data folder " + dir_.string() + " is in use by process " + std::to_string(::getpid()) +
                         "; one game at a time per data folder (--data-dir chooses another)");
  EXPECT_EQ(contents(), held);

  // A lock file that holds anything but a process id names no process.
  {
    // This changes only the file's text; the folder stays locked, as the next refusal shows.
    std::ofstream(dir_ / DataFolderLock::FILE_NAME) << "\xff\x01secret";
  }
  EXPECT_NE(refusal().find("is in use by another process;"), std::string::npos);

  first.reset();
  EXPECT_EQ(refusal(), "");  // released with its holder
}

TEST_F(DataFolderLockTest, AProgramStartedByTheHolderDoesNotKeepTheLock) {
  std::string why;
  auto lock = DataFolderLock::acquire(dir_, why);
  ASSERT_TRUE(lock) << why;
  pid_t child = 0;
  // A child inherits descriptors that are not marked close-on-exec; one that carried the lock
  // would keep the folder in use while the child sleeps, even after the reset.
  const char* argv[] = {"sleep", "30", nullptr};
  ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  lock.reset();
  EXPECT_EQ(refusal(), "");
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

TEST_F(DataFolderLockTest, ARuntimeThatLocksItsFolderIsRefusedBeforeItUsesIt) {
  std::string why;
  auto other = DataFolderLock::acquire(dir_, why);
  ASSERT_TRUE(other) << why;
  const auto held = contents();
  // A marker value: had the runtime set up its store before being refused, this directory would
  // have changed.
  rt::SharedObject::setDirectory("/nowhere");
  rt::Options o = vktest::headlessOptions();
  o.dataDir = dir_.string();
  o.lockDataDir = true;
  EXPECT_THROW(rt::Runtime runtime(o), DataFolderInUse);
  EXPECT_EQ(rt::SharedObject::directory(), fs::path("/nowhere"));  // the store was not pointed at it
  EXPECT_EQ(contents(), held);

  // Free, the runtime holds the folder for its life.
  other.reset();
  {
    rt::Runtime runtime(o);
    EXPECT_NE(refusal(), "");
  }
  EXPECT_EQ(refusal(), "");
  // The directory is static state, so it is put back for the tests that follow.
  rt::SharedObject::setDirectory({});
}

}  // namespace
