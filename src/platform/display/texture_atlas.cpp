#include "platform/display/texture_atlas.h"

#include <pugixml.hpp>

#include <algorithm>

#include "platform/runtime/trace.h"

namespace disp {

TextureAtlas::TextureAtlas(TexturePtr texture, std::string_view xml) : texture_(std::move(texture)) {
  if (!xml.empty()) parseXml(xml);
}

bool TextureAtlas::parseXml(std::string_view xml) {
  pugi::xml_document doc;
  pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
  if (!ok) {
    rt::tracef("[display] texture atlas: bad XML (", ok.description(), ")");
    return false;
  }
  pugi::xml_node root = doc.child("TextureAtlas");
  if (!root) {
    rt::trace("[display] texture atlas: no TextureAtlas element");
    return false;
  }
  double scale = texture_ ? texture_->scale() : 1;
  for (pugi::xml_node st : root.children("SubTexture")) {
    std::string name = st.attribute("name").as_string();
    if (name.empty()) {
      rt::trace("[display] texture atlas: SubTexture without a name skipped");
      continue;
    }
    Rectangle region(st.attribute("x").as_double() / scale, st.attribute("y").as_double() / scale,
                     st.attribute("width").as_double() / scale, st.attribute("height").as_double() / scale);
    std::optional<Rectangle> frame;
    double fw = st.attribute("frameWidth").as_double(), fh = st.attribute("frameHeight").as_double();
    if (fw > 0 && fh > 0)
      frame = Rectangle(st.attribute("frameX").as_double() / scale, st.attribute("frameY").as_double() / scale,
                        fw / scale, fh / scale);
    bool rotated = st.attribute("rotated").as_bool();
    addRegion(std::move(name), region, frame, rotated);
  }
  return true;
}

TexturePtr TextureAtlas::getTexture(std::string_view name) const {
  auto it = regions_.find(name);
  if (it == regions_.end() || !texture_) return nullptr;
  const Region& r = it->second;
  return Texture::fromTexture(texture_, &r.region, r.frame ? &*r.frame : nullptr, r.rotated);
}

std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
  std::vector<std::string> names;
  for (auto it = regions_.lower_bound(prefix); it != regions_.end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    names.push_back(it->first);
  }
  return names;  // the map keeps them sorted
}

std::vector<TexturePtr> TextureAtlas::getTextures(std::string_view prefix) const {
  std::vector<TexturePtr> out;
  for (auto& n : getNames(prefix)) out.push_back(getTexture(n));
  return out;
}

Rectangle* TextureAtlas::getRegion(std::string_view name) {
  auto it = regions_.find(name);
  return it == regions_.end() ? nullptr : &it->second.region;
}

Rectangle* TextureAtlas::getFrame(std::string_view name) {
  auto it = regions_.find(name);
  return it == regions_.end() || !it->second.frame ? nullptr : &*it->second.frame;
}

bool TextureAtlas::getRotation(std::string_view name) const {
  auto it = regions_.find(name);
  return it != regions_.end() && it->second.rotated;
}

bool TextureAtlas::hasRegion(std::string_view name) const { return regions_.find(name) != regions_.end(); }

void TextureAtlas::addRegion(std::string name, const Rectangle& region, const std::optional<Rectangle>& frame,
                             bool rotated) {
  regions_[std::move(name)] = Region{region, frame, rotated};
}

void TextureAtlas::removeRegion(std::string_view name) {
  auto it = regions_.find(name);
  if (it != regions_.end()) regions_.erase(it);
}

void TextureAtlas::dispose() {
  if (texture_) texture_->dispose();
}

}  // namespace disp
