/*
 * Turns atlas XML into a map of regions sorted by name and hands out sub-textures cut from it.
 * Parsing fills the map through addRegion, and getTexture builds a new sub-texture at each call,
 * so an edit to a stored rectangle shows only in textures taken later. keepApart gives chosen
 * regions a small root texture of their own, and getTexture prefers that copy while the region's
 * rectangle is unchanged.
 */
#include "platform/display/texture_atlas.h"

#include <pugixml.hpp>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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
  // Without a texture the values stay in pixels; with a scale of 2, an x of 64 is kept as 32
  // points.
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
    // Absent attributes read as 0, so an element without both frame sizes gets no frame, even if
    // it has frameX or frameY.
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
  // The rectangle may have been changed through getRegion since the copy was made. The copy then
  // holds other pixels, so the region is served from the atlas again.
  if (r.apart && r.copied == r.region) {
    const double border = 1 / r.apart->scale();  // a pixel round the region
    const Rectangle inside(border, border, r.region.width, r.region.height);
    return Texture::fromTexture(r.apart, &inside, r.frame ? &*r.frame : nullptr, r.rotated);
  }
  return Texture::fromTexture(texture_, &r.region, r.frame ? &*r.frame : nullptr, r.rotated);
}

int TextureAtlas::keepApart(std::string_view prefix) {
  if (!texture_ || !texture_->isRoot()) return 0;
  const SDL_Surface* pixels = nullptr;
  int copied = 0;
  const double scale = texture_->scale();
  for (auto it = regions_.lower_bound(prefix); it != regions_.end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    Region& r = it->second;
    if (r.apart && r.copied == r.region) continue;
    // Fetched only once a region really needs copying, so a repeated call does not make the atlas
    // decode for nothing.
    if (!pixels) {
      pixels = texture_->softwarePixels();  // decodes a texture waiting for it
      if (!pixels || pixels->format->format != SDL_PIXELFORMAT_ARGB8888) return copied;
    }
    // the region as stored (a rotated one stays turned), in whole pixels
    const int x = static_cast<int>(std::lround(r.region.x * scale)), y = static_cast<int>(std::lround(r.region.y * scale));
    // Rounded, not cut off: dividing by the scale and multiplying back can give 63.999, which must
    // still count as 64 pixels.
    const int w = static_cast<int>(std::lround(r.region.width * scale));
    const int h = static_cast<int>(std::lround(r.region.height * scale));
    // An empty region or one reaching outside the image gets no copy and stays served from the
    // atlas.
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > pixels->w || y + h > pixels->h) continue;
    // with a pixel of the atlas round it (its edge pixel again at the
    // atlas's edge): a scaled picture's filter reads one texel past its
    // region, and the copy then shows what the atlas showed
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, w + 2, h + 2, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!part) continue;
    for (int row = 0; row < h + 2; ++row) {
      // Row 0 is the border above the region and row h + 1 the one below. With y = 0, row 0 gives
      // -1, clamped to 0, so the top edge is repeated; with y = 5 it reads atlas row 4.
      const int from = std::clamp(y + row - 1, 0, pixels->h - 1);
      // The pitch counts bytes, so the row offset is added before the cast to 32-bit pixels.
      const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + from * pixels->pitch);
      auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(part->pixels) + row * part->pitch);
      out[0] = in[std::max(x - 1, 0)];
      std::memcpy(out + 1, in + x, static_cast<std::size_t>(w) * 4);
      out[w + 1] = in[std::min(x + w, pixels->w - 1)];
    }
    // The copy has the atlas's scale, so the region keeps its size in points. The surface stays
    // ours and is freed next.
    r.apart = Texture::fromSurface(part, scale);
    SDL_FreeSurface(part);
    r.copied = r.region;
    ++copied;
  }
  return copied;
}

std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
  std::vector<std::string> names;
  // Names sharing a prefix are neighbours in the sorted map, so the walk can stop at the first
  // mismatch. An empty prefix matches every name.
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

// The pointer leads into the map's own entry: adding other regions leaves it valid, removing this
// one does not.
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
  // Replaces an entry of the same name whole, its separate copy included, so keepApart has to run
  // again for it.
  regions_[std::move(name)] = Region{region, frame, rotated, nullptr, {}};
}

void TextureAtlas::removeRegion(std::string_view name) {
  auto it = regions_.find(name);
  if (it != regions_.end()) regions_.erase(it);
}

// The copies are roots of their own, so disposing the atlas texture alone would leave their pixels
// held. The regions stay listed.
void TextureAtlas::dispose() {
  if (texture_) texture_->dispose();
  for (auto& [name, r] : regions_)
    if (r.apart) r.apart->dispose();
}

}  // namespace disp
