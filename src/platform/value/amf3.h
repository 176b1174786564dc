#pragma once
// AMF 3 (Action Message Format 3) reader and writer for val::Value.
// Representation choices (see README.md):
//   integer 0x04 -> Int; double 0x05 -> Double; string 0x06 -> String;
//   XML document 0x07 and XML 0x0B -> String (their text);
//   date 0x08 -> Date; byte array 0x0C -> Bytes;
//   array 0x09 -> Array when its associative part is empty, else Object
//     (dense indices "0".."n-1" first, then the associative keys);
//   object 0x0A -> Object (sealed members, then dynamic ones, in stream
//     order; a typed object's class name kept in className()).
// Externalizable objects, vectors and dictionaries are refused.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/value/value.h"

namespace val::amf3 {

struct ReadLimits {
  int maxDepth = 128;  // nested arrays/objects
  // Total bytes of strings and byte arrays the reader may materialise,
  // counting each use of a string reference (bounds reference fan-out).
  std::size_t maxMaterializedBytes = 64u << 20;
};

struct ReadResult {
  Value value;
  std::string error;          // "" on success; else names the byte offset
  std::size_t offset = 0;     // bytes consumed on success; the failing offset on error
  bool ok() const { return error.empty(); }
};

// Decodes one value from the start of data. Trailing bytes are allowed
// (offset tells how many were used).
ReadResult read(std::span<const std::uint8_t> data, const ReadLimits& limits = {});

// Encodes one value. Ints outside the 29-bit range are written as doubles;
// arrays, objects and byte arrays use the object reference table (a record
// met again, including a cycle, is written as a reference); strings use the
// string table; anonymous objects share one traits entry.
std::vector<std::uint8_t> write(const Value& value);

// Appends the encoding of value to out (one table set per call).
void writeTo(const Value& value, std::vector<std::uint8_t>& out);

}  // namespace val::amf3
