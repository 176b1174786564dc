#include "game/china/ChinaWorld.h"

#include "game/china/ChinaBackground.h"
#include "game/china/ChinaBackgroundCity.h"
#include "game/china/ChinaEffects.h"
#include "game/china/ChinaSections.h"
#include "game/china/ChinaSky.h"

namespace vostrelka {

namespace {

// The sections are built inside EmpireWorld's constructor, before the
// ChinaWorld part of the object exists: the span comes from the backdrop
// the EmpireWorld already holds, never from a cast to ChinaWorld.
std::shared_ptr<BaseSections> makeSections(BaseWorld& w) {
  ChinaSections::CitySpan span = ChinaSections::NO_CITY;
  if (auto* world = dynamic_cast<EmpireWorld*>(&w)) {
    if (auto city = std::dynamic_pointer_cast<ChinaBackgroundCity>(world->layerBackground2))
      span = {city->cityStartWorld, city->cityEndWorld};
  }
  return std::make_shared<ChinaSections>(w, span);
}

}  // namespace

const EmpireWorldSpec& ChinaWorld::spec() {
  static const EmpireWorldSpec s{
      .heroArmature = "china-hero",
      .enemyArmature = "china-enemy",
      .championArmature = "china-champion",
      .elementAtlas = "china_elements",
      .effects = [](BaseWorld& w) -> std::shared_ptr<BaseEffects> { return std::make_shared<ChinaEffects>(w); },
      .sky = [](BaseWorld& w) -> disp::DisplayObjectPtr { return std::make_shared<ChinaSky>(w); },
      .background = [](BaseWorld& w) -> std::shared_ptr<BaseScroller> { return std::make_shared<ChinaBackground>(w); },
      .background2 = [](BaseWorld& w) -> std::shared_ptr<BaseScroller> { return std::make_shared<ChinaBackgroundCity>(w); },
      .sections = makeSections,
      .farFactor = 0.2,
      .nearFactor = 0.8,
  };
  return s;
}

}  // namespace vostrelka
