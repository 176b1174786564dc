// The `run-<empire>` steps: the element and backdrop atlases of one empire
// and its characters' skeletons, from the name table content/run/names.json
// (every name a run looks up, per atlas) and the level file's `sizes`. Each
// step then checks what it wrote: every name of the table, every picture the
// level file places, every skeleton's animations, child armatures, frame
// labels and pictures, and the manifest entries. Any miss fails the build.
//
// bundler::run::preview (the developer tool vostrelka-run-preview) poses
// every armature in every animation and writes one PNG per skeleton.
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "art/atlas.h"
#include "art/draw.h"
#include "art/edge_extrusion.h"
#include "art/packer.h"
#include "platform/skeleton/skeleton_parser.h"
#include "platform/skeleton/skeleton_writer.h"
#include "run/run_art.h"
#include "step.h"

namespace bundler::run {
namespace {

using json = nlohmann::json;
// Gap between packed regions, in 1x pixels. The finished layout is multiplied by the scale, so the
// 2x sheet has the gap doubled.
constexpr int kPadding = 2;
constexpr int kMaxSheet = 4096;  // at 1x: the widest backdrops are 2048 px

// Prints each problem at once and counts it, so the checks can carry on and report several misses
// in one run. buildEmpire and preview turn a count above zero into exit code 1. The empire only
// forms the message prefix, which is why preview passes its own word there.
struct Problems {
  std::string empire;
  int count = 0;
  void operator()(const std::string& msg) {
    std::fprintf(stderr, "bundle run-%s: %s\n", empire.c_str(), msg.c_str());
    ++count;
  }
};

// False means the problem has already been reported, so callers just stop. The comma in the
// returns runs fail, which returns nothing, and then yields false.
bool readJson(const std::filesystem::path& file, json& doc, Problems& fail) {
  std::ifstream in(file);
  if (!in) return fail("cannot read " + file.string()), false;
  // The last two flags turn exceptions off, so bad input comes back as a discarded value, and let
  // the file contain comments.
  doc = json::parse(in, nullptr, false, true);
  if (doc.is_discarded()) return fail(file.string() + ": not valid JSON"), false;
  return true;
}

// One region of an atlas as packed: its picture, where its visible part lies
// in the full picture (trimmed backdrops), and how to draw it.
struct Region {
  std::string name;
  int fullW = 0, fullH = 0;
  // Until trim narrows them, w and h equal the full size and x and y are 0. All of these are 1x
  // pixels.
  int x = 0, y = 0, w = 0, h = 0;  // visible part within the full picture
  // Called more than once: by trim for a trimmed kind, then by writeAtlas once per scale. It must
  // give the same picture each time and own whatever it captures.
  std::function<bool(cairo_t*, std::string&)> draw;  // draws the full picture at the origin
};

// Two digits, zero-padded: prefix "coin" and 3 give "coin03". The padding keeps frames in order
// when names are sorted as text, up to 99.
std::string frameName(const std::string& prefix, int i) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", i);
  return prefix + buf;
}

// The visible box of a picture at 1x (pixels with any alpha), whole pixels.
void trim(Region& r) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.fullW, r.fullH);
  cairo_t* cr = cairo_create(s);
  std::string err;
  // A failed drawing is not reported here. writeAtlas draws the region again and reports the error
  // then.
  r.draw(cr, err);
  cairo_destroy(cr);
  // Cairo must finish pending drawing before the pixels are read directly.
  cairo_surface_flush(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  // The box starts inside out, so the first visible pixel sets all four sides, and x1 still at -1
  // afterwards means that none was found.
  int x0 = r.fullW, y0 = r.fullH, x1 = -1, y1 = -1;
  for (int y = 0; y < r.fullH; ++y) {
    // The stride counts bytes, so the row is found before the cast to 32-bit pixels. In ARGB32 the
    // alpha is the top byte of each native-endian word.
    const auto* row = reinterpret_cast<const std::uint32_t*>(d + y * stride);
    for (int x = 0; x < r.fullW; ++x) {
      if ((row[x] >> 24) == 0) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  cairo_surface_destroy(s);
  if (x1 < 0) return;  // empty: keep the whole box
  // One pixel of margin, so that the 2x drawing's softer edges are kept too.
  x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
  // The margin stops at the picture's edge. In a picture 2048 wide with visible columns 100 to
  // 1999, the box becomes 99 to 2000, so x is 99 and w is 1902.
  x1 = std::min(r.fullW - 1, x1 + 1), y1 = std::min(r.fullH - 1, y1 + 1);
  r.x = x0, r.y = y0, r.w = x1 - x0 + 1, r.h = y1 - y0 + 1;
}

// Writes one sheet's XML from the 1x layout, multiplying every number by the scale.
// layout.rects[i] must belong to regions[i].
std::string atlasXml(const std::string& image, const std::vector<Region>& regions, const PackResult& layout,
                     int scale) {
  // Sorts indices and not the regions themselves, because the rectangles are matched to regions by
  // position. The text then follows the names, whatever order the table lists them in.
  std::vector<size_t> order(regions.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return regions[a].name < regions[b].name; });
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" << xmlEscape(image) << "\">\n";
  for (size_t i : order) {
    const Region& r = regions[i];
    const PackedRect& p = layout.rects[i];
    o << "  <SubTexture name=\"" << xmlEscape(r.name) << "\" x=\"" << p.x * scale << "\" y=\"" << p.y * scale
      << "\" width=\"" << r.w * scale << "\" height=\"" << r.h * scale << "\"";
    // Only trimmed regions get frame attributes; atlasNames falls back to width and height for the
    // rest. The offsets are negative: x 99, w 1902 and fullW 2048 at scale 2 give width 3804,
    // frameX -198 and frameWidth 4096.
    if (r.w != r.fullW || r.h != r.fullH)
      o << " frameX=\"" << -r.x * scale << "\" frameY=\"" << -r.y * scale << "\" frameWidth=\"" << r.fullW * scale
        << "\" frameHeight=\"" << r.fullH * scale << "\"";
    o << "/>\n";
  }
  o << "</TextureAtlas>\n";
  return o.str();
}

// Packs once at 1x and draws that one layout at both scales, so each 2x rectangle is exactly
// double its 1x one. A doubled name is counted as a problem but does not stop the writing; a
// failure to pack, draw or write returns false.
bool writeAtlas(const std::filesystem::path& out, const std::string& name, std::vector<Region>& regions,
                Problems& fail) {
  std::vector<PackItem> items;
  std::set<std::string> seen;
  for (const auto& r : regions) {
    if (!seen.insert(r.name).second) fail("atlas '" + name + "': region '" + r.name + "' is defined twice");
    items.push_back({r.name, r.w, r.h});
  }
  PackResult layout = packAtlas(items, kPadding, kMaxSheet);
  if (!layout.ok) return fail("atlas '" + name + "': its pictures do not fit a sheet"), false;
  for (int scale : {1, 2}) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, layout.width * scale, layout.height * scale);
    cairo_t* cr = cairo_create(s);
    // A context made on a surface that could not be created carries the error itself, so this one
    // test covers both calls.
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    std::string err;
    for (size_t i = 0; ok && i < regions.size(); ++i) {
      const PackedRect& p = layout.rects[i];
      const Region& r = regions[i];
      cairo_save(cr);
      // The clip is set in sheet pixels, before the translate and scale below, and keeps a drawing
      // from spilling over its neighbours. For a trimmed region it also cuts off the part outside
      // the visible box.
      cairo_rectangle(cr, p.x * scale, p.y * scale, r.w * scale, r.h * scale);
      cairo_clip(cr);
      // Places the full picture's origin so that its visible part lands on the packed spot. With
      // p.x 10 and r.x 99 at scale 2 the origin goes to -178, and the picture's column 99, drawn
      // at 198, lands on 20.
      cairo_translate(cr, (p.x - r.x) * scale, (p.y - r.y) * scale);
      cairo_scale(cr, scale, scale);
      if (!r.draw(cr, err)) ok = false, fail("atlas '" + name + "', '" + r.name + "': " + err);
      cairo_restore(cr);
    }
    cairo_destroy(cr);
    // Each region takes half of the padding on its side.
    for (size_t i = 0; ok && i < regions.size(); ++i) {
      const PackedRect& p = layout.rects[i];
      // The rectangle and the width are in this sheet's pixels: a layout padding of 2 gives 1 px
      // at 1x and 2 px at 2x.
      extrudeEdges(s, PackedRect{p.name, p.x * scale, p.y * scale, regions[i].w * scale, regions[i].h * scale},
                   layout.padding * scale / 2);
    }
    // A failed drawing and a failed encoding both end as an empty vector, so one test handles them
    // and the surface is freed either way. If the 2x sheet fails, the 1x files have already been
    // written.
    std::vector<std::uint8_t> png = ok ? pngBytes(s) : std::vector<std::uint8_t>{};
    cairo_surface_destroy(s);
    if (png.empty()) return fail("atlas '" + name + "': cannot draw the sheet"), false;
    std::string sfx = scale == 2 ? "@2x" : "";
    // The .atf file holds the bytes from pngBytes, whatever its extension says. The XML names the
    // image without the atf folder.
    if (!writeFileIfChanged(out / "graphics" / "atf" / (name + sfx + ".atf"), png) ||
        !writeFileIfChanged(out / "graphics" / (name + sfx + ".xml"), atlasXml(name + sfx + ".atf", regions, layout, scale)))
      return fail("cannot write the atlas " + name), false;
  }
  return true;
}

