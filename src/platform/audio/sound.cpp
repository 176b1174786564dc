/*
 * Turns MP3 bytes into a playable sound, keeps its samples decoded for the device within a budget,
 * and puts plays of it on mixer channels. The frame headers are measured first and give the length
 * the channels' clocks run on, so timing does not depend on decoding. Decoding waits for a play or
 * prepare() that finds the output open. Decoded sounds are listed in the shared mixer state, whose
 * list and byte total must change together with decoded_. A channel owns its sound, while the
 * sound holds its waiting channels weakly, so the two form no cycle.
 */
#include "platform/audio/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/mixer_state.h"
#include "platform/audio/sound_mixer.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace audio {

SoundPtr Sound::fromMp3(Bytes bytes, std::string name) {
  SoundPtr s(new Sound());
  s->name_ = std::move(name);
  // becomeReady dereferences the pointer, so null turns into an empty buffer, which measures as
  // having no frames and gives a failed sound.
  if (!bytes) bytes = std::make_shared<const std::vector<std::uint8_t>>();
  s->becomeReady(std::move(bytes));
  return s;
}

SoundPtr Sound::fromMp3(std::vector<std::uint8_t> bytes, std::string name) {
  return fromMp3(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), std::move(name));
}

SoundPtr Sound::load(std::string path) {
  SoundPtr s(new Sound());
  s->name_ = path;
  rt::Runtime* r = rt::Runtime::current();
  if (!r) {
    s->becomeFailed("no runtime to read it");
    return s;
  }
  // The pending read does not keep the sound alive, but a channel waiting in a slot does, through
  // its sound_.
  std::weak_ptr<Sound> weak = s;
  r->readBundleFileAsync(std::move(path), [weak](std::optional<std::vector<std::uint8_t>> data) {
    SoundPtr self = weak.lock();
    if (!self || self->state_ != State::Loading) return;  // gone or closed meanwhile
    if (!data) {
      self->becomeFailed("cannot read the file", true);
    } else {
      self->becomeReady(std::make_shared<const std::vector<std::uint8_t>>(std::move(*data)));
    }
    // Bytes that were read but hold no MP3 also end in Failed, so the event follows the state.
    // Waiting channels have already started or stopped when listeners hear it.
    self->dispatch(self->state_ == State::Ready ? "complete" : "ioError");
  });
  return s;
}

Sound::~Sound() { releaseDecoded(); }

void Sound::becomeReady(Bytes bytes) {
  std::string why;
  auto info = measureMp3(*bytes, &why);
  if (!info) {
    becomeFailed("not an MP3 stream: " + why);
    return;
  }
  bytes_ = std::move(bytes);
  info_ = *info;
  lengthMs_ = info_.milliseconds();
  if (info_.restBytes)
    rt::tracef("[audio] sound \"", name_, "\": plays its ", info_.frames, " whole frames (", lengthMs_, " ms); the last ",
               info_.restBytes, " bytes are left out (", info_.rest, ")");
  state_ = State::Ready;
  // One clock reading for all waiting channels, so they start in step. The state is already Ready
  // here, which decoded() requires when begin() reaches it.
  const double t = SoundMixer::now();
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& w : waiting) {
    auto ch = w.lock();
    if (!ch || !ch->playing()) continue;
    ch->startPos_ = std::clamp(ch->startPos_, 0.0, lengthMs_);
    ch->segment_ = lengthMs_ - ch->startPos_;
    ch->begin(t);
  }
}

void Sound::becomeFailed(std::string why, bool traced) {
  state_ = State::Failed;
  error_ = std::move(why);
  if (!traced) rt::tracef("[audio] sound \"", name_, "\": ", error_);
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& w : waiting)
    if (auto ch = w.lock()) ch->stop();
}

