/*
 * Checks the asset manifest and writes the C++ source that embeds it together with the loading
 * bitmaps. checkManifest runs in passes: XML structure, entries section by section, name clashes,
 * references to atlases, and finally the files on disk. Later passes rely on the textures, names
 * and file list gathered by earlier ones. Problems are collected, and only broken XML or a wrong
 * number of roots ends the check early. Separately, drawEmbeddedBitmaps renders pictures to PNG in
 * the form that embedSource writes out as byte arrays.
 */
#include "art/manifest.h"

#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "art/atlas.h"

namespace bundler {
namespace {

struct SectionRule {
  const char* section;
  const char* entry;
  std::vector<const char*> required;
  const char* key;  // the attribute that must be unique in the section
};

// The table drives both the check for unknown or missing sections and the walk over the entries.
// Its order is also the order in which files are listed, apart from font files, which are added in
// a later pass.
const std::vector<SectionRule>& rules() {
  static const std::vector<SectionRule> r = {
      {"textures", "texture", {"type", "name", "file"}, "name"},
      {"fonts", "font", {"type", "fnt", "face", "size", "texture", "item"}, "face"},
      {"skeletons", "skeleton", {"type", "name", "file", "texture"}, "name"},
      {"levels", "level", {"type", "name", "file"}, "name"},
      {"binaries", "binary", {"type", "name", "file"}, "name"},
      {"sounds", "sound", {"type", "name", "file"}, "name"},
  };
  return r;
}

// A missing attribute reads as an empty string, so absent and empty count as the same.
std::string attr(const pugi::xml_node& n, const char* name) { return n.attribute(name).value(); }

// "essentials" and "ui" stay loaded for good; a scene loads one of these
// sets of groups at a time.
bool loadedTogether(const std::string& a, const std::string& b) {
  if (a == b) return true;
  for (const char* always : {"essentials", "ui"})
    if (a == always || b == always) return true;
  // Each set lists groups that may be in memory at once. "game" and "rome_game" share a set, but
  // "egypt_game" and "rome_game" do not, so those two may reuse a name. A group found in no set
  // meets only itself and the two permanent groups.
  std::vector<std::set<std::string>> scenes = {{"story"}, {"ui_empires", "home"}, {"end_screen"}};
  for (const char* e : {"egypt", "rome", "maya", "china", "india"})
    scenes.push_back({"game", std::string(e) + "_game", "empire_summary", std::string(e) + "_summary"});
  for (const auto& set : scenes)
    if (set.count(a) && set.count(b)) return true;
  return false;
}

// Writes the bytes as decimal numbers, 20 to a line.
void appendHexArray(std::ostringstream& o, const std::string& ident, const std::uint8_t* data, size_t size) {
  o << "alignas(16) const unsigned char " << ident << "[] = {";
  for (size_t i = 0; i < size; ++i) {
    if (i % 20 == 0) o << "\n   ";
    o << ' ' << static_cast<unsigned>(data[i]) << ',';
  }
  // C++ has no arrays of length zero, so empty data becomes a single 0. The true size is therefore
  // written separately by embedSource.
  if (size == 0) o << " 0";
  o << "\n};\n";
}

}  // namespace

// Looks at the text only and never touches the disk. "a/b.png" passes; "/a", "a//b", "a/" and
// "../a" do not.
bool safeRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos)
    return false;
  size_t start = 0;
  while (true) {
    size_t end = path.find('/', start);
    // After a trailing slash the remaining segment is empty, which the next line rejects.
    std::string seg = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

// With an empty `bundle` nothing is read from disk: the structure is checked and the file list is
// still filled.
ManifestCheck checkManifest(const std::string& xml, const std::filesystem::path& bundle) {
  ManifestCheck res;
  auto problem = [&](const std::string& m) { res.problems.push_back(m); };
  pugi::xml_document doc;
  pugi::xml_parse_result pr = doc.load_buffer(xml.data(), xml.size());
  if (!pr) {
    problem(std::string("not well-formed XML: ") + pr.description() + " at byte " + std::to_string(pr.offset));
    return res;
  }
  pugi::xml_node root = doc.document_element();
  int roots = 0;
  // The parser accepts several top-level elements, so they are counted here; comments and
  // declarations do not count.
  for (pugi::xml_node n : doc.children()) roots += n.type() == pugi::node_element;
  if (roots != 1) {
    problem("the document must have exactly one root element");
    return res;
  }
  std::set<std::string> sections;
  for (const auto& rule : rules()) sections.insert(rule.section);
  for (pugi::xml_node child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    if (!sections.count(child.name())) problem(std::string("unknown section <") + child.name() + ">");
  }

  struct TextureInfo {
    bool retina = true;
    bool atlas = false;
    std::string file;
  };
  std::map<std::string, TextureInfo> textures;  // first entry of each name
  auto need = [&](const std::string& rel) { res.files.push_back(rel); };
  // `space` separates fonts from all other assets: a font and a texture may share a name, while a
  // texture and a sound may clash. `group` holds the entry's "type" attribute.
  struct Named {
    std::string space, name, group, where;
  };
  std::vector<Named> named;

  for (const auto& rule : rules()) {
    pugi::xml_node sec = root.child(rule.section);
    if (!sec) {
      problem(std::string("missing section <") + rule.section + ">");
      continue;
    }
    // Only the first section of a name is walked, so the entries of a repeated one are not
    // checked; the repetition itself is reported.
    if (root.children(rule.section).begin() != root.children(rule.section).end() &&
        std::next(root.children(rule.section).begin()) != root.children(rule.section).end())
      problem(std::string("section <") + rule.section + "> appears twice");
    for (pugi::xml_node e : sec.children()) {
      if (e.type() != pugi::node_element) continue;
      std::string where = std::string("<") + rule.entry + " " + rule.key + "=\"" + attr(e, rule.key) + "\">";
      if (std::string(e.name()) != rule.entry) {
        problem(std::string("<") + e.name() + "> in <" + rule.section + ">; expected <" + rule.entry + ">");
        continue;
      }
      bool complete = true;
      // Runs through all required attributes, so that one pass reports each missing one. An
      // incomplete entry then takes no part in the name check and adds no files here.
      for (const char* a : rule.required) {
        if (attr(e, a).empty()) {
          problem(where + ": attribute " + a + " is missing");
          complete = false;
        }
      }
      if (!complete) continue;
      named.push_back({std::string(rule.section) == "fonts" ? "font" : "asset", attr(e, rule.key), attr(e, "type"),
                       where});
      for (const char* a : {"name", "file", "fnt"}) {
        // Only attributes that are present are tested, since not every section uses all three.
        if (e.attribute(a) && !safeRelativePath(attr(e, a)))
          problem(where + ": " + a + " \"" + attr(e, a) + "\" must be a bundle-relative path");
      }
      std::string sectionName = rule.section;
      if (sectionName == "textures") {
        // The defaults differ: a texture is retina unless the attribute is exactly "false", and an
        // atlas only if it is exactly "true".
        TextureInfo t{attr(e, "retina") != "false", attr(e, "atlas") == "true", attr(e, "file")};
        // emplace leaves an existing name alone, which is what keeps the first entry.
        textures.emplace(attr(e, "name"), t);
        for (const std::string& suffix : t.retina ? std::vector<std::string>{"", "@2x"} : std::vector<std::string>{""}) {
          if (t.atlas) need("graphics/" + t.file + suffix + ".xml");
          need("graphics/atf/" + t.file + suffix + ".atf");
        }
      } else if (sectionName == "levels") {
        need("levels/" + attr(e, "file") + ".dat");
      } else if (sectionName == "binaries") {
        need("binaries/" + attr(e, "file"));
      } else if (sectionName == "sounds") {
        need("sounds/" + attr(e, "file") + ".mp3");
      } else if (sectionName == "skeletons") {
        need("skeletons/" + attr(e, "file") + ".xml");
      }
    }
  }

  // The registry keeps one object per name (fonts apart): two entries of one
  // name clash when their groups can be loaded at the same time.
  for (size_t i = 0; i < named.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (named[i].space == named[j].space && named[i].name == named[j].name &&
          loadedTogether(named[i].group, named[j].group)) {
        problem(named[i].where + ": the name is also used in group \"" + named[j].group +
                "\", which is loaded together with \"" + named[i].group + "\"");
        // One clash per entry is enough; further matches with earlier entries are not reported.
        break;
      }

  // Fonts and skeletons refer to atlases by name; the first texture entry
  // of that name decides (whatever its group).
  for (pugi::xml_node e : root.child("fonts").children("font")) {
    std::string face = attr(e, "face"), tex = attr(e, "texture"), item = attr(e, "item");
    // Empty attributes were already reported as missing in the section walk.
    if (face.empty() || tex.empty()) continue;
    auto t = textures.find(tex);
    if (t == textures.end() || !t->second.atlas) {
      problem("<font face=\"" + face + "\">: texture \"" + tex + "\" is not an atlas entry of the manifest");
      continue;
    }
    if (!safeRelativePath(attr(e, "fnt"))) continue;
    // The font follows its texture: a .fnt at 2x is expected only when the atlas has a 2x variant.
    for (const std::string& suffix : t->second.retina ? std::vector<std::string>{"", "@2x"} : std::vector<std::string>{""}) {
      need("fonts/" + attr(e, "fnt") + suffix + ".fnt");
      if (bundle.empty()) continue;
      pugi::xml_document atlas;
      std::string rel = "graphics/" + t->second.file + suffix + ".xml";
      if (!atlas.load_file((bundle / rel).c_str())) continue;  // reported as a missing file below
      // The glyph sheet must be a named region of each atlas variant, because the .fnt gives its
      // glyph positions relative to that region.
      if (!atlas.document_element().find_child_by_attribute("SubTexture", "name", item.c_str()))
        problem("<font face=\"" + face + "\">: region \"" + item + "\" is not in " + rel);
    }
  }
  for (pugi::xml_node e : root.child("skeletons").children("skeleton")) {
    auto t = textures.find(attr(e, "texture"));
    // An empty texture was reported above as a missing attribute, so only a name that leads to no
    // atlas is reported here.
    if (!attr(e, "texture").empty() && (t == textures.end() || !t->second.atlas))
      problem("<skeleton name=\"" + attr(e, "name") + "\">: texture \"" + attr(e, "texture") +
              "\" is not an atlas entry of the manifest");
  }

  // Comes last because the font pass still adds to res.files.
  if (!bundle.empty()) {
    for (const auto& rel : res.files) {
      std::error_code ec;
      // The error_code form does not throw; a path that cannot be queried counts as missing.
      if (!std::filesystem::is_regular_file(bundle / rel, ec)) problem("missing in the bundle: " + rel);
    }
  }
  return res;
}

// The arrays are numbered by position, so kBitmap0 belongs to the first table row, and the table
// and the arrays must be written from the same list in the same order.
std::string embedSource(const std::string& manifest, const std::vector<EmbeddedBitmap>& bitmaps) {
  std::ostringstream o;
  o << "// Generated by vostrelka-bundle from content/manifest.xml and content/art/embedded/.\n"
       "#include \"assets/EmbedData.h\"\n\nnamespace vostrelka::embed_data {\nnamespace {\n\n";
  appendHexArray(o, "kManifest", reinterpret_cast<const std::uint8_t*>(manifest.data()), manifest.size());
  for (size_t i = 0; i < bitmaps.size(); ++i)
    appendHexArray(o, "kBitmap" + std::to_string(i), bitmaps[i].png.data(), bitmaps[i].png.size());
  o << "\nconst Bitmap kBitmaps[] = {\n";
  for (size_t i = 0; i < bitmaps.size(); ++i)
    o << "    {\"" << bitmaps[i].name << "\", std::span<const unsigned char>(kBitmap" << i << ", "
      << bitmaps[i].png.size() << ")},\n";
  // The table also needs at least one row to be valid C++. The generated bitmaps() still uses the
  // real count of 0, so a lookup never sees this filler.
  if (bitmaps.empty()) o << "    {\"\", {}},\n";
  o << "};\n\n}  // namespace\n\n"
       "std::string_view manifestXml() {\n  return std::string_view(reinterpret_cast<const char*>(kManifest), "
    << manifest.size()
    << ");\n}\n\n"
       "std::span<const Bitmap> bitmaps() { return std::span<const Bitmap>(kBitmaps, "
    << bitmaps.size()
    << "); }\n\n"
       "const Bitmap* bitmap(std::string_view name) {\n"
       "  for (const Bitmap& b : bitmaps())\n    if (b.name == name) return &b;\n  return nullptr;\n}\n\n"
       "}  // namespace vostrelka::embed_data\n";
  return o.str();
}

// A region "logo" yields "logo" and then "logo_2X". Stops at the first failure, and `out` then
// keeps the pictures drawn so far.
bool drawEmbeddedBitmaps(const std::filesystem::path& recipe, std::vector<EmbeddedBitmap>& out, std::string& error) {
  std::vector<RegionSource> regions;
  if (!loadRecipe(recipe, regions, error)) return false;
  for (const auto& r : regions) {
    for (int scale : {1, 2}) {
      EmbeddedBitmap b;
      b.name = r.name + (scale == 2 ? "_2X" : "");
      if (!renderPicture(r, scale, b.png, error)) return false;
      out.push_back(std::move(b));
    }
  }
  return true;
}

}  // namespace bundler
