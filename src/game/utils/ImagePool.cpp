/*
 * Hands out images from a vector used as a stack and takes them back. pooled_ holds the raw
 * pointers of exactly the images waiting in pool_, which is how a second return of one image is
 * noticed, so each push or pop must change both. Textures come through a map filled on first use,
 * and getImage refits an image only when its texture differs from the wanted one.
 */
#include "game/utils/ImagePool.h"

#include <stdexcept>

#include "platform/runtime/trace.h"

namespace vostrelka {

ImagePool::ImagePool(disp::TextureAtlasPtr atlas, const std::string& item, int len) : atlas_(std::move(atlas)) {
  if (len < 0) {
    rt::tracef("[ImagePool] length ", len, " taken as 0");
    len = 0;
  }
  // Read after the clamp above: a length of -3 has become 0 by now and gives a growing pool.
  fixed_ = len != 0;
  counter_ = len;
  disp::TexturePtr first;
  if (!item.empty())
    first = texture(item);
  else if (atlas_)
    first = atlas_->texture();
  for (int i = 0; i < len; ++i) {
    auto image = disp::Image::create(first);
    pooled_.insert(image.get());
    pool_.push_back(std::move(image));
  }
}

void ImagePool::reserve(std::size_t count) {
  if (fixed_) {
    rt::trace("[ImagePool] reserve: a fixed pool makes no more images");
    return;
  }
  // Of the atlas's whole texture: getImage gives each one its own texture
  // and size when it hands it out.
  const disp::TexturePtr whole = atlas_ ? atlas_->texture() : nullptr;
  while (pool_.size() < count) {
    auto image = disp::Image::create(whole);
    pooled_.insert(image.get());
    pool_.push_back(std::move(image));
  }
}

// Failed lookups are stored as null too, so an unknown name is searched and traced once. The
// returned reference survives later insertions, since an unordered_map does not move its elements.
const disp::TexturePtr& ImagePool::texture(const std::string& item) {
  auto it = textures_.find(item);
  if (it != textures_.end()) return it->second;
  disp::TexturePtr t = atlas_ ? atlas_->getTexture(item) : nullptr;
  if (!t) rt::tracef("[ImagePool] no texture \"", item, "\" in the atlas");
  return textures_.emplace(item, std::move(t)).first->second;
}

disp::ImagePtr ImagePool::getImage(const std::string& item, bool) {
  const disp::TexturePtr& t = texture(item);
  if (pool_.empty()) {
    if (fixed_) throw std::runtime_error("You exhausted the pool!");
    return disp::Image::create(t);
  }
  disp::ImagePtr image = std::move(pool_.back());
  pool_.pop_back();
  // Without this erase the image would still count as waiting and its next return would be
  // refused.
  pooled_.erase(image.get());
  // An image made by reserve shows the whole atlas texture, so it normally differs here and takes
  // its natural size on first use.
  if (image->texture() != t) {
    image->setTexture(t);
    image->readjustSize();
    image->setPivotX(0);
    image->setPivotY(0);
    image->setRotation(0);
  }
  image->setScaleX(1);
  return image;
}

void ImagePool::returnImage(const disp::ImagePtr& image) {
  if (!image) {
    rt::trace("[ImagePool] returnImage: no image");
    return;
  }
  if (!pooled_.insert(image.get()).second) {
    rt::trace("[ImagePool] returnImage: the image is already in the pool");
    return;
  }
  pool_.push_back(image);
}

}  // namespace vostrelka