// Region names of a written atlas XML, with their 1x frame sizes.
std::map<std::string, std::pair<int, int>> atlasNames(const std::filesystem::path& xml) {
  // An XML that cannot be loaded gives an empty map, so each name looked up in it is reported as
  // missing.
  std::map<std::string, std::pair<int, int>> names;
  pugi::xml_document doc;
  if (!doc.load_file(xml.c_str())) return names;
  for (auto st : doc.child("TextureAtlas").children("SubTexture")) {
    // The frame size is the untrimmed one, so a trimmed backdrop still compares equal to the size
    // in the level file.
    int w = st.attribute("frameWidth") ? st.attribute("frameWidth").as_int() : st.attribute("width").as_int();
    int h = st.attribute("frameHeight") ? st.attribute("frameHeight").as_int() : st.attribute("height").as_int();
    names[st.attribute("name").value()] = {w, h};
  }
  return names;
}

// --- checks of the written files ---

void checkSkeleton(const std::filesystem::path& out, const std::string& name, const json& spec,
                   const std::map<std::string, std::pair<int, int>>& atlas, Problems& fail) {
  // The early returns below are for failures that leave nothing further to inspect; other misses
  // are counted and the checks go on.
  std::vector<std::uint8_t> bytes;
  if (!readFile(out / "skeletons" / (name + ".xml"), bytes)) return fail("skeleton '" + name + "' was not written");
  auto parsed = skel::parseSkeletonXml(bytes);
  if (!parsed.ok()) return fail("skeleton '" + name + "': " + parsed.error);
  // Parser warnings count as problems too, so a skeleton that parses with a warning still fails
  // the step.
  for (const auto& w : parsed.warnings) fail("skeleton '" + name + "': " + w);
  const skel::SkeletonData& data = *parsed.data;
  const skel::ArmatureData* first = data.firstArmature();
  // The remaining checks on animations, children and labels look at this first armature only, so
  // it must be the one the table entry describes.
  if (!first || first->name != name) return fail("skeleton '" + name + "': its first armature is not '" + name + "'");
  // Displays carry the bare picture name, while the atlas regions were added in buildEmpire as
  // prefix plus name. Both places must join them the same way.
  std::string prefix = spec.value("subtexture", "");
  for (const auto& arm : data.armatures()) {
    for (const auto& slot : arm.slots)
      for (const auto& d : slot.displays) {
        if (d.type == skel::DisplayType::Image && !atlas.count(prefix + d.name))
          fail("skeleton '" + name + "': picture '" + prefix + d.name + "' is not in the atlas");
        if (d.type == skel::DisplayType::Armature && !data.armature(d.name))
          fail("skeleton '" + name + "': child armature '" + d.name + "' is missing");
      }
  }
  for (const auto& a : spec["animations"])
    if (!first->animation(a.get<std::string>()))
      fail("armature '" + name + "' has no animation '" + a.get<std::string>() + "'");
  if (!spec.contains("children")) return;
  // child armatures on the named bones, with the animations the run plays
  for (const auto& [bone, anims] : spec["children"].items()) {
    // If several displays on the bone are child armatures, the last one found is checked. It stays
    // null when there is none, or when the armature it names is absent.
    const skel::ArmatureData* child = nullptr;
    for (const auto& slot : first->slots)
      if (slot.bone == bone)
        for (const auto& d : slot.displays)
          if (d.type == skel::DisplayType::Armature) child = data.armature(d.name);
    if (!child) {
      fail("armature '" + name + "': no child armature on bone '" + bone + "'");
      continue;
    }
    for (const auto& a : anims)
      if (!child->animation(a.get<std::string>()))
        fail("armature '" + name + "': the child on '" + bone + "' has no animation '" + a.get<std::string>() + "'");
    if (bone != "head") continue;
    // a frame label minus its last character names a head animation
    for (const auto& anim : first->animations)
      for (const auto& label : anim.labels) {
        // A label "smile2" asks for the head animation "smile". An empty label stays empty, which
        // avoids a length that wraps around.
        std::string head = label.name.substr(0, label.name.empty() ? 0 : label.name.size() - 1);
        if (!child->animation(head))
          fail("armature '" + name + "', animation '" + anim.name + "': label '" + label.name +
               "' asks for a head animation '" + head + "' that is missing");
      }
  }
  // trips must end: a trip on the ground completes, a tumble in the air loops
  auto playTimes = [&](const char* a) { return first->animation(a) ? first->animation(a)->playTimes : -1; };
  if (spec.value("role", "") == "hero") {
    // playTimes gives -1 for a missing animation. That equals neither 1 nor 0, so absence is
    // reported by these two loops as well.
    for (const char* once : {"jump", "trip1", "trip2", "trip3"})
      if (playTimes(once) != 1) fail("armature '" + name + "': '" + once + "' must play once (it completes)");
    for (const char* loop : {"run", "fall", "charge", "trip5", "stand"})
      if (playTimes(loop) != 0) fail("armature '" + name + "': '" + loop + "' must loop");
  }
}

