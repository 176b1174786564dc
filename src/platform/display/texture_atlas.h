#pragma once
// A texture atlas: named regions of one texture, read from the atlas XML:
//   <TextureAtlas imagePath="ui.png">
//     <SubTexture name="bt/close" x="0" y="0" width="64" height="64"
//                 frameX="-2" frameY="-3" frameWidth="70" frameHeight="70"
//                 rotated="true"/>
//   </TextureAtlas>
// Values are in the image's pixels; the atlas keeps them in points (divided
// by the texture's scale). Region and frame rectangles can be changed in
// place; textures taken afterwards show the change.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/texture.h"

namespace disp {

class TextureAtlas {
 public:
  // Malformed XML gives a trace line and an atlas without regions.
  explicit TextureAtlas(TexturePtr texture, std::string_view xml = {});
  static std::shared_ptr<TextureAtlas> create(TexturePtr texture, std::string_view xml = {}) {
    return std::make_shared<TextureAtlas>(std::move(texture), xml);
  }

  const TexturePtr& texture() const { return texture_; }
  // A new sub-texture of the region, or nullptr for an unknown name.
  TexturePtr getTexture(std::string_view name) const;
  // The textures of the regions whose names begin with prefix, sorted by name.
  std::vector<TexturePtr> getTextures(std::string_view prefix = {}) const;
  std::vector<std::string> getNames(std::string_view prefix = {}) const;
  // The stored rectangles (changeable in place), nullptr when absent.
  Rectangle* getRegion(std::string_view name);
  Rectangle* getFrame(std::string_view name);
  bool getRotation(std::string_view name) const;
  bool hasRegion(std::string_view name) const;
  void addRegion(std::string name, const Rectangle& region,
                 const std::optional<Rectangle>& frame = std::nullopt, bool rotated = false);
  void removeRegion(std::string_view name);
  // Copies the pixels of the regions whose names begin with `prefix` into
  // textures of their own, which getTexture hands out from then on (for a
  // region still where it was copied from): a screen that draws a few
  // pictures of an atlas it does not otherwise need can then let the
  // atlas's pixels go. Only where the pixels can be read (the software
  // renderer keeps them); elsewhere nothing changes. The regions copied.
  int keepApart(std::string_view prefix);
  // Parses more SubTexture elements into this atlas; false on bad XML.
  bool parseXml(std::string_view xml);
  // Disposes the atlas texture.
  void dispose();

 private:
  struct Region {
    Rectangle region;
    std::optional<Rectangle> frame;
    bool rotated = false;
    TexturePtr apart;     // a copy of the pixels of `copied`, a pixel of the atlas round them
    Rectangle copied;
  };
  TexturePtr texture_;
  std::map<std::string, Region, std::less<>> regions_;
};

using TextureAtlasPtr = std::shared_ptr<TextureAtlas>;

}  // namespace disp
