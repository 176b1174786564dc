// Fuzzes the AMF 3 reader: any input must decode or fail cleanly, and
// whatever decodes must survive a write/read round trip unchanged.
#include <cstdint>
#include <cstdlib>

#include "platform/value/amf3.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  val::amf3::ReadLimits limits;
  limits.maxMaterializedBytes = 8u << 20;
  auto r = val::amf3::read(std::span<const std::uint8_t>(data, size), limits);
  if (!r.ok()) {
    if (r.offset > size) std::abort();
    return 0;
  }
  if (r.offset > size) std::abort();
  auto bytes = val::amf3::write(r.value);
  auto again = val::amf3::read(std::span<const std::uint8_t>(bytes.data(), bytes.size()), limits);
  if (!again.ok() || again.offset != bytes.size() || !again.value.deepEquals(r.value)) std::abort();
  return 0;
}