// Compares the manifest with the table for one empire. The table is the reference: each miss
// prints the full entry it expects, ready to paste.
void checkManifest(const std::filesystem::path& content, const std::string& empire, const json& table,
                   Problems& fail) {
  pugi::xml_document doc;
  if (!doc.load_file((content / "manifest.xml").c_str())) return fail("cannot read content/manifest.xml");
  // By default pugixml leaves the declaration and comments out of the tree, so the first child is
  // the root element, whatever it is called.
  auto root = doc.first_child();
  // Returns the first entry with that name, so a later duplicate is not looked at. A missing
  // section acts as an empty node in pugixml, and the search then returns an empty node, which
  // tests false.
  auto find = [&](const char* section, const char* entry, const std::string& name) {
    for (auto e : root.child(section).children(entry))
      if (name == e.attribute("name").value()) return e;
    return pugi::xml_node();
  };
  for (const auto& [atlas, spec] : table["atlases"].items()) {
    if (spec.value("empire", "") != empire) continue;
    auto e = find("textures", "texture", atlas);
    // The empty node is tested first. The atlas flag must be the literal text "true"; a value such
    // as "1" is refused.
    if (!e || spec.value("group", "") != e.attribute("type").value() || atlas != e.attribute("file").value() ||
        std::string(e.attribute("atlas").value()) != "true")
      fail("manifest: needs <texture type=\"" + spec.value("group", "") + "\" name=\"" + atlas + "\" file=\"" + atlas +
           "\" atlas=\"true\"/>");
  }
  for (const auto& [name, spec] : table["skeletons"].items()) {
    if (spec.value("empire", "") != empire) continue;
    auto e = find("skeletons", "skeleton", name);
    if (!e || spec.value("group", "") != e.attribute("type").value() || name != e.attribute("file").value() ||
        spec.value("texture", "") != e.attribute("texture").value() ||
        spec.value("subtexture", "") != e.attribute("subtexture").value())
      fail("manifest: needs <skeleton type=\"" + spec.value("group", "") + "\" name=\"" + name + "\" file=\"" + name +
           "\" texture=\"" + spec.value("texture", "") + "\" subtexture=\"" + spec.value("subtexture", "") + "\"/>");
  }
}

