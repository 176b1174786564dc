/*
 * Fills the stage with a still sky and sends clouds across it from right to left. The constructor
 * builds everything, using a plain quad if the sky picture is missing and no clouds if theirs is.
 * Each cloud then goes to drift(), which starts itself again after every crossing.
 */
#include "game/engine/BaseSky.h"

#include <algorithm>

#include "assets/Assets.h"
#include "core/Config.h"
#include "platform/display/quad.h"
#include "platform/runtime/trace.h"
#include "states/scene/Game.h"

namespace vostrelka {

BaseSky::BaseSky(BaseWorld&, const Names& names) {
  setTouchable(false);
  const double w = std::max(Config::stageWidth, 1), h = std::max(Config::stageHeight, 1);
  auto atlas = Assets::getAtlas(names.atlas);
  auto sky = atlas ? atlas->getTexture(names.sky) : nullptr;
  if (sky) {
    // Stretched a texture pixel past each edge: the picture's outermost
    // pixels blend with the atlas around them and would show as a seam.
    auto img = disp::Image::create(sky);
    // The size of one texture pixel on the stage: 500 pixels over 1000 give 2, so the picture runs
    // from -2 and is 1004 wide.
    const double mx = w / std::max(sky->width(), 1.0), my = h / std::max(sky->height(), 1.0);
    img->setPosition(-mx, -my);
    img->setWidth(w + 2 * mx);
    img->setHeight(h + 2 * my);
    addChild(img);
  } else {
    rt::tracef("[BaseSky] no sky \"", names.sky, "\" in \"", names.atlas, "\": a plain sky instead");
    addChild(disp::Quad::create(w, h, names.fallbackColor));
  }
  auto cloud = atlas ? atlas->getTexture(names.cloud) : nullptr;
  if (!cloud) {
    rt::tracef("[BaseSky] no cloud \"", names.cloud, "\" in \"", names.atlas, "\"");
    return;
  }
  for (const Cloud& c : CLOUDS) {
    auto img = disp::Image::create(cloud);
    img->setScale(c.scale);
    img->setPosition(c.x * w, c.y * h);
    addChild(img);
    clouds_.push_back(img);
    // Larger clouds move faster.
    drift(img, DRIFT_SPEED * c.scale);
  }
}

void BaseSky::drift(const disp::ImagePtr& cloud, double speed) {
  if (!Game::juggler || speed <= 0) return;
  // The way left until the cloud is fully off the left edge. Dividing it by the speed keeps the
  // pace equal on every lap.
  const double distance = cloud->x() + cloud->width();
  // Held weakly, so the callback does not keep a removed cloud alive; the drift then simply ends.
  std::weak_ptr<disp::Image> weak = cloud;
  Game::juggler->tween(cloud, std::max(distance, 1.0) / speed,
                       {.to = {{"x", -cloud->width()}}, .onComplete = [weak, speed] {
                          auto c = weak.lock();
                          if (!c) return;
                          c->setX(std::max(Config::stageWidth, 1));
                          drift(c, speed);
                        }});
}

}  // namespace vostrelka
