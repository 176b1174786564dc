// Costs of the audio kit per frame and per sound: measuring an MP3 from its
// frames and a frame of the mixer with every channel busy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/mp3_length.h"
#include "platform/audio/sound.h"
#include "platform/audio/sound_mixer.h"
#include "platform/runtime/runtime.h"

namespace {

// MPEG-2 layer III frames of 24 ms (silence).
std::vector<std::uint8_t> frames(int n) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(n) * 192, 0);
  for (int i = 0; i < n; ++i) {
    out[i * 192] = 0xFF;
    out[i * 192 + 1] = 0xF3;
    out[i * 192 + 2] = 0x84;
    out[i * 192 + 3] = 0xC0;
  }
  return out;
}

// A ten-second voice line is about 420 frames.
void BM_MeasureMp3(benchmark::State& state) {
  auto bytes = frames(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(audio::measureMp3(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MeasureMp3)->Arg(42)->Arg(420)->Arg(4200);

// One runtime frame with all 32 channels playing (model only, no device).
void BM_MixerFrameAllChannels(benchmark::State& state) {
  audio::SoundMixer::setOutputEnabled(false);
  rt::Options o;
  o.headless = true;
  o.manualClock = true;
  o.quiet = true;
  rt::Runtime runtime(o);
  auto sound = audio::Sound::fromMp3(frames(100));
  std::vector<audio::SoundChannelPtr> chans;
  for (int i = 0; i < audio::SoundMixer::MAX_CHANNELS; ++i) chans.push_back(sound->play(0, 1 << 30));
  for (auto _ : state) {
    audio::SoundMixer::update();
    for (auto& c : chans) benchmark::DoNotOptimize(c->position());
  }
  audio::SoundMixer::stopAll();
  audio::SoundMixer::setOutputEnabled(true);
}
BENCHMARK(BM_MixerFrameAllChannels);

}  // namespace
