/*
 * Builds the Egypt backdrop by adding its pictures from back to front and then placing them around
 * the wall. The dunes, statue, pillar and far clouds take their height from the wall's, so
 * placeStripsAndWall() has to run before them; the near clouds follow the stage height instead.
 */
#include "assets/Assets.h"
#include "core/Config.h"
#include "ui/levelsummary/SummaryBackdrop.h"
#include "ui/levelsummary/SummaryEnvironments.h"

namespace vostrelka {

using summary::rnd;

EgyptSummaryEnvironment::EgyptSummaryEnvironment() {
  empireID = "egypt";
  summary::BackdropBuilder b(*this, Assets::ATLAS_EGYPT_SUMMARY);
  auto bgClouds = b.scenery("bg_clouds"), clouds = b.scenery("clouds"), duneBack = b.scenery("dune_back"),
       duneFront = b.scenery("dune_front"), statue = b.scenery("statue"), pillar = b.scenery("pillar"),
       wall = b.scenery("wall");
  auto shadow = b.shadowImage();
  heroArmature = b.guide(Assets::ARMATURE_EGYPT_SUMMARY_MALE);
  // The order of the list is the drawing order: the wall comes last and so covers the feet of the
  // dunes, statue and pillar wherever they overlap it.
  for (const auto& img : {bgClouds, clouds, duneBack, duneFront, statue, pillar, wall}) addChild(img);
  b.addStrips(shadow, heroArmature);

  const summary::Layout layout{.groundOffset = 200, .guideX = -20, .guideY = 25, .shadowX = 20, .shadowY = -10,
                               .wallCentred = true};
  const double wallY = b.placeStripsAndWall(wall, layout);
  const double SH = Config::stageHeight;
  bgClouds->setPosition(-rnd(bgClouds->width() / 2), rnd(wallY - bgClouds->height()) - 70);
  // On a tall stage the clouds stay at the top edge instead of coming down;
  // on a short one the formula lifts them above it (kept as it is).
  double cloudsY = rnd(SH / 2) - 385;
  if (cloudsY > 0) cloudsY = 0;
  clouds->setPosition(50 - rnd(clouds->width() / 2), cloudsY);
  // Rounding up comes before the offset: with wallY 480 and a height of 150.25, y is 330 + 20 =
  // 350, and the dune ends at 500.25, a little below wallY.
  duneBack->setPosition(-190 - rnd(duneBack->width() / 2), std::ceil(wallY - duneBack->height()) + 20);
  duneFront->setPosition(100 - rnd(duneFront->width() / 2), std::ceil(wallY - duneFront->height()) + 10);
  statue->setPosition(220 - rnd(statue->width() / 2), std::ceil(wallY - statue->height()) + 20);
  pillar->setPosition(-270 - rnd(pillar->width() / 2), std::ceil(wallY - pillar->height()) + 10);
  b.placeGuide(heroArmature, shadow, layout);
}

}  // namespace vostrelka
