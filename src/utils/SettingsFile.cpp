#include "utils/SettingsFile.h"

#include <algorithm>
#include <cctype>

#include "platform/runtime/bounded_read.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

namespace {

std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

}  // namespace

std::map<std::string, std::string> SettingsFile::read(const std::filesystem::path& file,
                                                      const char* traceTag) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return out;
  // A link is followed to its file (the read itself opens no link).
  const std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
  std::string why;
  const auto bytes = rt::readBoundedFile(ec ? file : real, kMaxBytes, why);
  if (!bytes) {
    rt::tracef(traceTag, file.filename().string(), " ignored: ", why);
    return out;
  }
  // A line ends at "\n" or "\r" alike: a file written on any system, and no
  // key or value ever holds a line break.
  const std::string text(bytes->begin(), bytes->end());
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    out[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
  }
  return out;
}

}  // namespace vostrelka
