#pragma once
// A parallax backdrop of a run: an endless strip of two wide pictures that
// leap-frog each other. The empire world moves it by a share of the camera
// movement (nearer strips by a larger share). When a picture has left the
// view on the left it goes right after the other one and takes its next
// texture: a random one of the strip's list, or the forced one while
// forcing is on (China's city stretch forces its sequence this way).
//
// A subclass names its textures, atlas and geometry, then calls init().
#include <limits>
#include <string>
#include <vector>

#include "platform/display/image.h"
#include "platform/display/sprite.h"
#include "platform/display/texture.h"
#include "platform/display/texture_atlas.h"

namespace vostrelka {

class BaseWorld;

class BaseScroller : public disp::Sprite {
 public:
  // Two pictures overlap by this much, so no seam shows between them.
  static constexpr double OVERLAP = 2;

  explicit BaseScroller(BaseWorld& world);

  // Moves the strip left by `diff` (already multiplied by the layer's share).
  virtual void scrollContent(double diff);

  // The texture for the next picture: nextTexture(scroll position) first,
  // then the forced texture while forcing is on, else a random one of the
  // first screensLength textures. Null when the strip has no texture.
  disp::TexturePtr newTexture();

  BaseWorld* world;
  // The textures of screensNames, same order (null where a name is missing).
  std::vector<disp::TexturePtr> screensTextures;
  // How many of the textures the random choice uses.
  int screensLength = 0;
  bool forcedTextureEnabled = false;
  // Distance scrolled, plus the first picture's width; NaN until init().
  double scrollPosition = std::numeric_limits<double>::quiet_NaN();

 protected:
  // Looks the textures up and builds the two pictures; with maxLength not 0
  // the random choice uses only the first maxLength textures.
  virtual void init(int maxLength = 0);
  // Called with the scroll position before each texture is picked.
  virtual void nextTexture(int position) { (void)position; }
  // Called when a picture's left edge enters the view.
  virtual void onTextureStart() {}

  disp::ImagePtr bg1, bg2;
  std::vector<std::string> screensNames;
  int screenHeight = 512, screenBottom = 0;
  double scale = 1.0;
  double forcedTextureIndex = std::numeric_limits<double>::quiet_NaN();
  disp::TextureAtlasPtr atlasScrolling;

 private:
  // Puts `img` right after `other` when it has left the view; true if it moved.
  bool recycle(disp::Image& img, const disp::Image& other, double diff);
};

}  // namespace vostrelka
