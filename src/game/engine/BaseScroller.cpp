#include "game/engine/BaseScroller.h"

#include <algorithm>
#include <cmath>

#include "core/Config.h"
#include "game/engine/BaseWorld.h"
#include "platform/runtime/trace.h"
#include "utils/RandomNumber.h"

namespace vostrelka {

namespace {

// The scroll position handed to nextTexture, as a 32-bit whole number
// (truncated; clamped so a huge or undefined position stays defined).
int positionOf(double p) {
  if (!std::isfinite(p)) return 0;
  p = std::clamp(p, -2147483648.0, 2147483647.0);
  return static_cast<int>(p);
}

}  // namespace

BaseScroller::BaseScroller(BaseWorld& w) : world(&w) {
  setTouchable(false);
  // Every backdrop stands on the floor line.
  screenBottom = w.worldFloorY;
}

void BaseScroller::init(int maxLength) {
  // 1. The textures of the names, in order.
  if (!atlasScrolling) rt::trace("[BaseScroller] no atlas: the backdrop shows nothing");
  screensTextures.assign(screensNames.size(), nullptr);
  for (std::size_t i = 0; i < screensNames.size(); ++i) {
    if (atlasScrolling) screensTextures[i] = atlasScrolling->getTexture(screensNames[i]);
    if (atlasScrolling && !screensTextures[i]) rt::tracef("[BaseScroller] no texture \"", screensNames[i], "\"");
  }
  // 2. How many of them the random choice uses.
  screensLength = static_cast<int>(screensTextures.size());
  if (maxLength != 0) {
    if (maxLength < 0 || maxLength > screensLength)
      rt::tracef("[BaseScroller] random choice of ", maxLength, " textures out of ", screensLength, " taken as ",
                 screensLength);
    else
      screensLength = maxLength;
  }
  // 3. The two pictures; the second starts where the first ends.
  scrollPosition = 0;
  auto first = newTexture();
  if (!first) {
    // Nothing to show: the strip keeps its scroll position only.
    rt::trace("[BaseScroller] no texture for the first picture: the backdrop shows nothing");
    return;
  }
  bg1 = disp::Image::create(first);
  scrollPosition = bg1->width() - OVERLAP;
  auto second = newTexture();
  bg2 = disp::Image::create(second ? second : first);
  // 4. Scaled, standing on the bottom line, overlapping by two pixels.
  for (auto* img : {bg1.get(), bg2.get()}) {
    img->setScale(scale);
    img->setY(screenBottom - screenHeight);
  }
  bg2->setX(bg1->width() - OVERLAP);
  addChild(bg1);
  addChild(bg2);
}

bool BaseScroller::recycle(disp::Image& img, const disp::Image& other, double diff) {
  const double step = img.width() - OVERLAP;
  if (!(img.x() - diff < -step)) return false;
  img.setX(img.x() + step + (other.width() - OVERLAP));
  // A missing texture keeps the picture it showed.
  if (auto t = newTexture()) {
    img.setTexture(t);
    img.readjustSize();
  }
  return true;
}

void BaseScroller::scrollContent(double diff) {
  if (!std::isfinite(diff)) return;
  scrollPosition += diff;
  if (!bg1 || !bg2) return;
  // A picture gone off the left edge goes right after the other one.
  recycle(*bg1, *bg2, diff);
  recycle(*bg2, *bg1, diff);
  // A picture's left edge enters the view in this step.
  const double right = Config::stageWidth;
  if (bg1->x() > right && bg1->x() - diff <= right) onTextureStart();
  if (bg2->x() > right && bg2->x() - diff <= right) onTextureStart();
  bg1->setX(bg1->x() - diff);
  bg2->setX(bg2->x() - diff);
}

disp::TexturePtr BaseScroller::newTexture() {
  nextTexture(positionOf(scrollPosition));
  const int count = static_cast<int>(screensTextures.size());
  if (forcedTextureEnabled && !std::isnan(forcedTextureIndex)) {
    if (forcedTextureIndex >= 0 && forcedTextureIndex < count)
      return screensTextures[static_cast<std::size_t>(forcedTextureIndex)];
    rt::tracef("[BaseScroller] forced texture ", forcedTextureIndex, " out of range: a random one instead");
  }
  const int length = std::min(screensLength, count);
  if (length <= 0) return nullptr;
  int index = static_cast<int>(std::floor(RandomNumber::r.extractNumber() * length));
  return screensTextures[static_cast<std::size_t>(std::clamp(index, 0, length - 1))];
}

}  // namespace vostrelka
