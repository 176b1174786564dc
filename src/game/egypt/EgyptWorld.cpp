/*
 * Supplies the table an egypt run is put together from: armature and atlas names, one factory for
 * each layer, and the speed factors of the two backdrops.
 */
#include "game/egypt/EgyptWorld.h"

#include "game/egypt/EgyptBackground.h"
#include "game/egypt/EgyptBackground2.h"
#include "game/egypt/EgyptEffects.h"
#include "game/egypt/EgyptSections.h"
#include "game/egypt/EgyptSky.h"

namespace vostrelka {

const EmpireWorldSpec& EgyptWorld::spec() {
  // The factories capture nothing and receive the world as an argument, so one table can serve run
  // after run. Over 100 px of level the far backdrop moves 10 px and the near one 20 px.
  static const EmpireWorldSpec s{
      .heroArmature = "boy-egypt",
      .enemyArmature = "egypt-mummy",
      .championArmature = "egypt-champion",
      .elementAtlas = "egypt_elements",
      .effects = [](BaseWorld& w) -> std::shared_ptr<BaseEffects> { return std::make_shared<EgyptEffects>(w); },
      .sky = [](BaseWorld& w) -> disp::DisplayObjectPtr { return std::make_shared<EgyptSky>(w); },
      .background = [](BaseWorld& w) -> std::shared_ptr<BaseScroller> { return std::make_shared<EgyptBackground>(w); },
      .background2 = [](BaseWorld& w) -> std::shared_ptr<BaseScroller> { return std::make_shared<EgyptBackground2>(w); },
      .sections = [](BaseWorld& w) -> std::shared_ptr<BaseSections> { return std::make_shared<EgyptSections>(w); },
      .farFactor = 0.1,
      .nearFactor = 0.2,
  };
  return s;
}

}  // namespace vostrelka
