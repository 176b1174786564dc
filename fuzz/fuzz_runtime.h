#pragma once
// A headless runtime on the manual clock over a scratch bundle, for the
// fuzz targets whose reader takes its input from a bundle file (or needs a
// renderer or a clock): each input is written as that file, then read the
// way the game reads it. Made once per process in the process's scratch
// folder (fuzz_support.h), which goes at exit.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "platform/runtime/runtime.h"

namespace vkfuzz {

class ScratchRuntime {
 public:
  // The runtime of the process, made at the first call (headless drivers).
  static ScratchRuntime& get(const char* name, int width = 0, int height = 0) {
    static ScratchRuntime* world = [&] {
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
      setenv("SDL_AUDIODRIVER", "dummy", 0);
      auto* w = new ScratchRuntime;
      w->root_ = scratchFolder(name);
      std::filesystem::create_directories(w->root_ / "bundle");
      rt::Options o;
      o.headless = true;
      o.manualClock = true;
      o.quiet = true;
      o.width = width;
      o.height = height;
      o.bundleDir = (w->root_ / "bundle").string();
      o.dataDir = (w->root_ / "data").string();
      w->runtime_ = std::make_unique<rt::Runtime>(o);
      return w;
    }();
    return *world;
  }

  rt::Runtime& runtime() { return *runtime_; }
  std::filesystem::path bundle() const { return root_ / "bundle"; }
  std::filesystem::path dataDir() const { return root_ / "data"; }

  // Writes `size` bytes as the bundle file `rel` (folders made as needed).
  void write(const std::string& rel, const std::uint8_t* data, std::size_t size) const {
    const auto file = bundle() / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

 private:
  std::filesystem::path root_;
  std::unique_ptr<rt::Runtime> runtime_;
};

}  // namespace vkfuzz
