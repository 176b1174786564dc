/*
 * Describes this empire's world as a table of asset names, scroll factors and factory functions,
 * which the constructor hands to the shared world class. That class decides when each factory
 * runs.
 */
#include "game/india/IndiaWorld.h"

#include "game/india/IndiaBackground.h"
#include "game/india/IndiaBackground2.h"
#include "game/india/IndiaEffects.h"
#include "game/india/IndiaSections.h"
#include "game/india/IndiaSky.h"

namespace vostrelka {

const EmpireWorldSpec& IndiaWorld::spec() {
  // The lambdas capture nothing and get the world as an argument, so one table serves every run
  // while each call makes a new object. With the factors 0.1 and 0.2, 100 units of level travel
  // move the backdrops 10 and 20.
  static const EmpireWorldSpec s{
      .heroArmature = "india-hero",
      .enemyArmature = "india-enemy",
      .championArmature = "india-champion",
      .elementAtlas = "india_elements",
      .effects = [](BaseWorld& w) -> std::shared_ptr<BaseEffects> { return std::make_shared<IndiaEffects>(w); },
      .sky = [](BaseWorld& w) -> disp::DisplayObjectPtr { return std::make_shared<IndiaSky>(w); },
      .background = [](BaseWorld& w) -> std::shared_ptr<BaseScroller> { return std::make_shared<IndiaBackground>(w); },
      .background2 = [](BaseWorld& w) -> std::shared_ptr<BaseScroller> { return std::make_shared<IndiaBackground2>(w); },
      .sections = [](BaseWorld& w) -> std::shared_ptr<BaseSections> { return std::make_shared<IndiaSections>(w); },
      .farFactor = 0.1,
      .nearFactor = 0.2,
  };
  return s;
}

}  // namespace vostrelka
