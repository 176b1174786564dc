/*
 * Builds the China backdrop in two passes: the pictures are first added from back to front, then
 * placed. The wall's height on the stage is worked out first, and the mountains, outpost, statue
 * and rubble hang on it; the clouds depend on the stage height alone.
 */
#include "assets/Assets.h"
#include "core/Config.h"
#include "ui/levelsummary/SummaryBackdrop.h"
#include "ui/levelsummary/SummaryEnvironments.h"

namespace vostrelka {

using summary::rnd;

ChinaSummaryEnvironment::ChinaSummaryEnvironment() {
  empireID = "china";
  summary::BackdropBuilder b(*this, Assets::ATLAS_CHINA_SUMMARY);
  auto clouds = b.scenery("clouds"), mountainBack = b.scenery("mountain_back"),
       mountainFront = b.scenery("mountain_front"), outpost = b.scenery("outpost"), wall = b.scenery("wall"),
       statue = b.scenery("statue"), rubble = b.scenery("rubble");
  auto shadow = b.shadowImage();
  heroArmature = b.guide(Assets::ARMATURE_CHINA_SUMMARY_MALE);
  for (const auto& img : {clouds, mountainBack, mountainFront, outpost, wall, statue}) addChild(img);
  b.addStrips(shadow, heroArmature);
  addChild(rubble);  // in front of the guide

  // One layout feeds both the wall and the guide with its shadow, so a change here reaches both
  // calls.
  const summary::Layout layout{.groundOffset = 210, .guideX = -5, .guideY = -10, .shadowX = -5, .shadowY = 10,
                               .wallCentred = true};
  const double wallY = b.placeStripsAndWall(wall, layout);
  const double SH = Config::stageHeight;
  clouds->setPosition(30 - rnd(clouds->width() / 2), rnd(SH / 2) - 390);
  // The bottom edge ends up about 40 below wallY: with wallY 500 and a height of 320.5, y is 180 +
  // 40 = 220.
  mountainBack->setPosition(180 - rnd(mountainBack->width() / 2), std::ceil(wallY - mountainBack->height()) + 40);
  mountainFront->setPosition(-700, std::ceil(wallY - mountainFront->height()) + 30);
  outpost->setPosition(210 - rnd(outpost->width() / 2), std::ceil(wallY - outpost->height()) + 50);
  statue->setPosition(-410, std::ceil(wallY - statue->height()) + 55);
  // The rubble reaches down to the stage's bottom edge on a tall stage.
  double rubbleY = wallY + 75;
  // With rubbleY 675, a height of 200 and a stage of 960, the rubble would end at 875, so it moves
  // down to 760.
  if (SH > rubbleY + rubble->height()) rubbleY = SH - rubble->height();
  rubble->setPosition(-480, rubbleY);
  b.placeGuide(heroArmature, shadow, layout);
}

}  // namespace vostrelka
