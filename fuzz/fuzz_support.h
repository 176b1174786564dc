#pragma once
// Shared by the fuzz targets: trace lines are dropped (a reader of bad input
// writes many), a harness stops on any property it checks, and the files a
// target writes go in a folder of its own that goes when it exits.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/runtime/trace.h"

namespace vkfuzz {

inline void quietTraces() {
  rt::setTraceSink([](std::string_view) {});
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// A broken property: abort, so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

// The process's own new folder in the temporary folder, vk-<name>-<six
// characters>, made at the first call (later calls return it whatever name
// they give). It and all in it go when the process exits; a finding ends
// the process without that, leaving the files beside the input.
inline const std::filesystem::path& scratchFolder(const char* name) {
  // Never destroyed: the exit handler needs it after static destructors.
  static const std::filesystem::path* dir = [name] {
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    std::string tmpl = (tmp / (std::string("vk-") + name + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    std::atexit([] {
      std::error_code e;
      std::filesystem::remove_all(*dir, e);
    });
    return new std::filesystem::path(tmpl);
  }();
  return *dir;
}

}  // namespace vkfuzz