Mix_Chunk* Sound::decoded() {
  detail::MixerState& s = detail::state();
  if (decoded_) {
    // Played again: now the most recent.
    auto it = std::find(s.decoded.begin(), s.decoded.end(), this);
    // With A, B, C in the list, playing A gives B, C, A: the front stays the least recently
    // played.
    if (it != s.decoded.end()) std::rotate(it, it + 1, s.decoded.end());
    return decoded_;
  }
  if (decodeTried_ || state_ != State::Ready || !s.outputOpen) return decoded_;
  // Set only after the checks above, so a call before the output opens does not use up the try. A
  // failed decode leaves it set and is not repeated at every play.
  decodeTried_ = true;
  // Only the whole frames: a decoder may refuse a stream with a bad tail.
  const std::span<const std::uint8_t> whole(bytes_->data(), info_.wholeBytes);
  decoded_ = detail::takeDecodedAhead(whole);
  if (!decoded_)
    if (SDL_RWops* rw = SDL_RWFromConstMem(whole.data(), static_cast<int>(whole.size()))) decoded_ = Mix_LoadWAV_RW(rw, 1);
  if (!decoded_) {
    rt::tracef("[audio] sound \"", name_, "\" cannot be decoded (", Mix_GetError(), "); it plays silent");
    return nullptr;
  }
  s.decoded.push_back(this);
  s.decodedBytes += decoded_->alen;
  // During prepare() the sound is neither marked prepared nor necessarily on a channel yet, so it
  // is named here to keep it from being dropped at once, even when it exceeds the budget alone.
  keepDecodedWithinBudget(this);
  return decoded_;
}

std::span<const std::uint8_t> Sound::decodedSamples() const {
  if (!decoded_) return {};
  return {decoded_->abuf, decoded_->alen};
}

bool Sound::prepare() {
  if (state_ != State::Ready || !detail::ensureOutput()) return false;
  prepared_ = decoded() != nullptr;
  return prepared_;
}

void Sound::releaseDecoded() {
  if (!decoded_) return;
  detail::MixerState& s = detail::state();
  std::erase(s.decoded, this);
  s.decodedBytes -= std::min<std::size_t>(s.decodedBytes, decoded_->alen);
  Mix_FreeChunk(decoded_);
  decoded_ = nullptr;
  decodeTried_ = false;  // decoded again at the next play
}

void Sound::keepDecodedWithinBudget(const Sound* keep) {
  detail::MixerState& s = detail::state();
  auto onAChannel = [&](const Sound* sound) {
    return std::any_of(s.slots.begin(), s.slots.end(), [&](const auto& ch) { return ch && ch->sound_.get() == sound; });
  };
  // With a budget of 16 MB and idle sounds of 6, 6 and 6 MB, the last being `keep`, the first goes
  // and 12 MB remain. Releasing shifts the list down, so `i` advances only past sounds that stay;
  // if all must stay, the total remains over budget.
  for (std::size_t i = 0; i < s.decoded.size() && s.decodedBytes > s.decodedBudget;) {
    Sound* sound = s.decoded[i];
    if (sound == keep || sound->prepared_ || onAChannel(sound)) {
      ++i;
      continue;
    }
    sound->releaseDecoded();  // takes it out of the list
  }
}

SoundChannelPtr Sound::play(double startMs, int loops, std::optional<SoundTransform> transform) {
  if (state_ == State::Failed || state_ == State::Closed) return nullptr;
  detail::ensureFrameHook();
  int slot = detail::freeSlot();
  if (slot < 0) return nullptr;
  detail::ensureOutput();
  SoundChannelPtr ch(new SoundChannel());
  ch->sound_ = shared_from_this();
  if (transform) ch->transform_ = *transform;
  ch->slot_ = slot;
  ch->plays_ = std::max(1, loops);
  if (!std::isfinite(startMs) || startMs < 0) startMs = 0;
  // The slot is taken before begin(), because decoding may trim the budget and spares sounds by
  // looking in the slots. It also keeps the channel alive when the caller drops the result.
  detail::state().slots[slot] = ch;
  if (state_ == State::Ready) {
    ch->startPos_ = std::min(startMs, lengthMs_);
    // In a 3000 ms sound, a start at 1000 gives repetitions of 2000 ms; a start at 5000 is cut to
    // 3000 and leaves 0 ms, which completes at the next update.
    ch->segment_ = lengthMs_ - ch->startPos_;
    ch->begin(SoundMixer::now());
  } else {
    ch->startPos_ = startMs;  // clamped once the length is known
    waiting_.push_back(ch);
  }
  return ch;
}

void Sound::close() {
  if (state_ == State::Closed) return;
  state_ = State::Closed;
  waiting_.clear();
  detail::MixerState& s = detail::state();
  // The channels must halt before the samples are freed, since each plays a view into that same
  // buffer.
  for (auto& slot : s.slots)
    if (slot && slot->sound_.get() == this) slot->stop();
  releaseDecoded();
}

}  // namespace audio
