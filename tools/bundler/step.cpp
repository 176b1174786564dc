/*
 * Keeps the list of bundle steps and gives them shared file and text helpers. StepRegistrar
 * objects fill the list during static initialisation, and steps() hands it out read-only. Output
 * goes through writeFileIfChanged, which uses readFile to compare the old bytes first and replaces
 * the file by a rename only when they differ.
 */
#include "step.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace bundler {
namespace {
std::vector<Step>& registry() {
  // A function-local static is built on first use, so a registrar in another source file can add
  // to it whatever order the files are initialised in.
  static std::vector<Step> r;
  return r;
}
}  // namespace

const std::vector<Step>& steps() { return registry(); }

StepRegistrar::StepRegistrar(const char* name, const char* help, StepFn fn) {
  registry().push_back({name, help, fn});
}

std::string xmlEscape(std::string_view text) {
  std::string o;
  // One pass over the input, so the & of an inserted entity is not escaped again.
  for (char c : text) {
    switch (c) {
      case '&': o += "&amp;"; break;
      case '<': o += "&lt;"; break;
      case '>': o += "&gt;"; break;
      case '"': o += "&quot;"; break;
      default: o += c;
    }
  }
  return o;
}

bool readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  // On this path out keeps its former contents.
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool writeFileIfChanged(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> old;
  if (std::filesystem::exists(path) && readFile(path, old) &&
      std::equal(old.begin(), old.end(), bytes.begin(), bytes.end())) {
    return true;
  }
  std::error_code ec;
  // An error here is not checked, because opening the temporary file then fails and is reported
  // below.
  std::filesystem::create_directories(path.parent_path(), ec);
  auto tmp = path;
  // The temporary file lies in the target's own folder, and the inner block closes it before the
  // rename.
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "bundle: cannot write %s\n", tmp.c_str());
      return false;
    }
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::fprintf(stderr, "bundle: cannot write %s: %s\n", path.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

bool writeFileIfChanged(const std::filesystem::path& path, std::string_view text) {
  return writeFileIfChanged(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::filesystem::path> listFiles(const std::filesystem::path& dir, std::string_view extension) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    // path::extension() includes the dot, so callers pass ".xml", not "xml".
    if (!extension.empty() && e.path().extension() != extension) continue;
    files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace bundler
