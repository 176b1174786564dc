#pragma once
// One music loop: an asset sound repeated 9999 times whose level fades by
// tweens of its "volume" on the main juggler, and which can stop and later
// restart where it stopped. The level that reaches its channel is always
// volume x maxVolume x the master level x the background level.
#include <memory>
#include <string>

#include "managers/ISoundLoop.h"
#include "platform/anim/tweenable.h"
#include "platform/audio/sound.h"

namespace vostrelka {

class SoundLoop : public ISoundLoop, public anim::Tweenable, public std::enable_shared_from_this<SoundLoop> {
 public:
  static constexpr int REPEAT_COUNT = 9999;
  static constexpr double STOP_FADE = 0.5;
  static constexpr double PAUSE_FADE = 1.0;

  // Starts playing `name` from `start` ms (silent) and fades in over
  // `transition` seconds. Use create(): the fades need a shared owner.
  static std::shared_ptr<SoundLoop> create(const std::string& name, double volume = 1, double transition = 1,
                                           double start = 0);
  ~SoundLoop() override;

  void stop() override;
  void pause() override;
  void resume() override;
  void reset(double transition = -1) override;
  // Stops the channel keeping its position (nothing without a channel).
  void stopSound();
  // Restarts the channel at the saved position (nothing while it has one).
  void playSound();
  double volume() const override { return _volume; }
  void setVolume(double value) override;
  void mute(bool value) override;

  bool getTweenProperty(std::string_view name, double& out) override;
  bool setTweenProperty(std::string_view name, double value) override;

  // ---- state (read by tests)
  audio::SoundChannelPtr channel;
  audio::SoundTransform transform;
  double maxVolume = 1;
  double _volume = 0;
  std::string _name;
  double savedPos = 0;

 private:
  SoundLoop() = default;
  // The channel of the asset sound played from `from`, or none (the name is
  // not registered any more, or no channel is free).
  audio::SoundChannelPtr playFrom(double from);
  void fadeTo(double value, double seconds, bool stopAtEnd = false);
};

}  // namespace vostrelka
