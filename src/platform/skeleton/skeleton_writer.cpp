/*
 * Builds a pugixml tree from SkeletonData, top down and in data order, and saves it as indented
 * UTF-8 text. The put helpers leave out attributes that hold their default, so the defaults passed
 * here must equal the ones skeleton_parser.cpp falls back to; a change on one side alone would
 * alter values on a round trip. Timelines need regrouping, because the data keeps one track per
 * property while the file has key elements that carry several properties.
 */
#include "platform/skeleton/skeleton_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <pugixml.hpp>
#include <sstream>

namespace skel {
namespace {

// to_chars without a format gives the shortest text that reads back as the same double, whatever
// the locale: 0.1 becomes "0.1".
std::string number(double v) {
  // The parser refuses non-finite numbers, so they are written as 0.
  if (!std::isfinite(v)) v = 0;
  if (v == 0) v = 0;  // no "-0"
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void put(pugi::xml_node n, const char* name, double v, double def) {
  if (v != def) n.append_attribute(name) = number(v).c_str();
}
// Leaving out an empty string loses nothing where the parser reads a missing attribute as empty
// text.
void put(pugi::xml_node n, const char* name, const std::string& v) {
  if (!v.empty()) n.append_attribute(name) = v.c_str();
}

void putPlacement(pugi::xml_node n, const DisplayPlacement& p) {
  put(n, "x", p.x, 0);
  put(n, "y", p.y, 0);
  put(n, "rotation", p.rotation, 0);
  put(n, "scaleX", p.scaleX, 1);
  put(n, "scaleY", p.scaleY, 1);
  // Written whenever present, even when 0, because the parser treats a missing pivot as unset.
  if (p.pivotX) n.append_attribute("pivotX") = number(*p.pivotX).c_str();
  if (p.pivotY) n.append_attribute("pivotY") = number(*p.pivotY).c_str();
}

void writeTimeline(pugi::xml_node parent, const Timeline& t) {
  // Added before any key is looked at, so a timeline without keys still appears in the file and
  // the parser can keep it.
  pugi::xml_node tn = parent.append_child("timeline");
  tn.append_attribute("bone") = t.bone.c_str();
  // One <key> per frame and ease; the display index joins the frame's first key.
  std::map<double, std::vector<std::pair<std::string, std::vector<std::pair<Prop, double>>>>> frames;
  for (std::size_t p = 0; p < kPropCount; ++p) {
    // Relies on the Prop enumerators running from 0 to kPropCount - 1 in the order of the tracks.
    Prop prop = static_cast<Prop>(p);
    for (const Key& k : t.tracks[p]) {
      auto& groups = frames[k.frame];
      // "linear" and an empty ease share one group, so they do not split a frame into two keys.
      std::string ease = k.ease == "linear" ? std::string() : k.ease;
      if (prop == Prop::DisplayIndex) {
        if (groups.empty()) groups.push_back({std::string(), {}});
        groups.front().second.push_back({prop, k.value});
        continue;
      }
      // A frame gets one group per distinct ease, in order of first use. With x eased "a" and y
      // linear at frame 5, the output has two key elements with frame 5, the first holding x and
      // ease "a", the second only y.
      auto g = std::find_if(groups.begin(), groups.end(), [&](auto& e) { return e.first == ease; });
      if (g == groups.end()) {
        groups.push_back({ease, {}});
        // push_back may have moved the groups, so the iterator is taken afresh.
        g = groups.end() - 1;
      }
      g->second.push_back({prop, k.value});
    }
  }
  // The map is ordered by frame, so keys come out in ascending time whichever track they came
  // from.
  for (auto& [frame, groups] : frames) {
    for (auto& [ease, values] : groups) {
      pugi::xml_node kn = tn.append_child("key");
      kn.append_attribute("frame") = number(frame).c_str();
      for (auto& [prop, value] : values) kn.append_attribute(propName(prop)) = number(value).c_str();
      bool onlyIndex = values.size() == 1 && values.front().first == Prop::DisplayIndex;
      if (!onlyIndex) put(kn, "ease", ease);
    }
  }
}

}  // namespace

std::string writeSkeletonXml(const SkeletonData& data) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("skeleton");
  root.append_attribute("name") = data.name().c_str();
  root.append_attribute("frameRate") = number(data.frameRate()).c_str();
  root.append_attribute("version") = "1";
  for (const ArmatureData& arm : data.armatures()) {
    pugi::xml_node an = root.append_child("armature");
    an.append_attribute("name") = arm.name.c_str();
    for (const BoneData& b : arm.bones) {
      pugi::xml_node bn = an.append_child("bone");
      bn.append_attribute("name") = b.name.c_str();
      put(bn, "parent", b.parent);
      put(bn, "x", b.transform.x, 0);
      put(bn, "y", b.transform.y, 0);
      put(bn, "rotation", b.transform.rotation, 0);
      put(bn, "scaleX", b.transform.scaleX, 1);
      put(bn, "scaleY", b.transform.scaleY, 1);
      put(bn, "alpha", b.alpha, 1);
    }
    for (const SlotData& s : arm.slots) {
      pugi::xml_node sn = an.append_child("slot");
      sn.append_attribute("name") = s.name.c_str();
      sn.append_attribute("bone") = s.bone.c_str();
      put(sn, "displayIndex", s.displayIndex, 0);
      for (const DisplayData& d : s.displays) {
        pugi::xml_node dn = sn.append_child(d.type == DisplayType::Image ? "image" : "armature");
        dn.append_attribute("name") = d.name.c_str();
        if (d.type == DisplayType::Armature) put(dn, "animation", d.animation);
        putPlacement(dn, d.placement);
      }
    }
    for (const AnimationData& a : arm.animations) {
      pugi::xml_node mn = an.append_child("animation");
      mn.append_attribute("name") = a.name.c_str();
      // A negative duration is left out and reads back as the parser's -1.
      if (a.duration >= 0) mn.append_attribute("duration") = number(a.duration).c_str();
      put(mn, "playTimes", a.playTimes, 1);
      put(mn, "fadeInTime", a.fadeInTime, 0);
      put(mn, "frameRate", a.frameRate, 0);
      for (const Timeline& t : a.timelines) writeTimeline(mn, t);
      for (const FrameLabel& l : a.labels) {
        pugi::xml_node ln = mn.append_child("label");
        ln.append_attribute("frame") = number(l.frame).c_str();
        ln.append_attribute("name") = l.name.c_str();
      }
    }
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

}  // namespace skel
