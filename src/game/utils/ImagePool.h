#pragma once
// A pool of images showing named textures of one atlas. The last image
// given back is the first handed out again. A pool made with a length of 0
// grows on demand (every pool of the game); a fixed one hands out only the
// images it made in advance and then fails.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/display/image.h"
#include "platform/display/texture_atlas.h"

namespace vostrelka {

class ImagePool {
 public:
  // Makes `len` images in advance with the texture of `item` (the atlas's
  // whole texture when `item` is empty); `len` not 0 makes the pool fixed.
  // A negative `len` is taken as 0 (trace line).
  explicit ImagePool(disp::TextureAtlasPtr atlas, const std::string& item = "", int len = 0);

  // An image showing the texture named `item` (looked up in the atlas once
  // per pool; an unknown name gives an empty image and a trace line). A
  // reused image that showed another texture gets this one, its natural
  // size, pivot (0, 0) and rotation 0; one that showed the same texture
  // keeps its pivot and rotation. Every image handed out has scaleX 1.
  // `antiAlias` has no effect. An empty fixed pool throws
  // std::runtime_error("You exhausted the pool!").
  disp::ImagePtr getImage(const std::string& item, bool antiAlias = true);

  // Puts the image back. The caller takes it off the display list first and
  // resets what it changed that getImage does not. Null, or an image already
  // in the pool, is refused (trace line).
  void returnImage(const disp::ImagePtr& image);

  // Makes images ahead until `count` wait in the pool, so that a run's
  // screens take them instead of making them in the step they appear. A
  // made-ahead image is handed out as one made on demand would be. A fixed
  // pool makes none (trace line).
  void reserve(std::size_t count);

  bool fixed() const { return fixed_; }
  // Images waiting in the pool.
  std::size_t size() const { return pool_.size(); }

 private:
  const disp::TexturePtr& texture(const std::string& item);

  std::vector<disp::ImagePtr> pool_;
  std::unordered_set<const disp::Image*> pooled_;
  int counter_ = 0;
  bool fixed_ = false;
  disp::TextureAtlasPtr atlas_;
  std::unordered_map<std::string, disp::TexturePtr> textures_;
};

}  // namespace vostrelka
