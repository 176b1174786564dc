#pragma once
// Checks of the bundle's local web pages (content/html): they must work in
// the game's web view, which runs no scripts and fetches nothing.
#include <string>
#include <string_view>
#include <vector>

namespace bundler {

// Problems of one page: a script, anything fetched (src=, <link>, @import,
// url(...)), a link (the web view cancels every navigation), or a missing
// <body>. Empty when the page is fine.
std::vector<std::string> checkHtmlPage(std::string_view html);

}  // namespace bundler
