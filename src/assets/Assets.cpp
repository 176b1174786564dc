// STAND-IN: a plain name -> bytes registry.
#include "assets/Assets.h"

#include <map>

namespace vostrelka {

namespace {
std::map<std::string, Assets::ByteArray>& binaries() {
  static std::map<std::string, Assets::ByteArray> m;
  return m;
}
}  // namespace

Assets::ByteArray Assets::getBinary(const std::string& name) {
  auto it = binaries().find(name);
  return it == binaries().end() ? nullptr : it->second;
}

void Assets::registerBinary(const std::string& name, std::vector<uint8_t> bytes) {
  binaries()[name] = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

void Assets::removeBinary(const std::string& name) { binaries().erase(name); }

}  // namespace vostrelka
