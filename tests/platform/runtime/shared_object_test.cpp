/*
 * Checks that named stores survive a restart, damaged files, failed writes and a process that ends
 * in mid-write. The fixture points the process-wide SharedObject directory at a scratch folder and
 * captures trace lines, which the tests read to learn what a load or flush reported. A store
 * "save" lives in save.json, the file it last replaced in save.json.previous, and unreadable ones
 * under save.corrupt-. Since getLocal returns the same object while it is held, a test must
 * release its pointer before another getLocal reads the disk. Two tests fork a writer and load
 * what it leaves behind.
 */
#include "platform/runtime/shared_object.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <thread>

#include "platform/runtime/store_file.h"
#include "platform/runtime/trace.h"
#include "test_support.h"

namespace fs = std::filesystem;
using rt::SharedObject;
using val::Value;

namespace {

std::string readFile(const fs::path& p) { return vktest::readText(p); }

void writeFile(const fs::path& p, const std::string& text) {
  // Binary mode keeps the bytes exactly as given, which the tests need for invalid UTF-8 and for
  // comparing backups byte by byte. The stream closes on return, so the file is complete before a
  // store opens it.
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

class SharedObjectTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = vktest::freshScratchDir("store-");
    // A fatal failure here makes gtest skip the test body, so no test runs against an empty
    // directory setting.
    ASSERT_FALSE(dir_.empty());
    SharedObject::setDirectory(dir_);
  }
  void TearDown() override {
    // The directory is static and outlives the fixture, so it is reset before the folder it names
    // is deleted.
    SharedObject::setDirectory({});
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::vector<fs::path> filesMatching(const std::string& prefix) const {
    // Collects the paths first, so callers can delete what they get without changing the folder
    // during iteration. The order is whatever the file system gives.
    std::vector<fs::path> out;
    // rfind with position 0 is a "starts with" test: "save" matches save.json, save.json.previous
    // and save.corrupt- files, but not .save.json.tmp, which begins with a dot.
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
  }

  bool traced(const std::string& words) const { return traces_.contains(words); }

  fs::path dir_;
  vktest::TraceCapture traces_;
};

TEST_F(SharedObjectTest, RoundTripAcrossRestart) {
  {
    auto so = SharedObject::getLocal("kelzVostrelka");
    EXPECT_TRUE(so->data().isObject());
    EXPECT_EQ(so->data().size(), 0u);
    EXPECT_EQ(SharedObject::getLocal("kelzVostrelka"), so);  // one object per name while held
    Value& d = so->data();
    d["empires"] = Value::object();
    d["empires"]["china"] = Value::object({{"coins", 12}, {"total", 3}});
    d["empires"]["china"]["kill"] = Value::object({{"1", true}, {"3", true}});
    // 5.0 has no fraction, so the file has to keep it apart from an integer: the reload below
    // expects a double here and an int for coins.
    d["dyks"] = Value::object({{"rome", Value::object({{"total", 5.0}})}});
    // Plain JSON has no NaN, so this value checks that the store has its own way to carry it
    // through the file.
    d["settings"] = Value::object({{"sessionCount", 4}, {"name", "Ünï \"q\""}, {"odd", std::nan("")}});
    ASSERT_TRUE(so->flush());
  }
  auto again = SharedObject::getLocal("kelzVostrelka");
  const Value& d = again->data();
  // The expected order is that of insertion, not of the alphabet, which would put "dyks" first.
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"empires", "dyks", "settings"}));
  EXPECT_EQ(d["empires"]["china"]["coins"], 12);
  EXPECT_TRUE(d["empires"]["china"]["coins"].isInt());
  EXPECT_EQ(d["empires"]["china"]["kill"].keys(), (std::vector<std::string>{"1", "3"}));
  EXPECT_TRUE(d["dyks"]["rome"]["total"].isDouble());
  EXPECT_EQ(d["settings"]["name"], "Ünï \"q\"");
  EXPECT_TRUE(std::isnan(d["settings"]["odd"].asDouble()));
  // gtest evaluates the streamed message only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(traces_.lines().empty()) << traces_.lines().front();
  EXPECT_TRUE(filesMatching(".kelzVostrelka.json.tmp").empty());
}

