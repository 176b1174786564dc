/*
 * Looks for forbidden text by plain substring search on a lowercased copy of the page, so no HTML
 * is parsed and a needle in visible text or in a comment counts too. Each needle found adds one
 * message, however often it occurs.
 */
#include "html_check.h"

#include <algorithm>
#include <cctype>

namespace bundler {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // the bytes of non-ASCII text become where char is signed.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::vector<std::string> checkHtmlPage(std::string_view html) {
  std::vector<std::string> errors;
  const std::string text = lower(html);
  struct Banned {
    const char* needle;
    const char* why;
  };
  // The web view follows no link either: a link would be a word that looks
  // pressable and does nothing.
  const Banned banned[] = {{"<script", "a script (the web view runs none)"},
                           {"src=", "a fetched resource (src=)"},
                           {"<link", "a <link> (nothing is fetched)"},
                           {"@import", "an @import (nothing is fetched)"},
                           {"url(", "a url(...) (nothing is fetched)"},
                           {"javascript:", "a javascript: address"},
                           {"href=", "a link (the web view follows none; name the page's button instead)"}};
  for (const auto& b : banned) {
    if (text.find(b.needle) != std::string::npos) errors.push_back(std::string("contains ") + b.why);
  }
  if (text.find("<body") == std::string::npos) errors.push_back("has no <body>");
  return errors;
}

}  // namespace bundler
