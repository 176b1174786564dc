#pragma once
// STAND-IN: the asset registry's data-file lookup only, until the loader
// lands with the full registry (it keeps getBinary and registerBinary).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vostrelka {

class Assets {
 public:
  // A registered data file: a copy of the file's bytes.
  using ByteArray = std::shared_ptr<const std::vector<uint8_t>>;

  // The data file registered as `name`; null when there is none.
  static ByteArray getBinary(const std::string& name);

  // Registers a copy of `bytes` as `name`, replacing an earlier one.
  static void registerBinary(const std::string& name, std::vector<uint8_t> bytes);
  // Forgets the data file `name` (nothing when absent).
  static void removeBinary(const std::string& name);
};

}  // namespace vostrelka
