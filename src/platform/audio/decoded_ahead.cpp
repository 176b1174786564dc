/*
 * Keeps a process-wide store of chunks decoded before a sound asks for them, matched by the size
 * and hash of their MP3 bytes. decodeAhead fills it, takeDecodedAhead passes a chunk and its
 * ownership to the caller, and forgetDecodedAhead frees the rest. Nothing is decoded until
 * outputOpened has recorded the device format. Code that needs both locks takes decoding before
 * mutex.
 */
#include "platform/audio/decoded_ahead.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/audio/mixer_state.h"
#include "platform/audio/mp3_length.h"

namespace audio {
namespace {

struct Decoded {
  std::size_t size, hash;
  Mix_Chunk* chunk;
};

struct Store {
  // Held by a decode ahead for its whole length, and by the output's close.
  std::mutex decoding;
  // Guards the fields below.
  std::mutex mutex;
  std::vector<Decoded> decoded;
  // The sum of alen over decoded; both change under the same lock.
  std::size_t bytes = 0;
  bool outputOpen = false;
  int outFreq = 0;
  int outFrameBytes = 0;
};

Store& store() {
  // Never destroyed (as the mixer's state): samples still held at exit stay
  // reachable.
  static Store* s = new Store();
  return *s;
}

std::size_t hashOf(std::span<const std::uint8_t> bytes) {
  return std::hash<std::string_view>{}({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

}  // namespace

bool canDecodeAhead() { return detail::ensureOutput(); }

void decodeAhead(std::span<const std::uint8_t> mp3) {
  const auto info = measureMp3(mp3);
  if (!info) return;
  // The key covers whole frames only, so a taker has to pass the same trimmed span.
  const std::span<const std::uint8_t> whole = mp3.first(info->wholeBytes);
  Store& s = store();
  std::lock_guard decoding(s.decoding);
  {
    std::lock_guard lock(s.mutex);
    if (!s.outputOpen || info->sampleRate <= 0) return;
    // Estimates the output size before decoding: 1000 frames of 1152 samples, going from 22050 to
    // 44100 Hz at 4 bytes, make 9216000 bytes, which is over the budget.
    const double samples = double(info->frames) * info->samplesPerFrame * s.outFreq / info->sampleRate;
    if (double(s.bytes) + samples * s.outFrameBytes > double(DECODED_AHEAD_BUDGET)) return;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(whole.data(), static_cast<int>(whole.size()));
  // The 1 makes the mixer close rw, even when loading fails.
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) return;
  std::lock_guard lock(s.mutex);
  // Checked again with the real size, as the first test was an estimate.
  if (s.bytes + chunk->alen > DECODED_AHEAD_BUDGET) {
    Mix_FreeChunk(chunk);
    return;
  }
  s.bytes += chunk->alen;
  s.decoded.push_back({whole.size(), hashOf(whole), chunk});
}

void forgetDecodedAhead() {
  Store& s = store();
  std::vector<Decoded> gone;
  {
    std::lock_guard lock(s.mutex);
    // Swapped out under the lock and freed after it, so other threads do not wait for the freeing.
    gone.swap(s.decoded);
    s.bytes = 0;
  }
  for (const Decoded& d : gone) Mix_FreeChunk(d.chunk);
}

std::size_t decodedAheadBytes() {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  return s.bytes;
}

namespace detail {

Mix_Chunk* takeDecodedAhead(std::span<const std::uint8_t> whole) {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  if (s.decoded.empty()) return nullptr;
  const std::size_t hash = hashOf(whole);
  for (auto it = s.decoded.begin(); it != s.decoded.end(); ++it) {
    if (it->size != whole.size() || it->hash != hash) continue;
    Mix_Chunk* chunk = it->chunk;
    s.bytes -= chunk->alen;
    s.decoded.erase(it);
    return chunk;
  }
  return nullptr;
}

void outputOpened(int freq, int frameBytes) {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  s.outputOpen = true;
  s.outFreq = freq;
  s.outFrameBytes = frameBytes;
}

std::unique_lock<std::mutex> outputClosing() {
  Store& s = store();
  std::unique_lock decoding(s.decoding);
  {
    std::lock_guard lock(s.mutex);
    s.outputOpen = false;
  }
  forgetDecodedAhead();
  // The caller keeps this lock while closing the device. A decode waiting for it then finds
  // outputOpen false and returns.
  return decoding;
}

}  // namespace detail
}  // namespace audio
