#pragma once
// The bundle builder runs named steps; each step turns sources under content/
// into files of the bundle. Steps register themselves with BUNDLE_STEP.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bundler {

struct Context {
  std::filesystem::path content;  // the repo's content/ folder
  std::filesystem::path out;      // the bundle folder being built
  std::vector<std::string> args;  // extra arguments after the step name
};

// Returns 0 on success; prints its own errors to stderr.
using StepFn = int (*)(const Context&);

struct Step {
  std::string name;
  std::string help;
  StepFn run;
};

const std::vector<Step>& steps();

struct StepRegistrar {
  StepRegistrar(const char* name, const char* help, StepFn fn);
};

#define BUNDLE_STEP(ident, name, help) \
  static int ident(const ::bundler::Context&); \
  static ::bundler::StepRegistrar ident##_registrar(name, help, &ident); \
  static int ident(const ::bundler::Context& ctx)

// Writes a file only when its bytes differ from what is there, so that an
// unchanged output keeps its time stamp. Creates parent folders. Returns
// false (after printing why) on failure.
bool writeFileIfChanged(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
bool writeFileIfChanged(const std::filesystem::path& path, std::string_view text);

// Reads a whole file; std::nullopt-like empty result with ok=false on failure.
bool readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out);

// `text` with & < > and " replaced by their XML entities, for attribute values.
std::string xmlEscape(std::string_view text);

// Every regular file below dir, sorted by path, so that steps are deterministic.
std::vector<std::filesystem::path> listFiles(const std::filesystem::path& dir, std::string_view extension = "");

}  // namespace bundler
