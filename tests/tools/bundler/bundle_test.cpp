// Checks on the bundle and the embedded data that the build produced.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <set>

#include "art/manifest.h"
#include "assets/EmbedData.h"
#include "png_info.h"
#include "step.h"

namespace fs = std::filesystem;

namespace {

// Loads the built bundle from disk and checks that its parts agree: regions against their sheets,
// double-size sheets against single-size ones, font glyphs against their atlas region, and
// embedded bytes against the source manifest. Each test opens its own files and shares nothing but
// this path, so order does not matter, but the bundle must be built first. ASSERT ends a test
// where later lines would need what failed to load; EXPECT carries on, so one run reports every
// mismatch it reaches.
const fs::path kBundle = VK_BUNDLE_DIR;

std::string readText(const fs::path& p) {
  std::vector<std::uint8_t> b;
  bundler::readFile(p, b);
  return std::string(b.begin(), b.end());
}

TEST(BuiltBundle, EveryManifestEntryHasItsFiles) {
  std::string xml = readText(fs::path(VK_SOURCE_DIR) / "content" / "manifest.xml");
  auto check = bundler::checkManifest(xml, kBundle);
  for (const auto& p : check.problems) ADD_FAILURE() << p;
  // An empty manifest would raise no problems and pass the loop above, so the result must also
  // list at least one file.
  EXPECT_FALSE(check.files.empty());
}

TEST(BuiltBundle, AtlasRegionsParseAndRetinaRegionsAreTwiceTheSize) {
  int atlases = 0;
  for (const auto& file : bundler::listFiles(kBundle / "graphics", ".xml")) {
    std::string stem = file.stem().string();
    if (file.parent_path() != kBundle / "graphics" || stem.find("@2x") != std::string::npos) continue;
    SCOPED_TRACE(stem);
    pugi::xml_document one, two;
    ASSERT_TRUE(one.load_file(file.c_str()));
    ASSERT_TRUE(two.load_file((kBundle / "graphics" / (stem + "@2x.xml")).c_str()));
    std::vector<std::uint8_t> png1, png2;
    // The files carry the .atf extension, yet their content must be readable as PNG.
    ASSERT_TRUE(bundler::readFile(kBundle / "graphics" / "atf" / (stem + ".atf"), png1));
    ASSERT_TRUE(bundler::readFile(kBundle / "graphics" / "atf" / (stem + "@2x.atf"), png2));
    auto i1 = bundler_test::readPng(png1), i2 = bundler_test::readPng(png2);
    ASSERT_TRUE(i1.ok && i2.ok);
    EXPECT_EQ(i2.width, 2 * i1.width);
    EXPECT_EQ(i2.height, 2 * i1.height);
    EXPECT_EQ(std::string(one.child("TextureAtlas").attribute("imagePath").value()), stem + ".atf");
    std::set<std::string> names;
    for (auto st : one.child("TextureAtlas").children("SubTexture")) {
      std::string name = st.attribute("name").value();
      EXPECT_FALSE(name.empty());
      EXPECT_TRUE(names.insert(name).second) << name << " twice";
      // The default of -1 makes a missing x or y fail the range check below; a missing width or
      // height reads as 0 and fails it too.
      int x = st.attribute("x").as_int(-1), y = st.attribute("y").as_int(-1);
      int w = st.attribute("width").as_int(), h = st.attribute("height").as_int();
      EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= i1.width && y + h <= i1.height) << name;
      // Regions are paired by name, so their order may differ between the two files. Without the
      // ASSERT a missing partner would read as zeros and bury the cause under four size
      // mismatches.
      auto big = two.child("TextureAtlas").find_child_by_attribute("SubTexture", "name", name.c_str());
      ASSERT_TRUE(big) << name;
      // Doubling is exact: a region at 10, 20 of size 30 x 40 must sit at 20, 40 with size 60 x
      // 80.
      EXPECT_EQ(big.attribute("x").as_int(), 2 * x) << name;
      EXPECT_EQ(big.attribute("y").as_int(), 2 * y) << name;
      EXPECT_EQ(big.attribute("width").as_int(), 2 * w) << name;
      EXPECT_EQ(big.attribute("height").as_int(), 2 * h) << name;
    }
    ++atlases;
  }
  // Guards against a listing that finds nothing, which would skip the loop and pass.
  EXPECT_GE(atlases, 2);
  pugi::xml_document ui;
  ASSERT_TRUE(ui.load_file((kBundle / "graphics" / "ui.xml").c_str()));
  EXPECT_TRUE(ui.child("TextureAtlas").find_child_by_attribute("SubTexture", "name", "map/common/txt_LOADING"));
}

