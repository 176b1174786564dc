#pragma once
// One playing sound: its position on the runtime's clock, its transform,
// stop(), and the event "soundComplete" when its last repetition ends.
#include <memory>

#include "platform/audio/event_source.h"
#include "platform/audio/sound_transform.h"

struct Mix_Chunk;

namespace audio {

class Sound;

class SoundChannel : public EventSource, public std::enable_shared_from_this<SoundChannel> {
 public:
  ~SoundChannel();
  SoundChannel(const SoundChannel&) = delete;
  SoundChannel& operator=(const SoundChannel&) = delete;

  // Milliseconds into the sound: the start position plus the time played
  // in the current repetition (each repetition begins again at the start
  // position). Stays where it was once stopped or complete.
  double position() const;
  // Stops playback at once; no "soundComplete". Does nothing once stopped.
  void stop();
  // True from play() until stop() or the end of the last repetition.
  bool playing() const { return slot_ >= 0; }
  // True while its sound is still streaming in (the clock has not started).
  bool waiting() const { return slot_ >= 0 && startClock_ < 0; }

  const SoundTransform& soundTransform() const { return transform_; }
  // Applies at once, to the output too.
  void setSoundTransform(const SoundTransform& transform);

  const std::shared_ptr<Sound>& sound() const { return sound_; }

 private:
  friend class Sound;
  friend class SoundMixer;
  SoundChannel() = default;

  // The clock starts (the sound's data is there).
  void begin(double nowMs);
  // Leaves its slot; `complete` dispatches "soundComplete".
  void finish(bool complete);
  double elapsedAt(double nowMs) const;
  void startOutput();
  void applyOutputLevels();

  std::shared_ptr<Sound> sound_;
  SoundTransform transform_;
  int slot_ = -1;            // mixer slot while playing
  double startPos_ = 0;      // ms
  double segment_ = 0;       // ms of one repetition
  int plays_ = 1;            // repetitions
  double startClock_ = -1;   // runtime ms when playback began; < 0 while waiting
  double stoppedPos_ = 0;    // position once stopped or complete
  std::unique_ptr<Mix_Chunk> chunk_;  // a view into the sound's decoded samples
  bool output_ = false;      // playing on the device
};

using SoundChannelPtr = std::shared_ptr<SoundChannel>;

}  // namespace audio
