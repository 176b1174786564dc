#pragma once
// JSON bridge for val::Value (the key-value store's file format and the
// bundle-inspect tool's output).
//
// Kinds JSON has no form for are written as one-member marker objects and
// read back as the same kind:
//   undefined          -> {"__undefined": true}
//   NaN, +-Infinity    -> {"__number": "NaN" | "Infinity" | "-Infinity"}
//   byte array         -> {"__bytes": "<base64>"}
//   date               -> {"__date": <ms since the epoch>}  (invalid date: null)
// An object with exactly one member of these names and value types reads
// as the marked kind; any other object reads as an object. JSON integers
// that fit 32 bits read as Int, other numbers as Double (5.0 stays Double).
// Object member order is kept both ways.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/value/value.h"

namespace val {

// Value -> JSON. Parts nested deeper than maxDepth (a cycle, for one) become
// null; the checked form reports them instead.
nlohmann::ordered_json toJson(const Value& value, int maxDepth = 128);
bool toJson(const Value& value, nlohmann::ordered_json& out, std::string& error, int maxDepth = 128);

// JSON -> Value.
Value fromJson(const nlohmann::json& json);
Value fromJson(const nlohmann::ordered_json& json);

struct JsonParseResult {
  Value value;
  // "" on success; else the kind of fault and its byte offset ("json: syntax
  // error: invalid literal at byte 12"), never a byte of the text itself.
  std::string error;
  std::size_t offset = 0;  // the fault's byte offset
  bool ok() const { return error.empty(); }
};

// Parses JSON text straight into a Value without exceptions; nesting deeper
// than maxDepth is an error.
JsonParseResult parseJson(std::string_view text, int maxDepth = 128);

// Value -> JSON text (indent < 0: compact). Fails (false, error set) when
// the value nests deeper than maxDepth. Invalid UTF-8 in strings is written
// as U+FFFD.
bool writeJson(const Value& value, std::string& out, std::string& error, int indent = -1, int maxDepth = 128);

// Base64 (RFC 4648, with padding), used for byte arrays.
std::string base64Encode(const std::vector<std::uint8_t>& data);
bool base64Decode(std::string_view text, std::vector<std::uint8_t>& out);

}  // namespace val
