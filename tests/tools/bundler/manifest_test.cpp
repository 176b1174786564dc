/*
 * Feeds small asset manifests to the checker and compares the problems and file list it returns.
 * Most checks pass no bundle folder, so only the XML is judged; one builds a matching bundle on
 * disk, expects it to pass, then damages it in two places. Problems are matched by a fragment of
 * their text, so rewording a message in the checker can break these tests.
 */
#include "art/manifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "step.h"
#include "scratch.h"

namespace fs = std::filesystem;

namespace {

// Fills in every section the checker asks for, leaving skeletons, levels and sounds empty. A case
// then fails for its own entry and not for a missing section.
std::string wrap(const std::string& textures, const std::string& fonts = "", const std::string& rest = "") {
  return "<assets><textures>" + textures + "</textures><fonts>" + fonts + "</fonts><skeletons/><levels/>" +
         "<binaries>" + rest + "</binaries><sounds/></assets>";
}

// True when at least one problem contains the text; other problems beside it are ignored.
bool mentions(const bundler::ManifestCheck& c, const std::string& text) {
  for (const auto& p : c.problems)
    if (p.find(text) != std::string::npos) return true;
  return false;
}

TEST(ManifestCheck, StructureAndPathProblemsAreReported) {
  // The first two documents are written out whole because they test the frame that wrap would
  // supply. The name clashes show that a name must be unique among everything loaded together:
  // "ui" clashes with "story", and a texture of "game" with a binary of "rome_summary".
  struct Case {
    std::string xml;
    std::string expect;
  };
  const Case cases[] = {
      {"<assets><textures/></assets>", "missing section <fonts>"},
      {"<assets", "not well-formed"},
      {wrap("<texture type=\"ui\" name=\"ui\"/>"), "attribute file is missing"},
      {wrap("<font type=\"ui\" name=\"x\" file=\"x\"/>"), "expected <texture>"},
      {wrap("<texture type=\"ui\" name=\"a\" file=\"../secret\"/>"), "bundle-relative"},
      {wrap("<texture type=\"ui\" name=\"a\" file=\"/etc/passwd\"/>"), "bundle-relative"},
      {wrap("<texture type=\"ui\" name=\"a\" file=\"a//b\"/>"), "bundle-relative"},
      {wrap("<texture type=\"ui\" name=\"a\" file=\"a\"/><texture type=\"story\" name=\"a\" file=\"b\"/>"),
       "loaded together"},
      {wrap("<texture type=\"game\" name=\"a\" file=\"a\"/>", "",
            "<binary type=\"rome_summary\" name=\"a\" file=\"b\"/>"),
       "loaded together"},
      {wrap("<texture type=\"ui\" name=\"t\" file=\"t\"/>",
            "<font type=\"ui\" fnt=\"F\" face=\"F\" size=\"10\" texture=\"t\" item=\"F\"/>"),
       "is not an atlas entry"},
      {wrap("", "<font type=\"ui\" fnt=\"F\" face=\"F\" size=\"10\" texture=\"nowhere\" item=\"F\"/>"),
       "is not an atlas entry"},
      {wrap("", "", "<binary type=\"ui\" name=\"b\" file=\"..\\x\"/>"), "bundle-relative"},
      {wrap("") + "<extra/>", "exactly one root element"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    // With an empty path nothing is looked up on disk, so files that exist nowhere raise no
    // problem.
    auto check = bundler::checkManifest(c.xml, {});
    EXPECT_TRUE(mentions(check, c.expect)) << (check.problems.empty() ? "no problem" : check.problems[0]);
  }
  EXPECT_TRUE(bundler::checkManifest(wrap("<texture type=\"ui\" name=\"a\" file=\"a\"/>"), {}).problems.empty());
  // One name per scene: each scene's groups may bring their own "music".
  EXPECT_TRUE(bundler::checkManifest(wrap("<texture type=\"egypt_game\" name=\"m\" file=\"a\"/>"
                                          "<texture type=\"rome_game\" name=\"m\" file=\"b\"/>"
                                          "<texture type=\"home\" name=\"m\" file=\"c\"/>"),
                                     {})
                  .problems.empty());
}

TEST(ManifestCheck, FilesFollowTheLoaderPathsAndMustExist) {
  std::string xml = wrap(
      "<texture type=\"ui\" name=\"ui\" file=\"ui\" atlas=\"true\"/>"
      "<texture type=\"ui\" name=\"bg\" file=\"bg\" retina=\"false\"/>",
      "<font type=\"ui\" fnt=\"F\" face=\"F\" size=\"10\" texture=\"ui\" item=\"glyphs\"/>",
      "<binary type=\"ui\" name=\"apps\" file=\"apps.xml\"/>");
  auto check = bundler::checkManifest(xml, {});
  ASSERT_TRUE(check.problems.empty());
  // The order counts, since whole lists are compared: textures, then binaries, then fonts. An
  // atlas brings an XML and an ATF file at both scales, a texture with retina="false" a single
  // ATF, and a font one file per scale.
  std::vector<std::string> expected = {"graphics/ui.xml",      "graphics/atf/ui.atf",    "graphics/ui@2x.xml",
                                       "graphics/atf/ui@2x.atf", "graphics/atf/bg.atf", "binaries/apps.xml",
                                       "fonts/F.fnt",          "fonts/F@2x.fnt"};
  EXPECT_EQ(check.files, expected);

  fs::path bundle = vktest::scratchPath("manifest");
  // Clears what a run that stopped early may have left; an old file could otherwise hide a missing
  // one.
  fs::remove_all(bundle);
  for (const auto& f : expected) {
    // Only the atlas descriptions need real content, because the font's item "glyphs" must be a
    // region in them. For the other files it is enough to exist.
    std::string body = f.find("graphics/ui") == 0 && f.find(".xml") != std::string::npos
                           ? "<TextureAtlas><SubTexture name=\"glyphs\"/></TextureAtlas>"
                           : "x";
    ASSERT_TRUE(bundler::writeFileIfChanged(bundle / f, body));
  }
  EXPECT_TRUE(bundler::checkManifest(xml, bundle).problems.empty());

  fs::remove(bundle / "graphics/atf/ui@2x.atf");
  ASSERT_TRUE(bundler::writeFileIfChanged(bundle / "graphics/ui.xml", std::string("<TextureAtlas/>")));
  auto broken = bundler::checkManifest(xml, bundle);
  EXPECT_TRUE(mentions(broken, "missing in the bundle: graphics/atf/ui@2x.atf"));
  EXPECT_TRUE(mentions(broken, "region \"glyphs\" is not in graphics/ui.xml"));
  EXPECT_EQ(broken.problems.size(), 2u);
  fs::remove_all(bundle);
}

TEST(ManifestCheck, SafeRelativePaths) {
  // Dots inside a name are fine, as in "x..y"; what is refused is a whole part that is "." or
  // "..", an empty part such as the one after "a/", and a backslash.
  for (const char* ok : {"ui", "a/b.xml", "egypt-sections", "x..y"}) EXPECT_TRUE(bundler::safeRelativePath(ok)) << ok;
  for (const char* bad : {"", "/abs", "..", "a/../b", "a/", "./a", "a\\b"})
    EXPECT_FALSE(bundler::safeRelativePath(bad)) << bad;
}

}  // namespace
