/*
 * Looks up the atlas first and the picture in it second, so the trace line tells which of the two
 * was missing. Either miss returns an empty texture that callers can use without a null check.
 */
#include "ui/AtlasTexture.h"

#include "assets/Assets.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

disp::TexturePtr atlasTexture(const std::string& atlas, const std::string& name, std::string_view who) {
  auto found = Assets::getAtlas(atlas);
  if (!found) {
    rt::tracef("[", who, "] no atlas \"", atlas, "\" for \"", name, "\": nothing is drawn");
    return disp::Texture::empty(0, 0);
  }
  auto texture = found->getTexture(name);
  if (!texture) {
    rt::tracef("[", who, "] no picture \"", name, "\" in atlas \"", atlas, "\": nothing is drawn");
    return disp::Texture::empty(0, 0);
  }
  return texture;
}

}  // namespace vostrelka
