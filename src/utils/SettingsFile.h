#pragma once
// The "key=value" settings files a player or a maintainer may leave in the
// user data folder ("tracking.conf", "attribution.conf"). Only a regular
// file of at most kMaxBytes is read (a FIFO or a device at that path would
// block the start-up for good, a huge file would fill the memory); the
// values are returned as they stand, for the caller to check.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace vostrelka {

struct SettingsFile {
  static constexpr std::size_t kMaxBytes = 64 * 1024;

  // The keys and values of `file`, trimmed of spaces; lines without "=" are
  // skipped, and a later line wins over an earlier one. A missing file gives
  // nothing, silently; a file that is not a regular file, is larger than
  // kMaxBytes or can't be read gives nothing with one trace line (tagged
  // `traceTag`, naming the file, and for a large one its size and the limit).
  static std::map<std::string, std::string> read(const std::filesystem::path& file,
                                                 const char* traceTag);
};

}  // namespace vostrelka
