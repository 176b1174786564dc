/*
 * Builds art from the repository's recipes and from small made-up ones, then judges the result by
 * its bytes, its pixels and the text of its errors. A recipe goes through loadRecipe, which yields
 * regions, and a region's draw callback then paints it, either straight onto a cairo surface or
 * through renderPicture and renderSheet as PNG bytes. Structural faults are expected from loading
 * and drawing faults from painting, so the tests check the two stages apart. Font tests take the
 * shorter way from a spec to a glyph sheet and its text description. Tests that write files do so
 * in named folders of the program's scratch folder, so a name in use must not be taken a second
 * time.
 */
#include "art/atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "art/draw.h"
#include "art/factoid_pictures.h"
#include "art/fonts.h"
#include "png_info.h"
#include "scratch.h"
#include "step.h"

namespace fs = std::filesystem;

namespace {

// Empties the folder before handing it out, so leftovers of an earlier call never mix with new
// output. The same name gives the same folder throughout the process: asking again while the first
// is in use wipes it. If an ASSERT leaves a test before its own clean-up, the folder stays until
// the scratch folder goes at exit.
fs::path tempDir(const std::string& name) {
  fs::path p = vktest::scratchPath("bundler-" + name);
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// Keys are paths relative to root, so trees built in two different folders can be compared entry
// by entry. Indexing the map makes the entry that readFile then fills in place.
std::map<std::string, std::vector<std::uint8_t>> readTree(const fs::path& root) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& f : bundler::listFiles(root)) bundler::readFile(f, files[fs::relative(f, root).string()]);
  return files;
}

// Equal sizes, together with every name of the first tree being found in the second, prove that
// both builds wrote the same set of files; the bytes are compared after that.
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
    // The length test comes first because size() is unsigned: for a name shorter than four
    // characters the subtraction would wrap round and substr would throw.
    if (rel.size() > 4 && rel.substr(rel.size() - 4) == ".atf") {
      auto png = bundler_test::readPng(bytes);
      EXPECT_TRUE(png.ok) << rel;
      // A tIME chunk counts in whole seconds, so two builds within one second could carry equal
      // stamps and still pass the byte comparison. Looking for the chunk itself doesn't depend on
      // that timing.
      for (const auto& c : png.chunks) EXPECT_NE(c, "tIME") << rel << " carries a time stamp";
    }
  }

  std::map<std::string, fs::file_time_type> stamps;
  for (const auto& f : bundler::listFiles(a)) stamps[f.string()] = fs::last_write_time(f);
  // Lets the clock move on past the recorded write times; without the pause a file rewritten at
  // once could end up with the same stamp and look untouched.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(bundler::buildArt(content, a), 0);
  // A file that appears only in the second run has no recorded stamp, so the map supplies a
  // default one and the comparison fails for it too.
  for (const auto& f : bundler::listFiles(a)) EXPECT_EQ(fs::last_write_time(f), stamps[f.string()]) << f;
  fs::remove_all(a);
  fs::remove_all(b);
}

TEST(ArtRecipes, MalformedRegionsAreRejectedWithTheirName) {
  struct Case {
    const char* json;
    const char* expect;  // part of the error text
  };
  // These recipes are sound in structure and wrong in what they draw. They must load, and fail
  // only when the region is rendered.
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
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before loadRecipe opens the file. A named stream would need closing first.
    std::ofstream(file) << c.json;
    std::vector<bundler::RegionSource> regions;
    std::string error;
    ASSERT_TRUE(bundler::loadRecipe(file, regions, error)) << error;
    std::vector<std::uint8_t> png;
    EXPECT_FALSE(bundler::renderPicture(regions.at(0), 1, png, error));
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    // The quotes are part of what is looked for: a bare letter a would be found in almost any
    // message, and the test would no longer show that the region was named.
    EXPECT_NE(error.find("'a'"), std::string::npos) << error;
  }
  // These must already fail at loading: a zero width, an unknown palette, a missing name, a name
  // or palette that is a number, and text that isn't JSON. The empty "draw" lists are not the
  // cause, since the list above shows a recipe with one loading and failing later.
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
  // ARGB32 keeps a pixel as one 32-bit word in the machine's byte order with alpha in the top
  // bits, so on a little-endian machine byte 3 is the alpha. Rows are found by the stride, which
  // cairo may make longer than width times 4. The vase must cover more than 600 of the 2400 pixels
  // nearly opaquely, but not all of them.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 40; ++x) opaque += px[y * cairo_image_surface_get_stride(s) + x * 4 + 3] > 200;
  cairo_surface_destroy(s);
  EXPECT_GT(opaque, 40 * 60 / 4);
  EXPECT_LT(opaque, 40 * 60);  // a shape, not a filled box
  fs::remove_all(dir);
}

