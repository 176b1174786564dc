// Fuzzes the store's file reading: any file content must load (or be moved
// aside, the previous generation beside it loading instead) without a crash,
// no trace line may carry a byte of it, and what loads must flush and load
// back the same.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/runtime/shared_object.h"
#include "platform/runtime/trace.h"

namespace fs = std::filesystem;

namespace {
const fs::path& folder() {
  static const fs::path& dir = [] () -> const fs::path& {
    const fs::path& made = vkfuzz::scratchFolder("store-fuzz");
    // Trace lines name paths (ASCII here) and faults, never the file's bytes.
    rt::setTraceSink([](std::string_view line) {
      for (unsigned char c : line)
        if (c < 0x20 || c > 0x7e) std::abort();
    });
    rt::SharedObject::setDirectory(made);
    return made;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = folder();
  {
    std::ofstream out(dir / "f.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::ofstream(dir / "f.json.previous") << "{\"version\":1,\"data\":{\"previous\":true}}";
  }
  val::Value loaded;
  {
    auto so = rt::SharedObject::getLocal("f");
    if (!so->data().isObject()) std::abort();
    loaded = so->data();
    const bool movedAside = !fs::exists(dir / "f.json");
    if (movedAside && !loaded.deepEquals(val::Value::object({{"previous", true}}))) std::abort();
    if (!so->flush()) std::abort();
  }
  {
    auto so = rt::SharedObject::getLocal("f");
    if (!so->data().deepEquals(loaded)) std::abort();
  }
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove(e.path(), ec);
  return 0;
}
