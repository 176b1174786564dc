/*
 * Starts music and effects and applies the two global levels to them. Sounds come from the asset
 * registry through getSound(), music is wrapped in a SoundLoop and listed, and effects are played
 * without being kept. The loops read the level variables when they compute their own volume, so a
 * setter stores the new level before it touches the list.
 */
#include "managers/SoundManager.h"

#include <algorithm>

#include "assets/Assets.h"
#include "core/Config.h"
#include "managers/SaveManager.h"
#include "managers/SoundLoop.h"
#include "platform/audio/sound_mixer.h"
#include "platform/display/scene_graph.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

void SoundManager::init() {
  // A hook that is already installed stays. Going through it lets SaveManager reset the volume
  // without depending on this class.
  if (!SaveManager::resetMasterVolume) SaveManager::resetMasterVolume = [] { setMasterVolume(1); };
}

ISoundLoopPtr SoundManager::playMusic(const std::string& name, double volume, double transition, double start) {
  init();
  auto loop = SoundLoop::create(name, volume, transition, start);
  if (!getSound(name)) {
    rt::tracef("[SoundManager] no sound \"", name, "\": no music plays");
    return loop;  // inert: no channel, not listed
  }
  // Listed even if no channel was free, so a later setMasterVolume(1) can still start it through
  // playSound().
  soundLoops.push_back(loop);
  return loop;
}

void SoundManager::removeMusic(const ISoundLoop* music) {
  auto it = std::find_if(soundLoops.begin(), soundLoops.end(), [&](const ISoundLoopPtr& l) { return l.get() == music; });
  if (it != soundLoops.end()) soundLoops.erase(it);
}

void SoundManager::playSFX(const std::string& name, double volume, int loop) {
  init();
  if (_masterVolume == 0) return;
  if (Config::platform == Config::PLATFORM_ANDROID) {
    if (QVSoundPtr native = Assets::getQVSound(name)) {
      native->play(volume, volume, 0, loop, 1.0);
    } else {
      rt::tracef("[SoundManager] no native sound \"", name, "\"");
    }
    return;
  }
  audio::SoundPtr sound = getSound(name);
  if (!sound) {
    rt::tracef("[SoundManager] no sound \"", name, "\"");
    return;
  }
  // From 1 upwards no transform is passed, so a volume of 1.5 plays like 1.
  if (volume < 1) {
    sound->play(0, loop, audio::SoundTransform{volume, 0});
  } else {
    sound->play(0, loop);
  }
}

void SoundManager::setMasterVolume(int32_t value) {
  init();
  _masterVolume = value;
  masterTransform.volume = value;
  audio::SoundMixer::setSoundTransform(masterTransform);
  // Copy: a loop's own calls may change the list.
  auto loops = soundLoops;
  for (auto& l : loops) {
    // stopSound() and playSound() are not part of ISoundLoop; they keep the position, so music
    // resumes where it was cut off.
    auto* loop = dynamic_cast<SoundLoop*>(l.get());
    if (!loop) continue;
    if (_masterVolume == 0) {
      loop->stopSound();
    } else {
      loop->playSound();
    }
  }
}

void SoundManager::setBackgroundVolume(double value) {
  init();
  _backgroundVolume = value;
  auto loops = soundLoops;
  // Sets the same fade position again just to recompute the product: at fade 1, maxVolume 0.5 and
  // master 1, a background of 0.4 gives 0.2 while volume() stays 1.
  for (auto& l : loops) l->setVolume(l->volume());
}

audio::SoundPtr SoundManager::getSound(const std::string& name) {
  SoundPtr s = Assets::getSound(name);
  if (!s) return nullptr;
  // Decoded on first use and kept in the registry's entry, so later plays skip the work.
  if (!s->decoded) s->decoded = audio::Sound::fromMp3(s->bytes, s->name);
  return s->decoded;
}

std::shared_ptr<anim::Juggler> SoundManager::juggler() { return disp::SceneGraph::currentJuggler(); }

void SoundManager::resetForTests() {
  // Stops a loop only if the list was its last owner; one held elsewhere keeps its channel.
  soundLoops.clear();
  _masterVolume = 1;
  _backgroundVolume = 1.0;
  masterTransform = {};
  audio::SoundMixer::setSoundTransform(masterTransform);
}

}  // namespace vostrelka