// The interface pictures a run shows (the HUD's) come from the "ui" atlas,
// whose recipe is content/art/ui.json.
void checkInterface(const std::filesystem::path& content, const json& table, Problems& fail) {
  json ui;
  // Without a "ui" entry in the table there is nothing to check. An unreadable recipe has been
  // reported by readJson, so this just leaves.
  if (!table.contains("ui") || !readJson(content / "art" / (table["ui"].value("atlas", "ui") + ".json"), ui, fail)) return;
  std::set<std::string> drawn;
  // A recipe without regions counts as an empty list, so each name the run shows is then reported.
  for (const auto& r : ui.value("regions", json::array())) drawn.insert(r.value("name", ""));
  for (const auto& n : table["ui"]["regions"])
    if (!drawn.count(n.get<std::string>())) fail("the ui atlas lacks '" + n.get<std::string>() + "', which a run shows");
}

// Names the level file places (decorations and obstacles), with their sizes.
std::map<std::string, std::pair<int, int>> placedNames(const json& level) {
  std::map<std::string, std::pair<int, int>> out;
  // One arm is an existing value and the other a temporary, so the result is a copy, which the
  // reference keeps alive to the end of the function.
  const json& sizes = level.contains("sizes") ? level["sizes"] : json::object();
  for (const auto& s : level.value("sections", json::array()))
    for (const char* key : {"background", "objects"})
      for (const auto& item : s.value(key, json::array())) {
        std::string n = item.value("name", "");
        auto sz = sizes.value(n, json::array());
        // A size of 0 by 0 marks a name for which the level file gives no size. A name placed many
        // times is kept once.
        out[n] = sz.size() == 2 ? std::make_pair(sz[0].get<int>(), sz[1].get<int>()) : std::make_pair(0, 0);
      }
  return out;
}

// --- building one empire ---

}  // namespace

