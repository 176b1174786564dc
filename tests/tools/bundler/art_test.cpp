#include "art/atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "art/draw.h"
#include "art/fonts.h"
#include "png_info.h"
#include "step.h"

namespace fs = std::filesystem;

namespace {

fs::path tempDir(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("vk_bundler_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

std::map<std::string, std::vector<std::uint8_t>> readTree(const fs::path& root) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& f : bundler::listFiles(root)) bundler::readFile(f, files[fs::relative(f, root).string()]);
  return files;
}

TEST(ArtStep, SameSourcesGiveTheSameBytesAndRerunsRewriteNothing) {
  fs::path content = fs::path(VK_SOURCE_DIR) / "content";
  fs::path a = tempDir("art_a"), b = tempDir("art_b");
  ASSERT_EQ(bundler::buildArt(content, a), 0);
  ASSERT_EQ(bundler::buildArt(content, b), 0);
  auto ta = readTree(a), tb = readTree(b);
  ASSERT_FALSE(ta.empty());
  ASSERT_EQ(ta.size(), tb.size());
  for (const auto& [rel, bytes] : ta) {
    ASSERT_TRUE(tb.count(rel)) << rel;
    EXPECT_TRUE(bytes == tb[rel]) << rel << " differs between two builds";
    if (rel.size() > 4 && rel.substr(rel.size() - 4) == ".atf") {
      auto png = bundler_test::readPng(bytes);
      EXPECT_TRUE(png.ok) << rel;
      for (const auto& c : png.chunks) EXPECT_NE(c, "tIME") << rel << " carries a time stamp";
    }
  }

  std::map<std::string, fs::file_time_type> stamps;
  for (const auto& f : bundler::listFiles(a)) stamps[f.string()] = fs::last_write_time(f);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(bundler::buildArt(content, a), 0);
  for (const auto& f : bundler::listFiles(a)) EXPECT_EQ(fs::last_write_time(f), stamps[f.string()]) << f;
  fs::remove_all(a);
  fs::remove_all(b);
}

TEST(ArtRecipes, MalformedRegionsAreRejectedWithTheirName) {
  struct Case {
    const char* json;
    const char* expect;  // part of the error text
  };
  const Case cases[] = {
      {R"({"palette": "ui", "regions": [{"name": "a", "size": [10, 10], "draw": [{"op": "blob"}]}]})", "unknown op"},
      {R"({"palette": "ui", "regions": [{"name": "a", "size": [10, 10], "draw": [{"op": "rect", "color": "mauve"}]}]})",
       "unknown colour"},
      {R"({"palette": "ui", "regions": [{"name": "a", "size": [10, 10], "draw": [{"op": "icon", "icon": "kite"}]}]})",
       "unknown icon"},
      {R"({"palette": "ui", "regions": [{"name": "a", "size": [10, 10], "draw": []}]})", "non-empty"},
      {R"({"palette": "ui", "regions": [{"name": "a", "size": [10, 10], "draw": [{"op": "rect", "box": [1, 2]}]}]})",
       "box"},
  };
  fs::path dir = tempDir("recipes");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    fs::path file = dir / "bad.json";
    std::ofstream(file) << c.json;
    std::vector<bundler::RegionSource> regions;
    std::string error;
    ASSERT_TRUE(bundler::loadRecipe(file, regions, error)) << error;
    std::vector<std::uint8_t> png;
    EXPECT_FALSE(bundler::renderPicture(regions.at(0), 1, png, error));
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    EXPECT_NE(error.find("'a'"), std::string::npos) << error;
  }
  for (const char* bad : {R"({"palette": "ui", "regions": [{"name": "a", "size": [0, 10], "draw": []}]})",
                          R"({"palette": "mars", "regions": []})",
                          R"({"palette": "ui", "regions": [{"size": [4, 4], "draw": []}]})",
                          R"({"palette": "ui", "regions": [{"name": 7, "size": [4, 4], "draw": []}]})",
                          R"({"palette": 3, "regions": []})", "not json"}) {
    SCOPED_TRACE(bad);
    std::ofstream(dir / "bad.json") << bad;
    std::vector<bundler::RegionSource> regions;
    std::string error;
    EXPECT_FALSE(bundler::loadRecipe(dir / "bad.json", regions, error));
    EXPECT_FALSE(error.empty());
  }
  fs::remove_all(dir);
}

TEST(ArtRecipes, PicturesAreDrawnNotBlank) {
  fs::path dir = tempDir("drawn");
  std::ofstream(dir / "one.json")
      << R"({"palette": "egypt", "regions": [{"name": "vase", "size": [40, 60], "draw": [{"op": "vase"}]}]})";
  std::vector<bundler::RegionSource> regions;
  std::string error;
  ASSERT_TRUE(bundler::loadRecipe(dir / "one.json", regions, error)) << error;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 60);
  cairo_t* cr = cairo_create(s);
  ASSERT_TRUE(regions[0].draw(cr, error)) << error;
  cairo_destroy(cr);
  cairo_surface_flush(s);
  int opaque = 0;
  const unsigned char* px = cairo_image_surface_get_data(s);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 40; ++x) opaque += px[y * cairo_image_surface_get_stride(s) + x * 4 + 3] > 200;
  cairo_surface_destroy(s);
  EXPECT_GT(opaque, 40 * 60 / 4);
  EXPECT_LT(opaque, 40 * 60);  // a shape, not a filled box
  fs::remove_all(dir);
}

