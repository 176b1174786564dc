/*
 * Pairs a tile, which is a shared texture with a crop flag and a rotation, with a sprite that
 * repeats such tiles over its canvas. The sprite shares ownership of each tile added and keeps one
 * child sprite for it. Set a tile's rotation before passing it to addLayer, because the images are
 * placed during that call.
 */
#pragma once
// A canvas of a fixed size whose layers repeat one texture each across it
// (see README.md).
#include <memory>
#include <vector>

#include "platform/display/image.h"
#include "platform/display/sprite.h"
#include "platform/display/texture.h"

namespace scroll {

class ScrollTile {
 public:
  explicit ScrollTile(disp::TexturePtr texture, bool autoCrop = true)
      : texture_(std::move(texture)), autoCrop_(autoCrop) {}
  static std::shared_ptr<ScrollTile> create(disp::TexturePtr texture, bool autoCrop = true) {
    return std::make_shared<ScrollTile>(std::move(texture), autoCrop);
  }

  const disp::TexturePtr& texture() const { return texture_; }
  bool autoCrop() const { return autoCrop_; }
  double rotation() const { return rotation_; }
  void setRotation(double radians) { rotation_ = radians; }
  // Whether the rotation is a quarter turn (the tile's width and height swap).
  bool quarterTurn() const;

 private:
  disp::TexturePtr texture_;
  bool autoCrop_ = true;
  double rotation_ = 0;
};

using ScrollTilePtr = std::shared_ptr<ScrollTile>;

class ScrollImage : public disp::Sprite {
 public:
  ScrollImage(double width, double height);
  static std::shared_ptr<ScrollImage> create(double width, double height) {
    return std::make_shared<ScrollImage>(width, height);
  }

  double canvasWidth() const { return canvasWidth_; }
  double canvasHeight() const { return canvasHeight_; }

  void addLayer(const ScrollTilePtr& tile);
  void removeLayers();
  const std::vector<ScrollTilePtr>& layers() const { return layers_; }

 private:
  // Adds nothing to the holder when the tile has no texture or one without area; the tile still
  // counts in layers().
  void layOut(const ScrollTilePtr& tile, const disp::SpritePtr& holder);

  double canvasWidth_, canvasHeight_;
  // Runs parallel to holders_: entry i here is drawn by holder i, so both must grow and be cleared
  // together.
  std::vector<ScrollTilePtr> layers_;
  std::vector<disp::SpritePtr> holders_;
};

using ScrollImagePtr = std::shared_ptr<ScrollImage>;

}  // namespace scroll
