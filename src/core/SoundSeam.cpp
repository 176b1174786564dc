/*
 * Passes each music, effect and volume call to its recorder function if one is set, else to
 * SoundManager. The three recorders are independent, so a test may replace just one; the playback
 * mode is only stored and traced.
 */
#include "core/SoundSeam.h"

#include "managers/SoundManager.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

ISoundLoopPtr SoundSeam::playMusic(const std::string& music, double volume,
                                                      double transition, double start) {
  if (playMusicFn) return playMusicFn(music, volume, transition, start);
  return SoundManager::playMusic(music, volume, transition, start);
}

void SoundSeam::playSFX(const std::string& name, double volume, int loop) {
  if (playSFXFn) playSFXFn(name, volume, loop);
  else SoundManager::playSFX(name, volume, loop);
}

void SoundSeam::setMasterVolume(double volume) {
  masterVolume_ = volume;
  if (setMasterVolumeFn) setMasterVolumeFn(volume);
  else SoundManager::setMasterVolume(volume > 0 ? 1 : 0);
}

double SoundSeam::masterVolume() { return setMasterVolumeFn ? masterVolume_ : SoundManager::masterVolume(); }

void SoundSeam::setAudioPlaybackMode(const std::string& mode) {
  playbackMode_ = mode;
  rt::tracef("[Vostrelka] audio playback mode ", mode);
}

void SoundSeam::reset() {
  playMusicFn = {};
  setMasterVolumeFn = {};
  playSFXFn = {};
  masterVolume_ = 1;
  playbackMode_.clear();
}

}  // namespace vostrelka
