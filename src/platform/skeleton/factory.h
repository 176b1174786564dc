#pragma once
// A skeleton factory: skeleton data and texture atlases by name; builds a
// new armature on every call.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/texture_atlas.h"
#include "platform/skeleton/armature.h"
#include "platform/skeleton/skeleton_data.h"

namespace skel {

class Factory {
 public:
  Factory() = default;
  static std::shared_ptr<Factory> create() { return std::make_shared<Factory>(); }

  // Adds skeleton data under `name` (empty: the data's own name); the data
  // is finalized (problems traced). Replaces data of the same name.
  void addSkeletonData(SkeletonDataPtr data, std::string name = {});
  void removeSkeletonData(std::string_view name);
  SkeletonDataPtr getSkeletonData(std::string_view name) const;

  // Adds a texture atlas under `name`. The factory only refers to it: it
  // never disposes it (see dispose).
  void addTextureAtlas(disp::TextureAtlasPtr atlas, std::string name = {});
  void removeTextureAtlas(std::string_view name);
  disp::TextureAtlasPtr getTextureAtlas(std::string_view name) const;

  // Builds a new armature. armatureName empty: the first armature of the
  // data (in the data's order). dataName empty: the data added first (or,
  // with an armature name, the first data that has it). Pictures come from
  // the atlas named atlasName, else the one named like the data, else the
  // other atlases in the order added. nullptr (trace line) when there is no
  // such data or armature, or after dispose().
  ArmaturePtr buildArmature(std::string_view armatureName = {}, std::string_view dataName = {},
                            std::string_view atlasName = {}) const;

  // Forgets the data and the atlases. The atlases are disposed only when
  // asked: an atlas given to a factory is usually shared (the asset
  // registry's, or a filtered view over a shared texture). Armatures built
  // before stay usable (they hold their data and textures).
  void dispose(bool disposeAtlases = false);
  bool disposed() const { return disposed_; }

 private:
  template <typename T>
  using Named = std::vector<std::pair<std::string, T>>;
  Named<SkeletonDataPtr> data_;
  Named<disp::TextureAtlasPtr> atlases_;
  bool disposed_ = false;
};

using FactoryPtr = std::shared_ptr<Factory>;

}  // namespace skel
