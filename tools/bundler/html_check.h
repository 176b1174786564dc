#pragma once
// Checks of the bundle's local web pages (content/html): they must work in
// the game's web view, which runs no scripts and fetches nothing.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bundler {

// Problems of one page: a script, anything fetched (src=, <link>, @import,
// url(...)), a link that is not a page of `pages` (the file names of the
// folder), or a missing <body>. Empty when the page is fine.
std::vector<std::string> checkHtmlPage(std::string_view html, const std::set<std::string>& pages);

}  // namespace bundler
