/*
 * Parses skeleton XML into SkeletonData in one walk of the tree: root, armatures, then each
 * armature's bones, slots and animations. Numeric attributes go through Reader, which appends to
 * the same warning list as the walk, so all repairs end up together in the result. Input that
 * gives no usable skeleton leaves through the fail lambda with a null data pointer. Otherwise
 * finalize() runs once everything has been added, its problems join the warnings, and the data is
 * handed over last.
 */
#include "platform/skeleton/skeleton_parser.h"

#include <charconv>
#include <cmath>
#include <pugixml.hpp>

#include "platform/runtime/trace.h"

namespace skel {
namespace {

// Holds a reference to the result's warning list, so it must not outlive that ParseResult.
struct Reader {
  std::vector<std::string>& warnings;

  // The attribute as a number; `fallback` when absent, not a number or not
  // finite (with a warning for the last two).
  double num(const pugi::xml_node& n, const char* attr, double fallback) {
    pugi::xml_attribute a = n.attribute(attr);
    if (!a) return fallback;
    std::string_view text = a.value();
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // std::from_chars takes a leading minus but not a plus, so "+5" would be rejected without
    // this.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed: "12px" stops at the "p" and counts as not a number. The
    // finite check is needed because from_chars accepts "inf" and "nan".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
      warnings.push_back(std::string("<") + n.name() + "> " + attr + "=\"" + a.value() +
                         "\" is not a number; using the default");
      return fallback;
    }
    return v;
  }
  std::optional<double> opt(const pugi::xml_node& n, const char* attr) {
    if (!n.attribute(attr)) return std::nullopt;
    // NaN works as the mark for a bad value, because num() returns no NaN of its own; a malformed
    // attribute thus warns and then counts as absent.
    double v = num(n, attr, NAN);
    if (std::isnan(v)) return std::nullopt;
    return v;
  }
  int integer(const pugi::xml_node& n, const char* attr, int fallback) {
    double v = num(n, attr, fallback);
    // Clamped first, because converting a double outside the range of int is undefined behaviour.
    // The floor below rounds down, so 2.7 gives 2 and -0.5 gives -1.
    if (v > 1e9) v = 1e9;
    if (v < -1e9) v = -1e9;
    return static_cast<int>(std::floor(v));
  }

  DisplayPlacement placement(const pugi::xml_node& n) {
    DisplayPlacement p;
    p.x = num(n, "x", 0);
    p.y = num(n, "y", 0);
    p.rotation = num(n, "rotation", 0);
    p.scaleX = num(n, "scaleX", 1);
    p.scaleY = num(n, "scaleY", 1);
    // Pivots stay optional, so a missing pivot can be told from a pivot of 0.
    p.pivotX = opt(n, "pivotX");
    p.pivotY = opt(n, "pivotY");
    return p;
  }
};

}  // namespace

ParseResult parseSkeletonXml(std::string_view xml) {
  ParseResult result;
  // Returns a copy of the captured result, so warnings gathered before the failure still reach the
  // caller.
  auto fail = [&](std::string why) {
    result.error = std::move(why);
    result.data.reset();
    rt::tracef("[skeleton] unusable skeleton file: ", result.error);
    return result;
  };
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed)
    return fail(std::string("malformed XML: ") + parsed.description() + " at offset " +
                std::to_string(parsed.offset));
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "skeleton")
    return fail(std::string("root element is <") + root.name() + ">, not <skeleton>");

  Reader r{result.warnings};
  auto data = std::make_shared<SkeletonData>(root.attribute("name").value(),
                                             r.num(root, "frameRate", 24));
  for (pugi::xml_node an : root.children("armature")) {
    std::string armName = an.attribute("name").value();
    if (armName.empty()) {
      result.warnings.push_back("an armature without a name is ignored");
      continue;
    }
    // The first armature of a name wins; the children of a later one are not read at all.
    if (data->armature(armName)) {
      result.warnings.push_back("duplicate armature \"" + armName + "\" ignored");
      continue;
    }
    ArmatureData& arm = data->addArmature(armName);
    for (pugi::xml_node bn : an.children("bone")) {
      // A braced list is evaluated left to right, so warnings for one bone's transform come in
      // this attribute order.
      Transform t{r.num(bn, "x", 0), r.num(bn, "y", 0), r.num(bn, "rotation", 0),
                  r.num(bn, "scaleX", 1), r.num(bn, "scaleY", 1)};
      arm.addBone(bn.attribute("name").value(), bn.attribute("parent").value(), t,
                  r.num(bn, "alpha", 1));
    }
    for (pugi::xml_node sn : an.children("slot")) {
      SlotData& slot = arm.addSlot(sn.attribute("name").value(), sn.attribute("bone").value(),
                                   r.integer(sn, "displayIndex", 0));
      // Visits every child rather than one element name at a time, so images and nested armatures
      // keep their shared document order. Other elements are skipped without a warning.
      for (pugi::xml_node dn : sn.children()) {
        std::string_view kind = dn.name();
        if (kind == "image")
          slot.image(dn.attribute("name").value(), r.placement(dn));
        else if (kind == "armature")
          slot.armature(dn.attribute("name").value(), dn.attribute("animation").value(),
                        r.placement(dn));
      }
    }
    for (pugi::xml_node mn : an.children("animation")) {
      std::string animName = mn.attribute("name").value();
      if (arm.animation(animName)) {
        result.warnings.push_back("armature \"" + armName + "\": duplicate animation \"" +
                                  animName + "\" ignored");
        continue;
      }
      AnimationOptions o;
      o.playTimes = r.integer(mn, "playTimes", 1);
      o.fadeInTime = r.num(mn, "fadeInTime", 0);
      o.frameRate = r.num(mn, "frameRate", 0);
      // A duration of -1 stands for "not given"; the writer leaves out negative durations to
      // match.
      AnimationData& anim = arm.addAnimation(animName, r.num(mn, "duration", -1), o);
      for (pugi::xml_node tn : mn.children("timeline")) {
        std::string bone = tn.attribute("bone").value();
        for (pugi::xml_node kn : tn.children("key")) {
          KeyValues v;
          // Properties the key does not name stay empty, which differs from a key that sets them
          // to 0.
          v.x = r.opt(kn, "x");
          v.y = r.opt(kn, "y");
          v.rotation = r.opt(kn, "rotation");
          v.scaleX = r.opt(kn, "scaleX");
          v.scaleY = r.opt(kn, "scaleY");
          v.alpha = r.opt(kn, "alpha");
          // Unlike the values above, a malformed displayIndex is not dropped: it warns and becomes
          // 0.
          if (kn.attribute("displayIndex")) v.displayIndex = r.integer(kn, "displayIndex", 0);
          anim.key(bone, r.num(kn, "frame", 0), v, kn.attribute("ease").value());
        }
        if (!anim.timeline(bone)) {  // keep an empty timeline: it still claims the bone
          anim.timelines.emplace_back();
          anim.timelines.back().bone = bone;
        }
      }
      for (pugi::xml_node ln : mn.children("label"))
        anim.label(r.num(ln, "frame", 0), ln.attribute("name").value());
    }
  }
  if (data->armatures().empty()) return fail("the skeleton has no armature");
  auto problems = data->finalize();
  result.warnings.insert(result.warnings.end(), problems.begin(), problems.end());
  // Must come before the move below, since it still reads the name through data.
  for (auto& w : result.warnings) rt::tracef("[skeleton] ", data->name(), ": ", w);
  result.data = std::move(data);
  return result;
}

}  // namespace skel
