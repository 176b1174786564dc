// bundle-inspect: a look inside the game's data files.
//
//   bundle-inspect [--amf | --xml] FILE
//
// An AMF 3 file (a level's section data) is printed as JSON (kinds JSON
// lacks use the marker objects of platform/value/json.h). An XML file
// (atlases, fonts, skeletons, the manifest) is printed as a summary: the
// root element's name and the element count of every path, in the order
// the paths first appear. Without --amf/--xml a file whose first
// non-blank character is "<" is taken as XML.
// Exit status: 0 done, 1 the file could not be read or decoded, 2 usage.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/value/amf3.h"
#include "platform/value/json.h"
#include "platform/value/xml.h"

namespace {

int usage() {
  std::cerr << "usage: bundle-inspect [--amf | --xml] FILE\n"
               "  prints an AMF 3 file as JSON, or an XML file's element summary\n";
  return 2;
}

bool looksLikeXml(const std::vector<std::uint8_t>& data) {
  std::size_t i = 0;
  if (data.size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) i = 3;
  while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) ++i;
  return i < data.size() && data[i] == '<';
}

int printAmf(const std::vector<std::uint8_t>& data, const std::string& file) {
  auto r = val::amf3::read(std::span<const std::uint8_t>(data.data(), data.size()));
  if (!r.ok()) {
    std::cerr << file << ": " << r.error << "\n";
    return 1;
  }
  std::string text, error;
  if (!val::writeJson(r.value, text, error, 2, 1000)) {
    std::cerr << file << ": " << error << "\n";
    return 1;
  }
  std::cout << text << "\n";
  if (r.offset != data.size())
    std::cerr << file << ": " << (data.size() - r.offset) << " bytes after the value (at byte " << r.offset
              << ") not shown\n";
  return 0;
}

int printXml(const std::vector<std::uint8_t>& data, const std::string& file) {
  auto doc = val::xml::parse(std::span<const std::uint8_t>(data.data(), data.size()));
  if (!doc.ok()) {
    std::cerr << file << ": " << doc.error << "\n";
    return 1;
  }
  std::vector<std::string> order;
  std::map<std::string, std::size_t> counts;
  // Iterative walk: data files can nest deeply.
  std::vector<std::pair<pugi::xml_node, std::string>> stack{{doc.root(), doc.root().name()}};
  while (!stack.empty()) {
    auto [node, path] = stack.back();
    stack.pop_back();
    if (counts[path]++ == 0) order.push_back(path);
    auto kids = val::xml::children(node);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.emplace_back(*it, path + "/" + it->name());
  }
  std::cout << "root: " << doc.root().name() << "\n";
  std::cout << "attributes of the root:";
  for (pugi::xml_attribute a = doc.root().first_attribute(); a; a = a.next_attribute())
    std::cout << " " << a.name() << "=\"" << a.value() << "\"";
  std::cout << "\nelements:\n";
  for (const auto& p : order) std::cout << "  " << p << ": " << counts[p] << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode, file;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--amf" || a == "--xml") mode = a;
    else if (a == "-h" || a == "--help") return usage(), 0;
    else if (!a.empty() && a[0] == '-' && a != "-") return usage();
    else if (file.empty()) file = a;
    else return usage();
  }
  if (file.empty()) return usage();
  std::vector<std::uint8_t> data;
  if (file == "-") {
    data.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::cerr << file << ": cannot open\n";
      return 1;
    }
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool xml = mode == "--xml" || (mode.empty() && looksLikeXml(data));
  return xml ? printXml(data, file) : printAmf(data, file);
}
