/*
 * Picks a trophy picture by challenge id and shows it as the sprite's only child, standing on the
 * sprite's origin.
 */
#include "ui/levelsummary/Trophy.h"

#include <map>

#include "platform/runtime/trace.h"
#include "ui/AtlasTexture.h"

namespace vostrelka {

std::string Trophy::textureFor(const std::string& gameType) {
  static const std::map<std::string, std::string, std::less<>> kTrophies = {
      {"survive", "trophy_time"}, {"kill", "trophy_skull"}, {"champion", "trophy_runner"}};
  auto it = kTrophies.find(gameType);
  return it == kTrophies.end() ? std::string() : it->second;
}

Trophy::Trophy(const std::string& textureAtlasID, const std::string& gameType) {
  std::string name = textureFor(gameType);
  // For an unknown id the sprite stays empty and image() returns null, so callers that use the
  // picture must check it.
  if (name.empty()) {
    rt::tracef("[Trophy] unknown challenge \"", gameType, "\": no trophy");
    return;
  }
  image_ = disp::Image::create(atlasTexture(textureAtlasID, name, "Trophy"));
  // The picture's own pivot, so the trophy's origin is where it stands.
  image_->alignPivot("center", "bottom");
  addChild(image_);
}

}  // namespace vostrelka