TEST_F(SharedObjectTest, ClearEmptiesInPlaceAndDeletesTheFile) {
  auto so = SharedObject::getLocal("save");
  // This copy refers to the same tree as the store, so it shows whether clear() empties that tree
  // or merely swaps in a new one.
  Value handle = so->data();
  so->data()["a"] = 1;
  ASSERT_TRUE(so->flush());
  // The second flush has no new data but still writes, and that turns the first file into
  // save.json.previous.
  ASSERT_TRUE(so->flush());
  ASSERT_TRUE(fs::exists(dir_ / "save.json"));
  ASSERT_TRUE(fs::exists(dir_ / "save.json.previous"));
  so->clear();
  EXPECT_EQ(handle.size(), 0u);
  EXPECT_FALSE(fs::exists(dir_ / "save.json"));
  EXPECT_FALSE(fs::exists(dir_ / "save.json.previous"));  // an erase brings nothing back
  so.reset();
  // Both the store and the extra handle are dropped, so the next getLocal has to start from what
  // is on disk.
  handle = Value();
  EXPECT_EQ(SharedObject::getLocal("save")->data().size(), 0u);
}

TEST_F(SharedObjectTest, OpeningRemovesOnlyItsOwnLeftoverTemporaryFiles) {
  writeFile(dir_ / ".save.json.tmp-abc123", "{\"version\":1,\"data\":{\"half\":");
  {
    // This store's file name also contains "save.json.tmp-" but has no leading dot. Since names
    // starting with a dot are refused, a cleanup that matches the dot cannot hit another store's
    // file.
    auto other = SharedObject::getLocal("save.json.tmp-x");  // a valid name of its own
    other->data()["keep"] = true;
    ASSERT_TRUE(other->flush());
  }
  auto so = SharedObject::getLocal("save");
  EXPECT_FALSE(fs::exists(dir_ / ".save.json.tmp-abc123"));
  EXPECT_TRUE(SharedObject::getLocal("save.json.tmp-x")->data()["keep"].toBoolean());
}

TEST_F(SharedObjectTest, NamesThatCouldFormAPathAreRefused) {
  // Covers the empty name, separators of both kinds, parent and hidden names, a space, a non-ASCII
  // letter in UTF-8 and a trailing newline.
  for (const char* name : {"", "../x", "a/b", "/etc/passwd", ".hidden", "..", "a\\b", "a b", "n\xC3\xBC", "a\n"}) {
    SCOPED_TRACE(name);
    traces_.clear();
    auto so = SharedObject::getLocal(name);
    ASSERT_NE(so, nullptr);
    EXPECT_TRUE(so->memoryOnly());
    so->data()["x"] = 1;  // still usable
    EXPECT_FALSE(so->flush());
    EXPECT_TRUE(traced("refused store name"));
  }
  // The longest valid name is 128 characters, so 129 is the first length refused.
  EXPECT_FALSE(SharedObject::validName(std::string(129, 'a')));
  EXPECT_TRUE(SharedObject::validName(std::string(128, 'a')));
  EXPECT_TRUE(SharedObject::validName("kelz.Vostrelka-2_b"));
  // Nothing but the directory itself was touched.
  EXPECT_TRUE(fs::is_empty(dir_));
}

struct CorruptCase {
  const char* label;
  std::string content;
  // Words that the trace line must contain for this fault.
  const char* reason;
};

