#pragma once
// A sound as the asset registry hands it out: the sound file's bytes under
// its asset name. The sound kit decodes it for playback; when it offers a
// decoded sound object, that object lives here (Assets::makeSound builds
// it), so callers of Assets::getSound keep their code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sound.h"

namespace vostrelka {

struct Sound {
  std::string name;  // the asset name
  std::string path;  // the bundle-relative file it was read from
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // the MP3 data
  // The sound kit's object over `bytes`: a scene's sounds have it made and
  // decoded as they are registered, the others at their first playback
  // (SoundManager::getSound).
  std::shared_ptr<audio::Sound> decoded;
};

using SoundPtr = std::shared_ptr<Sound>;

}  // namespace vostrelka
