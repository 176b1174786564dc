#include "core/SoundSeam.h"

#include "platform/runtime/trace.h"

namespace vostrelka {

std::shared_ptr<IBackgroundLoop> SoundSeam::playMusic(const std::string& music, double volume,
                                                      double transition, double start) {
  if (playMusicFn) return playMusicFn(music, volume, transition, start);
  return nullptr;
}

void SoundSeam::setMasterVolume(double volume) {
  masterVolume_ = volume;
  if (setMasterVolumeFn) setMasterVolumeFn(volume);
}

void SoundSeam::setAudioPlaybackMode(const std::string& mode) {
  playbackMode_ = mode;
  rt::tracef("[Vostrelka] audio playback mode ", mode);
}

void SoundSeam::reset() {
  playMusicFn = {};
  setMasterVolumeFn = {};
  masterVolume_ = 1;
  playbackMode_.clear();
}

}  // namespace vostrelka
