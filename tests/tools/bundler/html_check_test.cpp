// The local web pages' checks: the built pages pass, and a page that would
// run a script, fetch anything or link outside its folder is refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "html_check.h"
#include "step.h"

namespace fs = std::filesystem;

namespace {

const std::set<std::string> kPages = {"terms.html", "privacy.html"};

TEST(HtmlCheck, TheBundledPagesPassAndLinkToEachOther) {
  for (const char* name : {"terms.html", "privacy.html"}) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(bundler::readFile(fs::path(VK_BUNDLE_DIR) / "html" / name, bytes));
    std::string text(bytes.begin(), bytes.end());
    EXPECT_TRUE(bundler::checkHtmlPage(text, kPages).empty());
    EXPECT_NE(text.find("this computer"), std::string::npos) << "says where things are kept";
  }
}

TEST(HtmlCheck, RefusesScriptsFetchesAndForeignLinks) {
  struct Case {
    const char* html;
    const char* problem;
  };
  const Case cases[] = {
      {"<body><script>alert(1)</script></body>", "script"},
      {"<body><SCRIPT src=x></SCRIPT></body>", "script"},
      {"<body><img src=\"a.png\"></body>", "src="},
      {"<head><link rel=stylesheet href=\"terms.html\"></head><body></body>", "<link>"},
      {"<style>@import 'x.css';</style><body></body>", "@import"},
      {"<body style=\"background: url(x.png)\"></body>", "url("},
      {"<body><a href=\"javascript:go()\">x</a></body>", "javascript:"},
      {"<body><a href=\"https://example.com/\">x</a></body>", "not a page of the folder"},
      {"<body><a href=\"../secret.html\">x</a></body>", "not a page of the folder"},
      {"<body><a href=terms.html>x</a></body>", "unquoted"},
      {"<p>no body</p>", "no <body>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    auto errors = bundler::checkHtmlPage(c.html, kPages);
    ASSERT_FALSE(errors.empty());
    bool named = false;
    for (const auto& e : errors) named = named || e.find(c.problem) != std::string::npos;
    EXPECT_TRUE(named) << errors.front();
  }
  EXPECT_TRUE(bundler::checkHtmlPage("<body><a href=\"privacy.html\">p</a><a href=\"#top\">t</a></body>", kPages).empty());
}

}  // namespace
