#pragma once
// Checks behind the runtime's file and URL access, usable on their own.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The real (canonical) path of `rel` inside `root`, or nullopt with the
// reason in `why`: an empty or absolute path, a ".." component, a NUL, or a
// symlink (anywhere along the path) that leads out of `root`. Nothing is
// opened.
std::optional<std::filesystem::path> resolveInside(const std::filesystem::path& root,
                                                   std::string_view rel, std::string& why);

// True for an http:// or https:// URL with a host and only printable ASCII
// without spaces (at most 4096 characters).
bool isWebUrl(std::string_view url);

}  // namespace rt
