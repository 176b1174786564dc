#pragma once
// The state machine's and the stage's way to the music and the master
// volume. The sound manager is not part of the game yet: until it is, the
// calls go through these functions (empty: nothing plays, the volume is only
// remembered). Tests install recorders here.
#include <functional>
#include <memory>
#include <string>

namespace vostrelka {

// A running music loop as the state machine drives it.
class IBackgroundLoop {
 public:
  virtual ~IBackgroundLoop() = default;
  virtual void pause() = 0;
  virtual void resume() = 0;
  virtual void stop() = 0;
};

class SoundSeam {
 public:
  using PlayMusic = std::function<std::shared_ptr<IBackgroundLoop>(
      const std::string& music, double volume, double transition, double start)>;

  // Starts a music loop; null when there is no player.
  static std::shared_ptr<IBackgroundLoop> playMusic(const std::string& music, double volume,
                                                    double transition, double start);
  static void setMasterVolume(double volume);
  static double masterVolume() { return masterVolume_; }
  // The runtime's audio playback mode ("ambient" on iOS).
  static void setAudioPlaybackMode(const std::string& mode);
  static const std::string& audioPlaybackMode() { return playbackMode_; }

  static inline PlayMusic playMusicFn;
  static inline std::function<void(double)> setMasterVolumeFn;
  static void reset();

 private:
  static inline double masterVolume_ = 1;
  static inline std::string playbackMode_;
};

}  // namespace vostrelka
