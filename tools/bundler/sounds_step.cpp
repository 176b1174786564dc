// Step "sounds": synthesises every music loop and effect and encodes it as
// MP3 into sounds/ of the bundle. Deterministic: fixed seeds, no tags.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "mp3_encode.h"
#include "sounds_library.h"
#include "step.h"

namespace {
constexpr int kMusicKbps = 80;
constexpr int kEffectKbps = 64;
}  // namespace

// Worker threads render and encode the recipes, and the calling thread then reports and writes the
// results in recipe order. Messages and files therefore come out in the same order whichever
// thread finishes first.
BUNDLE_STEP(soundsStep, "sounds", "synthesise the music loops and effects (-> sounds/*.mp3)") {
  const auto& recipes = audio::soundRecipes();
  std::vector<std::vector<std::uint8_t>> encoded(recipes.size());
  std::vector<std::string> errors(recipes.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // next++ hands out each index once, so a thread touches only element i of encoded and errors.
    // Both vectors have their full size before the threads start and never grow, so no lock is
    // needed.
    for (std::size_t i; (i = next++) < recipes.size();) {
      const auto& r = recipes[i];
      audio::Buffer samples = r.render();
      std::string error;
      encoded[i] = audio::encodeMp3(samples, audio::kRate, r.music ? kMusicKbps : kEffectKbps, error);
      audio::Mp3Info info;
      if (encoded[i].empty()) {
        errors[i] = error;
      } else if (!audio::readMp3Frames(encoded[i], info)) {
        errors[i] = "the encoder's output is not a clean MP3 frame sequence";
      }
    }
  };
  // hardware_concurrency() may return 0 when the count is unknown; the lower bound still gives one
  // worker.
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(work);
  for (auto& t : pool) t.join();

  int failures = 0;
  for (std::size_t i = 0; i < recipes.size(); ++i) {
    if (!errors[i].empty()) {
      std::fprintf(stderr, "sounds: %s: %s\n", recipes[i].file.c_str(), errors[i].c_str());
      ++failures;
      continue;
    }
    // writeFileIfChanged prints its own message, so here the failure is only counted.
    if (!bundler::writeFileIfChanged(ctx.out / "sounds" / (recipes[i].file + ".mp3"), encoded[i])) ++failures;
  }
  return failures ? 1 : 0;
}
