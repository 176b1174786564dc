// The `manifest` step: checks content/manifest.xml against the finished
// bundle and writes the embedded-data source (--embed FILE).
#include <cstdio>
#include <string>

#include "art/fonts.h"
#include "art/manifest.h"
#include "step.h"

// Checks the asset manifest against the finished bundle and, when --embed names a file, writes a
// source made from the manifest text and the drawn bitmaps. It reads ctx.out, so the bundle must
// be complete before it runs. Any problem ends it before the embedding, so that source comes only
// from a manifest that passed.
BUNDLE_STEP(runManifest, "manifest", "check the asset manifest against the bundle; --embed FILE writes its source") {
  std::string embed;
  for (size_t i = 0; i < ctx.args.size(); ++i)
    if (ctx.args[i] == "--embed" && i + 1 < ctx.args.size()) embed = ctx.args[++i];
  std::vector<std::uint8_t> bytes;
  if (!bundler::readFile(ctx.content / "manifest.xml", bytes)) {
    std::fprintf(stderr, "bundle manifest: cannot read %s\n", (ctx.content / "manifest.xml").c_str());
    return 1;
  }
  std::string xml(bytes.begin(), bytes.end());
  bundler::ManifestCheck check = bundler::checkManifest(xml, ctx.out);
  for (const auto& p : check.problems) std::fprintf(stderr, "bundle manifest: %s\n", p.c_str());
  if (!check.problems.empty()) return 1;
  if (embed.empty()) return 0;
  std::vector<bundler::EmbeddedBitmap> bitmaps;
  std::string error;
  // The aliases load before the bitmaps are drawn; if loading fails the drawing is skipped, and
  // error keeps the first cause.
  if (!bundler::loadFaceAliases((ctx.content / "fonts" / "fonts.json").string(), error) ||
      !bundler::drawEmbeddedBitmaps(ctx.content / "art" / "embedded" / "loading.json", bitmaps, error)) {
    std::fprintf(stderr, "bundle manifest: %s\n", error.c_str());
    return 1;
  }
  return bundler::writeFileIfChanged(embed, bundler::embedSource(xml, bitmaps)) ? 0 : 1;
}
