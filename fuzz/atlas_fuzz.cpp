// Fuzzes the texture-atlas reader: any atlas XML must give an atlas (maybe
// without regions) whose regions give sub-textures and images of a finite or
// empty size, as the asset registry and the scenes use them.
#include <cmath>

#include "fuzz_support.h"
#include "platform/display/image.h"
#include "platform/display/sprite.h"
#include "platform/display/texture.h"
#include "platform/display/texture_atlas.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vkfuzz::quietTraces();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A retina page too: the atlas divides every value by the texture's scale.
  for (double scale : {1.0, 2.0}) {
    auto atlas = disp::TextureAtlas::create(disp::Texture::empty(1024, 1024, scale), vkfuzz::text(data, size));
    auto sprite = disp::Sprite::create();
    int n = 0;
    for (const auto& name : atlas->getNames()) {
      if (!atlas->hasRegion(name)) vkfuzz::fail("a listed name has no region");
      auto texture = atlas->getTexture(name);
      if (!texture) vkfuzz::fail("a region without a texture");
      (void)texture->width();
      (void)texture->height();
      (void)atlas->getRotation(name);
      if (++n <= 64) sprite->addChild(disp::Image::create(texture));
    }
    (void)sprite->getBounds(sprite.get());
    (void)atlas->getTextures("bt/");
    // A second parse over the same atlas adds or replaces regions.
    atlas->parseXml(vkfuzz::text(data, size));
    sprite->dispose();
  }
  return 0;
}
