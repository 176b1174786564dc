#pragma once
// The global mixer: a fixed number of channels, a master transform over all
// of them, and the device output.
//
// The channels run on the runtime's clock (rt::Runtime::elapsedSeconds, the
// manual clock in tests): positions are computed from it and completions
// are dispatched from a frame listener the mixer adds to the runtime, so
// they are exact and identical with or without a device. The device output
// (SDL2_mixer) only follows this model: it is opened at the first play and,
// when no device can be opened (or output is disabled), everything runs the
// same, silently.
#include <cstddef>
#include <memory>
#include <vector>

namespace audio {

struct SoundTransform;
class SoundChannel;

class SoundMixer {
 public:
  static constexpr int MAX_CHANNELS = 32;
  static constexpr std::size_t DECODED_BUDGET = 16u * 1024 * 1024;

  // The master transform, applied over every channel's own.
  static SoundTransform soundTransform();
  static void setSoundTransform(const SoundTransform& transform);
  // Stops every channel (no "soundComplete").
  static void stopAll();
  static int activeChannels();
  // The playing channels, by slot.
  static std::vector<std::shared_ptr<SoundChannel>> channels();

  // True while the device output is open.
  static bool outputOpen();
  // false closes the output and keeps it closed (a silent, device-less
  // mixer); true lets the next play open it again.
  static void setOutputEnabled(bool enabled);

  // The decoded samples kept for the device, in bytes, and the most kept:
  // past it the sounds played least recently, and playing on no channel,
  // let theirs go and decode again at their next play. Sounds held for the
  // whole process (the voice-over clips) would otherwise keep every clip
  // ever heard decoded, about a megabyte each.
  static std::size_t decodedBytes();
  static void setDecodedBudget(std::size_t bytes);

  // Milliseconds on the runtime's clock (0 without a runtime).
  static double now();
  // Ends the channels whose time is up, oldest slot first. The mixer's frame
  // listener calls it; calling it again in the same frame is harmless.
  static void update();
};

}  // namespace audio
