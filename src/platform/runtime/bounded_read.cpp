#include "platform/runtime/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

namespace rt {

const char* fileKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// Ten times the largest file of each kind the bundle holds or more, so that
// content may grow, and far below what would matter to the memory of a run.
constexpr std::array<std::pair<std::string_view, std::size_t>, 5> kLimits{{
    {".atf", 16 * kMiB},  // atlas pictures (PNG inside)
    {".png", 16 * kMiB},
    {".mov", 16 * kMiB},  // the start-up film, streamed
    {".mp3", 4 * kMiB},   // music, effects and voice-overs
    {".html", 1 * kMiB},  // the web view's pages
}};
// Everything else is a data file: XML (atlases, skeletons, settings, lip
// sync), level sections, fonts, particle configurations.
constexpr std::size_t kDataLimit = 2 * kMiB;

std::string notRegular(mode_t mode) { return std::string("refused: ") + fileKind(mode) + ", not a regular file"; }

}  // namespace

std::size_t bundleFileLimit(std::string_view rel) {
  const auto slash = rel.find_last_of('/');
  const auto name = slash == std::string_view::npos ? rel : rel.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return kDataLimit;
  std::string ext(name.substr(dot));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [kind, limit] : kLimits)
    if (ext == kind) return limit;
  return kDataLimit;
}

std::string overLimit(std::uint64_t size, std::size_t limit) {
  return "refused: " + std::to_string(size) + " bytes, over the limit of " + std::to_string(limit) + " bytes";
}

std::optional<std::vector<std::uint8_t>> readBoundedFile(const std::filesystem::path& file, std::size_t limit,
                                                         std::string& why) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    why = notRegular(st.st_mode);
    return std::nullopt;
  }
  if (static_cast<std::uint64_t>(st.st_size) > limit) {
    why = overLimit(static_cast<std::uint64_t>(st.st_size), limit);
    return std::nullopt;
  }
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = notRegular(st.st_mode);
    return std::nullopt;
  }
  // The size is looked at again on the open file, and the read stops past
  // the limit: the file may have been swapped or be growing meanwhile.
  std::vector<std::uint8_t> data;
  data.reserve(std::min(static_cast<std::size_t>(st.st_size), limit));
  std::uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (data.size() + static_cast<std::size_t>(n) > limit) {
      ::fstat(fd, &st);
      ::close(fd);
      why = overLimit(std::max<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), data.size() + n), limit);
      return std::nullopt;
    }
    data.insert(data.end(), buf, buf + n);
  }
  ::close(fd);
  return data;
}

}  // namespace rt