// A filter reading just past a region (a scaled or moved picture's edge) must
// read the region's own edge on a side where its art is cut off (a tile, a
// strip), and clear where its art ends (a glow fading out, a card's rounded
// corners, which a turned card would otherwise lose). Only the region's half
// of the padding changes.
TEST(AtlasSheets, ARegionsCutOffSidesRunOnIntoItsHalfOfThePadding) {
  struct Case {
    const char* name;
    int w, h;
    bool acrossCut, alongCut;  // its left and right sides cut off; its top and bottom
    std::function<void(cairo_t*, int, int)> paint;
  };
  const std::vector<Case> cases = {
      {"ramp", 7, 5, true, true,  // opaque, every edge pixel a colour of its own
       [](cairo_t* cr, int w, int h) {
         cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
         cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.2, 0);
         cairo_pattern_add_color_stop_rgb(g, 1, 0, 0.3, 1);
         cairo_set_source(cr, g);
         cairo_paint(cr);
         cairo_pattern_destroy(g);
       }},
      {"veil", 4, 6, true, true,  // evenly see-through
       [](cairo_t* cr, int, int) {
         // An even 0.4 alpha reveals a pixel painted twice: blending the colour over itself would
         // give 0.4 + 0.6 * 0.4 = 0.64 instead of 0.4.
         cairo_set_source_rgba(cr, 0.2, 0.8, 0.3, 0.4);
         cairo_paint(cr);
       }},
      {"thread", 1, 9, true, true,
       [](cairo_t* cr, int, int) {
         // With a width of 1 the same column is both the left and the right edge, so the padding
         // on either side must repeat it.
         cairo_set_source_rgb(cr, 0.9, 0.9, 0.1);
         cairo_paint(cr);
       }},
      {"dot", 1, 1, true, true,
       [](cairo_t* cr, int, int) {
         cairo_set_source_rgb(cr, 0.1, 0.1, 0.9);
         cairo_paint(cr);
       }},
      {"fog", 6, 8, true, false,  // a strip set side by side, fading out above and below
       [](cairo_t* cr, int, int h) {
         cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
         // The ends keep a little alpha on purpose. At 0 a wrongly repeated top or bottom row
         // would be as clear as the padding expected there, and the test could not tell them
         // apart.
         cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.05);
         cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.9);
         cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.05);
         cairo_set_source(cr, g);
         cairo_paint(cr);
         cairo_pattern_destroy(g);
       }},
      {"glow", 9, 8, false, false,  // fades out towards every edge
       [](cairo_t* cr, int w, int h) {
         // The radius of 6.75 reaches past the sides, 4.5 from the centre, so the art is still
         // about 0.4 opaque there. Edge pixels copied into the padding would therefore show
         // against the clear that is expected.
         cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, 0, w / 2.0, h / 2.0, w * 0.75);
         cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
         cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.1);
         cairo_set_source(cr, g);
         cairo_paint(cr);
         cairo_pattern_destroy(g);
       }},
      {"card", 9, 7, false, false,  // opaque to its box but for the rounded corners
       [](cairo_t* cr, int w, int h) {
         bundler::roundedRect(cr, 0, 0, w, h, 2.5);
         cairo_set_source_rgb(cr, 0.1, 0.2, 0.4);
         cairo_fill(cr);
       }},
  };
  std::vector<bundler::RegionSource> regions;
  std::vector<bundler::PackItem> items;
  for (const auto& c : cases) {
    bundler::RegionSource r;
    r.name = c.name;
    r.width = c.w;
    r.height = c.h;
    r.draw = [paint = c.paint, w = c.w, h = c.h](cairo_t* cr, std::string&) {
      paint(cr, w, h);
      return true;
    };
    // regions, items and cases are filled in step, and the check below also reads layout.rects and
    // alone by the same index. Skipping or reordering an entry in one of them would compare a
    // region with another's picture.
    regions.push_back(r);
    items.push_back({c.name, c.w, c.h});
  }
  const bundler::PackResult layout = bundler::packAtlas(items, 2, 64);
  ASSERT_TRUE(layout.ok);
  for (int scale : {1, 2}) {
    SCOPED_TRACE("at " + std::to_string(scale) + "x");
    const int depth = scale;  // half of the padding of 2 at 1x
    std::vector<std::uint8_t> png;
    std::string error;
    ASSERT_TRUE(bundler::renderSheet(regions, layout, scale, png, error)) << error;
    const auto sheet = bundler_test::decodePng(png);
    ASSERT_EQ(sheet.width, layout.width * scale);
    // A lone picture has no padding to fill: it is the region as drawn.
    std::vector<bundler_test::PngPixels> alone;
    for (const auto& r : regions) {
      ASSERT_TRUE(bundler::renderPicture(r, scale, png, error)) << error;
      alone.push_back(bundler_test::decodePng(png));
      ASSERT_EQ(alone.back().width, r.width * scale);
    }
    // Rebuilds the expected sheet pixel by pixel from the lone pictures, so it catches both
    // padding left unfilled and paint that strays beyond a region's own half.
    int wrong = 0;
    for (int y = 0; y < sheet.height; ++y)
      for (int x = 0; x < sheet.width; ++x) {
        std::uint32_t expect = 0;
        std::string from = "clear";
        for (size_t i = 0; i < cases.size(); ++i) {
          const auto& p = layout.rects[i];
          const int left = p.x * scale, top = p.y * scale;
          const int right = left + p.width * scale, bottom = top + p.height * scale;
          // Leaves out pixels beyond the region and its band, which is 1 pixel wide at 1x and 2 at
          // 2x. A pixel that no region claims keeps the expected value 0, fully clear.
          if (x < left - depth || x >= right + depth || y < top - depth || y >= bottom + depth) continue;
          // The two flags tell on which axis the pixel lies outside the region; in a corner of the
          // band both are set, so a corner is filled only where both pairs of sides are cut off.
          // Clamping then picks the nearest edge pixel: for a region 7 wide with left at 10, x =
          // 17 is clamped to 16 and reads column 6 of the lone picture. The fog strip fills left
          // and right but keeps its corners clear.
          const bool across = x < left || x >= right, along = y < top || y >= bottom;
          if ((!across || cases[i].acrossCut) && (!along || cases[i].alongCut))
            expect = alone[i].at(std::clamp(x, left, right - 1) - left, std::clamp(y, top, bottom - 1) - top);
          from = p.name;
        }
        // The count goes up for every mismatch, while only the first five are printed, so a sheet
        // that is wrong throughout doesn't flood the log.
        if (sheet.at(x, y) != expect && ++wrong <= 5)
          ADD_FAILURE() << "(" << x << ", " << y << ") near " << from << ": " << std::hex << sheet.at(x, y)
                        << " for " << expect;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// One pixel of a surface, unpremultiplied back to 0..255 channels.
struct Pixel {
  int a, r, g, b;
};
// Cairo stores colours already multiplied by alpha, so each channel is scaled back: half-clear
// white is held as 128 in every channel and gives 128 * 255 / 128 = 255. An alpha of 0 has no
// colour to recover and returns zeros, which also avoids dividing by it.
Pixel pixelAt(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
  const int a = static_cast<int>(v >> 24);
  auto channel = [&](int shift) { return a ? static_cast<int>(((v >> shift) & 255) * 255 / a) : 0; };
  return {a, channel(16), channel(8), channel(0)};
}

TEST(ArtRecipes, AGroupIsPutDownAsOne) {
  struct Case {
    const char* what;
    const char* layers;
    int x, y;
    Pixel expect;
  };
  // Two white squares overlapping on columns 2..5 of an 8 x 8 picture.
  const std::string overlap = R"([{"op": "rect", "color": "white", "box": [0, 0, 6, 8]},)"
                              R"({"op": "rect", "color": "white", "box": [2, 0, 6, 8]}])";
  // Column 3 lies under both squares and column 7 under one, and both must come out at alpha 128.
  // Fading each square by itself would leave 0.5 + 0.5 * 0.5 = 0.75 on the overlap, about 191.
  // These strings are named variables because the cases keep bare pointers into them.
  const std::string fade = R"([{"op": "group", "alpha": 0.5, "draw": )" + overlap + "}]";
  const std::string red = R"({"op": "rect", "color": "#e00000"})";
  // The expected 67 is the red channel's 224 (hex e0) times its usual brightness weight of about
  // 0.3.
  const std::string grey = R"([{"op": "group", "grey": 1, "draw": [)" + red + "]}]";
  const std::string dim = R"([{"op": "group", "dim": 0.5, "draw": [{"op": "rect", "color": "white"}]}])";
  const std::string cut = R"([{"op": "group", "box": [0, 0, 4, 8], "draw": [{"op": "rect", "color": "white"}]}])";
  const Case cases[] = {
      {"a faded group is as clear where its shapes overlap", fade.c_str(), 3, 4, {128, 255, 255, 255}},
      {"... as where one shape lies alone", fade.c_str(), 7, 4, {128, 255, 255, 255}},
      {"grey keeps the brightness and drops the colour", grey.c_str(), 4, 4, {255, 67, 67, 67}},
      {"dim darkens", dim.c_str(), 4, 4, {255, 128, 128, 128}},
      {"the group's box cuts what reaches past it", cut.c_str(), 6, 4, {0, 0, 0, 0}},
      {"... and keeps what lies inside", cut.c_str(), 2, 4, {255, 255, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(s);
    std::string error;
    ASSERT_TRUE(bundler::drawLayers(cr, nlohmann::json::parse(c.layers), 8, 8, bundler::Palette("ui"), error))
        << error;
    cairo_destroy(cr);
    const Pixel got = pixelAt(s, c.x, c.y);
    cairo_surface_destroy(s);
    EXPECT_NEAR(got.a, c.expect.a, 2);
    // Colours get a wider margin than alpha because scaling back magnifies rounding: at alpha 128
    // a stored 127 instead of 128 already reads as 253.
    EXPECT_NEAR(got.r, c.expect.r, 3);
    EXPECT_NEAR(got.g, c.expect.g, 3);
    EXPECT_NEAR(got.b, c.expect.b, 3);
  }
  std::string error;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_t* cr = cairo_create(s);
  // A group without its layers must name the missing key, and a fault inside a group must come out
  // through the group. Both calls share one error string, but they look for different texts, so a
  // message left from the first can't satisfy the second.
  EXPECT_FALSE(bundler::drawLayers(cr, nlohmann::json::parse(R"([{"op": "group"}])"), 8, 8, bundler::Palette("ui"),
                                   error));
  EXPECT_NE(error.find("\"draw\""), std::string::npos) << error;
  EXPECT_FALSE(bundler::drawLayers(cr, nlohmann::json::parse(R"([{"op": "group", "draw": [{"op": "blob"}]}])"), 8, 8,
                                   bundler::Palette("ui"), error));
  EXPECT_NE(error.find("unknown op"), std::string::npos) << error;
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

// The home screen lays these pictures side by side in long strips: the last
// column of each must run on into its first, at both scales.
TEST(HomeArt, TiledPicturesMeetWithoutASeam) {
  std::vector<bundler::RegionSource> regions;
  std::string error;
  ASSERT_TRUE(bundler::loadRecipe(fs::path(VK_SOURCE_DIR) / "content" / "art" / "ui_home.json", regions, error))
      << error;
  for (const char* tile : {"fog_bottom", "back_fog"}) {
    auto region = std::find_if(regions.begin(), regions.end(), [&](const auto& r) { return r.name == tile; });
    ASSERT_NE(region, regions.end()) << tile;
    for (int scale : {1, 2}) {
      SCOPED_TRACE(std::string(tile) + " at " + std::to_string(scale) + "x");
      const int w = region->width * scale, h = region->height * scale;
      cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      cairo_t* cr = cairo_create(s);
      // The region draws in its 1x units, so the context is scaled to fill a surface that is
      // already w by h pixels.
      cairo_scale(cr, scale, scale);
      ASSERT_TRUE(region->draw(cr, error)) << error;
      cairo_destroy(cr);
      // A slanting edge may step across a row or two; a cut-off shape steps across many.
      std::vector<int> steps;
      // Compares the alpha of the last and first columns row by row; a difference above 32 of 255
      // counts as a step. Up to two such rows are let through at either scale.
      for (int y = 0; y < h; ++y)
        if (std::abs(pixelAt(s, w - 1, y).a - pixelAt(s, 0, y).a) > 32) steps.push_back(y);
      cairo_surface_destroy(s);
      EXPECT_LE(steps.size(), 2u) << "first at row " << (steps.empty() ? -1 : steps.front());
    }
  }
}

// A content folder with two empires' factoids and their summary atlases, each
// icon given as its draw layers.
struct FactoidFixture {
  fs::path content;
  explicit FactoidFixture(const std::map<std::string, std::string>& icons) : content(tempDir("factoids")) {
    fs::create_directories(content / "art");
    fs::create_directories(content / "data");
    std::ofstream(content / "data" / "factoids.xml")
        << R"(<factoids><empire name="egypt"><factoid type="cat" id="1">a</factoid>)"
        << R"(<factoid type="nile" id="2">b</factoid></empire>)"
        << R"(<empire name="rome"><factoid type="wolf" id="3">c</factoid></empire></factoids>)";
    std::map<std::string, std::string> files;
    for (const auto& [region, layers] : icons) {
      auto slash = region.find('/');
      std::string& f = files[region.substr(0, slash)];
      // Regions of one empire are gathered into one list, with a comma put before each but the
      // first, so that the file written below is valid JSON.
      f += std::string(f.empty() ? "" : ",") + R"({"name": "bt/factoid_icon_)" + region.substr(slash + 1) +
           R"(", "size": [64, 64], "draw": )" + layers + "}";
    }
    for (const auto& [empire, regions] : files)
      std::ofstream(content / "art" / (empire + "_summary.json")) << R"({"palette": "ui", "regions": [)" << regions
                                                                  << "]}";
  }
  ~FactoidFixture() { fs::remove_all(content); }
  // Loads every atlas under its file name without the extension, which is the name the problem
  // texts use. The check is an EXPECT because a fatal ASSERT returns without a value and won't
  // compile in a function that returns one.
  std::vector<std::string> problems() const {
    std::map<std::string, std::vector<bundler::RegionSource>> atlases;
    std::string error;
    for (const auto& f : bundler::listFiles(content / "art", ".json"))
      EXPECT_TRUE(bundler::loadRecipe(f, atlases[f.stem().string()], error)) << error;
    return bundler::factoidPictureProblems(content / "data" / "factoids.xml", atlases);
  }
};

TEST(FactoidPictures, EachFactoidNeedsAPictureOfItsOwn) {
  const std::string cat = R"([{"op": "emoji", "char": "🐈"}, {"op": "text", "text": "CAT"}])";
  const std::string nile = R"([{"op": "picture", "kind": "nile"}])";
  const std::string wolf = R"([{"op": "emoji", "char": "🐺"}])";
  struct Case {
    const char* what;
    std::map<std::string, std::string> icons;
    const char* expect;  // part of the one problem, or "" for none
  };
  // Each faulty set holds one fault and must give one problem. A text label beside an emoji is
  // accepted, as in the cat icon, while an ellipse with a word is not a picture. Of two alike, the
  // later factoid is reported and the earlier one named, also when they belong to different
  // empires.
  const Case cases[] = {
      {"every factoid drawn", {{"egypt/cat", cat}, {"egypt/nile", nile}, {"rome/wolf", wolf}}, ""},
      {"an icon missing", {{"egypt/cat", cat}, {"rome/wolf", wolf}}, "factoid 2: atlas 'egypt_summary' has no region"},
      {"a word for a picture",
       {{"egypt/cat", R"([{"op": "ellipse"}, {"op": "text", "text": "CAT"}])"}, {"egypt/nile", nile},
        {"rome/wolf", wolf}},
       "factoid 1: 'bt/factoid_icon_cat' shows no picture"},
      {"two factoids of one empire alike", {{"egypt/cat", cat}, {"egypt/nile", cat}, {"rome/wolf", wolf}},
       "factoid 2: 'bt/factoid_icon_nile' shows the same picture as factoid 1"},
      {"alike across empires", {{"egypt/cat", cat}, {"egypt/nile", nile}, {"rome/wolf", nile}},
       "factoid 3: 'bt/factoid_icon_wolf' shows the same picture as factoid 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FactoidFixture fixture(c.icons);
    auto problems = fixture.problems();
    if (*c.expect == 0) {
      // The streamed part is evaluated only when the expectation fails, that is when the list has
      // an entry, so front() is not called on an empty list.
      EXPECT_TRUE(problems.empty()) << problems.front();
    } else {
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems[0].find(c.expect), std::string::npos) << problems[0];
    }
  }
  // The art step itself fails on such a problem.
  FactoidFixture shared({{"egypt/cat", cat}, {"egypt/nile", cat}, {"rome/wolf", wolf}});
  fs::path out = tempDir("factoids_out");
  EXPECT_EQ(bundler::buildArt(shared.content, out), 1);
  fs::remove_all(out);
}

TEST(FactoidPictures, EmojiAndDrawnPicturesFillTheirBox) {
  for (const char* layer : {R"({"op": "emoji", "char": "🐘"})", R"({"op": "picture", "kind": "aqueduct"})"}) {
    SCOPED_TRACE(layer);
    nlohmann::json layers = nlohmann::json::array({nlohmann::json::parse(layer)});
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 48, 48);
    cairo_t* cr = cairo_create(s);
    std::string error;
    ASSERT_TRUE(bundler::drawLayers(cr, layers, 48, 48, bundler::Palette("ui"), error)) << error;
    cairo_destroy(cr);
    cairo_surface_flush(s);
    int opaque = 0;
    const unsigned char* px = cairo_image_surface_get_data(s);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) opaque += px[y * cairo_image_surface_get_stride(s) + x * 4 + 3] > 200;
    cairo_surface_destroy(s);
    // More than 768 of the 2304 pixels must be nearly opaque, so a picture drawn tiny in a corner
    // of its box fails.
    EXPECT_GT(opaque, 48 * 48 / 3);
  }
  std::string error;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_t* cr = cairo_create(s);
  // A plain letter must be refused as an emoji rather than drawn as text.
  EXPECT_FALSE(bundler::drawLayers(cr, nlohmann::json::parse(R"([{"op": "emoji", "char": "q"}])"), 8, 8,
                                   bundler::Palette("ui"), error));
  EXPECT_NE(error.find("no colour picture"), std::string::npos) << error;
  EXPECT_FALSE(bundler::drawLayers(cr, nlohmann::json::parse(R"([{"op": "picture", "kind": "blob"}])"), 8, 8,
                                   bundler::Palette("ui"), error));
  EXPECT_NE(error.find("unknown picture"), std::string::npos) << error;
  cairo_destroy(cr);
  cairo_surface_destroy(s);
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
  // The space counts as well: it needs a glyph entry, and the loop below demands a positive
  // advance of it, or words would run together.
  ASSERT_EQ(sheet.glyphs.size(), spec.chars.size());
  EXPECT_EQ(sheet.glyphs.back().code, 0xe9u);  // sorted by code point: 'é' last
  for (size_t i = 0; i < sheet.glyphs.size(); ++i) {
    const auto& a = sheet.glyphs[i];
    EXPECT_GT(a.xadvance, 0) << a.code;
    EXPECT_LE(a.x + a.width, sheet.width);
    EXPECT_LE(a.y + a.height, sheet.height);
    for (size_t j = i + 1; j < sheet.glyphs.size(); ++j) {
      const auto& b = sheet.glyphs[j];
      // Two cells are apart when one ends at or before the start of the other on at least one
      // axis; cells that merely touch are allowed.
      EXPECT_TRUE(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y);
    }
  }
  // A capital stands on the baseline: its cell starts above it and ends just
  // below it (by the outline and shadow padding).
  const auto& cap = *std::find_if(sheet.glyphs.begin(), sheet.glyphs.end(), [](const auto& g) { return g.code == 'A'; });
  // top is measured from the baseline and is negative above it. At size 30 the cell must start
  // more than 15 above the baseline and end between 0 and 6.6 below it (1 + 3.6 + 2).
  EXPECT_LT(cap.top, -spec.size / 2);
  EXPECT_GE(cap.top + cap.height, 0);
  EXPECT_LE(cap.top + cap.height, 1 + spec.size * 0.12 + 2);
  EXPECT_GT(sheet.base, spec.size / 2);
  EXPECT_GE(sheet.lineHeight, sheet.base);
  // The same sheet is described at both scales: the 2x text must carry doubled measures, 60 for a
  // size of 30, while character ids stay code points (233 is é).
  std::string one = sheet.fnt(1, "fonts.atf"), two = sheet.fnt(2, "fonts@2x.atf");
  EXPECT_NE(one.find("<char id=\"233\""), std::string::npos);
  EXPECT_NE(one.find("size=\"30\""), std::string::npos);
  EXPECT_NE(two.find("size=\"60\""), std::string::npos);
  EXPECT_NE(two.find("lineHeight=\"" + std::to_string(sheet.lineHeight * 2) + "\""), std::string::npos);
}

// With a nominal size of 50, a glyphSize of 0 is expected to draw at that size, 25 at half of it,
// and 25 with a stretch of 50 at a quarter of the width. If the plain zero advanced by 28, the
// others should advance by about 14 and 7; the margin of 1 allows for rounding to whole pixels.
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
  // Every entry is valid JSON, so the refusal has to come from parseFontSpecs: a size of zero, no
  // atlas, a size given as text, an unknown style, an unknown character set, one face listed twice
  // even at another size, glyphs larger than the nominal size, and a stretch of 20.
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
