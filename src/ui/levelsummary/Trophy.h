#pragma once
// The trophy of a challenge ("survive": "trophy_time", "kill":
// "trophy_skull", "champion": "trophy_runner" of the given atlas), its
// pivot at its bottom centre. Another challenge id shows nothing (trace
// line).
#include <memory>
#include <string>

#include "platform/display/image.h"
#include "platform/display/sprite.h"

namespace vostrelka {

class Trophy : public disp::Sprite {
 public:
  Trophy(const std::string& textureAtlasID, const std::string& gameType);
  static std::shared_ptr<Trophy> create(const std::string& textureAtlasID, const std::string& gameType) {
    return std::make_shared<Trophy>(textureAtlasID, gameType);
  }

  // The picture's name for a challenge id; empty for an unknown one.
  static std::string textureFor(const std::string& gameType);
  const disp::ImagePtr& image() const { return image_; }

 private:
  disp::ImagePtr image_;
};

using TrophyPtr = std::shared_ptr<Trophy>;

}  // namespace vostrelka
