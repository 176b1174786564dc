// One game per data folder: while a game holds its folder, the game, the run
// bot and the monkey started on it say so in one line and leave, touching
// nothing, and the first game goes on saving.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "CoreHarness.h"
#include "assets/AssetsLoader.h"
#include "core/Vostrelka_iOS.h"
#include "managers/Settings.h"

extern char** environ;

namespace vostrelka::testing {
namespace {

namespace fs = std::filesystem;

struct Finished {
  int status = -1;
  std::string err;
};

// Runs argv with stdout discarded and stderr captured.
Finished runProgram(const std::vector<std::string>& args) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  Finished f;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) f.err.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  if (rc == 0) ::waitpid(pid, &f.status, 0);
  return f;
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> contents(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    out[fs::relative(e.path(), dir).string()] = e.is_regular_file() ? vktest::readText(e.path()) : "<folder>";
  return out;
}

class OneGamePerFolder : public StageFixture {
 protected:
  void TearDown() override {
    AssetsLoader::release();
    StageFixture::TearDown();
  }
};

TEST_F(OneGamePerFolder, ASecondProgramOnAFolderInUseSaysSoTouchesNothingAndTheFirstKeepsSaving) {
  lockDataDir = true;
  startRuntime();
  root = std::make_shared<Vostrelka_iOS>(*runtime, *framework);
  framework->nativeStage()->addChild(root);
  for (int i = 0; i < 900 && SaveManager::getSetting(Settings::SESSION_COUNT).isNullish(); ++i) step();
  ASSERT_EQ(SaveManager::getSetting(Settings::SESSION_COUNT).toInt(), 1);
  const auto before = contents(dataDir);
  ASSERT_TRUE(before.count("kelzVostrelka.json"));

  const std::string folder = "--data-dir=" + dataDir.string();
  const std::vector<std::vector<std::string>> programs = {
      {VK_GAME_EXE, "--headless", "--frames", "30", folder},
      {VK_RUNBOT_EXE, "egypt", "kill", "1", "--bundle", VK_BUNDLE_DIR, "--data-dir", dataDir.string()},
      {VK_MONKEY_EXE, "--minutes", "0.01", "--bundle", VK_BUNDLE_DIR, "--data-dir", dataDir.string()},
  };
  const std::string says = "the data folder " + dataDir.string() + " is in use by process " +
                           std::to_string(::getpid()) + "; one game at a time per data folder";
  for (const auto& args : programs) {
    SCOPED_TRACE(args[0]);
    Finished f = runProgram(args);
    ASSERT_TRUE(WIFEXITED(f.status)) << f.status;
    EXPECT_NE(WEXITSTATUS(f.status), 0);
    EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), 1) << f.err;
    EXPECT_NE(f.err.find(says), std::string::npos) << f.err;
    EXPECT_EQ(contents(dataDir), before);
  }

  // The first game's writes go on reaching the disk.
  SaveManager::setEmpireStar("china", "kill", 1);
  SaveManager::close();
  EXPECT_TRUE(SaveManager::getEmpireStar("china", "kill", 1));
  EXPECT_EQ(SaveManager::getSetting(Settings::SESSION_COUNT).toInt(), 1);

  // Once it has gone, the folder is free again.
  Vostrelka::shutdown();
  root->removeFromParent(true);
  root.reset();
  framework.reset();
  runtime.reset();
  Finished again = runProgram({VK_GAME_EXE, "--headless", "--frames", "30", "--quiet", folder});
  ASSERT_TRUE(WIFEXITED(again.status));
  EXPECT_EQ(WEXITSTATUS(again.status), 0) << again.err;
}

}  // namespace
}  // namespace vostrelka::testing
