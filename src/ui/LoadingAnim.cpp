/*
 * Shows a picture and three dots made from bitmaps embedded in the program, and pulses the dots by
 * recomputing their alpha from a frame counter at each juggler step.
 */
#include "ui/LoadingAnim.h"

#include <cmath>

#include "assets/Embed.h"
#include "core/Config.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

namespace {

disp::TexturePtr embedded(const std::string& name) {
  auto bytes = Embed::bitmap(name);
  if (bytes.empty()) rt::tracef("[LoadingAnim] no built-in bitmap \"", name, "\"");
  double scale = Config::graphicsScale > 0 ? Config::graphicsScale : 1;
  return disp::Texture::fromPngBytes(bytes, scale, false);
}

}  // namespace

LoadingAnim::LoadingAnim() {
  setName("loadingAnim");
  auto word = embedded(Config::retinaGraphics ? Embed::LOADING_2X : Embed::LOADING);
  addChild(disp::Image::create(word));
  auto dot = embedded(Config::retinaGraphics ? Embed::LOADING_DOT_2X : Embed::LOADING_DOT);
  for (i = 0; i < 3; ++i) {
    dots[i] = disp::Image::create(dot);
    dots[i]->setPosition(60 + 16 * i, 244);
    addChild(dots[i]);
  }
}

void LoadingAnim::advanceTime(double) {
  ++count;
  // At count 20 dot 1 peaks at 0.8 + 0.5 = 1.3 while dot 0 is down to about 0.59; a full cycle
  // takes 20 pi, about 63 steps.
  for (i = 0; i < 3; ++i) dots[i]->setAlpha(0.8 + std::cos((count - 20.0 * i) / 10) / 2);
}

}  // namespace vostrelka
