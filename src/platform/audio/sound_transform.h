#pragma once
// The level and balance of a channel, or of the whole mixer.
namespace audio {

struct SoundTransform {
  double volume = 1;  // 0 silent .. 1 full (values above 1 play at full level)
  double pan = 0;     // -1 left .. 0 centre .. 1 right
};

}  // namespace audio
