#pragma once
// The game's sounds: every music loop and effect, as synthesis recipes, and
// the manifest entries that name them.
#include <functional>
#include <string>
#include <vector>

#include "audio_synth.h"

namespace audio {

struct SoundRecipe {
  std::string file;      // bundle file sounds/<file>.mp3
  bool music;            // a loop (played repeatedly) rather than a one-shot effect
  double leadIn;         // loops: seconds before the part that repeats seamlessly
  std::function<Buffer()> render;
};

// Every sound file of the bundle, sorted by file name.
const std::vector<SoundRecipe>& soundRecipes();

// One manifest entry: the asset name the game plays, its file and its group.
struct SoundAsset {
  std::string name;
  std::string file;
  std::string group;
};
const std::vector<SoundAsset>& soundAssets();

}  // namespace audio