// Returns 0 only when nothing was reported. An unreadable table or level file ends the step at
// once, since all the rest depends on them. Atlases are built before skeletons because
// checkSkeleton looks its pictures up in the atlas XML written here.
int buildEmpire(const Context& ctx, const std::string& empire) {
  Problems fail{empire};
  json table, level;
  if (!readJson(ctx.content / "run" / "names.json", table, fail)) return 1;
  if (!readJson(ctx.content / "levels" / (empire + ".json"), level, fail)) return 1;
  const json& sizes = level.contains("sizes") ? level["sizes"] : json::object();
  // A wrong type or a missing element in the JSON throws and ends the building. The manifest and
  // interface checks after the catch still run.
  try {
    for (const auto& [atlas, spec] : table["atlases"].items()) {
      if (spec.value("empire", "") != empire) continue;
      std::vector<Region> regions;
      // Only names from the table's regions go in here. Figure pictures are left out, because
      // checkSkeleton looks for them through the displays that use them.
      std::vector<std::string> wanted;  // names a run looks up in this atlas
      // Takes the picture by value and the drawing function keeps its own copy, because the frame
      // loop below goes on changing its Picture and writeAtlas draws much later.
      auto add = [&](Picture pic) {
        Region r;
        r.name = pic.name;
        r.fullW = r.w = pic.width;
        r.fullH = r.h = pic.height;
        r.draw = [pic, empire](cairo_t* cr, std::string& err) { return drawPicture(cr, pic, empire, err); };
        // trim calls draw and reads the full size, so it must come after both are set.
        if (trimmedKind(pic.kind)) trim(r);
        regions.push_back(std::move(r));
      };
      for (const auto& e : spec["regions"]) {
        Picture pic;
        if (e.is_object()) {  // a frame sequence
          int count = e.value("count", 1);
          for (int i = 1; i <= count; ++i) {
            // Names count from 1 while frame indices count from 0: a count of 8 gives names ending
            // 01 to 08 with frames 0 to 7.
            pic.name = frameName(e.value("frames", ""), i);
            pic.kind = e.value("kind", "");
            pic.width = e["size"][0], pic.height = e["size"][1];
            pic.frame = i - 1, pic.frames = count;
            wanted.push_back(pic.name);
            add(pic);
          }
          continue;
        }
        // A plain entry is an array of name, kind, then optionally width and height, then colour.
        // at() throws if the first two are missing, whereas the optional ones are tested by
        // length.
        pic.name = e.at(0).get<std::string>();
        pic.kind = e.at(1).get<std::string>();
        if (e.size() >= 4) pic.width = e[2], pic.height = e[3];
        if (e.size() >= 5) pic.colour = e[4].get<std::string>();
        if (pic.width == 0) {  // sized by the level file
          // The default is an empty array, so a name the level file does not know fails the length
          // test below and does not throw.
          auto sz = sizes.value(pic.name, json::array());
          if (sz.size() != 2) {
            fail("atlas '" + atlas + "': '" + pic.name + "' has no size here nor in the level file's sizes");
            // Skipped before it joins the wanted names, so the lookup check does not report it a
            // second time.
            continue;
          }
          pic.width = sz[0], pic.height = sz[1];
        }
        wanted.push_back(pic.name);
        add(pic);
      }
      for (const auto& [name, sk] : table["skeletons"].items()) {
        // Skeletons are picked by the texture they use, so the pictures of several figures can
        // share this atlas. Their prefixes keep equal part names apart.
        if (sk.value("texture", "") != atlas) continue;
        std::string prefix = sk.value("subtexture", "");
        for (auto& fp : figurePictures(empire, sk.value("role", ""))) {
          Region r;
          r.name = prefix + fp.name;
          r.fullW = r.w = fp.width;
          r.fullH = r.h = fp.height;
          // The region holds its own copy of the function, since it is called after this loop has
          // ended.
          auto draw = fp.draw;
          r.draw = [draw](cairo_t* cr, std::string&) {
            draw(cr);
            return true;
          };
          regions.push_back(std::move(r));
        }
      }
      // writeAtlas has reported the reason. Going on would check files that may be left from an
      // earlier build.
      if (!writeAtlas(ctx.out, atlas, regions, fail)) continue;

      // check: every looked-up name, every placed picture at its size
      auto names = atlasNames(ctx.out / "graphics" / (atlas + ".xml"));
      // Only names are compared in the 2x file. Its sizes are doubled and would not match the
      // table.
      auto names2x = atlasNames(ctx.out / "graphics" / (atlas + "@2x.xml"));
      for (const auto& n : wanted) {
        if (!names.count(n)) fail("atlas '" + atlas + "' lacks '" + n + "', which a run looks up");
        if (!names2x.count(n)) fail("atlas '" + atlas + "@2x' lacks '" + n + "'");
      }
      // The sections trim 1 px off both sides of a tile and lay tiles (width - 1)
      // apart, so a tile steps its width - 3: that must be the floor's step.
      const json advance = spec.value("advance", json::object());
      // items() only refers to its object, so the copy above needs a name to outlive the loop. A
      // tile 259 px wide steps 256. A name absent from the atlas is passed over here.
      for (const auto& [n, step] : advance.items()) {
        auto it = names.find(n);
        if (it != names.end() && it->second.first - 3 != step.get<int>())
          fail("atlas '" + atlas + "': '" + n + "' is " + std::to_string(it->second.first) + " px wide, so it steps " +
               std::to_string(it->second.first - 3) + " px and not the floor's " + std::to_string(step.get<int>()));
      }
      // Only an atlas whose "levels" names this empire has to hold the pictures that the level
      // file places.
      if (spec.value("levels", "") == empire) {
        for (const auto& [n, sz] : placedNames(level)) {
          auto it = names.find(n);
          // A width of 0 means that the level file gave no size, so then only the presence of the
          // name is checked.
          if (it == names.end()) fail("atlas '" + atlas + "' lacks '" + n + "', which levels/" + empire + ".json places");
          else if (sz.first && it->second != sz) fail("atlas '" + atlas + "': '" + n + "' is not drawn at the level file's size");
        }
      }
    }

    for (const auto& [name, sk] : table["skeletons"].items()) {
      if (sk.value("empire", "") != empire) continue;
      skel::SkeletonData data = figureSkeleton(name, empire, sk.value("role", ""));
      if (!writeFileIfChanged(ctx.out / "skeletons" / (name + ".xml"), skel::writeSkeletonXml(data)))
        fail("cannot write the skeleton " + name);
      // The check reads the files back from disk, both the skeleton and its atlas, so it sees what
      // was written and not what was in memory.
      checkSkeleton(ctx.out, name, sk, atlasNames(ctx.out / "graphics" / (sk.value("texture", "") + ".xml")), fail);
    }
  } catch (const json::exception& e) {
    fail(std::string("content/run/names.json: ") + e.what());
  }
  checkManifest(ctx.content, empire, table, fail);
  checkInterface(ctx.content, table, fail);
  if (fail.count) std::fprintf(stderr, "bundle run-%s: %d problem(s)\n", empire.c_str(), fail.count);
  return fail.count ? 1 : 0;
}

namespace {

// --- the preview: armatures posed with their keys (linear between keys) ---

struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
  // The product applies o first and this one second, so a chain reads parent * local. Moving by 10
  // times scaling by 2 takes x = 3 to 16.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
            b * o.tx + d * o.ty + ty};
  }
  // Scales first, then rotates, then moves. The angle is in degrees and, with y pointing down, a
  // positive one turns clockwise.
  static Affine of(double x, double y, double rotDeg, double sx, double sy) {
    double r = rotDeg * 3.14159265358979323846 / 180, cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
  }
};

