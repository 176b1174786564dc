/*
 * Parses XML bytes into a shared pugixml tree and gives typed reads over its nodes. Both parse
 * overloads end in one load, which records any failure as text in the Document, so callers check
 * ok() or get an empty root. Nodes are only handles into that tree, so a Document copy must
 * outlive them. The readers accept empty nodes, so lookups can be chained without checks.
 */
#include "platform/value/xml.h"

#include <cstring>

#include "platform/value/value.h"

namespace val::xml {

pugi::xml_node Document::root() const { return ok() ? doc->document_element() : pugi::xml_node(); }

Document parse(std::span<const std::uint8_t> bytes) {
  Document d;
  d.doc = std::make_shared<pugi::xml_document>();
  // load_buffer copies the input, so the caller's bytes may be released once this returns.
  pugi::xml_parse_result r =
      d.doc->load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
  if (!r) {
    d.error = std::string("xml: ") + r.description() + " at byte " + std::to_string(r.offset);
  } else if (!d.doc->document_element()) {
    d.error = "xml: no root element";
  }
  return d;
}

Document parse(std::string_view text) {
  return parse(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string attr(const pugi::xml_node& node, const char* name) {
  if (!node) return {};
  pugi::xml_attribute a = node.attribute(name);
  return a ? std::string(a.value()) : std::string();
}

bool hasAttr(const pugi::xml_node& node, const char* name) { return node && node.attribute(name); }

double attrNumber(const pugi::xml_node& node, const char* name, double def) {
  if (!hasAttr(node, name)) return def;
  std::string s = attr(node, name);
  // Without this check an empty attribute would convert to 0 instead of giving def.
  if (s.empty()) return def;
  return stringToNumber(s);
}

std::int32_t attrInt(const pugi::xml_node& node, const char* name, std::int32_t def) {
  if (!hasAttr(node, name)) return def;
  std::string s = attr(node, name);
  if (s.empty()) return def;
  // Only absent or empty text gives def: "12.7" reads as 12, "abc" becomes NaN and then 0, and
  // "4294967295" wraps to -1.
  return doubleToInt32(stringToNumber(s));
}

bool attrBool(const pugi::xml_node& node, const char* name, bool def) {
  if (!hasAttr(node, name)) return def;
  std::string s = attr(node, name);
  if (s.empty()) return def;
  return s == "true" || s == "1";
}

std::string text(const pugi::xml_node& node) {
  std::string out;
  if (!node) return out;
  // Text inside nested elements is skipped: <a>x<b>y</b>z</a> gives "xz".
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
  return out;
}

std::vector<pugi::xml_node> children(const pugi::xml_node& node, const char* name) {
  std::vector<pugi::xml_node> out;
  if (!node) return out;
  bool all = !name || !*name;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && (all || std::strcmp(c.name(), name) == 0)) out.push_back(c);
  return out;
}

pugi::xml_node child(const pugi::xml_node& node, const char* name) {
  if (!node) return {};
  // Unlike in children(), name must not be null, and "" is no wildcard.
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && std::strcmp(c.name(), name) == 0) return c;
  return {};
}

}  // namespace val::xml
