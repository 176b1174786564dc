#pragma once
// A sound: MP3 data with its length, played on channels of the mixer.
// Made from bytes at hand (ready at once) or streamed from a bundle file
// ("complete" when its data is there, "ioError" when it cannot be read or
// is no MP3). A streaming sound can be played at once: its channels wait,
// at position 0, until the data is there, then start on the runtime's
// clock; when the stream fails they stop (no "soundComplete").
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/event_source.h"
#include "platform/audio/mp3_length.h"
#include "platform/audio/sound_channel.h"
#include "platform/audio/sound_transform.h"

struct Mix_Chunk;

namespace audio {

class Sound;
using SoundPtr = std::shared_ptr<Sound>;
using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class Sound : public EventSource, public std::enable_shared_from_this<Sound> {
 public:
  enum class State { Loading, Ready, Failed, Closed };

  // A sound of MP3 bytes (shared, not copied). Bytes that are no MP3 give a
  // failed sound (trace line) that plays nothing.
  static SoundPtr fromMp3(Bytes bytes, std::string name = {});
  static SoundPtr fromMp3(std::vector<std::uint8_t> bytes, std::string name = {});
  // Streams the bundle file `path` through the runtime (a path the runtime
  // refuses fails like a missing file). Without a runtime it fails at once.
  static SoundPtr load(std::string path);

  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  const std::string& name() const { return name_; }
  State state() const { return state_; }
  bool ready() const { return state_ == State::Ready; }
  // Why the sound failed (empty otherwise).
  const std::string& error() const { return error_; }
  // Milliseconds (0 until the data is there).
  double length() const { return lengthMs_; }
  const Mp3Length& info() const { return info_; }
  const Bytes& bytes() const { return bytes_; }
  // True once the samples are decoded for the device (at the first play
  // with an open output).
  bool decodedForOutput() const { return decoded_ != nullptr; }
  // The samples decoded for the device, in its format (empty until then).
  std::span<const std::uint8_t> decodedSamples() const;

  // Plays from `startMs` (clamped to the sound) `loops` times (0 and 1 play
  // once; each repetition starts again at `startMs`), with `transform`
  // (full level without one). Nothing when no channel is free, or when the
  // sound failed or was closed.
  SoundChannelPtr play(double startMs = 0, int loops = 0, std::optional<SoundTransform> transform = {});
  // Decodes the samples for the device now (opening the output when it is
  // not open yet), so that the first play does not: decoding costs about a
  // millisecond a second of sound, a hitch in a frame that is playing.
  // Whether they are decoded (false without an output, or for a sound that
  // is not ready or cannot be decoded). Prepared samples are kept for the
  // sound's life, whatever the decoded budget: a scene prepares its effects
  // so that their first play, in the middle of a run, does not decode, and
  // a scene's sounds go with the scene.
  bool prepare();

  // Unloads: its channels stop, later plays give nothing, a stream still
  // loading is dropped.
  void close();

 private:
  friend class SoundChannel;
  friend class SoundMixer;
  Sound() = default;
  void becomeReady(Bytes bytes);
  // `traced`: the reason has had its trace line already (the runtime names
  // a file it could not read).
  void becomeFailed(std::string why, bool traced = false);
  // The decoded samples for the device (decoded at the first play with an
  // open output, and again after they were let go); nullptr when there is
  // no output or decoding failed. Each call counts as a play for the
  // decoded budget.
  Mix_Chunk* decoded();
  void releaseDecoded();
  // Lets the decoded samples of the sounds played least recently go until
  // the budget holds; never those of `keep`, of a prepared sound nor of a
  // sound on a channel.
  static void keepDecodedWithinBudget(const Sound* keep);

  std::string name_;
  State state_ = State::Loading;
  std::string error_;
  Bytes bytes_;
  Mp3Length info_;
  double lengthMs_ = 0;
  Mix_Chunk* decoded_ = nullptr;
  bool decodeTried_ = false;
  bool prepared_ = false;
  std::vector<std::weak_ptr<SoundChannel>> waiting_;
};

}  // namespace audio
