/*
 * Gathers what sets this empire's world apart, its asset names, layer factories and backdrop
 * speeds, in one table that the constructor passes to the shared world class.
 */
#include "game/maya/MayaWorld.h"

#include "game/maya/MayaBackground.h"
#include "game/maya/MayaBackground2.h"
#include "game/maya/MayaEffects.h"
#include "game/maya/MayaSections.h"
#include "game/maya/MayaSky.h"

namespace vostrelka {

const EmpireWorldSpec& MayaWorld::spec() {
  // Created once, on the first call; the layers themselves are made only when a factory is called
  // with a live world. Over 100 units of level travel the factors 0.2 and 0.5 move the backdrops
  // 20 and 50, so the near one gains 30 on the far one.
  static const EmpireWorldSpec s{
      .heroArmature = "maya-hero",
      .enemyArmature = "maya-enemy",
      .championArmature = "maya-champion",
      .elementAtlas = "maya_elements",
      .effects = [](BaseWorld& w) -> std::shared_ptr<BaseEffects> { return std::make_shared<MayaEffects>(w); },
      .sky = [](BaseWorld& w) -> disp::DisplayObjectPtr { return std::make_shared<MayaSky>(w); },
      .background = [](BaseWorld& w) -> std::shared_ptr<BaseScroller> { return std::make_shared<MayaBackground>(w); },
      .background2 = [](BaseWorld& w) -> std::shared_ptr<BaseScroller> { return std::make_shared<MayaBackground2>(w); },
      .sections = [](BaseWorld& w) -> std::shared_ptr<BaseSections> { return std::make_shared<MayaSections>(w); },
      .farFactor = 0.2,
      .nearFactor = 0.5,
  };
  return s;
}

}  // namespace vostrelka
