#include "html_check.h"

#include <algorithm>
#include <cctype>

namespace bundler {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::vector<std::string> checkHtmlPage(std::string_view html, const std::set<std::string>& pages) {
  std::vector<std::string> errors;
  const std::string text = lower(html);
  struct Banned {
    const char* needle;
    const char* why;
  };
  const Banned banned[] = {{"<script", "a script (the web view runs none)"},
                           {"src=", "a fetched resource (src=)"},
                           {"<link", "a <link> (nothing is fetched)"},
                           {"@import", "an @import (nothing is fetched)"},
                           {"url(", "a url(...) (nothing is fetched)"},
                           {"javascript:", "a javascript: address"}};
  for (const auto& b : banned) {
    if (text.find(b.needle) != std::string::npos) errors.push_back(std::string("contains ") + b.why);
  }
  if (text.find("<body") == std::string::npos) errors.push_back("has no <body>");
  // Every href names a page of this folder.
  for (size_t at = text.find("href="); at != std::string::npos; at = text.find("href=", at + 5)) {
    size_t start = at + 5;
    char quote = start < html.size() ? html[start] : 0;
    if (quote != '"' && quote != '\'') {
      errors.push_back("an unquoted href");
      continue;
    }
    size_t end = html.find(quote, start + 1);
    if (end == std::string_view::npos) {
      errors.push_back("an unterminated href");
      break;
    }
    std::string target(html.substr(start + 1, end - start - 1));
    if (!target.empty() && target[0] == '#') continue;
    if (!pages.count(target)) errors.push_back("links to '" + target + "', which is not a page of the folder");
  }
  return errors;
}

}  // namespace bundler
