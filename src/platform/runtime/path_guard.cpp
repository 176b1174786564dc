/*
 * Decides whether a relative path stays inside a root folder and whether a text has the form of a
 * web URL. Paths are first refused on their text alone, then resolved through symlinks and
 * compared with the resolved root.
 */
#include "platform/runtime/path_guard.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace fs = std::filesystem;

namespace rt {
namespace {

// Compares whole components, not characters: "/data/bundle2" is not within "/data/bundle", though
// the string begins the same.
bool isWithin(const fs::path& root, const fs::path& p) {
  auto r = root.begin(), re = root.end();
  auto q = p.begin(), qe = p.end();
  for (; r != re; ++r, ++q) {
    if (r->empty()) continue;  // a trailing separator of root
    if (q == qe || *r != *q) return false;
  }
  return true;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  // Only s is lowered, so prefix must be given in lower case.
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

std::optional<fs::path> resolveInside(const fs::path& root, std::string_view rel,
                                      std::string& why) {
  if (rel.empty()) {
    why = "empty path";
    return std::nullopt;
  }
  if (rel.find('\0') != std::string_view::npos) {
    why = "NUL in path";
    return std::nullopt;
  }
  if (rel.front() == '/') {
    why = "absolute path";
    return std::nullopt;
  }
  fs::path relPath{std::string(rel)};
  // Any ".." is refused, even in "a/../b", which would stay inside.
  for (const auto& part : relPath) {
    if (part == "..") {
      why = "'..' leaves the bundle";
      return std::nullopt;
    }
  }
  std::error_code ec;
  // The root is resolved too; otherwise a root reached through a symlink would never match the
  // resolved file path.
  fs::path realRoot = fs::weakly_canonical(root, ec);
  if (ec) {
    why = "bundle folder unavailable: " + ec.message();
    return std::nullopt;
  }
  // weakly_canonical follows every symlink of the existing part of the path.
  fs::path real = fs::weakly_canonical(realRoot / relPath, ec);
  if (ec) {
    why = ec.message();
    return std::nullopt;
  }
  if (!isWithin(realRoot, real)) {
    why = "symlink leads out of the bundle";
    return std::nullopt;
  }
  // A dangling symlink is not resolved above: its target is unknown, refuse.
  if (fs::is_symlink(fs::symlink_status(real, ec))) {
    why = "dangling symlink";
    return std::nullopt;
  }
  return real;
}

bool isWebUrl(std::string_view url) {
  size_t schemeLen;
  if (startsWithNoCase(url, "http://"))
    schemeLen = 7;
  else if (startsWithNoCase(url, "https://"))
    schemeLen = 8;
  else
    return false;
  if (url.size() > 4096 || url.size() == schemeLen) return false;
  char first = url[schemeLen];
  if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':') return false;
  return std::all_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    // Bytes of 0x80 and above fail as well, so non-ASCII text must arrive already encoded.
    return u > 0x20 && u < 0x7f;
  });
}

}  // namespace rt
