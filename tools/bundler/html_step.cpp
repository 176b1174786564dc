// Step "html": checks the local web pages of content/html/ (the terms of
// use and the privacy notice) and copies them to html/ in the bundle.
#include <cstdio>
#include <set>
#include <string>

#include "html_check.h"
#include "step.h"

BUNDLE_STEP(htmlStep, "html", "check and copy the local web pages (content/html -> html/)") {
  auto files = bundler::listFiles(ctx.content / "html", ".html");
  std::set<std::string> pages;
  for (const auto& f : files) pages.insert(f.filename().string());
  int failures = 0;
  for (const auto& path : files) {
    std::vector<std::uint8_t> bytes;
    if (!bundler::readFile(path, bytes)) {
      std::fprintf(stderr, "html: cannot read %s\n", path.c_str());
      ++failures;
      continue;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto errors = bundler::checkHtmlPage(text);
    for (const auto& e : errors) std::fprintf(stderr, "html: %s: %s\n", path.c_str(), e.c_str());
    if (!errors.empty()) {
      ++failures;
      continue;
    }
    if (!bundler::writeFileIfChanged(ctx.out / "html" / path.filename(), bytes)) ++failures;
  }
  for (const char* needed : {"terms.html", "privacy.html"}) {
    if (!pages.count(needed)) {
      std::fprintf(stderr, "html: content/html/%s is missing\n", needed);
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