// Tiles set side by side and strips are drawn filtered on retina screens: the
// filter reads a pixel past a region, which must be the tile's own edge (in the
// atlases of both steps that draw them), not the clear between regions. Past
// any region lies a copy of its edge or clear, never a neighbour's pixels.
TEST(BuiltBundle, TilesRunOnIntoTheirPaddingAndNothingElseIsThere) {
  const std::set<std::string> tiles = {"environment/ground", "environment/sky", "ground_tile", "ground_tile_wall",
                                       "wall_tile"};
  int tilesSeen = 0;
  for (const auto& file : bundler::listFiles(kBundle / "graphics", ".xml")) {
    if (file.parent_path() != kBundle / "graphics") continue;
    const std::string stem = file.stem().string();
    // The ring checked around a region is one pixel wide on a single sheet and two on a double
    // one, the same width once drawn.
    const int depth = stem.find("@2x") != std::string::npos ? 2 : 1;
    SCOPED_TRACE(stem);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str()));
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(bundler::readFile(kBundle / "graphics" / "atf" / (stem + ".atf"), png));
    const auto sheet = bundler_test::decodePng(png);
    ASSERT_GT(sheet.width, 0);
    for (auto st : doc.child("TextureAtlas").children("SubTexture")) {
      const std::string name = st.attribute("name").value();
      const int x = st.attribute("x").as_int(), y = st.attribute("y").as_int();
      const int w = st.attribute("width").as_int(), h = st.attribute("height").as_int();
      // Keeps every read in check() inside the sheet: with depth 2, a region at x = 2 of width 10
      // needs a sheet at least 14 wide.
      ASSERT_TRUE(x >= depth && y >= depth && x + w + depth <= sheet.width && y + h + depth <= sheet.height) << name;
      const bool tile = tiles.count(name) > 0;
      tilesSeen += tile;
      int clear = 0, other = 0;
      auto check = [&](int px, int py) {
        const std::uint32_t got = sheet.at(px, py);
        // Clamping finds the nearest pixel of the region itself: for x = 10 and w = 5, px = 16
        // compares with column 14. Diagonal positions compare with the corner pixel.
        const std::uint32_t edge = sheet.at(std::clamp(px, x, x + w - 1), std::clamp(py, y, y + h - 1));
        // A pixel equal to the edge counts as neither, even when both are clear. Clear means all
        // channels are zero; a transparent pixel that still holds colour counts as other.
        if (got != edge) ++(got == 0 ? clear : other);
      };
      for (int d = 1; d <= depth; ++d) {
        for (int i = 0; i < h; ++i) check(x - d, y + i), check(x + w - 1 + d, y + i);
        // The rows above and below start depth pixels early and end depth pixels late, so they
        // take in the corners that the columns leave out.
        for (int i = -depth; i < w + depth; ++i) check(x + i, y - d), check(x + i, y + h - 1 + d);
      }
      EXPECT_EQ(other, 0) << name << ": pixels past it that are neither clear nor its edge";
      if (tile) EXPECT_EQ(clear, 0) << name << ": clear past its edge";
    }
  }
  // That is 17 tiles per size, doubled because single and double sheets are both counted: 34.
  EXPECT_GE(tilesSeen, 2 * (5 * 3 + 2));  // every empire's summary strips and ground tile, maya's and china's walls
}

