// Fuzzes the store's file reading: any file content must load (or be moved
// aside) without a crash, and what loads must flush and load back the same.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/shared_object.h"
#include "platform/runtime/trace.h"

namespace fs = std::filesystem;

namespace {
const fs::path& folder() {
  static fs::path dir = [] {
    char tmpl[] = "/tmp/vk-store-fuzz-XXXXXX";
    if (!::mkdtemp(tmpl)) std::abort();
    rt::setTraceSink([](std::string_view) {});
    rt::SharedObject::setDirectory(tmpl);
    return fs::path(tmpl);
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = folder();
  {
    std::ofstream out(dir / "f.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  val::Value loaded;
  {
    auto so = rt::SharedObject::getLocal("f");
    if (!so->data().isObject()) std::abort();
    loaded = so->data();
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
