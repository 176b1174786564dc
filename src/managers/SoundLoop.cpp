/*
 * Plays one repeating sound and moves its level by tweens that reach setVolume() through the
 * "volume" property. The fade position, the saved position and the channel are separate state, so
 * a loop without a channel still keeps its level and its place. stopSound() and playSound() drop
 * and remake the channel, which is how SoundManager silences and revives a loop without ending it.
 */
#include "managers/SoundLoop.h"

#include "managers/SoundManager.h"
#include "platform/anim/juggler.h"

namespace vostrelka {

std::shared_ptr<SoundLoop> SoundLoop::create(const std::string& name, double volume, double transition,
                                             double start) {
  std::shared_ptr<SoundLoop> loop(new SoundLoop());
  loop->_name = name;
  loop->maxVolume = volume;
  // Set before playFrom(), so the channel starts at level 0 rather than sounding briefly at full
  // level.
  loop->transform.volume =
      loop->_volume * loop->maxVolume * SoundManager::_masterVolume * SoundManager::_backgroundVolume;
  loop->channel = loop->playFrom(start);
  loop->fadeTo(1, transition);
  return loop;
}

SoundLoop::~SoundLoop() {
  // Nothing else can reach the channel any more.
  if (channel) channel->stop();
}

audio::SoundChannelPtr SoundLoop::playFrom(double from) {
  audio::SoundPtr sound = SoundManager::getSound(_name);
  if (!sound) return nullptr;  // unregistered (an unloaded scene's sound): silent
  return sound->play(from, REPEAT_COUNT, transform);
}

void SoundLoop::fadeTo(double value, double seconds, bool stopAtEnd) {
  auto j = SoundManager::juggler();
  if (!j) {
    setVolume(value);
    if (stopAtEnd) stopSound();
    return;
  }
  anim::TweenProps props{.to = {{"volume", value}}};
  // The stop fade keeps the loop alive until it has stopped the channel,
  // whoever else lets go of it.
  if (stopAtEnd) props.onComplete = [self = shared_from_this()] { self->stopSound(); };
  j->tween(shared_from_this(), seconds, std::move(props));
}

void SoundLoop::stop() {
  fadeTo(0, STOP_FADE, true);
  // Comes last because the list may hold the last owner: without a juggler no fade keeps the loop
  // alive, and this call may destroy it.
  SoundManager::removeMusic(this);
}

void SoundLoop::pause() { fadeTo(0, PAUSE_FADE); }

void SoundLoop::resume() { fadeTo(1, PAUSE_FADE); }

void SoundLoop::reset(double transition) {
  stopSound();
  if (transition >= 0) {
    // Fades still running, a stop fade included, would otherwise go on changing the level or stop
    // the new channel.
    if (auto j = SoundManager::juggler()) j->removeTweens(shared_from_this());
    setVolume(0);
    fadeTo(1, transition);
  }
  channel = playFrom(0);
}

void SoundLoop::stopSound() {
  if (!channel) return;
  savedPos = channel->position();
  channel->stop();
  channel.reset();
}

void SoundLoop::playSound() {
  if (channel) return;
  // Recomputes the transform first, since the master or background level may have changed while
  // there was no channel.
  setVolume(_volume);
  channel = playFrom(savedPos);
}

void SoundLoop::setVolume(double value) {
  _volume = value;
  // Fade 0.5, maxVolume 0.8, master 1 and background 0.5 give 0.2. _volume keeps the bare 0.5, so
  // the product can be worked out again when another factor changes.
  transform.volume = value * maxVolume * SoundManager::_masterVolume * SoundManager::_backgroundVolume;
  if (channel) channel->setSoundTransform(transform);
}

void SoundLoop::mute(bool value) { setVolume(value ? 0 : 1); }

bool SoundLoop::getTweenProperty(std::string_view name, double& out) {
  if (name == "volume") {
    out = _volume;
    return true;
  }
  return Tweenable::getTweenProperty(name, out);
}

bool SoundLoop::setTweenProperty(std::string_view name, double value) {
  if (name == "volume") {
    setVolume(value);
    return true;
  }
  return Tweenable::setTweenProperty(name, value);
}

}  // namespace vostrelka
