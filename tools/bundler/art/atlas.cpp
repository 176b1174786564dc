/*
 * Builds the texture atlases and bitmap font files from JSON recipes and font specs. buildArt
 * turns each recipe region and each font sheet into a RegionSource, a size plus a drawing
 * callback, and groups them by atlas. Each atlas is packed once at 1x; that layout is then
 * rendered and described at 1x and 2x. Callbacks run late, during rendering, so whatever they
 * refer to must live until then. Helpers report failure through a bool and an error text, which
 * buildArt prints and counts.
 */
#include "art/atlas.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "art/draw.h"
#include "art/edge_extrusion.h"
#include "art/factoid_pictures.h"
#include "art/fonts.h"
#include "step.h"

namespace bundler {
namespace {

// Gap between regions in 1x pixels; it grows with the scale, to 4 at 2x.
constexpr int kPadding = 2;
constexpr int kMaxSize = 2048;  // at 1x; the 2x sheet is at most twice that

bool readJson(const std::filesystem::path& file, nlohmann::json& doc, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read " + file.string();
    return false;
  }
  // Parses with exceptions off and comments allowed: bad syntax comes back as a discarded value,
  // tested next.
  doc = nlohmann::json::parse(in, nullptr, false, true);
  if (doc.is_discarded()) {
    error = file.string() + ": not valid JSON";
    return false;
  }
  return true;
}

// Refuses blanks and control characters as well as the listed XML characters. Taking each
// character as unsigned lets UTF-8 bytes above 127 pass instead of counting as negative.
bool validRegionName(const std::string& n) {
  if (n.empty() || n.front() == '/' || n.back() == '/') return false;
  return std::all_of(n.begin(), n.end(), [](unsigned char c) { return c > 32 && c != '"' && c != '<' && c != '&'; });
}

// Sums up the emoji and picture layers in drawing order, joined by " + ", such as "emoji X +
// picture Y". Other layers add nothing, so the result may be empty. A field of the wrong type
// throws, which loadRecipe catches.
std::string pictureOf(const nlohmann::json& layers) {
  std::string shown;
  if (!layers.is_array()) return shown;
  for (const auto& layer : layers) {
    if (!layer.is_object()) continue;
    std::string op = layer.value("op", "");
    std::string what = op == "emoji" ? layer.value("char", "") : op == "picture" ? layer.value("kind", "") : "";
    if (!what.empty()) shown += (shown.empty() ? "" : " + ") + op + " " + what;
  }
  return shown;
}

}  // namespace

static bool loadRecipeJson(const std::filesystem::path& file, std::vector<RegionSource>& out, std::string& error);

// Syntax errors are reported without throwing, but a field of the wrong type still makes the JSON
// library throw; this wrapper turns that into an error text. On failure, out may already hold the
// regions read before the bad one, so callers should discard it.
bool loadRecipe(const std::filesystem::path& file, std::vector<RegionSource>& out, std::string& error) {
  try {
    return loadRecipeJson(file, out, error);
  } catch (const nlohmann::json::exception& e) {
    error = file.string() + ": " + e.what();
    return false;
  }
}

static bool loadRecipeJson(const std::filesystem::path& file, std::vector<RegionSource>& out, std::string& error) {
  nlohmann::json doc;
  if (!readJson(file, doc, error)) return false;
  if (!doc.is_object() || !doc.contains("regions") || !doc["regions"].is_array()) {
    error = file.string() + ": expected {\"palette\": ..., \"regions\": [...]}";
    return false;
  }
  // Shared, because each region's draw callback keeps using the palette after this function
  // returns.
  auto palette = std::make_shared<Palette>(doc.value("palette", "ui"));
  if (!palette->known()) {
    error = file.string() + ": unknown palette '" + doc.value("palette", "") + "'";
    return false;
  }
  for (const auto& r : doc["regions"]) {
    RegionSource src;
    src.name = r.value("name", "");
    const auto size = r.value("size", nlohmann::json::array());
    // The order matters: size must be known to be an array of two integers before its elements are
    // read.
    if (!validRegionName(src.name) || !size.is_array() || size.size() != 2 || !size[0].is_number_integer() ||
        !size[1].is_number_integer() || size[0].get<int>() <= 0 || size[1].get<int>() <= 0 ||
        size[0].get<int>() > kMaxSize || size[1].get<int>() > kMaxSize || !r.contains("draw")) {
      error = file.string() + ": region '" + src.name + "' needs a name, a size [w, h] and draw layers";
      return false;
    }
    src.width = size[0].get<int>();
    src.height = size[1].get<int>();
    // A copy of its own, since doc is gone by the time the callback draws.
    auto layers = std::make_shared<nlohmann::json>(r["draw"]);
    src.picture = pictureOf(*layers);
    int w = src.width, h = src.height;
    std::string name = src.name;
    // Works in 1x units at any scale, as renderSheet sets the transform first. The name is
    // captured so that a late drawing error still tells which region failed.
    src.draw = [layers, palette, w, h, name](cairo_t* cr, std::string& err) {
      if (drawLayers(cr, *layers, w, h, *palette, err)) return true;
      err = "region '" + name + "': " + err;
      return false;
    };
    out.push_back(std::move(src));
  }
  return true;
}

