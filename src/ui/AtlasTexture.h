#pragma once
// The interface's way to its pictures: a texture of a loaded atlas by name.
// A missing atlas or picture gives one trace line naming the caller and an
// empty texture (it draws nothing and measures 0 x 0), so a screen with a
// picture missing from the bundle still builds and runs.
#include <string>
#include <string_view>

#include "platform/display/texture.h"

namespace vostrelka {

// The texture `name` of the atlas `atlas` (Assets::getAtlas), never null.
disp::TexturePtr atlasTexture(const std::string& atlas, const std::string& name, std::string_view who);

}  // namespace vostrelka
