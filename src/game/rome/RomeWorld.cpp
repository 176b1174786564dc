/*
 * Lists the armatures, element atlas, layer factories and backdrop factors of this empire in a
 * single table, returned by reference.
 */
#include "game/rome/RomeWorld.h"

#include "game/rome/RomeBackground.h"
#include "game/rome/RomeBackground2.h"
#include "game/rome/RomeEffects.h"
#include "game/rome/RomeSections.h"
#include "game/rome/RomeSky.h"

namespace vostrelka {

const EmpireWorldSpec& RomeWorld::spec() {
  // Initialised on the first call and never copied, so callers may keep the reference. Each
  // factory makes a fresh layer for the world it is given and returns it as a base-class pointer.
  // The factors 0.1 and 0.2 make the near backdrop move twice as fast as the far one.
  static const EmpireWorldSpec s{
      .heroArmature = "rome-hero",
      .enemyArmature = "rome-enemy",
      .championArmature = "rome-champion",
      .elementAtlas = "rome_elements",
      .effects = [](BaseWorld& w) -> std::shared_ptr<BaseEffects> { return std::make_shared<RomeEffects>(w); },
      .sky = [](BaseWorld& w) -> disp::DisplayObjectPtr { return std::make_shared<RomeSky>(w); },
      .background = [](BaseWorld& w) -> std::shared_ptr<BaseScroller> { return std::make_shared<RomeBackground>(w); },
      .background2 = [](BaseWorld& w) -> std::shared_ptr<BaseScroller> { return std::make_shared<RomeBackground2>(w); },
      .sections = [](BaseWorld& w) -> std::shared_ptr<BaseSections> { return std::make_shared<RomeSections>(w); },
      .farFactor = 0.1,
      .nearFactor = 0.2,
  };
  return s;
}

}  // namespace vostrelka