// Region i is drawn into layout.rects[i], so both lists must have the same order and the layout at
// least as many entries. Both outputs depend on the result: png is assigned once all drawing has
// succeeded, and error is set on failure.
bool renderSheet(const std::vector<RegionSource>& regions, const PackResult& layout, int scale,
                 std::vector<std::uint8_t>& png, std::string& error) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, layout.width * scale, layout.height * scale);
  cairo_t* cr = cairo_create(surface);
  // Cairo does not return null on failure; an impossible size shows up as an error status on the
  // context.
  bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  if (!ok) error = "cannot create a sheet of " + std::to_string(layout.width * scale) + " px";
  for (size_t i = 0; ok && i < regions.size(); ++i) {
    const PackedRect& r = layout.rects[i];
    // The clip keeps a region from painting over its neighbours. Translation comes before scaling
    // and so counts in sheet pixels: a region at x = 10 starts at pixel 20 at 2x, and its own
    // units are doubled after that.
    cairo_save(cr);
    cairo_rectangle(cr, r.x * scale, r.y * scale, r.width * scale, r.height * scale);
    cairo_clip(cr);
    cairo_translate(cr, r.x * scale, r.y * scale);
    cairo_scale(cr, scale, scale);
    ok = regions[i].draw(cr, error);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  // Each region takes half of the padding on its side.
  const int depth = layout.padding * scale / 2;
  // Runs after all drawing, so the edges are final. With a padding of 2 the depth is 1 pixel at 1x
  // and 2 at 2x, so neighbours meet in the gap without overlapping.
  for (size_t i = 0; ok && i < regions.size(); ++i) {
    const PackedRect& r = layout.rects[i];
    extrudeEdges(surface, PackedRect{r.name, r.x * scale, r.y * scale, r.width * scale, r.height * scale}, depth);
  }
  if (ok) {
    png = pngBytes(surface);
    if (png.empty()) ok = false, error = "cannot encode PNG";
  }
  cairo_surface_destroy(surface);
  return ok;
}

// Reuses renderSheet with a hand-made layout: a sheet exactly the size of the region, which sits
// at the origin.
bool renderPicture(const RegionSource& region, int scale, std::vector<std::uint8_t>& png, std::string& error) {
  PackResult one;
  one.ok = true;
  one.width = region.width;
  one.height = region.height;
  one.rects.push_back(PackedRect{region.name, 0, 0, region.width, region.height});
  return renderSheet({region}, one, scale, png, error);
}

std::string atlasXml(const std::string& imagePath, const PackResult& layout, int scale) {
  // Sorts pointers, leaving the layout alone: its order is what ties rectangles to regions.
  // Sorting by name also keeps the text independent of the packing order.
  std::vector<const PackedRect*> rects;
  for (const auto& r : layout.rects) rects.push_back(&r);
  std::sort(rects.begin(), rects.end(), [](const PackedRect* a, const PackedRect* b) { return a->name < b->name; });
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" << xmlEscape(imagePath) << "\">\n";
  for (const auto* r : rects) {
    o << "  <SubTexture name=\"" << xmlEscape(r->name) << "\" x=\"" << r->x * scale << "\" y=\"" << r->y * scale
      << "\" width=\"" << r->width * scale << "\" height=\"" << r->height * scale << "\"/>\n";
  }
  o << "</TextureAtlas>\n";
  return o.str();
}

