// Fuzzes picture loading: any bytes given as a bundle picture become a
// texture (a 1 x 1 stand-in when they are not a PNG that fits), uploaded to
// the renderer, cut into a region and drawn, without undefined behaviour;
// a decoded texture has the size its header claims.
#include "fuzz_runtime.h"
#include "fuzz_support.h"
#include "platform/display/geom.h"
#include "platform/display/image.h"
#include "platform/display/png_header.h"
#include "platform/display/render_support.h"
#include "platform/display/texture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vkfuzz::quietTraces();
  vkfuzz::ScratchRuntime::get("png-fuzz", 64, 48);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& world = vkfuzz::ScratchRuntime::get("png-fuzz");
  const std::span<const std::uint8_t> bytes(data, size);
  disp::TexturePtr t = disp::Texture::fromData(bytes, 2, true);
  if (!t) vkfuzz::fail("no texture at all");
  const int w = t->rootPixelWidth(), h = t->rootPixelHeight();
  if (w < 1 || h < 1) vkfuzz::fail("a texture without pixels");
  if (w > 1 || h > 1) {
    const auto claimed = disp::pngSize(bytes);
    if (!claimed || claimed->width != static_cast<std::uint32_t>(w) || claimed->height != static_cast<std::uint32_t>(h))
      vkfuzz::fail("a decoded picture of another size than its header's");
  }
  disp::Rectangle region(0, 0, t->width() / 2 + 1, t->height() / 2 + 1);
  auto image = disp::Image::create(disp::Texture::fromTexture(t, &region));
  disp::RenderSupport support(world.runtime().renderer(), disp::Matrix());
  image->render(support, 1.0);
  support.finish();
  world.runtime().step(1.0 / 60);  // the completion callbacks and a frame
  t->dispose();
  return 0;
}
