// Step "data": checks the XML data files of content/data/ and copies them,
// byte for byte, to binaries/ in the bundle.
#include <cstdio>
#include <string>

#include "data_validate.h"
#include "step.h"

// A bad file is reported and skipped, not fatal at once, so one run shows the problems of all
// files. Good files are still written even when the step ends up returning 1.
BUNDLE_STEP(dataStep, "data", "check and copy the XML data files (content/data -> binaries/)") {
  auto dir = ctx.content / "data";
  auto files = bundler::listFiles(dir);
  int failures = 0, copied = 0;
  for (const auto& path : files) {
    auto name = path.filename().string();
    if (name == "README.md" || name.starts_with(".")) continue;
    std::vector<std::uint8_t> bytes;
    if (!bundler::readFile(path, bytes)) {
      std::fprintf(stderr, "data: cannot read %s\n", path.c_str());
      ++failures;
      continue;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The name selects the checks, so renaming a file can change what is verified.
    auto errors = bundler::validateDataFile(name, text);
    if (!errors.empty()) {
      for (const auto& e : errors) std::fprintf(stderr, "data: %s: %s\n", path.c_str(), e.c_str());
      ++failures;
      continue;
    }
    if (!bundler::writeFileIfChanged(ctx.out / "binaries" / name, bytes)) {
      ++failures;
      continue;
    }
    ++copied;
  }
  if (failures) {
    std::fprintf(stderr, "data: %d file(s) rejected\n", failures);
    return 1;
  }
  // An empty folder, or one with only skipped names, counts as a failure rather than a silent
  // success.
  if (copied == 0) {
    std::fprintf(stderr, "data: no data files in %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
