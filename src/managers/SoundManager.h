#pragma once
// Music and sound effects. The master level switches all sound off (0) and
// on (1) through the global mixer and stops or restarts the listed music
// loops; the background level scales the music only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "managers/ISoundLoop.h"
#include "platform/audio/sound.h"
#include "platform/audio/sound_transform.h"

namespace anim {
class Juggler;
}

namespace vostrelka {

class SoundManager {
 public:
  SoundManager() = default;

  // Installs SaveManager's master-volume reset (playMusic and the level
  // setters install it too).
  static void init();

  // Starts a music loop and lists it. An unknown name plays nothing, lists
  // nothing and returns an inert loop (trace line).
  static ISoundLoopPtr playMusic(const std::string& name, double volume = 1, double transition = 1,
                                 double start = 0);
  // Removes the first listed entry that is `music` (nothing when absent).
  static void removeMusic(const ISoundLoop* music);
  // Plays an effect `loop` times (0 once) at `volume` (at most full level);
  // dropped while the master level is 0.
  static void playSFX(const std::string& name, double volume = 1, int loop = 0);

  static int32_t masterVolume() { return _masterVolume; }
  static void setMasterVolume(int32_t value);
  static double backgroundVolume() { return _backgroundVolume; }
  static void setBackgroundVolume(double value);

  // The decoded sound of the registry's sound `name`, or nullptr.
  static audio::SoundPtr getSound(const std::string& name);
  // Where fades run: the framework's main juggler (nullptr without one:
  // fades then land at once).
  static std::shared_ptr<anim::Juggler> juggler();

  // Tests: back to the start state (levels 1, no loops).
  static void resetForTests();

  // ---- state
  static inline int32_t _masterVolume = 1;
  static inline std::vector<ISoundLoopPtr> soundLoops;
  static inline audio::SoundTransform masterTransform;
  static inline double _backgroundVolume = 1.0;
};

}  // namespace vostrelka
