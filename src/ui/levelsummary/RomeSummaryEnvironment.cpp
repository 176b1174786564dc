/*
 * Builds the Roman landscape after settling the empire id, which may be another empire's while the
 * atlas and the guide stay Rome's. Pictures and strips are added first and placed afterwards,
 * because the placements need the wall's y.
 */
#include "assets/Assets.h"
#include "core/StateManager.h"
#include "ui/levelsummary/SummaryBackdrop.h"
#include "ui/levelsummary/SummaryEnvironments.h"

namespace vostrelka {

using summary::rnd;

RomeSummaryEnvironment::RomeSummaryEnvironment() {
  empireID = "rome";
  // Without a state manager, or when the scene's value is missing, empty or not a string, the id
  // stays "rome".
  if (StateManager::instance) {
    val::Value empire = StateManager::instance->currentSceneVars["empire"];
    if (empire.isString() && !empire.toString().empty()) empireID = empire.toString();
  }
  summary::BackdropBuilder b(*this, Assets::ATLAS_ROME_SUMMARY);
  auto clouds = b.scenery("clouds"), city = b.scenery("city"), colosseum = b.scenery("colosseum"),
       pillar = b.scenery("pillar"), wall = b.scenery("wall");
  auto shadow = b.shadowImage();
  heroArmature = b.guide(Assets::ARMATURE_ROME_SUMMARY_MALE);
  for (const auto& img : {clouds, city, colosseum, pillar, wall}) addChild(img);
  b.addStrips(shadow, heroArmature);

  const summary::Layout layout{.groundOffset = 205, .guideX = -20, .guideY = 25, .shadowX = 20, .shadowY = -10};
  const double wallY = b.placeStripsAndWall(wall, layout);
  clouds->setPosition(130 - rnd(clouds->width() / 2), 0);
  // The picture's bottom edge lands about 10 below the wall's top, which hides the join, as the
  // wall is drawn in front.
  city->setPosition(-rnd(city->width() / 2), std::ceil(wallY - city->height()) + 10);
  colosseum->setPosition(70, std::ceil(wallY - colosseum->height()) + 50);
  pillar->setPosition(-330, std::ceil(wallY - pillar->height()) + 10);
  b.placeGuide(heroArmature, shadow, layout);
}

}  // namespace vostrelka