// Value of one track at a frame; the keys must be sorted by frame. An empty track gives the rest
// value, and frames outside the keys hold the nearest end. Keys of 10 at frame 0 and 30 at frame 4
// give 15 at frame 1.
double sampleTrack(const std::vector<skel::Key>& track, double frame, double rest) {
  if (track.empty()) return rest;
  if (frame <= track.front().frame) return track.front().value;
  for (size_t i = 0; i + 1 < track.size(); ++i) {
    const auto& k0 = track[i];
    const auto& k1 = track[i + 1];
    if (frame < k1.frame) {
      // A step key holds its value until the next key, as a display index must, since it cannot be
      // blended.
      if (k0.step) return k0.value;
      double t = (frame - k0.frame) / std::max(1e-9, k1.frame - k0.frame);
      return k0.value + (k1.value - k0.value) * t;
    }
  }
  return track.back().value;
}

using Pictures = std::map<std::string, FigurePicture>;

void drawArmature(cairo_t* cr, const skel::SkeletonData& data, const skel::ArmatureData& arm,
                  const skel::AnimationData* anim, double frame, const Affine& base, const Pictures& pics, int depth) {
  // Works in two passes: bones first, to get transforms, alphas and displays, then slots in their
  // listed order, so that later ones cover earlier ones.
  std::vector<Affine> world(arm.bones.size());
  std::vector<double> alpha(arm.bones.size(), 1);
  // -2 means that no key sets the display, so the slot's own index applies. A keyed -1 hides the
  // slot, and 0 or more picks a display.
  std::vector<int> display(arm.bones.size(), -2);
  for (size_t i = 0; i < arm.bones.size(); ++i) {
    const auto& bd = arm.bones[i];
    // The order must match tracks 0 to 5 of a timeline: x, y, rotation, the two scales, alpha.
    // Track 6 holds the display index.
    double v[6] = {bd.transform.x, bd.transform.y, bd.transform.rotation, bd.transform.scaleX, bd.transform.scaleY, bd.alpha};
    if (const skel::Timeline* tl = anim ? anim->timeline(bd.name) : nullptr) {
      // A keyed value replaces the rest value and is not added to it.
      for (int p = 0; p < 6; ++p) v[p] = sampleTrack(tl->tracks[p], frame, v[p]);
      if (!tl->tracks[6].empty()) display[i] = static_cast<int>(sampleTrack(tl->tracks[6], frame, 0));
    }
    Affine local = Affine::of(v[0], v[1], v[2], v[3], v[4]);
    // Parents must stand before their children in the bone list, because the parent's world
    // transform is read here already finished.
    world[i] = bd.parentIndex >= 0 ? world[bd.parentIndex] * local : base * local;
    alpha[i] = v[5];
  }
  for (const auto& slot : arm.slots) {
    int bi = arm.boneIndex(slot.bone);
    if (bi < 0) continue;
    int di = display[bi] >= -1 ? display[bi] : slot.displayIndex;
    if (di < 0 || di >= static_cast<int>(slot.displays.size()) || alpha[bi] <= 0.01) continue;
    const auto& d = slot.displays[di];
    const auto& pl = d.placement;
    Affine m = world[bi] * Affine::of(pl.x, pl.y, pl.rotation, pl.scaleX, pl.scaleY);
    if (d.type == skel::DisplayType::Armature) {
      const skel::ArmatureData* child = data.armature(d.name);
      // The depth limit ends the recursion if armatures contain one another; at most four levels
      // are drawn below the outermost. A child is posed at frame 0 of its display's animation, or
      // at rest if that names none.
      if (child && depth < 4)
        drawArmature(cr, data, *child, d.animation.empty() ? nullptr : child->animation(d.animation), 0, m, pics,
                     depth + 1);
      continue;
    }
    auto it = pics.find(d.name);
    if (it == pics.end()) continue;
    // Without a pivot of its own, a picture turns about its centre.
    double px = pl.pivotX.value_or(it->second.width / 2.0), py = pl.pivotY.value_or(it->second.height / 2.0);
    cairo_save(cr);
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_transform(cr, &cm);
    cairo_translate(cr, -px, -py);
    // The parts are drawn into a group and faded together. Fading each one alone would let
    // overlapping shapes show through one another.
    cairo_push_group(cr);
    it->second.draw(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha[bi]);
    cairo_restore(cr);
  }
}