// Returns the number of problems, 0 for success. Most failures skip just the item concerned, so
// that one run can report several.
int buildArt(const std::filesystem::path& content, const std::filesystem::path& out) {
  int problems = 0;
  auto fail = [&](const std::string& msg) {
    std::fprintf(stderr, "bundle art: %s\n", msg.c_str());
    ++problems;
  };
  std::map<std::string, std::vector<RegionSource>> atlases;
  std::string error;

  // Fonts first: their face aliases are used by the recipes' captions too.
  std::vector<FontSheet> sheets;
  std::filesystem::path fontsFile = content / "fonts" / "fonts.json";
  // Fonts are optional: without fonts.json no sheets are built and nothing is reported.
  if (std::filesystem::exists(fontsFile)) {
    nlohmann::json doc;
    std::vector<FontSpec> specs;
    if (!readJson(fontsFile, doc, error) || !parseFontSpecs(doc, specs, error)) {
      fail(error);
    } else {
      for (const auto& spec : specs) {
        FontSheet sheet;
        if (!buildFontSheet(spec, sheet, error)) {
          fail(error);
          continue;
        }
        sheets.push_back(std::move(sheet));
      }
    }
  }

  for (const auto& file : listFiles(content / "art", ".json")) {
    if (file.parent_path() != content / "art") continue;  // sub-folders hold other pictures
    std::vector<RegionSource> regions;
    if (!loadRecipe(file, regions, error)) {
      fail(error);
      continue;
    }
    // "<atlas>.<part>.json" adds its regions to the atlas "<atlas>", so one
    // atlas may be drawn from several recipe files.
    std::string stem = file.stem().string();
    // The atlas name ends at the first dot: "ui.icons.json" has the stem "ui.icons" and goes to
    // "ui". With no dot, find gives npos and the whole stem is used.
    auto& into = atlases[stem.substr(0, stem.find('.'))];
    for (auto& r : regions) into.push_back(std::move(r));
  }

  for (const auto& sheet : sheets) {
    // The callback keeps a pointer into sheets, so that vector must not grow or shrink from here
    // until the atlases are rendered.
    const FontSheet* s = &sheet;
    RegionSource src;
    src.name = sheet.spec.item;
    src.width = sheet.width;
    src.height = sheet.height;
    src.draw = [s](cairo_t* cr, std::string&) {
      s->draw(cr);
      return true;
    };
    atlases[sheet.spec.atlas].push_back(std::move(src));
    for (int scale : {1, 2}) {
      std::string suffix = scale == 2 ? "@2x" : "";
      std::string page = sheet.spec.atlas + suffix + ".atf";
      if (!writeFileIfChanged(out / "fonts" / (sheet.spec.face + suffix + ".fnt"), sheet.fnt(scale, page)))
        fail("cannot write the font " + sheet.spec.face);
    }
  }

  // Has to wait until recipes and fonts have filled the atlases, as it checks the factoids against
  // their regions.
  for (const auto& problem : factoidPictureProblems(content / "data" / "factoids.xml", atlases)) fail(problem);

  for (auto& [name, regions] : atlases) {
    std::set<std::string> names;
    std::vector<PackItem> items;
    for (const auto& r : regions) {
      // A duplicate is counted as a problem but still packed, which keeps items and regions
      // aligned by index.
      if (!names.insert(r.name).second) fail("atlas '" + name + "': region '" + r.name + "' is defined twice");
      items.push_back({r.name, r.width, r.height});
    }
    // One layout serves both scales, so every 2x coordinate is exactly twice its 1x counterpart.
    PackResult layout = packAtlas(items, kPadding, kMaxSize);
    if (!layout.ok) {
      fail("atlas '" + name + "': its regions do not fit a " + std::to_string(kMaxSize) + " px sheet");
      continue;
    }
    for (int scale : {1, 2}) {
      std::string suffix = scale == 2 ? "@2x" : "";
      std::vector<std::uint8_t> png;
      if (!renderSheet(regions, layout, scale, png, error)) {
        fail("atlas '" + name + "': " + error);
        // A drawing failure at 1x also skips 2x; the next atlas still gets its turn.
        break;
      }
      // The .atf file holds the PNG bytes from renderSheet. If writing it fails, the XML is not
      // written either, as the second call is then skipped.
      if (!writeFileIfChanged(out / "graphics" / "atf" / (name + suffix + ".atf"), png) ||
          !writeFileIfChanged(out / "graphics" / (name + suffix + ".xml"),
                              atlasXml(name + suffix + ".atf", layout, scale)))
        fail("cannot write the atlas " + name);
    }
  }
  return problems;
}

}  // namespace bundler