TEST(BitmapFonts, GlyphSheetHoldsTheCharacterSetWithoutOverlaps) {
  bundler::FontSpec spec;
  spec.face = "Test";
  spec.file = "display";
  spec.size = 30;
  spec.style = "gold";
  spec.chars = bundler::decodeUtf8("0123456789 Aé?");
  spec.atlas = "fonts";
  spec.item = "Test";
  bundler::FontSheet sheet;
  std::string error;
  ASSERT_TRUE(bundler::buildFontSheet(spec, sheet, error)) << error;
  ASSERT_EQ(sheet.glyphs.size(), spec.chars.size());
  EXPECT_EQ(sheet.glyphs.back().code, 0xe9u);  // sorted by code point: 'é' last
  for (size_t i = 0; i < sheet.glyphs.size(); ++i) {
    const auto& a = sheet.glyphs[i];
    EXPECT_GT(a.xadvance, 0) << a.code;
    EXPECT_LE(a.x + a.width, sheet.width);
    EXPECT_LE(a.y + a.height, sheet.height);
    for (size_t j = i + 1; j < sheet.glyphs.size(); ++j) {
      const auto& b = sheet.glyphs[j];
      EXPECT_TRUE(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y);
    }
  }
  // A capital stands on the baseline: its cell starts above it and ends just
  // below it (by the outline and shadow padding).
  const auto& cap = *std::find_if(sheet.glyphs.begin(), sheet.glyphs.end(), [](const auto& g) { return g.code == 'A'; });
  EXPECT_LT(cap.top, -spec.size / 2);
  EXPECT_GE(cap.top + cap.height, 0);
  EXPECT_LE(cap.top + cap.height, 1 + spec.size * 0.12 + 2);
  EXPECT_GT(sheet.base, spec.size / 2);
  EXPECT_GE(sheet.lineHeight, sheet.base);
  std::string one = sheet.fnt(1, "fonts.atf"), two = sheet.fnt(2, "fonts@2x.atf");
  EXPECT_NE(one.find("<char id=\"233\""), std::string::npos);
  EXPECT_NE(one.find("size=\"30\""), std::string::npos);
  EXPECT_NE(two.find("size=\"60\""), std::string::npos);
  EXPECT_NE(two.find("lineHeight=\"" + std::to_string(sheet.lineHeight * 2) + "\""), std::string::npos);
}

TEST(BitmapFonts, SmallerAndNarrowerGlyphsKeepTheNominalSize) {
  auto sheetOf = [](double glyphSize, double stretch) {
    bundler::FontSpec spec;
    spec.face = "Test";
    spec.file = "heavy";
    spec.size = 50;
    spec.glyphSize = glyphSize;
    spec.stretch = stretch;
    spec.style = "white";
    spec.chars = bundler::decodeUtf8("0");
    spec.atlas = "fonts";
    bundler::FontSheet sheet;
    std::string error;
    EXPECT_TRUE(bundler::buildFontSheet(spec, sheet, error)) << error;
    return sheet;
  };
  bundler::FontSheet plain = sheetOf(0, 100), small = sheetOf(25, 100), narrow = sheetOf(25, 50);
  ASSERT_EQ(plain.glyphs.size(), 1u);
  EXPECT_NEAR(small.glyphs[0].xadvance, plain.glyphs[0].xadvance / 2.0, 1);
  EXPECT_NEAR(narrow.glyphs[0].xadvance, plain.glyphs[0].xadvance / 4.0, 1);
  EXPECT_NEAR(narrow.lineHeight, plain.lineHeight / 2.0, 1) << "the height follows the glyph size only";
  std::string fnt = narrow.fnt(1, "fonts.atf");
  EXPECT_NE(fnt.find("size=\"50\""), std::string::npos) << "text fields scale by the nominal size";
  EXPECT_NE(fnt.find("stretchH=\"50\""), std::string::npos);
}

TEST(BitmapFonts, BadSpecsAreRejected) {
  const char* cases[] = {
      R"({"fonts": [{"face": "A", "file": "display", "size": 0, "atlas": "fonts"}]})",
      R"({"fonts": [{"face": "A", "file": "display", "size": 10}]})",
      R"({"fonts": [{"face": "A", "file": "display", "size": "big", "atlas": "f"}]})",
      R"({"fonts": [{"face": "A", "file": "display", "size": 10, "atlas": "f", "style": "neon"}]})",
      R"({"fonts": [{"face": "A", "file": "display", "size": 10, "atlas": "f", "chars": "klingon"}]})",
      R"({"fonts": [{"face": "A", "file": "display", "size": 10, "atlas": "f"},
                    {"face": "A", "file": "display", "size": 12, "atlas": "f"}]})",
      R"({"fonts": [{"face": "A", "file": "display", "size": 10, "atlas": "f", "glyphSize": 12}]})",
      R"({"fonts": [{"face": "A", "file": "display", "size": 10, "atlas": "f", "stretch": 20}]})",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    std::vector<bundler::FontSpec> specs;
    std::string error;
    EXPECT_FALSE(bundler::parseFontSpecs(nlohmann::json::parse(c), specs, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
