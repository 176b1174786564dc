#pragma once
// What the five summary backdrops share while they build: the atlas, the
// scenery pictures by name, the two tiled strips and the common placements.
#include <cmath>
#include <string>

#include "platform/display/image.h"
#include "platform/display/sprite.h"
#include "platform/display/texture_atlas.h"
#include "platform/scrolling/scroll_image.h"
#include "platform/skeleton/armature.h"

namespace vostrelka::summary {

inline double rnd(double v) { return std::floor(v + 0.5); }

struct Layout {
  int groundOffset;  // G: the ground strip's y below the stage's middle
  int guideX, guideY;
  int shadowX, shadowY;
  int groundX = 0;       // added to the ground strip's x
  bool wallCentred = false;  // the wall's x: -rnd(w / 2) (else 10 - rnd(w / 2))
};

class BackdropBuilder {
 public:
  // Trims the sky's region (2 px each side, so its tiles join without a
  // seam) and takes the sky texture.
  BackdropBuilder(disp::Sprite& backdrop, const std::string& atlasName);

  // The picture "environment/<name>" (empty, with a trace line, when the
  // atlas lacks it).
  disp::ImagePtr scenery(const std::string& name) const;
  disp::ImagePtr shadowImage() const;
  skel::ArmaturePtr guide(const std::string& armatureName);

  // The ground strip (as wide as the backdrop is now) and, after it, the
  // shadow and the guide; then the sky strip behind everything.
  void addStrips(const disp::ImagePtr& shadow, const skel::ArmaturePtr& guide);
  // The sky, the ground strip and the wall; the wall's y is returned.
  double placeStripsAndWall(const disp::ImagePtr& wall, const Layout& layout);
  void placeGuide(const skel::ArmaturePtr& guide, const disp::ImagePtr& shadow, const Layout& layout);

  const std::string& atlasName() const { return atlasName_; }
  const scroll::ScrollImagePtr& groundStrip() const { return ground_; }
  const scroll::ScrollImagePtr& skyStrip() const { return sky_; }

 private:
  scroll::ScrollImagePtr strip(const disp::TexturePtr& texture, const std::string& region, double width) const;

  disp::Sprite& backdrop_;
  std::string atlasName_;
  disp::TextureAtlasPtr atlas_;
  disp::TexturePtr skyTexture_, groundTexture_;
  scroll::ScrollImagePtr ground_, sky_;
};

}  // namespace vostrelka::summary
