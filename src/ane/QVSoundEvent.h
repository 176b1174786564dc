/*
 * Pairs a native status code with the sound it concerns, for the callback given to QVSound::load.
 * The extension copies the code into type unchecked, so it may differ from the constants below.
 */
#pragma once
// The sound extension's event: what the native side reports about a sound.
#include <memory>
#include <string>

namespace vostrelka {

class QVSound;

class QVSoundEvent {
 public:
  static inline const std::string STATUS = "com.quorve.ane.QVSoundExtension.status";
  static inline const std::string LOAD_COMPLETE = "com.quorve.ane.QVSoundExtension.load_complete";
  static inline const std::string LOAD_FAILED = "com.quorve.ane.QVSoundExtension.load_failed";
  static inline const std::string ERROR = "com.quorve.ane.QVSoundExtension.error";
  static inline const std::string PLAYBACK_COMPLETE = "com.quorve.ane.QVSoundExtension.playback_complete";

  QVSoundEvent(std::string type, std::shared_ptr<QVSound> sound) : type(std::move(type)), sound(std::move(sound)) {}

  std::string type;
  // Null if the sound was released before its status arrived.
  std::shared_ptr<QVSound> sound;
};

}  // namespace vostrelka
