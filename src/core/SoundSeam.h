#pragma once
// The way of the state machine, the stage and the interface to the music,
// the sound effects and the master volume: SoundManager, unless a test has
// installed recorders here.
#include <functional>
#include <memory>
#include <string>

#include "managers/ISoundLoop.h"

namespace vostrelka {

class SoundSeam {
 public:
  using PlayMusic = std::function<ISoundLoopPtr(
      const std::string& music, double volume, double transition, double start)>;

  // Starts a music loop (SoundManager::playMusic).
  static ISoundLoopPtr playMusic(const std::string& music, double volume,
                                                    double transition, double start);
  // Plays a sound effect (SoundManager::playSFX).
  static void playSFX(const std::string& name, double volume = 1, int loop = 0);
  static void setMasterVolume(double volume);
  static double masterVolume();
  // The runtime's audio playback mode ("ambient" on iOS).
  static void setAudioPlaybackMode(const std::string& mode);
  static const std::string& audioPlaybackMode() { return playbackMode_; }

  static inline PlayMusic playMusicFn;
  static inline std::function<void(double)> setMasterVolumeFn;
  static inline std::function<void(const std::string& name, double volume, int loop)> playSFXFn;
  static void reset();

 private:
  static inline double masterVolume_ = 1;  // with a recorder installed
  static inline std::string playbackMode_;
};

}  // namespace vostrelka
