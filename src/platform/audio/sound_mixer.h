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
#include <memory>
#include <vector>

namespace audio {

struct SoundTransform;
class SoundChannel;

class SoundMixer {
 public:
  static constexpr int MAX_CHANNELS = 32;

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

  // Milliseconds on the runtime's clock (0 without a runtime).
  static double now();
  // Ends the channels whose time is up, oldest slot first. The mixer's frame
  // listener calls it; calling it again in the same frame is harmless.
  static void update();
};

}  // namespace audio
