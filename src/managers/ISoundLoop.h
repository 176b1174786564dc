#pragma once
// A music loop as its holders see it.
#include <memory>

namespace vostrelka {

class ISoundLoop {
 public:
  virtual ~ISoundLoop() = default;
  // Fades out over 1 s; the channel keeps playing, silent.
  virtual void pause() = 0;
  // Fades in over 1 s.
  virtual void resume() = 0;
  // Fades out over 0.5 s, then stops at its position; leaves the manager's
  // list at once.
  virtual void stop() = 0;
  // Plays again from the start; with a transition >= 0 fades in from 0 over
  // that many seconds, else keeps the current level.
  virtual void reset(double transition = -1) = 0;
  // Level 0 (true) or 1 (false) at once.
  virtual void mute(bool value) = 0;
  // The fade position, 0 (silent) to 1 (full).
  virtual double volume() const = 0;
  virtual void setVolume(double value) = 0;
};

using ISoundLoopPtr = std::shared_ptr<ISoundLoop>;

}  // namespace vostrelka
