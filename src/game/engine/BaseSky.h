#pragma once
// The sky behind a run's backdrops: the empire's sky picture stretched over
// the stage and a few clouds of the same atlas drifting slowly to the left
// (on Game::juggler, so they stand still while the game is paused). Built
// once with the world; the world does not scroll it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/image.h"
#include "platform/display/sprite.h"

namespace vostrelka {

class BaseWorld;

class BaseSky : public disp::Sprite {
 public:
  struct Names {
    std::string atlas, sky, cloud;
    // Shown instead of the sky picture when it is missing.
    std::uint32_t fallbackColor = 0x9FD8F0;
  };
  // Where the clouds start (fractions of the stage) and their size.
  struct Cloud {
    double x, y, scale;
  };
  // Spread over the upper part, above the backdrops' skylines.
  static inline const std::vector<Cloud> CLOUDS = {
      {0.04, 0.07, 1.0}, {0.36, 0.03, 0.7}, {0.58, 0.15, 0.9}, {0.84, 0.05, 0.6}};
  // The clouds' drift in stage units per second at scale 1 (smaller clouds,
  // being farther away, drift slower).
  static constexpr double DRIFT_SPEED = 8;

  BaseSky(BaseWorld& world, const Names& names);

  const std::vector<disp::ImagePtr>& clouds() const { return clouds_; }

 private:
  // Drifts a cloud off the left edge, then again from the right edge.
  static void drift(const disp::ImagePtr& cloud, double speed);

  std::vector<disp::ImagePtr> clouds_;
};

}  // namespace vostrelka
