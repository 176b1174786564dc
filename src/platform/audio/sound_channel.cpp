/*
 * Runs one play of a sound: position comes from the runtime's clock, and device playback is
 * started beside it when possible. begin() starts both, and finish() is the one way out of the
 * slot, for stop() as well as for completion. If the output is closed or decoding fails, the clock
 * still runs and the channel ends on time, silently.
 */
#include "platform/audio/sound_channel.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/mixer_state.h"
#include "platform/audio/sound.h"
#include "platform/audio/sound_mixer.h"

namespace audio {

SoundChannel::~SoundChannel() {
  if (output_ && detail::state().outputOpen) Mix_HaltChannel(slot_);
}

double SoundChannel::elapsedAt(double nowMs) const { return startClock_ < 0 ? 0 : std::max(0.0, nowMs - startClock_); }

double SoundChannel::position() const {
  if (slot_ < 0) return stoppedPos_;
  if (startClock_ < 0) return startPos_;
  double e = elapsedAt(SoundMixer::now());
  // Starting at 1000 with 2000 ms repetitions played twice, 2500 ms elapsed gives 1000 + 500 =
  // 1500; from 4000 ms on it stays at 3000.
  double total = segment_ * plays_;
  if (segment_ <= 0 || e >= total) return startPos_ + segment_;
  return startPos_ + std::fmod(e, segment_);
}

void SoundChannel::stop() {
  if (slot_ < 0) return;
  // Read before finish(), which clears slot_ and so makes position() return stoppedPos_.
  stoppedPos_ = position();
  finish(false);
}

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
  transform_ = transform;
  applyOutputLevels();
}

void SoundChannel::begin(double nowMs) {
  startClock_ = nowMs;
  startOutput();
}

void SoundChannel::finish(bool complete) {
  if (slot_ < 0) return;
  auto self = shared_from_this();  // the slot may hold the last reference
  detail::MixerState& s = detail::state();
  if (output_ && s.outputOpen) Mix_HaltChannel(slot_);
  output_ = false;
  s.slots[slot_].reset();
  // Cleared before the dispatch, so a listener sees the channel as not playing and can reuse the
  // free slot.
  slot_ = -1;
  if (complete) dispatch("soundComplete");
}

void SoundChannel::startOutput() {
  detail::MixerState& s = detail::state();
  if (slot_ < 0 || !s.outputOpen || !sound_) return;
  Mix_Chunk* whole = sound_->decoded();
  if (!whole || s.outFrameBytes <= 0) return;
  // A view of the decoded samples from the start position on; each
  // repetition starts there again.
  Uint32 offset = static_cast<Uint32>(std::floor(startPos_ * s.outFreq / 1000.0)) * s.outFrameBytes;
  // A start at 500 ms at 44100 Hz with 4-byte frames gives 22050 * 4 = 88200 bytes; counting whole
  // frames keeps left and right samples aligned.
  if (offset >= whole->alen) return;
  chunk_ = std::make_unique<Mix_Chunk>();
  chunk_->allocated = 0;
  chunk_->abuf = whole->abuf + offset;
  chunk_->alen = whole->alen - offset;
  chunk_->volume = MIX_MAX_VOLUME;
  // SDL_mixer counts the repeats after the first play, and -1 would loop forever; plays_ is at
  // least 1, so this is at least 0.
  const int extra = std::min(plays_ - 1, 1 << 20);
  if (Mix_PlayChannel(slot_, chunk_.get(), extra) < 0) return;
  output_ = true;
  applyOutputLevels();
}

void SoundChannel::applyOutputLevels() {
  if (!output_ || !detail::state().outputOpen) return;
  const SoundTransform& m = detail::state().master;
  double v = std::clamp(transform_.volume, 0.0, 1.0) * std::clamp(m.volume, 0.0, 1.0);
  if (!std::isfinite(v)) v = 0;
  Mix_Volume(slot_, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
  double pan = transform_.pan + m.pan;
  if (!std::isfinite(pan)) pan = 0;
  pan = std::clamp(pan, -1.0, 1.0);
  // Panning only lowers the far side: 0.5 gives left 128 and right 255.
  auto left = static_cast<Uint8>(std::lround(255 * (pan <= 0 ? 1 : 1 - pan)));
  auto right = static_cast<Uint8>(std::lround(255 * (pan >= 0 ? 1 : 1 + pan)));
  Mix_SetPanning(slot_, left, right);
}

}  // namespace audio
