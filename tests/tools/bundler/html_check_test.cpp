// The local web pages' checks: the built pages pass, and a page that would
// run a script, fetch anything or offer a link (the web view follows none)
// is refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "html_check.h"
#include "step.h"

namespace fs = std::filesystem;

namespace {

TEST(HtmlCheck, TheBundledPagesPass) {
  // Both page names are spelled out, so a page added to the bundle is checked here only once its
  // name joins this list.
  for (const char* name : {"terms.html", "privacy.html"}) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes;
    // ASSERT leaves the whole test at the first page that cannot be read, so the pages after it go
    // unchecked in that run.
    ASSERT_TRUE(bundler::readFile(fs::path(VK_BUNDLE_DIR) / "html" / name, bytes));
    std::string text(bytes.begin(), bytes.end());
    EXPECT_TRUE(bundler::checkHtmlPage(text).empty());
    EXPECT_NE(text.find("this computer"), std::string::npos) << "says where things are kept";
  }
}

TEST(HtmlCheck, RefusesScriptsFetchesAndLinks) {
  struct Case {
    const char* html;
    const char* problem;
  };
  // SCRIPT and HREF in capitals pin that case does not matter, and href=#top that quotes do not. A
  // link to a bundled page is refused like an outside one.
  const Case cases[] = {
      {"<body><script>alert(1)</script></body>", "script"},
      {"<body><SCRIPT src=x></SCRIPT></body>", "script"},
      {"<body><img src=\"a.png\"></body>", "src="},
      {"<head><link rel=stylesheet href=\"terms.html\"></head><body></body>", "<link>"},
      {"<style>@import 'x.css';</style><body></body>", "@import"},
      {"<body style=\"background: url(x.png)\"></body>", "url("},
      {"<body><a href=\"javascript:go()\">x</a></body>", "javascript:"},
      {"<body><a href=\"https://example.com/\">x</a></body>", "a link"},
      {"<body><a href=\"privacy.html\">the privacy page</a></body>", "a link"},
      {"<body><a HREF=#top>x</a></body>", "a link"},
      {"<p>no body</p>", "no <body>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    auto errors = bundler::checkHtmlPage(c.html);
    ASSERT_FALSE(errors.empty());
    bool named = false;
    // A page may raise several problems, so one of them has to contain the expected words, at
    // whatever position.
    for (const auto& e : errors) named = named || e.find(c.problem) != std::string::npos;
    EXPECT_TRUE(named) << errors.front();
  }
  // Counterpart to the refusals: plain markup that only names a page in bold must raise nothing.
  EXPECT_TRUE(bundler::checkHtmlPage("<body><p>Press <b>Privacy</b> on the home screen.</p></body>").empty());
}

}  // namespace
