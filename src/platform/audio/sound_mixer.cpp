/*
 * Holds the shared mixer state, opens and closes the device, and ends channels whose time has
 * passed. A play hooks update() into the runtime's frames and tries to open the output; from then
 * on each frame compares the channels' clocks with their total length. The device has no say in
 * completion, so closing it leaves channels in their slots, running silently. Slots own their
 * channels until finish() empties them.
 */
#include "platform/audio/sound_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/audio/mixer_state.h"
#include "platform/audio/sound.h"
#include "platform/audio/sound_channel.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace audio {
namespace detail {

MixerState& state() {
  // Never destroyed: channels and sounds held by static objects may still
  // be released during exit.
  static MixerState* s = new MixerState();
  return *s;
}

bool ensureOutput() {
  MixerState& s = state();
  if (!s.outputEnabled) return false;
  if (s.outputTried) return s.outputOpen;
  // Marked before trying, so a failure is not retried at every play; setOutputEnabled(true) clears
  // the mark while the output is closed.
  s.outputTried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    rt::tracef("[audio] no audio device (", SDL_GetError(), "); sound runs silent");
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
    rt::tracef("[audio] cannot open the audio output (", Mix_GetError(), "); sound runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_Init(MIX_INIT_MP3);
  Mix_AllocateChannels(SoundMixer::MAX_CHANNELS);
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // The device may have been opened with other values than requested. startOutput() turns
  // milliseconds into bytes with these: 16-bit stereo gives 16 / 8 * 2 = 4 bytes a frame.
  Mix_QuerySpec(&freq, &format, &channels);
  s.outFreq = freq;
  s.outFrameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  s.outputOpen = true;
  outputOpened(s.outFreq, s.outFrameBytes);
  return true;
}

namespace {

// Lives in the runtime's frame listener: when the runtime ends (and drops
// its listeners) the channels of its clock stop with it.
struct FrameHook {
  ~FrameHook() {
    MixerState& s = state();
    // Cleared so that the next play can hook into a new runtime.
    s.frameHooked = false;
    SoundMixer::stopAll();
  }
};

}  // namespace

void ensureFrameHook() {
  MixerState& s = state();
  if (s.frameHooked) return;
  rt::Runtime* r = rt::Runtime::current();
  if (!r) return;
  // Shared, so copies of the listener hold one hook and its destructor runs once, when the last
  // copy goes.
  auto hook = std::make_shared<FrameHook>();
  r->onFrame([hook](double) { SoundMixer::update(); });
  s.frameHooked = true;
}

int freeSlot() {
  MixerState& s = state();
  for (int i = 0; i < SoundMixer::MAX_CHANNELS; ++i)
    if (!s.slots[i]) return i;
  return -1;
}

}  // namespace detail

SoundTransform SoundMixer::soundTransform() { return detail::state().master; }

void SoundMixer::setSoundTransform(const SoundTransform& transform) {
  detail::MixerState& s = detail::state();
  s.master = transform;
  // Channels without output ignore this and read the master level when their output starts.
  for (auto& ch : s.slots)
    if (ch) ch->applyOutputLevels();
}

void SoundMixer::stopAll() {
  detail::MixerState& s = detail::state();
  for (auto& ch : s.slots) {
    if (!ch) continue;
    auto keep = ch;  // finish() empties the slot
    // Taken while the channel still has its slot, as in stop(); afterwards position() would return
    // the old stoppedPos_.
    keep->stoppedPos_ = keep->position();
    keep->finish(false);
  }
}

int SoundMixer::activeChannels() {
  const detail::MixerState& s = detail::state();
  return static_cast<int>(std::count_if(s.slots.begin(), s.slots.end(), [](const auto& c) { return c != nullptr; }));
}

// Returns owning copies, so a caller may stop channels while walking the result.
std::vector<std::shared_ptr<SoundChannel>> SoundMixer::channels() {
  std::vector<std::shared_ptr<SoundChannel>> out;
  for (const auto& ch : detail::state().slots)
    if (ch) out.push_back(ch);
  return out;
}

bool SoundMixer::outputOpen() { return detail::state().outputOpen; }

std::size_t SoundMixer::decodedBytes() { return detail::state().decodedBytes; }

void SoundMixer::setDecodedBudget(std::size_t bytes) {
  detail::state().decodedBudget = bytes;
  // No sound is exempt by name here; prepared ones and those on a channel still stay.
  Sound::keepDecodedWithinBudget(nullptr);
}

void SoundMixer::setOutputEnabled(bool enabled) {
  detail::MixerState& s = detail::state();
  s.outputEnabled = enabled;
  if (enabled) {
    if (!s.outputOpen) s.outputTried = false;
    return;
  }
  if (!s.outputOpen) return;
  // Held until this function returns, so no decode ahead can start while the device closes.
  const auto noDecodeAhead = detail::outputClosing();
  for (auto& ch : s.slots)
    if (ch && ch->output_) {
      Mix_HaltChannel(ch->slot_);
      // The channel keeps its slot and clock but stays silent to its end, even if the output
      // reopens, because only begin() starts output.
      ch->output_ = false;
    }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.outputOpen = false;
  s.outputTried = false;
}

double SoundMixer::now() {
  rt::Runtime* r = rt::Runtime::current();
  return r ? r->elapsedSeconds() * 1000.0 : 0.0;
}

void SoundMixer::update() {
  detail::MixerState& s = detail::state();
  const double t = now();
  for (int i = 0; i < MAX_CHANNELS; ++i) {
    // A copy, because finish() empties the slot and a "soundComplete" listener may stop other
    // channels or start new ones during this loop.
    std::shared_ptr<SoundChannel> ch = s.slots[i];
    if (!ch || ch->startClock_ < 0) continue;
    const double total = ch->segment_ * ch->plays_;
    if (ch->elapsedAt(t) >= total) {
      // Set to the exact end, however late the frame: a single play of 2000 ms noticed at 2016 ms
      // still reports 2000.
      ch->stoppedPos_ = ch->startPos_ + ch->segment_;
      ch->finish(true);
    }
  }
}

}  // namespace audio
