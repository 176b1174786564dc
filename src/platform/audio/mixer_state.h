#pragma once
// Internal to the audio kit: the mixer's slots and output state.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/audio/sound_mixer.h"
#include "platform/audio/sound_transform.h"

struct Mix_Chunk;

namespace audio {

class Sound;
class SoundChannel;

namespace detail {

struct MixerState {
  std::array<std::shared_ptr<SoundChannel>, 32> slots{};
  SoundTransform master;
  bool outputTried = false;
  bool outputOpen = false;
  bool outputEnabled = true;
  int outFreq = 0;
  int outFrameBytes = 0;  // bytes per sample frame of the device format
  bool frameHooked = false;
  // The sounds holding decoded samples, least recently played first, and
  // the bytes they hold together.
  std::vector<Sound*> decoded;
  std::size_t decodedBytes = 0;
  std::size_t decodedBudget = SoundMixer::DECODED_BUDGET;
};

MixerState& state();
// Opens the device output once (unless disabled); true when it is open.
bool ensureOutput();
// Adds the mixer's frame listener to the current runtime when it has none.
void ensureFrameHook();
// A free slot, or -1.
int freeSlot();

// Samples decoded ahead (decoded_ahead.h) from these whole frames, the
// caller's now; nullptr when there are none.
Mix_Chunk* takeDecodedAhead(std::span<const std::uint8_t> whole);
// The output opened in this format: decodes ahead may start.
void outputOpened(int freq, int frameBytes);
// The output is about to close: waits for a decode ahead under way, lets go
// of the samples decoded ahead; no decode ahead starts while the lock is
// held.
std::unique_lock<std::mutex> outputClosing();

}  // namespace detail
}  // namespace audio
