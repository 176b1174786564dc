#pragma once
// Small helpers over pugixml for the reads data files need: an absent
// attribute reads as "", element text, children by name in document order.
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace val::xml {

// A parsed document (shared so that nodes can outlive the parse call site).
struct Document {
  std::shared_ptr<pugi::xml_document> doc;
  std::string error;  // "" on success; else the reason and byte offset
  bool ok() const { return error.empty() && doc; }
  // The document element (empty node when parsing failed).
  pugi::xml_node root() const;
};

// Parses bytes (UTF-8, with or without a BOM). Never throws.
Document parse(std::span<const std::uint8_t> bytes);
Document parse(std::string_view text);

// The attribute's text, "" when the node or attribute is absent.
std::string attr(const pugi::xml_node& node, const char* name);
// Attribute as a number (ECMAScript ToNumber of its text; "" -> def).
double attrNumber(const pugi::xml_node& node, const char* name, double def = 0);
// Attribute as a signed 32-bit integer (truncated; "" -> def).
std::int32_t attrInt(const pugi::xml_node& node, const char* name, std::int32_t def = 0);
// Attribute as a flag: "true"/"1" are true, anything else false ("" -> def).
bool attrBool(const pugi::xml_node& node, const char* name, bool def = false);
bool hasAttr(const pugi::xml_node& node, const char* name);

// The concatenated text of the element's direct text and CDATA children.
std::string text(const pugi::xml_node& node);

// Direct element children named name ("" or nullptr: all element children),
// in document order.
std::vector<pugi::xml_node> children(const pugi::xml_node& node, const char* name = nullptr);
// The first element child named name (empty node when none).
pugi::xml_node child(const pugi::xml_node& node, const char* name);

}  // namespace val::xml