// Each font's glyph sheet is the region of the atlas its manifest entry
// names.
TEST(BuiltBundle, FontsFitTheirGlyphSheets) {
  pugi::xml_document manifest;
  ASSERT_TRUE(manifest.load_file((fs::path(VK_SOURCE_DIR) / "content" / "manifest.xml").c_str()));
  const pugi::xml_node root = manifest.document_element();
  for (const char* face : {"Populaire55", "HelveticaRounded25", "Bowlby17", "HUDPopulaireWhite", "HUDPopulaireGold",
                           "HUDPopulaireSilver"}) {
    SCOPED_TRACE(face);
    // The lookup runs from face to font entry, through its texture attribute to the texture entry,
    // and through that entry's file attribute to the atlas.
    const pugi::xml_node entry = root.child("fonts").find_child_by_attribute("font", "face", face);
    ASSERT_TRUE(entry);
    const pugi::xml_node texture =
        root.child("textures").find_child_by_attribute("texture", "name", entry.attribute("texture").value());
    ASSERT_TRUE(texture) << entry.attribute("texture").value();
    pugi::xml_document atlas;
    ASSERT_TRUE(atlas.load_file((kBundle / "graphics" / (std::string(texture.attribute("file").value()) + ".xml")).c_str()));
    EXPECT_EQ(std::string(entry.attribute("item").value()), face);
    pugi::xml_document fnt;
    ASSERT_TRUE(fnt.load_file((kBundle / "fonts" / (std::string(face) + ".fnt")).c_str()));
    auto region = atlas.child("TextureAtlas").find_child_by_attribute("SubTexture", "name", face);
    ASSERT_TRUE(region);
    int w = region.attribute("width").as_int(), h = region.attribute("height").as_int();
    std::set<int> ids;
    for (auto c : fnt.child("font").child("chars").children("char")) {
      ids.insert(c.attribute("id").as_int());
      // Glyph positions are relative to the font's region, not to the whole sheet, so they are
      // compared with its size and no offset is added.
      EXPECT_LE(c.attribute("x").as_int() + c.attribute("width").as_int(), w);
      EXPECT_LE(c.attribute("y").as_int() + c.attribute("height").as_int(), h);
    }
    // Glyph ids are character codes. All ten digits are required; the next line samples other
    // characters.
    for (int id = '0'; id <= '9'; ++id) EXPECT_TRUE(ids.count(id)) << id;
    for (int id : {' ', 'A', 'z', '!', '?'}) EXPECT_TRUE(ids.count(id)) << id;
  }
}

TEST(EmbeddedData, HoldsTheManifestAndTheFourLoadingBitmaps) {
  EXPECT_EQ(std::string(vostrelka::embed_data::manifestXml()),
            readText(fs::path(VK_SOURCE_DIR) / "content" / "manifest.xml"));
  // Two names, each in a plain and a _2X form.
  EXPECT_EQ(vostrelka::embed_data::bitmaps().size(), 4u);
  for (const char* base : {"LOADING", "LOADING_DOT"}) {
    const auto* one = vostrelka::embed_data::bitmap(base);
    const auto* two = vostrelka::embed_data::bitmap(std::string(base) + "_2X");
    ASSERT_TRUE(one && two) << base;
    auto i1 = bundler_test::readPng({one->png.begin(), one->png.end()});
    auto i2 = bundler_test::readPng({two->png.begin(), two->png.end()});
    ASSERT_TRUE(i1.ok && i2.ok) << base;
    EXPECT_EQ(i2.width, 2 * i1.width);
    EXPECT_EQ(i2.height, 2 * i1.height);
  }
  // The loading word leaves room for the three dots the animation puts at
  // x = 60 + 16 i, y = 244 of its picture.
  auto word = bundler_test::readPng(
      {vostrelka::embed_data::bitmap("LOADING")->png.begin(), vostrelka::embed_data::bitmap("LOADING")->png.end()});
  // The last dot, i = 2, starts at x = 92; with 12 more pixels the picture must be at least 104
  // wide.
  EXPECT_GE(word.width, 60 + 16 * 2 + 12);
  // An unknown name gives null, which is what lets the ASSERT above detect a missing bitmap.
  EXPECT_EQ(vostrelka::embed_data::bitmap("nothing"), nullptr);
}

}  // namespace
