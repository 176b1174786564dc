#pragma once
// The family of the five empire worlds: a BaseWorld that names the empire's
// armatures, element atlas and layer classes, builds its sky, its two
// backdrops and its level sections through the world's hooks, and moves the
// backdrops at their own share of the camera movement (parallax). The five
// differ only in the values of their EmpireWorldSpec.
#include <functional>
#include <memory>
#include <string>

#include "game/engine/BaseScroller.h"
#include "game/engine/BaseSections.h"
#include "game/engine/BaseWorld.h"

namespace vostrelka {

struct EmpireWorldSpec {
  std::string heroArmature, enemyArmature, championArmature;
  std::string elementAtlas;
  BaseWorld::EffectsClass effects;
  std::function<disp::DisplayObjectPtr(BaseWorld&)> sky;
  std::function<std::shared_ptr<BaseScroller>(BaseWorld&)> background, background2;
  std::function<std::shared_ptr<BaseSections>(BaseWorld&)> sections;
  double farFactor = 0, nearFactor = 0;
};

class EmpireWorld : public BaseWorld {
 public:
  // The BaseWorld construction, then the empire's names and classes, then
  // init() (which calls the hooks below).
  EmpireWorld(Game* game, std::string challenge, const EmpireWorldSpec& spec);

  void initBackgroundLayers() override;
  void initLayerSections() override;
  void initForegroundLayers() override {}
  void scrollEmpireLayers(double diff) override;

  // The far backdrop and the nearer one.
  std::shared_ptr<BaseScroller> layerBackground, layerBackground2;

 private:
  const EmpireWorldSpec& spec_;
};

}  // namespace vostrelka
