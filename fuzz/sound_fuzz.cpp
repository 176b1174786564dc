// Fuzzes MP3 decoding through sound loading: any bytes read as a bundle
// sound are measured, then decoded for the device output and played (from
// the start, from a position, looped) on the runtime's clock, as the sound
// manager plays them, without undefined behaviour; a sound that plays ends
// on time.
#include <cmath>

#include "fuzz_runtime.h"
#include "fuzz_support.h"
#include "platform/audio/sound.h"
#include "platform/audio/sound_mixer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vkfuzz::quietTraces();
  vkfuzz::ScratchRuntime::get("sound-fuzz");
  audio::SoundMixer::setOutputEnabled(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& world = vkfuzz::ScratchRuntime::get("sound-fuzz");
  rt::Runtime& r = world.runtime();
  world.write("sounds/fuzz.mp3", data, size);
  audio::SoundPtr sound = audio::Sound::load("sounds/fuzz.mp3");
  r.step(1.0 / 60);  // the read completes
  if (!sound->ready()) {
    if (sound->play()) vkfuzz::fail("a failed sound played");
    return 0;
  }
  const double length = sound->length();
  if (!std::isfinite(length) || length < 0) vkfuzz::fail("a length that is not a duration");
  auto whole = sound->play();
  auto later = sound->play(length / 2, 2);
  if (!whole) vkfuzz::fail("a ready sound did not play");
  // Decoded for the output at the first play; a few frames, then past the end.
  for (int i = 0; i < 3; ++i) r.step(1.0 / 60);
  r.step(std::min(60.0, length / 1000 * 2 + 0.1));
  r.step(1.0 / 60);
  if (length < 30000 && (whole->playing() || (later && later->playing())))
    vkfuzz::fail("a sound still playing after its end");
  sound->close();
  return 0;
}