TEST_F(SharedObjectTest, UnreadableFileIsMovedAsideAndKept) {
  // The garbage string is built with an explicit length of 4 because it starts with a NUL byte,
  // which would otherwise end it at once. The last case is valid JSON of 11 bytes plus
  // kMaxFileBytes spaces, so only its size can be the reason for refusal.
  const CorruptCase cases[] = {
      {"truncated json", "{\"version\":1,\"data\":{\"empires\":{\"chi", "syntax error"},
      {"empty file", "", "syntax error"},
      {"binary garbage", std::string("\x00\xff\x10{", 4), "syntax error"},
      {"invalid utf-8", "{\"data\":{\"k\":\"\xff\"}}", "syntax error"},
      {"array root", "[1,2,3]", "wrong shape"},
      {"data not an object", "{\"version\":1,\"data\":[]}", "wrong shape"},
      {"no data", "{\"version\":1}", "wrong shape"},
      {"nested too deep", "{\"data\":" + std::string(500, '[') + std::string(500, ']') + "}", "deeper than"},
      {"too large", "{\"data\":{}}" + std::string(SharedObject::kMaxFileBytes, ' '), "larger than the limit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    traces_.clear();
    // Clears the backup and the fresh save of the case before, since exactly one backup is
    // expected below.
    for (const auto& p : filesMatching("save")) fs::remove(p);
    writeFile(dir_ / "save.json", c.content);

    auto so = SharedObject::getLocal("save");
    EXPECT_EQ(so->data().size(), 0u);
    EXPECT_TRUE(traced("moved to")) << (traces_.lines().empty() ? "" : traces_.lines().front());
    EXPECT_TRUE(traced(c.reason)) << (traces_.lines().empty() ? "" : traces_.lines().front());
    EXPECT_FALSE(fs::exists(dir_ / "save.json"));
    auto backups = filesMatching("save.corrupt-");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].extension(), ".json");
    EXPECT_EQ(readFile(backups[0]), c.content);  // the player's data is preserved as it was

    // The store goes on working and never touches the backup.
    so->data()["fresh"] = true;
    EXPECT_TRUE(so->flush());
    EXPECT_EQ(readFile(backups[0]), c.content);
    so.reset();
  }
}

TEST_F(SharedObjectTest, RepeatedCorruptFilesKeepEveryBackup) {
  for (int i = 0; i < 2; ++i) {
    writeFile(dir_ / "save.json", "bad " + std::to_string(i));
    SharedObject::getLocal("save");  // released at once
  }
  auto backups = filesMatching("save.corrupt-");
  // The two bad files are set aside in quick succession, so backup names must differ even then, or
  // the second would overwrite the first.
  ASSERT_EQ(backups.size(), 2u);
  EXPECT_NE(readFile(backups[0]), readFile(backups[1]));
}

TEST_F(SharedObjectTest, FailedFlushKeepsDataInMemory) {
  // The folder cannot be created: its parent is a regular file (tests run
  // as root, so permissions would not stop the write).
  writeFile(dir_ / "plain-file", "x");
  SharedObject::setDirectory(dir_ / "plain-file" / "store");
  auto so = SharedObject::getLocal("save");
  so->data()["coins"] = 7;
  EXPECT_FALSE(so->flush());
  EXPECT_TRUE(traced("not written")) << (traces_.lines().empty() ? "" : traces_.lines().front());
  EXPECT_EQ(so->data()["coins"], 7);
  EXPECT_FALSE(so->flush());  // and again, still in memory
  EXPECT_EQ(so->data()["coins"], 7);

  // A tree JSON cannot hold (a cycle) is refused without touching the file.
  SharedObject::setDirectory(dir_);
  auto good = SharedObject::getLocal("cyclic");
  good->data()["a"] = 1;
  ASSERT_TRUE(good->flush());
  std::string before = readFile(dir_ / "cyclic.json");
  // The assignment stores a reference to the tree itself, not a copy, which is what makes the
  // cycle.
  good->data()["self"] = good->data();
  EXPECT_FALSE(good->flush());
  EXPECT_EQ(readFile(dir_ / "cyclic.json"), before);
  // Breaks the cycle before the store is let go, so the tree no longer holds itself.
  good->data().remove("self");
}

