/*
 * Keeps skeleton data and atlases in two lists of name and value pairs, searched from the front,
 * so the order of adding also decides which entry serves as a default. Adding skeleton data
 * finalizes it first, because a build works from the resolved data. A build picks the data, then
 * the armature in it, then a ranked list of atlases, and hands all three to Armature::build.
 */
#include "platform/skeleton/factory.h"

#include <algorithm>

#include "platform/runtime/trace.h"

namespace skel {
namespace {

template <typename T>
auto findNamed(T& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(), [&](auto& e) { return e.first == name; });
}

}  // namespace

void Factory::addSkeletonData(SkeletonDataPtr data, std::string name) {
  if (!data) return;
  if (name.empty()) name = data->name();
  // This repairs the caller's shared object in place; data with problems is still added.
  for (auto& problem : data->finalize()) rt::tracef("[skeleton] ", name, ": ", problem);
  auto it = findNamed(data_, name);
  // A replaced entry keeps its place in the list, so the defaults chosen by order do not shift.
  if (it != data_.end()) it->second = std::move(data);
  else data_.emplace_back(std::move(name), std::move(data));
  disposed_ = false;
}

void Factory::removeSkeletonData(std::string_view name) {
  auto it = findNamed(data_, name);
  if (it != data_.end()) data_.erase(it);
}

SkeletonDataPtr Factory::getSkeletonData(std::string_view name) const {
  auto it = findNamed(data_, name);
  return it != data_.end() ? it->second : nullptr;
}

void Factory::addTextureAtlas(disp::TextureAtlasPtr atlas, std::string name) {
  if (!atlas) return;
  auto it = findNamed(atlases_, name);
  if (it != atlases_.end()) it->second = std::move(atlas);
  else atlases_.emplace_back(std::move(name), std::move(atlas));
  disposed_ = false;
}

void Factory::removeTextureAtlas(std::string_view name) {
  auto it = findNamed(atlases_, name);
  if (it != atlases_.end()) atlases_.erase(it);
}

disp::TextureAtlasPtr Factory::getTextureAtlas(std::string_view name) const {
  auto it = findNamed(atlases_, name);
  return it != atlases_.end() ? it->second : nullptr;
}

ArmaturePtr Factory::buildArmature(std::string_view armatureName, std::string_view dataName,
                                   std::string_view atlasName) const {
  // Points into data_, which stays unchanged during this const call. A data name that is given but
  // not found does not fall back to other data.
  const std::pair<std::string, SkeletonDataPtr>* source = nullptr;
  if (!dataName.empty()) {
    auto it = findNamed(data_, dataName);
    if (it != data_.end()) source = &*it;
  } else if (armatureName.empty()) {
    if (!data_.empty()) source = &data_.front();
  } else {
    for (auto& e : data_)
      if (e.second->armature(armatureName)) {
        source = &e;
        break;
      }
  }
  if (!source) {
    rt::tracef("[skeleton] no skeleton data for armature \"", armatureName, "\" (data \"",
               dataName, "\")");
    return nullptr;
  }
  const SkeletonData& data = *source->second;
  const ArmatureData* arm = armatureName.empty() ? data.firstArmature() : data.armature(armatureName);
  if (!arm) {
    rt::tracef("[skeleton] skeleton \"", source->first, "\" has no armature \"", armatureName, "\"");
    return nullptr;
  }
  // The atlases to search, first match wins.
  std::vector<disp::TextureAtlasPtr> order;
  // Compares the atlases themselves, so one registered under two names is searched once. With
  // atlases A, B and C, data named B and atlasName C, the order becomes C, B, A.
  auto addAtlas = [&](std::string_view n) {
    auto it = findNamed(atlases_, n);
    if (it != atlases_.end() && std::find(order.begin(), order.end(), it->second) == order.end())
      order.push_back(it->second);
  };
  if (!atlasName.empty()) addAtlas(atlasName);
  addAtlas(source->first);
  for (auto& e : atlases_) addAtlas(e.first);
  // Captures the list by value, so the lookup shares ownership of its atlases and does not depend
  // on the factory's lists.
  Armature::TextureSource textures = [order](std::string_view region) -> disp::TexturePtr {
    for (auto& a : order)
      if (a->hasRegion(region)) return a->getTexture(region);
    return nullptr;
  };
  return Armature::build(source->second, *arm, textures);
}

void Factory::dispose(bool disposeAtlases) {
  if (disposeAtlases)
    for (auto& e : atlases_) e.second->dispose();
  data_.clear();
  atlases_.clear();
  disposed_ = true;
}

}  // namespace skel