// A mock-up of one empire's run on a 1024 x 768 stage (floor line at 668):
// sky, far and near backdrop, ground with a pitfall, a platform, obstacles,
// decorations, coins, and the hero, an enemy and the champion in mid-stride.
void previewScene(const std::filesystem::path& content, const std::filesystem::path& bundle,
                  const std::filesystem::path& dir, const std::string& empire, const json& table, Problems& fail) {
  json level;
  if (!readJson(content / "levels" / (empire + ".json"), level, fail)) return;
  const json& sizes = level["sizes"];
  // byKind keeps the first picture of each kind, as a sample for the scene, while byName finds the
  // pictures that the sections place.
  std::map<std::string, Picture> byKind, byName;
  std::vector<Picture> decorations, obstacles;
  for (const char* suffix : {"_elements", "_scrolling"}) {
    for (const auto& e : table["atlases"][empire + suffix]["regions"]) {
      if (!e.is_array()) continue;
      Picture pic;
      pic.name = e[0], pic.kind = e[1];
      if (e.size() >= 4) pic.width = e[2], pic.height = e[3];
      if (e.size() >= 5) pic.colour = e[4];
      // As in buildEmpire, an entry without a size takes it from the level file.
      if (pic.width == 0 && sizes.contains(pic.name)) pic.width = sizes[pic.name][0], pic.height = sizes[pic.name][1];
      if (!byKind.count(pic.kind)) byKind[pic.kind] = pic;
      byName[pic.name] = pic;
    }
  }
  for (const auto& sec : level["sections"]) {
    for (const auto& b : sec["background"])
      if (byName.count(b["name"]) && decorations.size() < 4 && b.value("y", 1) != 0) decorations.push_back(byName[b["name"]]);
    for (const auto& o : sec["objects"])
      if (byName.count(o["name"]) && obstacles.size() < 3) obstacles.push_back(byName[o["name"]]);
  }
  const double W = 1024, H = 768, floorY = 668;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(s);
  std::string err;
  // x and y are the top left corner. For a negative sx the picture is moved by its width before
  // flipping, so it stays in the same box.
  auto put = [&](const Picture& p, double x, double y, double sx = 1) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (sx < 0) cairo_translate(cr, p.width, 0), cairo_scale(cr, -1, 1);
    cairo_rectangle(cr, 0, 0, p.width, p.height);
    cairo_clip(cr);
    drawPicture(cr, p, empire, err);
    cairo_restore(cr);
  };
  Picture sky = byKind["sky"];
  sky.width = W, sky.height = H;
  put(sky, 0, 0);
  // Counts the backdrops drawn: at 0 it waits for a far one, at 1 for a near one. The far one is
  // thus painted first, and a near one listed before it is passed over.
  int shown = 0;
  std::vector<Picture> backs;  // the first far and near backdrop of the table
  for (const char* suffix : {"_scrolling", "_elements"})
    for (const auto& e : table["atlases"][empire + suffix]["regions"])
      if (e.is_array() && trimmedKind(e[1]) && e[1] != "city_end_wall") backs.push_back(byName[e[0]]);
  for (const auto& b : backs) {
    bool far = b.kind.rfind("far_", 0) == 0;
    if ((far && shown == 0) || (!far && shown == 1)) {
      put(b, far ? -100 : -300, floorY - (b.height > 512 ? b.height : 512));
      ++shown;
    }
  }
  // ground: 2 tiles, a one-tile pitfall, 2 tiles, as the sections lay them
  const Picture ground = byKind["ground"], pit = byKind["pit"];
  double x = -200;
  // Tiles step by width - 3, the same rule that buildEmpire checks against the floor's step.
  // Ground 259 px wide lies at -200 and 56, and the pit starts at 312.
  for (int i = 0; i < 2; ++i, x += ground.width - 3) put(ground, x, floorY);
  put(pit, x, floorY);
  // Looking up a missing kind with [] would add a default Picture, so the optional pieces are
  // tested with count first.
  if (byKind.count("pit_near")) put(byKind["pit_near"], x, floorY);
  double pitEnd = x + pit.width - 3;
  // The wide piece starts at the pit's left edge; the others end at its right edge. With the pit
  // at 312 and 259 wide, pitEnd is 568, and a piece 100 wide goes to 471 and ends at 571.
  for (const char* far : {"pit_far", "pit_far_flush", "pit_far_wide"})
    if (byKind.count(far)) put(byKind[far], far == std::string("pit_far_wide") ? x : pitEnd - byKind[far].width + 3, floorY);
  x = pitEnd;
  for (int i = 0; i < 2; ++i, x += ground.width - 3) put(ground, x, floorY);
  // a level-1 platform, decorations, obstacles, coins
  double px = 560, py = floorY - 140;
  put(byKind["platform_left"], px, py);
  px += byKind["platform_left"].width - 3;
  for (int i = 0; i < 2; ++i, px += byKind["platform_mid"].width - 3) put(byKind["platform_mid"], px, py);
  put(byKind["platform_right"], px, py);
  for (size_t i = 0; i < decorations.size(); ++i) put(decorations[i], 40 + i * 260, floorY - decorations[i].height);
  for (size_t i = 0; i < obstacles.size(); ++i)
    put(obstacles[i], 720 + i * 100, floorY - obstacles[i].height);
  Picture coin;
  coin.kind = "coin", coin.width = coin.height = 40, coin.frames = 8;
  for (int i = 0; i < 5; ++i) put(coin, 600 + i * 60, py - 60);
  // the characters, feet on the floor line
  for (const auto& [name, sk] : table["skeletons"].items()) {
    if (sk.value("empire", "") != empire || sk["role"] == "dragon") continue;
    std::vector<std::uint8_t> bytes;
    // Missing or unparsable skeletons are left out of the scene without a message.
    if (!readFile(bundle / "skeletons" / (name + ".xml"), bytes)) continue;
    auto parsed = skel::parseSkeletonXml(bytes);
    if (!parsed.ok()) continue;
    Pictures pics;
    // Keyed by the bare name without the subtexture prefix, because drawArmature looks pictures up
    // by display name.
    for (auto& fp : figurePictures(empire, sk["role"])) pics[fp.name] = fp;
    const auto& arm = *parsed.data->firstArmature();
    std::string role = sk["role"];
    double hx = role == "hero" ? 210 : role == "champion" ? 90 : 880;
    // If the animation is missing the pointer is null, and drawArmature then shows the rest pose.
    const auto* anim = arm.animation(role == "enemy" ? "stand" : "run");
    drawArmature(cr, *parsed.data, arm, anim, role == "hero" ? 4 : 10,
                 Affine::of(hx, floorY, 0, role == "enemy" ? -1 : 1, 1), pics, 0);
  }
  cairo_destroy(cr);
  auto png = pngBytes(s);
  cairo_surface_destroy(s);
  writeFileIfChanged(dir / ("scene_" + empire + ".png"), png);
}

}  // namespace