TEST_F(SharedObjectTest, KillDuringFlushesLeavesAReadableFile) {
  for (int delayMs : {0, 5, 20}) {
    SCOPED_TRACE(delayMs);
    int fds[2];
    // The pipe tells the parent when the first flush is done, so that even with a delay of 0 there
    // is a complete version to find.
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit or the kill, never by returning, because TearDown would
    // otherwise delete the folder the parent still uses.
    if (pid == 0) {
      ::close(fds[0]);
      rt::setTraceSink([](std::string_view) {});
      auto so = SharedObject::getLocal("save");
      for (int i = 0; i < 200000; ++i) {
        // Each version is self-checking: the payload length follows n.
        so->data()["n"] = i;
        // For n = 1000 the payload is 1000 % 997 = 3, times 13, so 39 characters. Lengths run from
        // 0 to 12948, so successive files differ in size and a mix of two versions would show.
        so->data()["payload"] = std::string(static_cast<std::size_t>(i % 997) * 13, 'p');
        so->flush();
        // Sent once, after the first flush. The negation uses the result, since a cast to void
        // alone does not silence every compiler about an ignored write.
        if (i == 0) (void)!::write(fds[1], "x", 1);
      }
      ::_exit(0);
    }
    ::close(fds[1]);
    char c;
    // The parent has closed its own write end, so if the child dies early this read returns 0 and
    // the test fails instead of hanging.
    ASSERT_EQ(::read(fds[0], &c, 1), 1);
    ::close(fds[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that got through all its rounds would have exited normally, and the case would have
    // proved nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status));

    traces_.clear();
    auto so = SharedObject::getLocal("save");
    // Killed between its two renames, the write left the last tree as the
    // previous generation only.
    EXPECT_EQ(traces_.lines().size(), static_cast<std::size_t>(traces_.count("loaded the previous generation")))
        << traces_.text();
    // The default of -1 stands for a tree without "n", which the next check rejects, as the first
    // flush was complete before the kill.
    int n = so->data().getInt("n", -1);
    ASSERT_GE(n, 0);
    EXPECT_EQ(so->data()["payload"].size(), static_cast<std::size_t>(n % 997) * 13);
    EXPECT_TRUE(filesMatching("save.corrupt-").empty());
    EXPECT_TRUE(filesMatching(".save.json.tmp").empty());  // leftovers are removed on open
  }
}

TEST_F(SharedObjectTest, EachWriteKeepsTheFileItReplacesAsThePreviousGeneration) {
  auto so = SharedObject::getLocal("save");
  EXPECT_EQ(so->previousPath(), dir_ / "save.json.previous");
  for (int n = 1; n <= 3; ++n) {
    so->data()["n"] = n;
    ASSERT_TRUE(so->flush());
    EXPECT_NE(readFile(dir_ / "save.json").find("\"n\": " + std::to_string(n)), std::string::npos) << n;
    // The first write replaces nothing, so there is no previous file yet. After n = 3, save.json
    // holds 3 and the previous file 2.
    if (n == 1) EXPECT_FALSE(fs::exists(so->previousPath()));
    else EXPECT_NE(readFile(so->previousPath()).find("\"n\": " + std::to_string(n - 1)), std::string::npos) << n;
  }
}

// Writes generation 1 and then 2 of "save" ({"n": 1}, {"n": 2}): the file
// holds 2 and the previous generation 1.
void writeTwoGenerations() {
  auto so = SharedObject::getLocal("save");
  // The string that later cases corrupt, and that must not turn up in a trace line.
  so->data()["secretName"] = "kept";
  for (int n = 1; n <= 2; ++n) {
    so->data()["n"] = n;
    // A fatal failure leaves only this helper; the calling test goes on.
    ASSERT_TRUE(so->flush());
  }
}

// True when every byte is printable ASCII: file bytes copied into a trace
// line would show up as anything else first.
bool printable(const std::string& line) {
  for (unsigned char c : line)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

TEST_F(SharedObjectTest, AnUnreadableFileLoadsThePreviousGeneration) {
  struct Case {
    const char* label;
    std::function<void(const fs::path&)> spoil;  // turns the saved file into the fault
    std::string kind;                            // the fault as the trace names it
  };
  // Wraps a change to the text into a function that reads the file, applies the change and writes
  // it back.
  auto edit = [](std::function<void(std::string&)> change) {
    return [change](const fs::path& p) {
      std::string t = readFile(p);
      change(t);
      writeFile(p, t);
    };
  };
  auto replace = [edit](std::string from, std::string to) {
    // The text to replace must occur in the file: with no match, find gives npos and replace
    // throws.
    return edit([=](std::string& t) { t.replace(t.find(from), from.size(), to); });
  };
  auto becomes = [](std::function<void(const fs::path&)> make) {
    return [make](const fs::path& p) {
      // The saved file has to go first, as a folder or FIFO cannot be created over it.
      fs::remove(p);
      make(p);
    };
  };
  // The two byte positions fit together: counted from the start of the key, \xff is 16 bytes in,
  // while \xc3 is 6 in and the N that fails to continue its sequence is 7 in. 16 - 7 = 9 = 47 -
  // 38, so the byte reported is the one that breaks the sequence. The FIFO has no writer, so a
  // plain blocking open for reading would hang the load.
  const Case cases[] = {
      {"one invalid byte in an unrelated string", replace("kept", "ke\xffpt"), "ill-formed UTF-8 byte at byte 47"},
      {"one invalid byte in a key", replace("secretName", "secret\xc3Name"), "ill-formed UTF-8 byte at byte 38"},
      {"a valid save followed by spaces past the limit",
       edit([](std::string& t) { t += std::string(SharedObject::kMaxFileBytes, ' '); }),
       "larger than the limit of 16777216 bytes"},
      {"cut short", edit([](std::string& t) { t.resize(30); }), "unexpected end of input"},
      {"of the wrong shape", becomes([](const fs::path& p) { writeFile(p, "{\"version\":1,\"data\":[]}"); }),
       "wrong shape"},
      {"a folder", becomes([](const fs::path& p) { fs::create_directory(p); }), "a folder, not a regular file"},
      {"a FIFO", becomes([](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }), "a FIFO, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::error_code ec;
    // remove_all rather than remove, because the folder case leaves a directory behind.
    for (const auto& p : filesMatching("save")) fs::remove_all(p, ec);
    writeTwoGenerations();
    const std::string previous = readFile(dir_ / "save.json.previous");
    c.spoil(dir_ / "save.json");
    traces_.clear();

    auto so = SharedObject::getLocal("save");
    EXPECT_EQ(so->data()["n"], 1);
    EXPECT_EQ(so->data()["secretName"], "kept");
    // Which file was used and why, and what is wrong with the other: its
    // kind and place, never its bytes.
    ASSERT_EQ(traces_.lines().size(), 2u) << traces_.text();
    const std::string& fault = traces_.lines()[0];
    EXPECT_NE(fault.find((dir_ / "save.json").string() + " is unreadable"), std::string::npos) << fault;
    EXPECT_NE(fault.find(c.kind), std::string::npos) << fault;
    EXPECT_NE(traces_.lines()[1].find("loaded the previous generation " + (dir_ / "save.json.previous").string() +
                                      " (" + (dir_ / "save.json").string() + " is unreadable)"),
              std::string::npos)
        << traces_.lines()[1];
    // A damaged file could leak into the trace as raw bytes, as the saved value, or through a
    // parser message quoting what it last read; each line is checked for all three.
    for (const auto& line : traces_.lines()) {
      EXPECT_TRUE(printable(line)) << line;
      EXPECT_EQ(line.find("kept"), std::string::npos) << line;
      EXPECT_EQ(line.find("last read"), std::string::npos) << line;
    }
    // The unreadable file is kept aside; the next write keeps the loaded
    // generation as it was.
    ASSERT_EQ(filesMatching("save.corrupt-").size(), 1u);
    so->data()["n"] = 3;
    // save.json was moved aside on load, so this write has no file to push into the previous slot
    // and the good generation stays there.
    ASSERT_TRUE(so->flush());
    EXPECT_EQ(readFile(dir_ / "save.json.previous"), previous);
    so.reset();
    EXPECT_EQ(SharedObject::getLocal("save")->data()["n"], 3);
  }
}

TEST_F(SharedObjectTest, WithoutAReadableGenerationTheStoreStartsEmpty) {
  // The newest missing: the previous generation stands in, and says so.
  writeTwoGenerations();
  fs::remove(dir_ / "save.json");
  EXPECT_EQ(SharedObject::getLocal("save")->data()["n"], 1);
  EXPECT_TRUE(traced("loaded the previous generation " + (dir_ / "save.json.previous").string() + " (" +
                     (dir_ / "save.json").string() + " is missing)"))
      << traces_.text();

  // Both unreadable: both kept aside, and an empty start.
  writeFile(dir_ / "save.json", "{\"version\":1,");
  // Valid JSON, but an array at the root, so the two files fail for different reasons: one is cut
  // short, the other has the wrong shape.
  writeFile(dir_ / "save.json.previous", "[]");
  traces_.clear();
  auto so = SharedObject::getLocal("save");
  EXPECT_EQ(so->data().size(), 0u);
  EXPECT_EQ(filesMatching("save.corrupt-").size(), 2u);
  EXPECT_FALSE(fs::exists(dir_ / "save.json.previous"));
  EXPECT_TRUE(traced("no readable generation of \"save\"; starting empty")) << traces_.text();
}

TEST_F(SharedObjectTest, StoppedAtAnyStepOfAWriteTheOldTreeOrTheNewLoads) {
  using Step = rt::storefile::Step;
  // After TempSynced the new tree is only in the temporary file and save.json still holds 1. After
  // PreviousKept save.json has become the previous generation, so 1 loads from there. After
  // Replaced the new file is in place and 2 loads.
  const struct {
    Step step;
    int loaded;
  } cases[] = {{Step::TempSynced, 1}, {Step::PreviousKept, 1}, {Step::Replaced, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    std::error_code ec;
    for (const auto& p : filesMatching("save")) fs::remove_all(p, ec);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      rt::setTraceSink([](std::string_view) {});
      auto so = SharedObject::getLocal("save");
      so->data()["n"] = 1;
      // Exit codes tell the parent what happened: 0 means the hook stopped the write at the chosen
      // step, 2 that the first flush failed, 3 that the second flush ended without reaching the
      // step.
      if (!so->flush()) ::_exit(2);
      // Set only after the first flush, so that generation 1 is written in full and the hook stops
      // the second write.
      rt::storefile::setStepHook([&c](Step s) {
        if (s == c.step) ::_exit(0);  // the process ends here, as if killed
      });
      so->data()["n"] = 2;
      so->flush();
      ::_exit(3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    auto so = SharedObject::getLocal("save");
    EXPECT_EQ(so->data()["n"], c.loaded);
    // A write cut off at these steps leaves no half-written file under a name the store loads, so
    // nothing is set aside as corrupt.
    EXPECT_TRUE(filesMatching("save.corrupt-").empty());
    so->data()["n"] = 4;
    ASSERT_TRUE(so->flush());  // and the store goes on
    // Releases the store so that the next line reads the 4 from disk and not from memory.
    so.reset();
    EXPECT_EQ(SharedObject::getLocal("save")->data()["n"], 4);
  }
}

TEST(SharedObjectNoDirectory, MemoryOnly) {
  SharedObject::setDirectory({});
  vktest::TraceCapture traces;
  auto so = SharedObject::getLocal("x");
  so->data()["a"] = 1;
  EXPECT_FALSE(so->flush());
  // The value comes from memory: "so" is still held, so getLocal returns the same object although
  // nothing was written.
  EXPECT_EQ(SharedObject::getLocal("x")->data()["a"], 1);
  EXPECT_FALSE(traces.lines().empty());
}

}  // namespace
