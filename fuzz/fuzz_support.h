#pragma once
// Shared by the fuzz targets: trace lines are dropped (a reader of bad input
// writes many), and a harness stops on any property it checks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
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

}  // namespace vkfuzz
