/*
 * Checks which paths may be read from a bundle folder and which addresses count as web links. The
 * path tests build a real folder tree with symlinks on disk, since the answer depends on where a
 * link leads and not just on the spelling of the path. A refusal comes back as an empty result
 * with its reason in `why`. The address test needs no files and looks at the text alone.
 */
#include "platform/runtime/path_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scratch.h"

namespace fs = std::filesystem;

namespace {

// A bundle folder with a nested file, and a secret beside it (outside).
class PathGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    base = vktest::freshScratchDir("guard-");
    // Stops before anything is created: with an empty base the paths below would be relative to
    // the working directory.
    ASSERT_FALSE(base.empty());
    root = base / "bundle";
    fs::create_directories(root / "graphics" / "atf");
    std::ofstream(root / "graphics" / "atf" / "a.xml") << "<a/>";
    std::ofstream(base / "secret.txt") << "secret";
    fs::create_symlink(base / "secret.txt", root / "out-file");
    // Points at the bundle's own parent, so a path through it can leave the bundle and also come
    // back in.
    fs::create_symlink(base, root / "out-dir");
    fs::create_symlink(root / "graphics", root / "in-dir");
    fs::create_symlink(base / "missing", root / "dangling");
  }
  // Removes the links themselves without following them, so the loop made by "out-dir" does no
  // harm.
  void TearDown() override { fs::remove_all(base); }
  fs::path base, root;
};

}  // namespace

TEST_F(PathGuard, AcceptsPathsInsideTheBundle) {
  std::string why;
  // Out through a link and back in again still ends inside.
  for (const char* rel : {"graphics/atf/a.xml", "./graphics//atf/a.xml", "in-dir/atf/a.xml",
                          "out-dir/bundle/graphics/atf/a.xml"}) {
    SCOPED_TRACE(rel);
    auto p = rt::resolveInside(root, rel, why);
    ASSERT_TRUE(p.has_value()) << why;
    // Four spellings give one canonical path, with dots, doubled slashes and links resolved.
    EXPECT_EQ(*p, fs::canonical(root / "graphics/atf/a.xml"));
  }
  // A file that does not exist yet is inside too (opening it fails later).
  EXPECT_TRUE(rt::resolveInside(root, "sounds/none.mp3", why).has_value());
}

TEST_F(PathGuard, RefusesPathsLeavingTheBundle) {
  struct Case {
    std::string rel;
    const char* reason;
  };
  // "graphics/.." would end at the bundle itself and is still refused for its "..". The NUL case
  // passes its length, 8 + 1 + 2 = 11, because a plain literal would end at "graphics", a folder
  // that exists.
  const Case cases[] = {
      {"", "empty"},
      {(base / "secret.txt").string(), "absolute"},
      {"/etc/passwd", "absolute"},
      {"../secret.txt", ".."},
      {"graphics/../../secret.txt", ".."},
      {"graphics/..", ".."},
      {"out-file", "symlink"},
      {"out-dir/secret.txt", "symlink"},
      {"dangling", "symlink"},
      {std::string("graphics\0/x", 11), "NUL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rel);
    // Fresh for each case, so a reason left by the one before cannot satisfy the check.
    std::string why;
    EXPECT_FALSE(rt::resolveInside(root, c.rel, why).has_value());
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

TEST(WebUrl, OnlyCleanHttpAndHttps) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"http://example.com/dorvashterms", true},
      {"HTTPS://example.com/a?b=c&d=%20", true},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"ftp://example.com", false},
      {"javascript:alert(1)", false},
      {"itms-apps://itunes.apple.com/app/id1", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--evil", false},
      {"https://example.com/\x7f", false},
      {"https://exa\xc3\xa9mple.com", false},
      {" https://example.com", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(rt::isWebUrl(c.url), c.ok);
  }
}
