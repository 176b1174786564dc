/*
 * Fills a fixed canvas with copies of a texture, row by row from the top left. addLayer makes one
 * holder sprite per tile and passes both to layOut, which puts one image per cell into the holder;
 * removeLayers takes the holders off again. Layout runs once, when the layer is added, so later
 * changes to a tile don't move images already made.
 */
#include "platform/scrolling/scroll_image.h"

#include <cmath>

namespace scroll {

bool ScrollTile::quarterTurn() const {
  double quarters = rotation_ / (M_PI / 2);
  return std::abs(quarters - std::round(quarters)) < 1e-6 && static_cast<long>(std::round(quarters)) % 2 != 0;
}

// A negative or NaN size becomes 0, and the layout loops then make no images.
ScrollImage::ScrollImage(double width, double height)
    : canvasWidth_(std::max(0.0, width)), canvasHeight_(std::max(0.0, height)) {}

void ScrollImage::addLayer(const ScrollTilePtr& tile) {
  if (!tile) return;
  auto holder = disp::Sprite::create();
  addChild(holder);
  layers_.push_back(tile);
  holders_.push_back(holder);
  layOut(tile, holder);
}

void ScrollImage::removeLayers() {
  for (auto& h : holders_) h->removeFromParent(true);
  holders_.clear();
  layers_.clear();
}

void ScrollImage::layOut(const ScrollTilePtr& tile, const disp::SpritePtr& holder) {
  const disp::TexturePtr& tex = tile->texture();
  if (!tex) return;
  const double texW = tex->width(), texH = tex->height();
  if (texW <= 0 || texH <= 0) return;
  const bool turned = tile->quarterTurn();
  // The size of one tile as it is shown.
  const double cellW = turned ? texH : texW, cellH = turned ? texW : texH;
  for (double y = 0; y < canvasHeight_; y += cellH) {
    for (double x = 0; x < canvasWidth_; x += cellW) {
      disp::TexturePtr piece = tex;
      if (tile->autoCrop() && !turned && (x + cellW > canvasWidth_ || y + cellH > canvasHeight_)) {
        // On a canvas 250 wide with a texture 100 wide, columns start at 0, 100 and 200, and the
        // last piece is cut to 50.
        disp::Rectangle cut(0, 0, std::min(cellW, canvasWidth_ - x), std::min(cellH, canvasHeight_ - y));
        piece = disp::Texture::fromTexture(tex, &cut);
      }
      auto img = disp::Image::create(piece);
      if (turned) {
        img->setRotation(tile->rotation());
        // A turn about the top-left corner: bring the turned picture back
        // into its cell.
        img->setPosition(tile->rotation() < 0 ? x : x + cellW, tile->rotation() < 0 ? y + cellH : y);
      } else {
        img->setPosition(x, y);
      }
      holder->addChild(img);
    }
  }
}

}  // namespace scroll