// Reads skeletons from a bundle that has already been built, but draws the figure pictures afresh
// and not from the atlas. A missing skeleton is reported and skipped, so the other sheets still
// appear.
int preview(const std::filesystem::path& content, const std::filesystem::path& bundle, const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  Problems fail{"preview"};
  json table;
  if (!readJson(content / "run" / "names.json", table, fail)) return 1;
  for (const auto& [name, sk] : table["skeletons"].items()) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(bundle / "skeletons" / (name + ".xml"), bytes)) {
      fail("build the bundle first: no skeleton " + name);
      continue;
    }
    auto parsed = skel::parseSkeletonXml(bytes);
    if (!parsed.ok()) continue;
    Pictures pics;
    for (auto& fp : figurePictures(sk.value("empire", ""), sk.value("role", ""))) pics[fp.name] = fp;
    const skel::ArmatureData& arm = *parsed.data->firstArmature();
    bool dragon = sk.value("role", "") == "dragon";
    // Six poses per row and one row per animation, with 90 px at the left for the name. The dragon
    // gets larger cells.
    const int cols = 6, cw = dragon ? 520 : 170, ch = dragon ? 260 : 190;
    int rows = static_cast<int>(arm.animations.size());
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 90 + cols * cw, rows * ch);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.93, 0.95, 0.97);
    cairo_paint(cr);
    for (int r = 0; r < rows; ++r) {
      const auto& anim = arm.animations[r];
      cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
      cairo_move_to(cr, 6, r * ch + ch / 2.0);
      cairo_set_font_size(cr, 16);
      cairo_show_text(cr, anim.name.c_str());
      for (int c = 0; c < cols; ++c) {
        // Six even samples from the start: a duration of 24 gives frames 0, 4, 8, 12, 16 and 20.
        // The end frame itself is not drawn.
        double frame = anim.durationFrames * c / cols;
        // The armature's origin is 25 px above the cell's bottom, but in the middle for the
        // dragon. The bar drawn below marks that height, and the figure is painted over it.
        double ox = 90 + c * cw + cw / 2.0, oy = r * ch + (dragon ? ch / 2.0 : ch - 25.0);
        cairo_set_source_rgb(cr, 0.55, 0.7, 0.45);
        cairo_rectangle(cr, ox - cw / 2.0 + 4, oy, cw - 8, 3);
        cairo_fill(cr);
        drawArmature(cr, *parsed.data, arm, &anim, frame, Affine::of(ox, oy, 0, 1, 1), pics, 0);
      }
    }
    cairo_destroy(cr);
    auto png = pngBytes(s);
    cairo_surface_destroy(s);
    writeFileIfChanged(dir / (name + ".png"), png);
  }
  // This list stands apart from the run steps below, so an empire gets a scene only if it is named
  // here.
  for (const char* empire : {"china", "egypt", "india", "maya", "rome"}) previewScene(content, bundle, dir, empire, table, fail);
  return fail.count ? 1 : 0;
}

}  // namespace bundler::run

// The string passed on selects the level file, filters the table's entries by their "empire" value
// and completes the "run-" prefix of messages, so it must agree with the step's name.
BUNDLE_STEP(runChina, "run-china", "China's run atlases and skeletons (content/run, content/levels)") {
  return bundler::run::buildEmpire(ctx, "china");
}
BUNDLE_STEP(runEgypt, "run-egypt", "Egypt's run atlases and skeletons (content/run, content/levels)") {
  return bundler::run::buildEmpire(ctx, "egypt");
}
BUNDLE_STEP(runIndia, "run-india", "India's run atlases and skeletons (content/run, content/levels)") {
  return bundler::run::buildEmpire(ctx, "india");
}
BUNDLE_STEP(runMaya, "run-maya", "the Maya run atlases and skeletons (content/run, content/levels)") {
  return bundler::run::buildEmpire(ctx, "maya");
}
// Another empire would need a step like these, its level file, its table and manifest entries, and
// a place in the list in preview.
BUNDLE_STEP(runRome, "run-rome", "Rome's run atlases and skeletons (content/run, content/levels)") {
  return bundler::run::buildEmpire(ctx, "rome");
}
