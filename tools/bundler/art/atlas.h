#pragma once
// Texture atlases drawn from the recipes of content/art/ and the glyph
// sheets of content/fonts/, at 1x and at 2x.
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "art/packer.h"

namespace bundler {

struct RegionSource {
  std::string name;
  int width = 0, height = 0;  // 1x size
  // What the region shows, from its emoji and drawn-picture layers (such as
  // "emoji 🐈" or "picture sphinx"); empty when it has none.
  std::string picture;
  // Draws in 1x units with the region's corner at the origin.
  std::function<bool(cairo_t*, std::string& error)> draw;
};

// Draws every region of the layout at `scale` into one sheet; PNG bytes.
bool renderSheet(const std::vector<RegionSource>& regions, const PackResult& layout, int scale,
                 std::vector<std::uint8_t>& png, std::string& error);

// Renders one picture (w x h at 1x) at `scale`.
bool renderPicture(const RegionSource& region, int scale, std::vector<std::uint8_t>& png, std::string& error);

// The atlas XML for the layout at `scale`; SubTextures sorted by name.
std::string atlasXml(const std::string& imagePath, const PackResult& layout, int scale);

// The `art` step: every atlas of content/art/*.json and every font of
// content/fonts/fonts.json into `out`. Returns the number of problems
// (printed to stderr).
int buildArt(const std::filesystem::path& content, const std::filesystem::path& out);

// Region sources of one recipe file (content/art/<atlas>.json).
bool loadRecipe(const std::filesystem::path& file, std::vector<RegionSource>& out, std::string& error);

}  // namespace bundler
