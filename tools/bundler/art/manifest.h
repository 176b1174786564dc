#pragma once
// The asset manifest: checks against the built bundle, and the C++ source
// that embeds it (with the loading bitmaps) into the game.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace bundler {

// Every file the asset loader would read for the manifest, bundle-relative
// (both variants of retina textures and fonts), in manifest order.
struct ManifestCheck {
  std::vector<std::string> problems;  // one line each
  std::vector<std::string> files;
};

// Checks the manifest's structure and its paths; with a non-empty `bundle`
// also that every file exists there and that font regions exist in their
// atlas XML.
ManifestCheck checkManifest(const std::string& xml, const std::filesystem::path& bundle);

// True for a bundle-relative path with no "..", no absolute start, no
// backslash and no empty segment.
bool safeRelativePath(const std::string& path);

struct EmbeddedBitmap {
  std::string name;
  std::vector<std::uint8_t> png;
};

// The source of vostrelka::embed_data (declared in src/assets/EmbedData.h).
std::string embedSource(const std::string& manifest, const std::vector<EmbeddedBitmap>& bitmaps);

// Draws the loading pictures of content/art/embedded/loading.json: each
// region at 1x under its name and at 2x under name + "_2X".
bool drawEmbeddedBitmaps(const std::filesystem::path& recipe, std::vector<EmbeddedBitmap>& out, std::string& error);

}  // namespace bundler
